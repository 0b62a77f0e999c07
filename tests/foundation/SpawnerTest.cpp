/*
 * Exercises Vemo::Spawner, which hands out copies of template objects from pools named by an id.
 * AddPool() registers a template by the poolId of its Spawnable, Spawn() reuses a free copy or
 * makes one, and Unspawn() deactivates a copy and returns it to the pool its Spawnable names.
 * Copies go under the spawner's root unless a parent is given, and positions are in world space.
 * One spawner can be the shared default until it is disposed or destroyed.
 */
#include "foundation/vemo/Spawner.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/vemo/Spawnable.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Tells copies of different templates apart and counts activations.
struct Marker : Behaviour {
    std::string kind;
    int activations = 0;
    // Runs when a copy is activated, so a reused object reports one more activation for each time
    // it is handed out.
    void OnActivated() override { ++activations; }
};

// The caller owns the detached template. The spawner is only given a reference to its Spawnable,
// so destroying the returned pointer takes the template away from the pool.
std::unique_ptr<GameObject> MakeTemplate(const std::string& poolId, const std::string& kind) {
    auto tpl = GameObject::CreateDetached(kind);
    tpl->AddComponent<Vemo::Spawnable>().poolId = poolId;
    tpl->AddComponent<Marker>().kind = kind;
    return tpl;
}

// Positions go through parent transforms, so they are compared by distance and not for exact
// equality.
bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; }

struct SpawnerTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the engine is up before the two
    // objects are created, and the spawner goes before the template it refers to.
    testing_support::TestEngine t;
    GameObject& rootObject = GameObject::Create("Root");
    GameObject& board = GameObject::Create("Board");
    std::unique_ptr<GameObject> mark = MakeTemplate("mark", "mark");
    std::unique_ptr<Vemo::Spawner> spawner;

    void SetUp() override {
        // Neither parent sits at the origin, so a world position mistaken for a local one gives a
        // wrong result.
        rootObject.transform().SetPosition({10, 5, 0});
        board.transform().SetPosition({-3, 2, 0});
        spawner = std::make_unique<Vemo::Spawner>(rootObject.transform());
        spawner->AddPool(*mark->GetComponent<Vemo::Spawnable>());
    }
};

TEST_F(SpawnerTest, SpawnFromAnEmptyPoolMakesACopyUnderRootAtTheWorldOrigin) {
    GameObject* go = spawner->Spawn("mark");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().parent(), &rootObject.transform());
    EXPECT_TRUE(Near(go->transform().position(), Vector3::Zero()));
    // The root is at (10, 5, 0), so a copy at the world origin has the local position (-10, -5,
    // 0).
    EXPECT_TRUE(Near(go->transform().localPosition(), Vector3(-10, -5, 0)));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->GetComponent<Vemo::Spawnable>()->poolId, "mark");  // the copy names its pool too
}

TEST_F(SpawnerTest, UnspawnKeepsPlacementAndTheNextSpawnReusesAndReplacesTheObject) {
    const Quaternion turned = Quaternion::Euler(0, 0, 90);
    GameObject* go = spawner->Spawn("mark", Vector3(1, 1, 0), turned, &board.transform());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().parent(), &board.transform());
    // World space again: with the board at (-3, 2, 0), the local position is (4, -1, 0).
    EXPECT_TRUE(Near(go->transform().position(), Vector3(1, 1, 0)));
    EXPECT_NEAR(go->transform().rotation().EulerZ(), 90, 1e-3);

    spawner->Unspawn(*go);
    EXPECT_FALSE(go->activeSelf());
    // A free copy stays where it was, under the same parent. Moving it is left to the next
    // Spawn(), which has to set parent, position and rotation anew.
    EXPECT_EQ(go->transform().parent(), &board.transform());
    EXPECT_TRUE(Near(go->transform().position(), Vector3(1, 1, 0)));

    GameObject* again = spawner->Spawn("mark", Vector3(4, 0, 0), Quaternion::Identity());
    EXPECT_EQ(again, go);
    EXPECT_TRUE(again->activeSelf());
    // No parent was passed this time, so the reused copy leaves the board and goes back under the
    // root.
    EXPECT_EQ(again->transform().parent(), &rootObject.transform());
    EXPECT_TRUE(Near(again->transform().position(), Vector3(4, 0, 0)));
    // One activation for each of the two spawns, though there is only one object.
    EXPECT_EQ(again->GetComponent<Marker>()->activations, 2);
}

TEST_F(SpawnerTest, TheFirstTemplateOfAnIdWinsAndUnknownIdsSpawnNothing) {
    auto other = MakeTemplate("mark", "other");
    spawner->AddPool(*other->GetComponent<Vemo::Spawnable>());
    int spawned = 0;
    spawner->AddSpawnListener([&](GameObject&) { ++spawned; });
    EXPECT_EQ(spawner->Spawn<Marker>("mark")->kind, "mark");
    // An unknown id returns null and does not call the listener, which is why the count below is
    // 1.
    EXPECT_EQ(spawner->Spawn("curve"), nullptr);
    EXPECT_EQ(spawned, 1);
}

TEST_F(SpawnerTest, ATemplateThatWentWithItsSceneIsReplacedByTheNextOneOfItsId) {
    GameObject* old = spawner->Spawn("mark");
    spawner->Unspawn(*old);
    // The free copy is a separate object and outlives its template. With the template gone, the id
    // is open again, so the AddPool() below is accepted and not ignored as a second template.
    mark.reset();  // the scene that held it has ended
    auto next = MakeTemplate("mark", "next");
    spawner->AddPool(*next->GetComponent<Vemo::Spawnable>());
    EXPECT_EQ(spawner->Spawn("mark"), old);  // the free copy still serves
    // The only free copy was taken by the line above, so this spawn has to make one, and makes it
    // from the new template.
    EXPECT_EQ(spawner->Spawn<Marker>("mark")->kind, "next");
}

TEST_F(SpawnerTest, TheListenerIsReplacedAndSeesTheActiveSpawnedObject) {
    std::string calls;
    spawner->AddSpawnListener([&](GameObject&) { calls += "a"; });
    spawner->AddSpawnListener([&](GameObject& go) { calls += go.activeSelf() ? "B" : "b"; });
    // Two spawns give two calls, both to the second listener. The capital letter shows that the
    // copy was already active when the listener ran.
    spawner->Spawn("mark", &board.transform());
    spawner->Spawn("mark");
    EXPECT_EQ(calls, "BB");
}

TEST_F(SpawnerTest, CallerErrorsFail) {
    auto noId = MakeTemplate("", "noId");
    // Caught by hand, because EXPECT_THROW checks the type of the exception but not its message.
    try {
        spawner->AddPool(*noId->GetComponent<Vemo::Spawnable>());
        ADD_FAILURE() << "an empty pool id was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ID is required for Spawn Info.");
    }
    GameObject& plain = GameObject::Create("plain");
    // Two different errors: an object without a Spawnable is an invalid argument, while one whose
    // id has no pool is out of range.
    EXPECT_THROW(spawner->Unspawn(plain), std::invalid_argument);
    GameObject& stranger = GameObject::Create("stranger");
    stranger.AddComponent<Vemo::Spawnable>().poolId = "never-added";
    EXPECT_THROW(spawner->Unspawn(stranger), std::out_of_range);
    // The id has to be looked up before the object is deactivated; otherwise a failed call would
    // leave it switched off and in no pool.
    EXPECT_TRUE(stranger.activeSelf());  // nothing was recycled
}

TEST_F(SpawnerTest, DisposeDestroysFreeCopiesAtOnceLeavesCopiesOutAndClearsTheDefault) {
    spawner->SetAsDefault();
    EXPECT_EQ(Vemo::Spawner::Default(), spawner.get());
    // Both copies are spawned before either is returned, so they are two objects: one stays in use
    // and the other becomes free.
    Ref<GameObject> out(spawner->Spawn("mark"));
    Ref<GameObject> free(spawner->Spawn("mark"));
    spawner->Unspawn(*free);
    spawner->Dispose();
    EXPECT_EQ(free, nullptr);  // within the call, not at the end of the frame
    // A copy in use belongs to whoever spawned it, so disposing the spawner must leave it alone.
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(Vemo::Spawner::Default(), nullptr);
    EXPECT_EQ(spawner->Spawn("mark"), nullptr);  // the pools are gone
}

TEST_F(SpawnerTest, ADestroyedSpawnerIsNoLongerTheDefault) {
    spawner->SetAsDefault();
    spawner.reset();
    // Without this a later reader of Default() would get a pointer to a destroyed spawner.
    EXPECT_EQ(Vemo::Spawner::Default(), nullptr);
}

TEST_F(SpawnerTest, AFreeCopyDestroyedBehindThePoolsBackIsNeverHandedOut) {
    GameObject* go = spawner->Spawn("mark");
    spawner->Unspawn(*go);
    // The pool is not told of this, so Spawn() has to check that a free copy is still alive before
    // reusing it, and make a new one if it is not.
    Destroy(*go);
    t.Frames(1);
    GameObject* fresh = spawner->Spawn("mark");
    ASSERT_NE(fresh, nullptr);
    // Checks the state of the object and does not compare it with go, since a new object may be
    // given the memory of the old one.
    EXPECT_TRUE(fresh->Alive());
    EXPECT_TRUE(fresh->activeSelf());
}

}  // namespace
