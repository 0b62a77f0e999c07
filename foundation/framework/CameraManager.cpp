#include "foundation/framework/CameraManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

CameraManager& CameraManager::Instance() { return engine::Engine::Current().RunLocal<CameraManager>(); }

CameraManager::CameraManager() {
    Utility::Debug::LogFM("CameraManager init");
    engine::GameObject& go = engine::GameObject::Create("FMCamera");
    engine::MarkPersistent(go);
    fmCamera_ = &go;
}

}  // namespace TiravoFramework
