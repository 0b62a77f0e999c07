/*
 * Forwards scene loads to the engine's own scene manager, after turning the numeric mode into the
 * engine's enum, and reports the active scene's name.
 */
#include "foundation/framework/SceneManager.h"

#include "engine/Engine.h"

namespace TiravoFramework {

SceneManager& SceneManager::Instance() { return engine::Engine::Current().RunLocal<SceneManager>(); }

engine::LoadSceneMode SceneManager::Mode(std::int32_t model) {
    // Only 1 adds a scene; 0 and other numbers such as 2 or -1 replace the loaded ones.
    return model == 1 ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
}

bool SceneManager::LoadScene(std::string_view name, std::int32_t model) {
    return engine::SceneManager::LoadScene(name, Mode(model));
}

std::shared_ptr<engine::AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, std::int32_t model) {
    return engine::SceneManager::LoadSceneAsync(name, Mode(model));
}

std::string SceneManager::GetCurSceneName() const {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active ? active->name() : "";
}

}  // namespace TiravoFramework
