#pragma once
// Conversions between screen pixels and world units of an orthographic camera, and from world
// points to points on a canvas.
#include "engine/Math.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

class CameraUtils {
public:
    CameraUtils() = delete;

    static float ConvertPixelToWorldUnit(const engine::Camera& camera, float pixelSize);
    static float ConvertWorldUnitToPixel(const engine::Camera& camera, float worldUnitSize);
    // The camera's screen point of the position; for a canvas that is not an overlay, that point
    // scaled onto the canvas's rect and taken relative to the canvas's centre.
    static engine::Vector2 ConvertToScreenPoint(const engine::Camera& camera, engine::Vector3 worldPosition,
                                                const engine::Canvas* canvas = nullptr);
};
