#pragma once
// Scene loading for the framework's callers, by name and the engine's load mode as a number:
// 0 replaces the loaded scenes, 1 adds to them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Scene.h"

namespace TiravoFramework {

class SceneManager {
public:
    // The run's manager, made on first use.
    static SceneManager& Instance();

    SceneManager() = default;  // writes no start-up line

    // False when there is no scene of that name.
    bool LoadScene(std::string_view name, std::int32_t model);
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(std::string_view name, std::int32_t model);
    // The active scene's name; "" when there is none.
    std::string GetCurSceneName() const;

private:
    static engine::LoadSceneMode Mode(std::int32_t model);
};

}  // namespace TiravoFramework
