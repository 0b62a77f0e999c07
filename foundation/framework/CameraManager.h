#pragma once
// The framework's own persistent UI camera, made on the first read of GI::Camera: an
// orthographic camera that draws only the UI layer, above the scene's cameras.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"

namespace TiravoFramework {

class CameraManager {
public:
    static constexpr int kUiLayer = 5;

    // The run's manager, made on first use.
    static CameraManager& Instance();

    CameraManager();

    // The camera's object (what GI hands out).
    engine::GameObject* FMCamera() const;
    engine::Camera* Camera() const { return fmCamera_.Get(); }
    void SetCamera(engine::Camera* camera) { fmCamera_ = camera; }

private:
    engine::Ref<engine::Camera> fmCamera_;
};

}  // namespace TiravoFramework
