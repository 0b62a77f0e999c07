#include "foundation/framework/SceneManager.h"

#include "engine/Engine.h"

namespace TiravoFramework {

SceneManager& SceneManager::Instance() { return engine::Engine::Current().RunLocal<SceneManager>(); }

}  // namespace TiravoFramework
