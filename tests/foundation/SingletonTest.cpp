/*
 * Covers two kinds of singleton component. A SceneSingleton registers the first copy created,
 * reports later ones in the log and goes away with its scene; reading Instance() never creates it.
 * A Singleton is made on demand: Instance() returns the registered object, else finds one, copies
 * a template or creates a new object, and keeps it in the persistent scene. Registration happens
 * in OnCreated(), so the derived types here call the base version first. Objects passed to
 * Destroy() are checked after t.Frames(1).
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/vemo/SceneSingleton.h"
#include "foundation/vemo/Singleton.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

constexpr const char* kDuplicate = "Only one scene singleton instance can exist.";

// A controller that does its own set-up only when it is the registered copy.
struct Controller : Vemo::SceneSingleton<Controller> {
    // Stays 0 in a duplicate, which tells the registered copy from the others.
    int setups = 0;
    void OnCreated() override {
        // Must come before the test below: the base call is what registers this object, and until
        // then Instance() would not be this one even for the first copy.
        SceneSingleton::OnCreated();
        if (Instance() != this) return;
        ++setups;
    }
};

// An object that is in no scene counts as not persistent.
bool InPersistentScene(const GameObject& go) { return go.scene() && go.scene()->IsPersistentScene(); }

struct SingletonTest : ::testing::Test {
    testing_support::TestEngine t;
    void SetUp() override { SceneManager::Register("Next", [](Scene&) {}); }
};

TEST_F(SingletonTest, SceneSingletonKeepsTheFirstCopyAndNeverHandsOver) {
    EXPECT_EQ(Controller::Instance(), nullptr);  // reading creates nothing
    EXPECT_EQ(GameObject::Find("Controller"), nullptr);

    Controller& first = GameObject::Create("first").AddComponent<Controller>();
    Controller& second = GameObject::Create("second").AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), &first);
    EXPECT_EQ(first.setups, 1);
    EXPECT_EQ(second.setups, 0);
    // The duplicate is reported but not destroyed; it stays alive as an unregistered copy.
    EXPECT_EQ(t.log().Count(kDuplicate), 1);

    Ref<Controller> secondRef(second);
    Destroy(second.gameObject());
    t.Frames(1);
    EXPECT_EQ(secondRef, nullptr);
    // Destroying a copy that was never registered must not clear the registration of the first.
    EXPECT_EQ(Controller::Instance(), &first);

    Controller& third = GameObject::Create("third").AddComponent<Controller>();
    // Now the registered copy goes while the third is alive. Registration is attempted only on
    // creation, so Instance() becomes null and stays so until another copy is created.
    Destroy(first.gameObject());
    t.Frames(1);
    EXPECT_EQ(Controller::Instance(), nullptr);  // the live third copy does not take over
    EXPECT_TRUE(Ref<Controller>(third));
    EXPECT_EQ(t.log().Count(kDuplicate), 2);
}

TEST_F(SingletonTest, SceneSingletonRegistersAfreshWithTheNextScene) {
    GameObject::Create("first").AddComponent<Controller>();
    SceneManager::LoadScene("Next");  // unloads the first scene and its controller
    // Already null with no frame run in between, so the next controller registers as a first copy
    // and no duplicate is logged.
    EXPECT_EQ(Controller::Instance(), nullptr);
    Controller& next = GameObject::Create("next").AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), &next);
    EXPECT_EQ(next.setups, 1);
    EXPECT_EQ(t.log().Count(kDuplicate), 0);
}

// ---- persistent singletons

struct Service : Vemo::Singleton<Service> {
    // The full name is used for the template path under Singletons/, while an object made from
    // nothing is named by the part after the dot, "Service".
    static constexpr const char* kTypeName = "Test.Service";
    // Static, so it counts across all copies and also across tests; the fixture's SetUp() sets it
    // back to 0.
    static inline int created = 0;
    void OnCreated() override {
        Singleton::OnCreated();
        ++created;
    }
};

struct Templated : Vemo::Singleton<Templated> {
    static constexpr const char* kTypeName = "Test.Templated";
    static inline int created = 0;
    // Set to a value other than 0 on the template, to show that the instance was copied from it
    // and not built afresh.
    int volume = 0;
    void OnCreated() override {
        Singleton::OnCreated();
        ++created;
    }
};

// Reads the service from its own creation callback, as a scene controller may.
struct EarlyReader : Behaviour {
    Service* seen = nullptr;
    // Calls Instance() while its own object is still being created, when a Service on the same
    // object may not have had its callback yet.
    void OnCreated() override { seen = &Service::Instance(); }
};

struct PersistentSingletonTest : SingletonTest {
    void SetUp() override {
        SingletonTest::SetUp();
        Service::created = 0;
        Templated::created = 0;
    }
};

TEST_F(PersistentSingletonTest, WithNothingToFindInstanceCreatesAPersistentObjectNamedAfterTheType) {
    Service& s = Service::Instance();
    // No template is registered for this type and no object holds it, so the last resort applies:
    // a new object.
    EXPECT_EQ(s.gameObject().name(), "Service");
    EXPECT_TRUE(InPersistentScene(s.gameObject()));
    EXPECT_EQ(Service::created, 1);
    EXPECT_EQ(&Service::Instance(), &s);

    SceneManager::LoadScene("Next");
    t.Frames(1);
    // Same address after a scene change and with created still 1: the object survived, and was not
    // quietly replaced.
    EXPECT_EQ(&Service::Instance(), &s);
    EXPECT_EQ(Service::created, 1);
}

TEST_F(PersistentSingletonTest, InstanceComesFromTheTemplateUnderSingletons) {
    auto tpl = GameObject::CreateDetached("TemplatedRoot");
    tpl->AddComponent<Templated>().volume = 7;
    // The path is "Singletons/" followed by kTypeName in full. The template itself is handed over
    // to Resources.
    Resources::RegisterTemplate("Singletons/Test.Templated", std::move(tpl));

    Templated& s = Templated::Instance();
    EXPECT_EQ(s.volume, 7);
    // A copy keeps the template's object name and is not renamed after the type.
    EXPECT_EQ(s.gameObject().name(), "TemplatedRoot");
    EXPECT_TRUE(InPersistentScene(s.gameObject()));
    EXPECT_EQ(Templated::created, 1);  // its own callback registered it; the read stored it again
    EXPECT_EQ(&Templated::Instance(), &s);
}

TEST_F(PersistentSingletonTest, AnExistingObjectIsFoundAndKept) {
    Service& placed = GameObject::Create("placed").AddComponent<Service>();
    EXPECT_TRUE(InPersistentScene(placed.gameObject()));  // its own callback registered it
    EXPECT_EQ(&Service::Instance(), &placed);
    SceneManager::LoadScene("Next");
    t.Frames(1);
    EXPECT_EQ(&Service::Instance(), &placed);
}

TEST_F(PersistentSingletonTest, ASecondCopyDestroysItsWholeObject) {
    Service& first = Service::Instance();
    GameObject& later = GameObject::Create("later");
    // An unrelated component on the duplicate's object. It is destroyed as well, because the whole
    // object goes and not just the second Service.
    Ref<EarlyReader> passenger(later.AddComponent<EarlyReader>());
    Ref<Service> duplicate(later.AddComponent<Service>());
    Ref<GameObject> laterRef(later);
    t.Frames(1);
    EXPECT_EQ(laterRef, nullptr);
    EXPECT_EQ(duplicate, nullptr);
    EXPECT_EQ(passenger, nullptr);
    EXPECT_EQ(&Service::Instance(), &first);
}

TEST_F(PersistentSingletonTest, AnObjectFoundBeforeItsOwnCreationCallbackIsKept) {
    // One object built as a template: the reader's callback runs first and finds the service,
    // whose own callback then sees itself already registered.
    auto tpl = GameObject::CreateDetached("Boot");
    // The order matters: components get their callbacks in the order they were added, so the
    // reader has to come first to reach the service early.
    tpl->AddComponent<EarlyReader>();
    tpl->AddComponent<Service>();
    GameObject& boot = Instantiate(*tpl);
    Service* service = boot.GetComponent<Service>();
    EXPECT_EQ(boot.GetComponent<EarlyReader>()->seen, service);
    t.Frames(1);
    // The service must recognise itself as the registered one. If its callback took any existing
    // registration for a duplicate, it would destroy its own object, which would show after the
    // frame.
    ASSERT_TRUE(Ref<Service>(service));
    EXPECT_EQ(&Service::Instance(), service);
    EXPECT_TRUE(InPersistentScene(boot));
    // Counts the copy only: building the detached template ran no creation callback.
    EXPECT_EQ(Service::created, 1);
    EXPECT_EQ(GameObject::Find("Service"), nullptr);  // no second instance was made
}

TEST_F(PersistentSingletonTest, ADestroyedInstanceIsMadeAgainOnTheNextRead) {
    Service& first = Service::Instance();
    Destroy(first.gameObject());
    t.Frames(1);
    Service& again = Service::Instance();
    EXPECT_EQ(again.gameObject().name(), "Service");
    EXPECT_TRUE(Ref<Service>(again));
    // One for the first instance and one for its replacement, so the read after the destruction
    // really made a new object and did not return the dead one.
    EXPECT_EQ(Service::created, 2);
}

}  // namespace
