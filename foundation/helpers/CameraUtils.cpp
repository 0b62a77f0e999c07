/*
 * Scales lengths between pixels and world units from the camera's view height, and projects world
 * points to screen or canvas coordinates.
 */
#include "foundation/helpers/CameraUtils.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

float CameraUtils::ConvertPixelToWorldUnit(const engine::Camera& camera, float pixelSize) {
    // The orthographic size is half the view height: at size 5 and 1000 pixels high, 10 pixels are
    // 5 * 10 * 2 / 1000 = 0.1 units.
    return camera.orthographicSize * pixelSize * 2 / static_cast<float>(camera.pixelHeight());
}

float CameraUtils::ConvertWorldUnitToPixel(const engine::Camera& camera, float worldUnitSize) {
    return static_cast<float>(camera.pixelHeight()) * worldUnitSize / (2 * camera.orthographicSize);
}

engine::Vector2 CameraUtils::ConvertToScreenPoint(const engine::Camera& camera, engine::Vector3 worldPosition,
                                                  const engine::Canvas* canvas) {
    const engine::Vector2 screen = camera.WorldToScreenPoint(worldPosition).xy();
    if (!canvas || canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) return screen;
    const engine::RectTransform& rt = canvas->rectTransform();
    const engine::Rect rect = rt.rect();
    const engine::Vector2 delta = rt.sizeDelta();
    const engine::Camera* main = engine::Camera::main();
    // The point is projected by the given camera, but divided by the main camera's pixel size when
    // there is one.
    const engine::Camera& view = main ? *main : camera;
    return {screen.x * rect.width / static_cast<float>(view.pixelWidth()) - delta.x * 0.5f,
            screen.y * rect.height / static_cast<float>(view.pixelHeight()) - delta.y * 0.5f};
}
