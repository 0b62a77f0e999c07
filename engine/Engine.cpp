/*
 * Runs the frame loop of one run and owns its scenes, behaviour list, hooks and deferred
 * destruction. Step measures the time, runs the deferred loads, hooks, fixed steps, behaviour
 * callbacks and routines in a fixed order, and ends by flushing what was destroyed. Destruction
 * has two stages: callbacks run and the object is killed, so that a Ref to it reads null, then the
 * memory waits in a graveyard list, because a callback of that object may still be on the stack.
 * The constructor makes the engine, its clock and its settings current, and the destructor puts
 * the previous ones back, so engines should end in reverse order of creation.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace engine {
namespace {
// The engine that Current returns. The constructor sets it, Step swaps it in for one frame, and
// the destructor restores the engine found at construction.
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (options_.clock) {
        clock_ = options_.clock;
    } else {
        ownedClock_ = std::make_unique<RealClock>();
        clock_ = ownedClock_.get();
    }
    previous_ = g_current;
    g_current = this;
    previousClock_ = &Clock::Current();
    Clock::SetCurrent(clock_);
    Log::SetEnabled(true);  // a run starts with the log on; the SDK may switch it off
    prefs_ = std::make_unique<Prefs>();
    if (!options_.dataDir.empty()) prefs_->Open(options_.dataDir + "/settings.db");
    previousPrefs_ = &Prefs::Current();
    Prefs::SetCurrent(prefs_.get());
    // The first Step measures its length from here, since the clock counts from an arbitrary start
    // that need not be zero.
    time_.startReal = clock_->MonotonicSeconds();
    lastReal_ = time_.startReal;
    // The reference stays valid when the next NewScene grows scenes_, because the vector holds
    // pointers and the Scene itself does not move.
    Scene& dont = NewScene("DontDestroyOnLoad");
    dont.persistent_ = true;
    persistent_ = &dont;
    active_ = &NewScene("Untitled");
}

Engine::~Engine() {
    // Every object gets its removal callbacks, scenes first, the persistent ones last.
    for (auto& s : std::vector<Scene*>(LoadedScenes())) DestroyScene(*s);
    routines_.StopAll();
    while (!runLocals_.empty()) {
        // The entry leaves the list before its object dies, so a destructor that asks for a
        // run-local cannot be given the one being destroyed. Anything it makes is appended and
        // taken down by the next turn of the loop.
        auto last = std::move(runLocals_.back().object);
        runLocals_.pop_back();
        last.reset();
    }
    graveyardObjects_.clear();
    graveyardComponents_.clear();
    graveyardScenes_.clear();
    scenes_.clear();
    prefs_.reset();
    Prefs::SetCurrent(previousPrefs_);
    g_current = previous_;
    // When this engine was given the very clock that was already current, the setting is cleared
    // and Clock::Current falls back to the real clock.
    Clock::SetCurrent(previousClock_ == clock_ ? nullptr : previousClock_);
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
Engine* Engine::TryCurrent() { return g_current; }

void Engine::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
}

// Ids count up from 1 and are not reused. Hooks of the same phase run in the order they were
// added.
int Engine::AddHook(Phase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}
void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}
void Engine::RunHooks(Phase phase) {
    // Walks a copy, because a hook may add or remove hooks and so move the elements of hooks_.
    // Such changes count from the next call of RunHooks.
    auto snapshot = hooks_;
    for (auto& h : snapshot)
        if (h.phase == phase) Guard("frame hook", h.fn);
}

void* Engine::FindRunLocal(std::type_index type) const {
    for (const auto& entry : runLocals_)
        if (entry.type == type) return entry.object.get();
    return nullptr;
}

void Engine::RegisterBehaviour(Behaviour& b) { behaviours_.emplace_back(&b); }

void Engine::ForEachBehaviour(const std::function<void(Behaviour&)>& fn, bool needStarted) {
    // The count is taken at the start, so behaviours registered by a callback wait for the next
    // pass. Indexing is needed because registering can reallocate the vector. The active test is
    // made just before each call, so a behaviour that an earlier one switched off in this pass is
    // skipped.
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (needStarted && !b->started_) continue;
        fn(*b);
    }
}

void Engine::Step(float dt) {
    Engine* before = g_current;
    g_current = this;
    // Only a simulated clock moves by dt. With a real clock dt has no effect, and the frame is as
    // long as the time since the previous Step.
    if (auto* sim = dynamic_cast<SimClock*>(clock_)) sim->Advance(dt);
    double now = clock_->MonotonicSeconds();
    float unscaled = static_cast<float>(std::max(0.0, now - lastReal_));
    lastReal_ = now;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    // The cap applies before the scale: with a maximum of 0.1 and a time scale of 2, a frame of
    // 0.5 s gives a deltaTime of 0.2, while unscaledTime still grows by 0.5.
    float scaled = std::min(unscaled, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    // Moved out first, so a function that defers another one fills a fresh list, which runs in the
    // next frame instead of this loop.
    auto deferred = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& fn : deferred) Guard("scene load", fn);

    RunHooks(Phase::Input);
    RunHooks(Phase::AfterInput);

    // Fixed steps catch up with scaled time; none while the time scale is 0.
    fixedAccumulator_ += scaled;
    // With a fixed step of 0.02, 0.05 s of scaled time runs two steps and carries 0.01 over. The
    // small tolerance lets a sum that rounding left just short of a full step still count as one.
    while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunHooks(Phase::FixedStep);
        // A behaviour that has not started yet is passed over here, since OnStarted comes further
        // down. Its first OnFixedFrame falls in a later frame.
        ForEachBehaviour([](Behaviour& b) { Guard("OnFixedFrame", [&] { b.OnFixedFrame(); }); }, true);
        t.inFixedStep = false;
        routines_.ResumeFixed();
    }

    // OnStarted once, before the first OnFrame.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        // The size is read again on each turn, so a behaviour created by an OnStarted is started
        // in this same pass and gets its first OnFrame in this frame. An inactive one is looked at
        // again in the next frame.
        Behaviour* b = behaviours_[i].Get();
        if (b && !b->started_ && b->isActiveAndEnabled()) {
            // Set before the call, so an OnStarted that throws is logged and not repeated.
            b->started_ = true;
            Guard("OnStarted", [&] { b->OnStarted(); });
        }
    }
    RunHooks(Phase::PreFrame);
    ForEachBehaviour([](Behaviour& b) { Guard("OnFrame", [&] { b.OnFrame(); }); }, true);
    // Routines resume between OnFrame and OnLateFrame, so OnLateFrame sees what both have changed.
    routines_.ResumeFrame(t.frameCount);
    RunHooks(Phase::AfterRoutines);
    ForEachBehaviour([](Behaviour& b) { Guard("OnLateFrame", [&] { b.OnLateFrame(); }); }, true);
    RunHooks(Phase::LateFrame);
    RunHooks(Phase::Render);
    routines_.ResumeEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    FlushDestroyed();
    // Dropped here, after the passes that walk the list by index. The remaining entries keep their
    // creation order.
    std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r; });
    g_current = before;
}

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::RunFor(double seconds, float dt) {
    // Whole frames are run, so the time may overshoot: 1 second in frames of 0.3 takes four. The
    // small margin keeps a rounding error from adding a frame.
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) Step(dt);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    // The predicate is tested before each frame and once after the last, so with maxFrames 0 it is
    // tested without a step.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void Engine::SendAppPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Behaviours whose OnStarted has not run yet are told as well, as long as they are active and
    // enabled.
    ForEachBehaviour([&](Behaviour& b) { Guard("OnAppPause", [&] { b.OnAppPause(paused); }); }, false);
    // Stored settings reach the disk when the app leaves the foreground, as on a phone.
    if (paused) Prefs::Current().Save();
}

void Engine::SendAppQuit() {
    if (quitSent_) return;
    quitSent_ = true;
    // Does nothing if the app is already paused, so OnAppPause is not sent twice.
    SendAppPause(true);
    ForEachBehaviour([](Behaviour& b) { Guard("OnAppQuit", [&] { b.OnAppQuit(); }); }, false);
    RunHooks(Phase::Quit);
    // Saves again, because OnAppQuit and the Quit hooks may have changed settings after the save
    // made by the pause.
    Prefs::Current().Save();
}

void Engine::RequestQuit(std::string reason) {
    // The first reason is kept. This just records the request for whoever reads QuitRequested.
    if (quitRequested_) return;
    quitRequested_ = true;
    quitReason_ = std::move(reason);
}

// --- destruction ---

void Engine::Destroy(GameObject& go) {
    // DestroyNow marks a whole dying tree with the same flag, so destroying a child from one of
    // its callbacks queues nothing.
    if (go.pendingDestroy_) return;
    go.pendingDestroy_ = true;
    pendingObjects_.emplace_back(&go);
}
void Engine::Destroy(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("Destroy: a Transform cannot be removed from its object");
        return;
    }
    pendingComponents_.emplace_back(&c);
}
void Engine::DestroyImmediate(GameObject& go) { DestroyNow(go); }
void Engine::DestroyImmediate(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    RemoveComponentNow(c);
}

void Engine::FlushDestroyed() {
    // Callbacks may queue more work, so this goes on until both queues are empty. Each batch is
    // moved out first, because those callbacks append to the member lists.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& c : comps)
            if (c) RemoveComponentNow(*c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& o : objs)
            if (o) DestroyNow(*o);
    }
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    graveyardScenes_.clear();
}

// Stops the routines, runs OnDeactivated and OnRemoved where they are due, then kills the
// component and moves it to the graveyard. One that never had OnCreated gets no OnRemoved.
void Engine::RemoveComponentNow(Component& c) {
    if (!c.Alive()) return;
    GameObject& go = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        routines_.StopOwnedBy(b);
        if (b->active_) {
            // Flags are cleared before their callbacks, so a callback that destroys its own
            // component again does not get the same call twice.
            b->active_ = false;
            Guard("OnDeactivated", [&] { b->OnDeactivated(); });
        }
        if (b->created_) {
            b->created_ = false;
            Guard("OnRemoved", [&] { b->OnRemoved(); });
        }
    }
    c.Kill();
    auto& list = go.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            graveyardComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Engine::DestroyNow(GameObject& root) {
    if (!root.Alive()) return;
    std::vector<GameObject*> all;
    GameObject::CollectAll(root, all);
    // Held as Refs, because a callback may destroy parts of the tree before the loops reach them.
    // Parents come before their children.
    std::vector<Ref<GameObject>> refs(all.begin(), all.end());
    bool active = root.activeInHierarchy();
    // Mark first so that nothing a callback does can reach the dying tree through Find.
    for (auto* go : all) go->pendingDestroy_ = true;
    if (active) {
        for (auto& r : refs)
            for (auto& bref : r ? r->BehaviourRefs() : std::vector<Ref<Behaviour>>{})
                if (Behaviour* b = bref.Get(); b && b->active_) {
                    b->active_ = false;
                    Guard("OnDeactivated", [&] { b->OnDeactivated(); });
                }
    }
    for (auto& r : refs)
        for (auto& bref : r ? r->BehaviourRefs() : std::vector<Ref<Behaviour>>{})
            if (Behaviour* b = bref.Get()) {
                // Stopping in this second pass also ends routines that an OnDeactivated of the
                // first pass has started.
                routines_.StopOwnedBy(b);
                if (b->active_) {  // added by a callback of the dying tree
                    b->active_ = false;
                    Guard("OnDeactivated", [&] { b->OnDeactivated(); });
                }
                if (b->created_ && b->Alive()) {
                    b->created_ = false;
                    Guard("OnRemoved", [&] { b->OnRemoved(); });
                }
            }
    // A callback may have destroyed the root itself with DestroyImmediate. That inner call then
    // did the rest, and the root can still be read because it lies in the graveyard.
    if (!root.Alive()) return;
    for (auto& r : refs)
        if (r) {
            for (auto& c : r->components_) c->Kill();
            r->transform_.Kill();
            r->Kill();
        }
    // Hand the memory to the graveyard: a callback of the dying tree may still be on the stack.
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = root.parent_) {
        owned = p->ReleaseChild(root);
    } else if (Scene* s = root.scene_) {
        for (auto it = s->roots_.begin(); it != s->roots_.end(); ++it)
            if (it->get() == &root) {
                owned = std::move(*it);
                s->roots_.erase(it);
                break;
            }
    }
    // A detached object has neither parent nor scene, so nothing is handed over and its holder
    // keeps the memory.
    if (owned) graveyardObjects_.push_back(std::move(owned));
}

void Engine::MarkPersistent(GameObject& go) {
    // The whole tree moves, whichever of its objects was passed. Addresses stay the same and no
    // callbacks run. A detached tree is left alone.
    GameObject* root = &go;
    while (root->parent_) root = root->parent_;
    Scene* from = root->scene_;
    if (!from || from == persistent_) return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it)
        if (it->get() == root) {
            auto owned = std::move(*it);
            from->roots_.erase(it);
            root->scene_ = persistent_;
            persistent_->roots_.push_back(std::move(owned));
            return;
        }
}

// --- scenes ---

Scene& Engine::SceneForNewObjects() {
    if (!active_) active_ = &NewScene("Untitled");
    return *active_;
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> go, Scene* scene) {
    if (!scene) scene = &SceneForNewObjects();
    go->scene_ = scene;
    scene->roots_.push_back(std::move(go));
}

std::vector<Scene*> Engine::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_ && !s->persistent_) out.push_back(s.get());
    // Kept last, which the destructor relies on to take the persistent objects down after the
    // others.
    if (persistent_) out.push_back(persistent_);
    return out;
}

Scene* Engine::FindScene(std::string_view name) {
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

Scene& Engine::NewScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    scenes_.back()->loaded_ = true;
    return *scenes_.back();
}

void Engine::DestroyScene(Scene& s) {
    // Callbacks of the dying roots may make new roots here: those go with the scene too.
    for (std::vector<Ref<GameObject>> roots;; roots.clear()) {
        for (auto& r : s.roots_)
            if (r->Alive()) roots.emplace_back(r.get());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (r) DestroyNow(*r);
    }
    // Cleared after the roots have died, because activeInHierarchy needs a loaded scene and
    // DestroyNow asks for it.
    s.loaded_ = false;
    if (active_ == &s) {
        active_ = nullptr;
        // Without a break, the newest loaded scene wins. If there is none, active_ stays null
        // until SceneForNewObjects makes one.
        for (auto& o : scenes_)
            if (o->loaded_ && !o->persistent_) active_ = o.get();
    }
    if (&s == persistent_) return;
    // Keep the graveyard alive until the frame ends; drop the scene record itself.
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == &s) {
            for (auto& leftover : s.roots_) graveyardObjects_.push_back(std::move(leftover));
            graveyardScenes_.push_back(std::move(*it));  // a callback on the stack may still ask for it
            scenes_.erase(it);
            break;
        }
}

// --- free functions ---

void Destroy(GameObject& go) { Engine::Current().Destroy(go); }
void Destroy(Component& c) { Engine::Current().Destroy(c); }
void DestroyImmediate(GameObject& go) { Engine::Current().DestroyImmediate(go); }
void DestroyImmediate(Component& c) { Engine::Current().DestroyImmediate(c); }
void MarkPersistent(GameObject& go) { Engine::Current().MarkPersistent(go); }

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Vector3 wp = original.transform().position();
    Quaternion wr = original.transform().rotation();
    bool hadParent = original.parentObject() != nullptr;
    auto copy = CloneDetached(original);
    GameObject& go = *copy;
    Engine& e = Engine::Current();
    if (parent) {
        parent->gameObject().AdoptChild(std::move(copy));
        if (worldPositionStays) {
            go.transform().SetPosition(wp);
            go.transform().SetRotation(wr);
        }
    } else {
        e.AdoptRoot(std::move(copy));
        // The copied local pose was relative to the original's parent, so a root copy needs the
        // world pose: local x 1 under a parent at x 10 must become 11. Activation comes
        // afterwards, so OnCreated already sees the final place.
        if (hadParent) {
            go.transform().SetPosition(wp);
            go.transform().SetRotation(wr);
        }
    }
    if (go.activeInHierarchy()) go.ActivateTree();
    return go;
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    // Place before the callbacks run, as a game engine does.
    auto copy = CloneDetached(original);
    GameObject& go = *copy;
    Engine& e = Engine::Current();
    if (parent) {
        parent->gameObject().AdoptChild(std::move(copy));
    } else {
        e.AdoptRoot(std::move(copy));
    }
    // Set after adoption, since the position is meant in world space and the parent takes part in
    // working out the local one.
    go.transform().SetPosition(position);
    go.transform().SetRotation(rotation);
    if (go.activeInHierarchy()) go.ActivateTree();
    return go;
}

// --- behaviours ---

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object just the flag changes. ActivateTree reads it when the object comes on.
    if (!gameObject().activeInHierarchy()) return;
    // A call from within OnCreated gets here with created_ already set, so OnActivated runs at
    // once, and the active_ flag keeps Attach or ActivateTree from sending it again.
    if (on && created_ && !active_) {
        active_ = true;
        Engine::Guard("OnActivated", [&] { OnActivated(); });
    } else if (!on && active_) {
        active_ = false;
        Engine::Guard("OnDeactivated", [&] { OnDeactivated(); });
    }
}

bool Behaviour::isActiveAndEnabled() const { return Alive() && enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(std::move(routine), this);
}
void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // Does nothing when the handle no longer leads to a routine.
    if (auto s = handle.Lock()) Engine::Current().routines().Stop(s);
}
void Behaviour::StopAllRoutines() { Engine::Current().routines().StopOwnedBy(this); }

}  // namespace engine
