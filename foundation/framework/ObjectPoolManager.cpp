#include "foundation/framework/ObjectPoolManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

IObjectPoolManager& ObjectPoolManager::Instance() { return engine::Engine::Current().RunLocal<ObjectPoolManager>(); }

ObjectPoolManager::ObjectPoolManager() { Utility::Debug::LogFM("ObjectPoolManager init"); }

}  // namespace TiravoFramework
