#pragma once
// The per-run context: clock, frame time, scenes, routines, deferred destruction and the hooks
// through which the engine's systems (input, physics, tweens, rendering, HTTP) join the frame.
// One Engine is current at a time; tests make their own with a simulated clock.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;
class GameObject;
class Component;
class Transform;
class Prefs;

struct EngineOptions {
    Clock* clock = nullptr;          // real clock when null
    std::string dataDir;             // stored settings ("settings.db"), caches; none: in memory
    std::string contentDir = GLIMMER_CONTENT_DIR;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One frame whose unscaled length is dt seconds (the simulated clock is advanced by it).
    void Step(float dt);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Frames of dt until `seconds` of unscaled time have passed.
    void RunFor(double seconds, float dt = 1.0f / 60.0f);
    // Frames until the predicate holds or maxFrames ran; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);

    // The app goes to the background (true) or comes back (false).
    void SendAppPause(bool paused);
    // Quitting: the desktop sends pause first, as a phone does when it leaves the foreground.
    void SendAppQuit();
    void RequestQuit(std::string reason);
    bool QuitRequested() const { return quitRequested_; }
    const std::string& QuitReason() const { return quitReason_; }
    bool IsPaused() const { return paused_; }

    enum class Phase { Input, AfterInput, FixedStep, PreFrame, AfterRoutines, LateFrame, Render, EndOfFrame, Quit };
    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int id);

    TimeState& time() { return time_; }
    Clock& clock() { return *clock_; }
    RoutineScheduler& routines() { return routines_; }
    Prefs& prefs() { return *prefs_; }
    const EngineOptions& options() const { return options_; }
    int targetFrameRate = -1;

    // Destroy at the end of the frame / now. Both run OnDeactivated and OnRemoved.
    void Destroy(GameObject& go);
    void Destroy(Component& c);
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& c);
    void MarkPersistent(GameObject& go);
    Scene& PersistentScene() { return *persistent_; }

    // Behaviours are called in creation order.
    void RegisterBehaviour(Behaviour& b);
    // Catches what a callback throws so that one fault never ends the frame loop.
    static void Guard(const char* what, const std::function<void()>& fn);

    // Scene bookkeeping used by SceneManager.
    Scene* ActiveScene() { return active_; }
    // The scene new roots go to: the active one, or a fresh "Untitled" one when none is loaded.
    Scene& SceneForNewObjects();
    std::vector<Scene*> LoadedScenes();
    Scene* FindScene(std::string_view name);
    Scene& NewScene(std::string name);
    void SetActive(Scene* s) { active_ = s; }
    void DestroyScene(Scene& s);
    // Makes a detached object a root of the scene (the active one by default); no callbacks.
    void AdoptRoot(std::unique_ptr<GameObject> go, Scene* scene = nullptr);
    std::map<std::string, SceneManager::Builder, std::less<>>& sceneBuilders() { return builders_; }
    void DeferToNextFrame(std::function<void()> fn) { nextFrame_.push_back(std::move(fn)); }
    // Templates of this run: the ones read from content (a cache) and the ones tests registered.
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>>& loadedTemplates() { return loadedTemplates_; }
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>>& registeredTemplates() { return registeredTemplates_; }
    std::map<std::string, std::string, std::less<>>& registeredTexts() { return registeredTexts_; }

    // Plain objects that live exactly as long as this run (the managers and event hubs the game
    // reaches through statics): made on first use, destroyed with the engine after its scenes,
    // newest first. Making one may make others, but never itself.
    template <typename T> T& RunLocal() {
        if (void* found = FindRunLocal(typeid(T))) return *static_cast<T*>(found);
        auto made = std::make_shared<T>();
        T& ref = *made;
        runLocals_.push_back({std::type_index(typeid(T)), std::move(made)});
        return ref;
    }

private:
    void RunHooks(Phase phase);
    void ForEachBehaviour(const std::function<void(Behaviour&)>& fn, bool needStarted);
    void FlushDestroyed();
    void DestroyNow(GameObject& go);
    void RemoveComponentNow(Component& c);
    void* FindRunLocal(std::type_index type) const;

    EngineOptions options_;
    std::unique_ptr<Prefs> prefs_;
    Prefs* previousPrefs_ = nullptr;
    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_;
    Clock* previousClock_;
    Engine* previous_;
    TimeState time_;
    RoutineScheduler routines_;
    std::vector<Ref<Behaviour>> behaviours_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> graveyardScenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::map<std::string, SceneManager::Builder, std::less<>> builders_;
    std::vector<std::function<void()>> nextFrame_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> loadedTemplates_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> registeredTemplates_;
    std::map<std::string, std::string, std::less<>> registeredTexts_;
    struct RunLocalEntry { std::type_index type; std::shared_ptr<void> object; };
    std::vector<RunLocalEntry> runLocals_;
    struct Hook { int id; Phase phase; std::function<void()> fn; };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    double fixedAccumulator_ = 0;
    double lastReal_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    std::string quitReason_;
};

// Free functions with the names game code expects.
void Destroy(GameObject& go);
void Destroy(Component& c);
void DestroyImmediate(GameObject& go);
void DestroyImmediate(Component& c);
void MarkPersistent(GameObject& go);
// A copy of the object tree (a template or a live object), created active under parent.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Copies the component's object and returns the copy's component of the same type and place.
template <typename T> T& Instantiate(const T& component, Transform* parent = nullptr);

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <typename T> T& Instantiate(const T& component, Transform* parent) {
    const GameObject& original = component.gameObject();
    auto originals = original.template GetComponentsInChildren<T>(true);
    std::size_t index = 0;
    while (index < originals.size() && originals[index] != &component) ++index;
    GameObject& copy = Instantiate(original, parent);
    return *copy.template GetComponentsInChildren<T>(true).at(index);
}
}  // namespace engine
