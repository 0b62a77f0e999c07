/*
 * Loads, unloads and looks up scenes through the current Engine, which gives access to the scene
 * list, the builder table and the active scene. A load makes an empty scene, makes it active,
 * fills it from a builder or else from a template, and raises sceneLoaded() last. The async
 * versions run the same functions from a callback deferred to the next frame and report through a
 * shared AsyncOperation.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // roots_ can still hold objects that are no longer Alive(), so they are filtered out here.
    for (auto& r : roots_)
        if (r->Alive()) out.push_back(r.get());
    return out;
}

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, Builder builder) {
    Engine::Current().sceneBuilders().insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::Exists(std::string_view name) {
    Engine& e = Engine::Current();
    return e.sceneBuilders().contains(name) || Resources::HasTemplate("Scenes/" + std::string(name));
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Engine& e = Engine::Current();
    // Checked before anything is destroyed, so an unknown name leaves the loaded scenes in place.
    if (!Exists(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it does not exist");
        return false;
    }
    if (mode == LoadSceneMode::Single)
        for (Scene* s : e.LoadedScenes())
            if (!s->IsPersistentScene()) e.DestroyScene(*s);
    Scene& scene = e.NewScene(std::string(name));
    Scene* previous = e.ActiveScene();
    e.SetActive(&scene);  // objects the scene makes land in it
    if (auto it = e.sceneBuilders().find(name); it != e.sceneBuilders().end()) {
        // Called through a copy: a builder that registers its own name again would otherwise
        // replace the function while it runs.
        auto builder = it->second;
        Engine::Guard("scene build", [&] { builder(scene); });
    } else if (const GameObject* t = Resources::LoadTemplate("Scenes/" + std::string(name))) {
        // One copy of the whole template, made before any callback runs: refs between its roots
        // point at the copies, and a callback that drops the template cache cannot pull it away.
        auto copy = CloneDetached(*t);
        // Refs rather than pointers, because activating one root runs callbacks that may destroy a
        // later one.
        std::vector<Ref<GameObject>> roots;
        while (!copy->children().empty()) {
            GameObject& root = *copy->children().front();
            // The world pose is read while the template's root is still the parent, then set again
            // once the object stands alone in the scene.
            Vector3 wp = root.transform().position();
            Quaternion wr = root.transform().rotation();
            e.AdoptRoot(copy->ReleaseChild(root));
            root.transform().SetPosition(wp);
            root.transform().SetRotation(wr);
            roots.emplace_back(&root);
        }
        // A second pass, so the first callback already finds every root in the scene.
        for (auto& root : roots)
            if (root && root->activeInHierarchy()) root->ActivateTree();
    }
    // An additive load hands the active role back before the event is raised.
    if (mode == LoadSceneMode::Additive && previous) e.SetActive(previous);
    Engine::Guard("scene loaded", [&] { sceneLoaded().Invoke(scene, mode); });
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The view may be dangling by the time the deferred call runs, so the name is copied.
    std::string n(name);
    Engine::Current().DeferToNextFrame([op, n, mode] {
        LoadScene(n, mode);
        // isDone marks that the attempt has run, also when LoadScene returned false.
        op->progress = 1;
        op->isDone = true;
    });
    return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
    Engine& e = Engine::Current();
    Scene* s = e.FindScene(name);
    if (!s || s->IsPersistentScene()) {
        Log::Warning("Scene '" + std::string(name) + "' is not loaded");
        return false;
    }
    e.DestroyScene(*s);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    std::string n(name);
    Engine::Current().DeferToNextFrame([op, n] {
        UnloadScene(n);
        op->progress = 1;
        op->isDone = true;
    });
    return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }

bool SceneManager::SetActiveScene(std::string_view name) {
    Engine& e = Engine::Current();
    Scene* s = e.FindScene(name);
    if (!s || s->IsPersistentScene()) return false;
    e.SetActive(s);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) { return Engine::Current().FindScene(name); }
std::vector<Scene*> SceneManager::LoadedScenes() { return Engine::Current().LoadedScenes(); }
namespace {
struct SceneEvents {
    Event<Scene&, LoadSceneMode> loaded;
};
}  // namespace

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().RunLocal<SceneEvents>().loaded; }

// The list includes the persistent scene: three entries give a count of 2.
int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().LoadedScenes().size()) - 1; }

}  // namespace engine
