#pragma once
// Scene loading for the framework's callers.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class SceneManager {
public:
    // The run's manager, made on first use.
    static SceneManager& Instance();

    SceneManager() = default;  // writes no start-up line
};

}  // namespace TiravoFramework
