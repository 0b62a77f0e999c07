// Callbacks that destroy, create or move objects while the engine is walking them.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Journals its callbacks from the first one on (AddComponent already calls back).
struct Probe : Behaviour {
    // Journal and id come in through the constructor, because fields set after AddComponent
    // returns would be too late for the first callbacks.
    Probe(Journal* j, std::string name) : journal(j), id(std::move(name)) {}
    Journal* journal;
    std::string id;
    // An entry is the id and the callback, such as "n:activated". With a null journal nothing is
    // noted.
    void Note(const std::string& what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void OnCreated() override { Note("created"); }
    void OnActivated() override { Note("activated"); }
    void OnDeactivated() override { Note("deactivated"); }
    void OnRemoved() override { Note("removed"); }
};

// Removes itself at once from inside one of its callbacks.
struct SelfRemover : Behaviour {
    enum class When { Created, Activated, Deactivated };
    explicit SelfRemover(When w) : when(w) {}
    When when;
    void Remove(When now) {
        // The removal is the last thing the callback does, so no member is read after it.
        if (now == when) DestroyImmediate(*this);
    }
    void OnCreated() override { Remove(When::Created); }
    void OnActivated() override { Remove(When::Activated); }
    void OnDeactivated() override { Remove(When::Deactivated); }
};

struct EngineFaultTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still calls back
    testing_support::TestEngine t;
    Probe& AddProbe(GameObject& go, std::string id) { return go.AddComponent<Probe>(&journal, std::move(id)); }
};

TEST_F(EngineFaultTest, ABehaviourRemovingItselfInACallbackDoesNotMakeTheNextOneMissItsCallbacks) {
    using W = SelfRemover::When;
    struct Case { W when; const char* change; Journal expected; };
    // Each row names the callback in which the remover goes, the change that sets it off, and what
    // the probe after it must still see. In the last two rows the object is active from the start,
    // so "n:created" and "n:activated" are there before the change.
    const Case cases[] = {
        {W::Created, "activate", {"n:created", "n:activated"}},
        {W::Activated, "activate", {"n:created", "n:activated"}},
        {W::Deactivated, "deactivate", {"n:created", "n:activated", "n:deactivated"}},
        {W::Deactivated, "destroy", {"n:created", "n:activated", "n:deactivated", "n:removed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.change) + " " + std::to_string(static_cast<int>(c.when)));
        journal.clear();
        GameObject& go = GameObject::Create("go");
        bool activate = std::string(c.change) == "activate";
        if (activate) go.SetActive(false);
        // The remover is added before the probe, so it drops out of the component list just ahead
        // of the neighbour that the walk has to reach next.
        go.AddComponent<SelfRemover>(c.when);
        AddProbe(go, "n");
        if (activate) go.SetActive(true);
        else if (std::string(c.change) == "deactivate") go.SetActive(false);
        else DestroyImmediate(go);
        EXPECT_EQ(journal, c.expected);
        // In the destroy row the object is already gone, so Alive is asked before the component
        // lookup and again before the cleanup.
        EXPECT_EQ(go.Alive() ? go.GetComponent<SelfRemover>() : nullptr, nullptr);
        if (go.Alive()) DestroyImmediate(go);
        t.Frames(1);
    }
}

// Takes its whole object down while it is itself being removed.
struct RemovesItsObject : Probe {
    using Probe::Probe;
    // The entry is written before the object is taken down, so a second removal would show as a
    // second "p:removed".
    void OnRemoved() override {
        Probe::OnRemoved();
        DestroyImmediate(gameObject());
    }
};

TEST_F(EngineFaultTest, DestroyingTheObjectFromOnRemovedOfItsComponentRemovesOnce) {
    for (bool deferred : {true, false}) {
        SCOPED_TRACE(deferred ? "Destroy" : "DestroyImmediate");
        journal.clear();
        GameObject& go = GameObject::Create("go");
        auto& r = go.AddComponent<RemovesItsObject>(&journal, "p");
        // Taken while the object lives; it turns false once the object is gone, which the last
        // check of the round relies on.
        Ref<GameObject> ref(go);
        if (deferred) Destroy(r);
        else DestroyImmediate(r);
        // Destroy puts the removal off, so a frame has to pass before the journal is read. After
        // DestroyImmediate the frame must add nothing.
        t.Frames(1);
        EXPECT_EQ(journal, (Journal{"p:created", "p:activated", "p:deactivated", "p:removed"}));
        EXPECT_FALSE(ref);
    }
}

// Loads another scene from its frame callback, then goes on using its own object.
struct LeavesTheScene : Behaviour {
    // Keeps a further frame from loading the scene a second time.
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        SceneManager::LoadScene("Next");
        // The load has been asked for, yet the object and its transform must stay usable until
        // this callback returns.
        gameObject().SetActive(false);
        (void)transform().GetSiblingIndex();
    }
};

TEST_F(EngineFaultTest, ACallbackThatUnloadsItsOwnSceneCanFinish) {
    SceneManager::Register("Next", [](Scene&) {});
    GameObject& go = GameObject::Create("leaver");
    go.AddComponent<LeavesTheScene>();
    Ref<GameObject> ref(go);
    // The first frame runs the callback and the second leaves time for the change of scene; after
    // that the old object must be gone.
    t.Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
}

// Leaves something behind when it goes.
struct SpawnsOnRemoved : Behaviour {
    Journal* journal = nullptr;
    // Points at a Ref in the test, so the test can still ask about the spawned object after this
    // component is gone.
    Ref<GameObject>* spawned = nullptr;
    void OnRemoved() override {
        GameObject& go = GameObject::Create("spawned");
        go.AddComponent<Probe>(journal, "s");
        *spawned = Ref<GameObject>(go);
    }
};

TEST_F(EngineFaultTest, ObjectsCreatedWhileASceneUnloadsGoWithIt) {
    SceneManager::Register("Next", [](Scene&) {});
    Ref<GameObject> spawned;
    auto& s = GameObject::Create("spawner").AddComponent<SpawnsOnRemoved>();
    // Setting the fields after AddComponent is early enough here, as they are first read in
    // OnRemoved.
    s.journal = &journal;
    s.spawned = &spawned;
    SceneManager::LoadScene("Next");
    t.Frames(2);
    EXPECT_FALSE(spawned);
    // The late object goes through all four callbacks once, so it is neither carried into "Next"
    // nor dropped without its deactivation and removal.
    EXPECT_EQ(journal, (Journal{"s:created", "s:activated", "s:deactivated", "s:removed"}));
}

TEST_F(EngineFaultTest, ADetachedObjectCannotBeParentedIntoAScene) {
    GameObject& parent = GameObject::Create("parent");
    auto detached = GameObject::CreateDetached("template");
    detached->transform().SetParent(&parent.transform());
    // A refused parent leaves both sides as they were: no child here, the template still detached,
    // and a line in the log.
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_TRUE(detached->IsDetached());
    EXPECT_TRUE(t.log().Contains("detached"));
}

// Does nothing itself; routines are started on a behaviour, and this is the plainest one.
struct Host : Behaviour {};

// The coroutine keeps a reference to the counter, which must therefore outlive it. It ends after
// three frames.
Routine Ticks(int& ticks) {
    for (int i = 0; i < 3; ++i) {
        co_await NextFrame();
        ++ticks;
    }
}

// The handle is taken by value, so the coroutine holds its own copy for as long as it waits.
Routine AwaitHandle(RoutineHandle other, int& resumed) {
    co_await other;
    ++resumed;
}

TEST_F(EngineFaultTest, RoutinesAwaitingAnothersHandleNeitherOwnNorLoseIt) {
    int ticks = 0, resumed = 0;
    RoutineHandle shared = GameObject::Create("worker").AddComponent<Host>().StartRoutine(Ticks(ticks));
    GameObject& doomed = GameObject::Create("doomed");
    doomed.AddComponent<Host>().StartRoutine(AwaitHandle(shared, resumed));
    // Together with the doomed one, three routines now wait for the same handle.
    for (int i = 0; i < 2; ++i) GameObject::Create("waiter").AddComponent<Host>().StartRoutine(AwaitHandle(shared, resumed));
    t.Frames(1);
    DestroyImmediate(doomed);  // a waiter going away does not stop what it waited for
    EXPECT_TRUE(shared.IsRunning());
    t.Frames(5);
    EXPECT_EQ(ticks, 3);
    // Three waiters less the destroyed one leave two, and each goes on once.
    EXPECT_EQ(resumed, 2);  // every live waiter goes on once it has ended
}

// Points at another root of its scene; may drop the template cache as it wakes.
struct Linker : Behaviour {
    Ref<GameObject> link;
    bool clearTemplates = false;
    void OnCreated() override {
        // Runs while the loaded copy wakes, so the template it was made from may vanish in the
        // middle of the load.
        if (clearTemplates) Resources::Clear();
    }
};

TEST_F(EngineFaultTest, SceneTemplatesLoadAsOneCopy) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "templates dropped while loading" : "plain load");
        auto scene = GameObject::CreateDetached("Cross");
        GameObject& a = scene->AddDetachedChild("A");
        GameObject& b = scene->AddDetachedChild("B");
        auto& linker = a.AddComponent<Linker>();
        // The link leads from one root to another, so it comes out right only when both are copied
        // together and the reference is carried over to the new B.
        linker.link = Ref<GameObject>(b);
        linker.clearTemplates = clear;
        // Ownership moves to the template cache here; a scene loaded as "Cross" is found under
        // "Scenes/Cross".
        Resources::RegisterTemplate("Scenes/Cross", std::move(scene));
        ASSERT_TRUE(SceneManager::LoadScene("Cross"));
        GameObject* loadedA = GameObject::Find("A");
        GameObject* loadedB = GameObject::Find("B");
        ASSERT_TRUE(loadedA && loadedB);
        EXPECT_EQ(loadedA->GetComponent<Linker>()->link.Get(), loadedB);  // the scene's B, not the template's
        t.Frames(1);
    }
}

// Adds a component to its own object as that object dies.
struct AddsOnDeactivated : Behaviour {
    Journal* journal;
    explicit AddsOnDeactivated(Journal* j) : journal(j) {}
    // The object is already on its way out, so the new probe arrives after the teardown of its
    // neighbours has begun.
    void OnDeactivated() override { gameObject().AddComponent<Probe>(journal, "late"); }
};

TEST_F(EngineFaultTest, ABehaviourAddedWhileItsObjectDiesGetsItsWholeLife) {
    GameObject& go = GameObject::Create("go");
    go.AddComponent<AddsOnDeactivated>(&journal);
    DestroyImmediate(go);
    // All four entries must be there although the probe was added during the teardown, so what it
    // sets up when created is also released.
    EXPECT_EQ(journal, (Journal{"late:created", "late:activated", "late:deactivated", "late:removed"}));
}

}  // namespace

namespace {
TEST(EngineFault, ObjectsMadeAfterTheLastSceneUnloadedGetAFreshScene) {
    testing_support::TestEngine t;
    engine::SceneManager::Register("Only", [](engine::Scene&) { engine::GameObject::Create("a"); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Only"));
    // Unloads the only scene loaded, so the next object has none to go into until a fresh one is
    // made.
    ASSERT_TRUE(engine::SceneManager::UnloadScene("Only"));
    engine::GameObject& go = engine::GameObject::Create("after");
    ASSERT_NE(go.scene(), nullptr);
    EXPECT_EQ(go.scene()->name(), "Untitled");
    // The fresh scene must also be searched by Find, not just be set on the object.
    EXPECT_EQ(engine::GameObject::Find("after"), &go);
}
}  // namespace
