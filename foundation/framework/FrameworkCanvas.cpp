/*
 * Builds a complete UI canvas in code, and picks the camera that such a canvas draws through.
 */
#include "foundation/framework/FrameworkCanvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/framework/CanvasFix.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/GI.h"

namespace TiravoFramework {

engine::Camera* FrameworkCanvas::CanvasCamera() {
    if (!FrameworkConfig::UseFMCamera) return engine::Camera::main();
    // Asking GI for the camera starts the framework and creates the camera object, so this is done
    // only when the setting wants that camera.
    engine::GameObject* camera = GI::Camera();
    return camera ? camera->GetComponent<engine::Camera>() : nullptr;
}

engine::Canvas& FrameworkCanvas::Create(std::string name, std::int32_t sortingOrder) {
    engine::GameObject& go = engine::GameObject::Create(std::move(name));
    auto& canvas = go.AddComponent<engine::Canvas>();
    // The setting is a plain integer cast to the engine's enum, so its numbers must agree with
    // RenderMode's values.
    canvas.renderMode = static_cast<engine::RenderMode>(FrameworkConfig::RenderMode);
    // The canvas keeps the camera found now; after a scene load CanvasCamera() has to be asked
    // again.
    canvas.worldCamera = CanvasCamera();
    canvas.planeDistance = 100;
    go.SetLayer(engine::LayerMask::kUI);
    canvas.sortingOrder = sortingOrder;
    go.AddComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    go.AddComponent<engine::GraphicRaycaster>();
    go.AddComponent<CanvasFix>();  // fits the scaler to the reference resolution
    engine::MarkPersistent(go);
    return canvas;
}

}  // namespace TiravoFramework
