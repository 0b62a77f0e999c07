/*
 * Checks the life of game objects: callback order, references, the transform tree, copying,
 * templates read from JSON, and scenes. Most tests attach a Probe, which writes its callbacks into
 * the fixture's journal, and then compare the journal with the expected order. Changes such as
 * SetActive take effect at once, while Destroy and asynchronous scene loads wait for a frame, so
 * the place of each Frames call matters.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Records every callback it receives, in order, into a shared journal.
struct Probe : Behaviour {
    static constexpr const char* kTypeName = "Test.Probe";
    // Null until a test sets it, and Note then records nothing. Callbacks that run inside
    // AddComponent are therefore missing from the journal.
    std::vector<std::string>* journal = nullptr;
    std::string id = "p";
    Ref<GameObject> link;
    void Note(const std::string& what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void OnCreated() override { Note("created"); }
    void OnActivated() override { Note("activated"); }
    void OnStarted() override { Note("started"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDeactivated() override { Note("deactivated"); }
    void OnRemoved() override { Note("removed"); }
    // Lets a JSON template fill these two fields. The journal cannot come from data and stays null
    // there.
    void ReadFields(FieldReader& f) override {
        f.Read("id", id);
        f.ReadRef("link", link);
    }
};

struct ObjectTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still calls back
    testing_support::TestEngine t;
    // On an active object the created and activated callbacks have already run when the journal is
    // set, so they go unrecorded. Under an inactive parent they come later and are recorded.
    Probe& AddProbe(GameObject& go, std::string id) {
        auto& p = go.AddComponent<Probe>();
        p.id = std::move(id);
        p.journal = &journal;
        return p;
    }
};

TEST_F(ObjectTest, CallbackOrderOverALifetime) {
    GameObject& go = GameObject::Create("a");
    // AddComponent on an active object runs OnCreated and OnActivated before it returns,
    // but the journal is attached after, so give it a pre-made journal through a second probe.
    Probe& p = go.AddComponent<Probe>();
    EXPECT_TRUE(journal.empty());
    p.journal = &journal;
    t.Frames(2);
    // Switching off and on gives deactivated and activated but no second started, which comes once
    // in a lifetime.
    go.SetActive(false);
    go.SetActive(true);
    Destroy(go);
    EXPECT_TRUE(Ref<GameObject>(go));  // deferred to the end of the frame
    // The doomed object still gets its frame and late callbacks here; deactivated and removed
    // follow at the end of the frame.
    t.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:started", "p:frame", "p:late", "p:frame", "p:late", "p:deactivated",
                                                 "p:activated", "p:frame", "p:late", "p:deactivated", "p:removed"}));
}

TEST_F(ObjectTest, RefsReadNullOnceDestroyedEvenInsideContainers) {
    GameObject& go = GameObject::Create("a");
    Probe& p = AddProbe(go, "x");
    // One Ref is made from a reference and one from a pointer, and both must notice the
    // destruction.
    std::vector<Ref<Probe>> held{Ref<Probe>(p), Ref<Probe>(&p)};
    Ref<GameObject> obj(go);
    DestroyImmediate(go);
    EXPECT_EQ(obj, nullptr);
    for (auto& r : held) EXPECT_FALSE(r);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(ObjectTest, InactiveParentDefersCreationUntilActivated) {
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    // The child's own flag is on, but its parent is off, so it counts as inactive and its
    // callbacks wait.
    GameObject& child = GameObject::Create("child", &parent.transform());
    AddProbe(child, "c");
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:activated"}));
    // The child's own flag is still true: the parent's switching never changed it.
    EXPECT_FALSE(child.activeSelf() == false);
}

TEST_F(ObjectTest, WorldTransformComposesAndSetParentKeepsWorldPlacement) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    parent.transform().SetLocalEulerZ(90);
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1, 0) becomes (2, 0), turning by 90 degrees gives (0, 2),
    // and adding the parent's (10, 0) gives (10, 2).
    Vector3 w = child.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // With true the world placement is kept, so the local values are rewritten: position (10, 2)
    // and scale 2, now without a parent.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().y, 2, 1e-4);
    EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-4);
    // With false the local values are kept, so local y stays 2. Keeping the world placement would
    // bring back the local position (1, 0), with y 0.
    child.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().localPosition().y, 2, 1e-4);
}

TEST_F(ObjectTest, InstantiateCopiesTreeAndPointsInnerRefsAtTheCopy) {
    auto tmpl = GameObject::CreateDetached("Popup");
    GameObject& button = tmpl->AddDetachedChild("Button");
    Probe& rootProbe = tmpl->AddComponent<Probe>();
    // Points at a child inside the template, so a copy that kept this reference as it is would
    // still lead to the template's button.
    rootProbe.link = Ref<GameObject>(button);
    rootProbe.id = "root";
    rootProbe.journal = &journal;
    EXPECT_TRUE(journal.empty());  // detached objects get no callbacks

    GameObject& a = Instantiate(*tmpl);
    GameObject& b = Instantiate(*tmpl);
    Probe* pa = a.GetComponent<Probe>();
    ASSERT_NE(pa, nullptr);
    // Each copy must link to its own button, hence the same check on both.
    EXPECT_EQ(pa->link.Get(), &a.transform().Find("Button")->gameObject());
    EXPECT_EQ(b.GetComponent<Probe>()->link.Get(), &b.transform().Find("Button")->gameObject());
    // The copied id and journal already show in the created entry, so fields are copied before
    // that callback runs. The template itself adds no entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:created", "root:activated", "root:created", "root:activated"}));
}

TEST_F(ObjectTest, TemplatesFromJsonNameRegisteredTypesOnly) {
    // Comes before the JSON is read, because component types are looked up there by their
    // registered name.
    TypeRegistry::Register<Probe>("Test.Probe");
    auto json = nlohmann::ordered_json::parse(R"({
        "name": "Card", "position": [1, 2, 0],
        "components": [ {"type": "Test.Probe", "id": "card", "link": "Icon"}, {"type": "Nope.Missing"} ],
        "children": [ {"name": "Icon", "active": false} ] })");
    auto root = Resources::ReadTemplate(json, "test");
    // An unknown type is logged and skipped, and the rest of the template is still built.
    ASSERT_TRUE(t.log().Contains("unknown component type \"Nope.Missing\""));
    Resources::RegisterTemplate("UI/Card", std::move(root));
    const GameObject* tmpl = Resources::LoadTemplate("UI/Card");
    ASSERT_NE(tmpl, nullptr);
    GameObject& card = Instantiate(*tmpl);
    auto* probe = card.GetComponent<Probe>();
    EXPECT_EQ(probe->id, "card");
    // The link was given as the name "Icon" and leads to the child object, although the children
    // are listed after the components.
    EXPECT_EQ(probe->link->name(), "Icon");
    EXPECT_FALSE(probe->link->activeSelf());
    EXPECT_EQ(card.transform().position(), (Vector3{1, 2, 0}));
}

TEST_F(ObjectTest, ResourcePathsFromDataCannotLeaveTheRoot) {
    // Covers parent steps at the start and in the middle, an absolute path, a backslash, an empty
    // path and an empty part between slashes.
    for (const char* bad : {"../etc/passwd", "a/../../b", "/abs", "a\\b", "", "a//b"})
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafePath("Items/book_01"));
    // A name is a single part, so the slash that a path may contain is refused here.
    EXPECT_FALSE(Resources::IsSafeName("Items/book"));
    // The loader applies the check itself: a refused path gives null and a log entry, not an
    // exception.
    EXPECT_EQ(Resources::LoadTemplate("../secret"), nullptr);
    EXPECT_TRUE(t.log().Contains("refused path"));
}

TEST_F(ObjectTest, CallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        int frames = 0;
        void OnFrame() override {
            ++frames;
            throw std::runtime_error("bad stored value");
        }
    };
    auto& th = GameObject::Create("t").AddComponent<Thrower>();
    Probe& p = AddProbe(GameObject::Create("p"), "p");
    t.Frames(2);
    // Two calls show that a throwing component is neither removed nor switched off, and the probe
    // made after it still gets both of its frames.
    EXPECT_EQ(th.frames, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:frame"), 2);
    EXPECT_TRUE(t.log().Contains("bad stored value"));
    (void)p;
}

TEST_F(ObjectTest, ScenesLoadAloneOrAdditivelyAndPersistentObjectsSurvive) {
    SceneManager::Register("Menu", [](Scene&) { GameObject::Create("MenuRoot"); });
    SceneManager::Register("Game", [](Scene&) { GameObject::Create("GameRoot"); });
    GameObject& keeper = GameObject::Create("Keeper");
    // Without this mark the next plain load would remove the object along with the rest of the old
    // content.
    MarkPersistent(keeper);
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("Game", LoadSceneMode::Additive));
    // An additive load leaves the active scene as it was. Game takes over only once Menu is
    // unloaded.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    ASSERT_TRUE(SceneManager::UnloadScene("Menu"));
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // Nothing is replaced until a frame runs. The load is not additive, so GameRoot then goes,
    // while Keeper survives its second replacing load.
    auto op = SceneManager::LoadSceneAsync("Menu");
    EXPECT_FALSE(op->isDone);
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

}  // namespace
