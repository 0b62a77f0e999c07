#pragma once
// Scenes: named sets of root objects, loaded alone or additively and unloaded by name. A scene's
// content comes from a builder registered in code or from the template "Scenes/<name>".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool IsPersistentScene() const { return persistent_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    std::string name_;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// A scene load or unload that finishes at the start of a later frame, as an asynchronous load does.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Scenes made in code (tests, the boot scene); a builder wins over a template of that name.
    static void Register(std::string name, Builder builder);

    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(std::string_view name);
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes in load order, the persistent one last.
    static std::vector<Scene*> LoadedScenes();
    // Loaded scenes, not counting the persistent one (what a game engine reports as scene count).
    static int sceneCount();
    static bool Exists(std::string_view name);
    // Raised after a scene's objects are made and activated, for this run.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
};

}  // namespace engine
