/*
 * Makes one persistent orthographic camera for the UI layer, sized by the reference resolution;
 * FMCamera gives its object, or null once the camera is gone.
 */
#include "foundation/framework/CameraManager.h"

#include "engine/Engine.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

CameraManager& CameraManager::Instance() { return engine::Engine::Current().RunLocal<CameraManager>(); }

CameraManager::CameraManager() {
    Utility::Debug::LogFM("CameraManager init");
    engine::GameObject& go = engine::GameObject::Create("FMCamera");
    engine::Camera& camera = go.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::Depth;
    // The mask has one bit per layer, so this camera draws kUiLayer and no other.
    camera.cullingMask = 1 << kUiLayer;
    camera.orthographic = true;
    // Half the reference height, at 100 pixels to a unit: a height of 1080 gives 5.4.
    camera.orthographicSize = FrameworkConfig::ReferenceResolution.y / 100.0f * 0.5f;
    camera.farClipPlane = 300;
    go.transform().SetPosition({0, 1, -10});
    camera.depth = static_cast<float>(FrameworkConfig::FMCameraDepth);
    engine::MarkPersistent(go);
    fmCamera_ = &camera;
}

engine::GameObject* CameraManager::FMCamera() const {
    engine::Camera* camera = fmCamera_.Get();
    return camera ? &camera->gameObject() : nullptr;
}

}  // namespace TiravoFramework
