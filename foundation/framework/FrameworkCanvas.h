#pragma once
// The framework's own persistent canvases (dialogs, alerts): drawn in FrameworkConfig's render
// mode through the framework camera or the scene's main camera, on the UI layer, scaled to the
// reference resolution, taking clicks.
#include <cstdint>
#include <string>

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace TiravoFramework {

class FrameworkCanvas {
public:
    FrameworkCanvas() = delete;

    static engine::Canvas& Create(std::string name, std::int32_t sortingOrder);
    // The framework camera when FrameworkConfig::UseFMCamera, else the main camera (a scene load
    // brings a new one).
    static engine::Camera* CanvasCamera();
};

}  // namespace TiravoFramework
