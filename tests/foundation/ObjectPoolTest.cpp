/*
 * Checks how named object pools are created, used and destroyed through the pool manager.
 * CreatePool hides a template under an inactive root object, Acquire hands out copies or released
 * objects, and Release takes them back up to a cache size. The Pooled component counts engine
 * callbacks, which shows whether an object was reused or made anew. Destruction is checked through
 * Ref handles after a frame has run, since they compare equal to null once their object is gone.
 */
#include "foundation/framework/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "foundation/framework/ObjectPool.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Ref;
using TiravoFramework::ObjectPool;
using TiravoFramework::ObjectPoolManager;

namespace {

// Counts what the engine tells a pooled object.
struct Pooled : engine::Behaviour {
    // Declaring the copy constructor below suppresses the implicit default one, which AddComponent
    // needs here.
    Pooled() = default;
    Pooled(const Pooled& o) : Behaviour(o) {}  // a copy starts counting afresh
    int created = 0, activated = 0, deactivated = 0;
    void OnCreated() override { ++created; }
    void OnActivated() override { ++activated; }
    void OnDeactivated() override { ++deactivated; }
};

struct ObjectPoolTest : ::testing::Test {
    // Members are initialised in this order: the engine must be running before the manager is
    // asked for and the objects are created.
    testing_support::TestEngine t;
    TiravoFramework::IObjectPoolManager& pools = ObjectPoolManager::Instance();
    GameObject& bullet = MakeTemplate("Bullet");
    GameObject& holder = GameObject::Create("Holder");

    static GameObject& MakeTemplate(const std::string& name) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<Pooled>();
        return go;
    }
    // The root is inactive, so GameObject::Find does not see it.
    static GameObject* PoolRootObject() {
        // Looks through the roots of each loaded scene, the persistent one included, and compares
        // names.
        for (engine::Scene* s : engine::SceneManager::LoadedScenes())
            for (auto& root : s->roots())
                if (root->name() == "PoolRoot") return root.get();
        return nullptr;
    }
};

TEST_F(ObjectPoolTest, TheRootIsOnePersistentInactiveObjectMadeAtStartUp) {
    EXPECT_TRUE(t.log().Contains("TQFM.ObjectPoolManager init"));
    GameObject* root = PoolRootObject();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(root->scene()->IsPersistentScene());
    EXPECT_NE(root->GetComponent<TiravoFramework::PoolRoot>(), nullptr);
}

TEST_F(ObjectPoolTest, ANewPoolHoldsItsTemplateHiddenUnderTheRoot) {
    ObjectPool* pool = pools.CreatePool("bullets", bullet, 4);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pools.GetPool("bullets"), pool);
    EXPECT_EQ(pools.GetPool("shells"), nullptr);
    EXPECT_EQ(pool->gameObject().name(), "bullets");
    EXPECT_EQ(pool->gameObject().parentObject(), PoolRootObject());
    EXPECT_EQ(bullet.parentObject(), &pool->gameObject());
    EXPECT_FALSE(bullet.activeInHierarchy());
    // Moving the active bullet under the inactive root switches it off, which it is told exactly
    // once.
    EXPECT_EQ(bullet.GetComponent<Pooled>()->deactivated, 1);
}

TEST_F(ObjectPoolTest, CreatingAPoolTwiceKeepsTheFirstTemplateAndTakesTheNewParent) {
    ObjectPool* first = pools.CreatePool("bullets", bullet, 2);
    GameObject& other = MakeTemplate("Other");
    // For a known name the template and the size 9 are ignored, while the parent and the world
    // space flag replace the old ones.
    ObjectPool* second = pools.CreatePool("bullets", other, &holder.transform(), true, 9);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->templateObject.Get(), &bullet);
    EXPECT_EQ(first->maxCacheSize, 2);
    EXPECT_EQ(first->prefParent.Get(), &holder.transform());
    EXPECT_TRUE(first->instantiateInWorldSpace);
    EXPECT_EQ(other.parentObject(), nullptr);  // the second template is left where it was
}

TEST_F(ObjectPoolTest, AcquireCopiesUnderTheParentAndReusesTheObjectReleasedLast) {
    ObjectPool* pool = pools.CreatePool("bullets", bullet, &holder.transform(), false, 2);
    GameObject* a = pool->Acquire();
    GameObject* b = pool->Acquire();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The template itself is not handed out, only copies of it.
    EXPECT_NE(a, &bullet);
    EXPECT_EQ(a->parentObject(), &holder);
    EXPECT_TRUE(a->activeInHierarchy());

    pool->Release(a);
    pool->Release(b);
    EXPECT_FALSE(a->activeInHierarchy());
    // A released object moves from the holder back under its pool, which lies below the inactive
    // root and so hides it.
    EXPECT_EQ(b->parentObject(), &pool->gameObject());
    // The last one released comes out first: b, then a.
    EXPECT_EQ(pool->Acquire(), b);
    EXPECT_EQ(pool->Acquire(), a);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetComponent<Pooled>()->created, 1);  // reused, not remade
    // Once for the first Acquire and once for the second, while OnCreated ran only the first time.
    EXPECT_EQ(a->GetComponent<Pooled>()->activated, 2);
}

TEST_F(ObjectPoolTest, AReleaseBeyondTheCacheSizeDestroysTheObject) {
    ObjectPool* pool = pools.CreatePool("bullets", bullet, 2);
    // Ref handles are used because a raw pointer could not be tested after its object is
    // destroyed.
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < 3; ++i) out.emplace_back(pool->Acquire());
    for (auto& go : out) pool->Release(go.Get());
    pool->Release(nullptr);  // ignored
    // The destruction is carried out by the time this frame ends, so the handles are read after
    // it.
    t.Frames(1);
    EXPECT_TRUE(out[0] && out[1]);
    // With room for two, the first two releases are kept and the third object is destroyed.
    EXPECT_EQ(out[2], nullptr);
    EXPECT_EQ(pool->pool.size(), 2u);
}

TEST_F(ObjectPoolTest, TheWorldPositionIsKeptOnlyWhenAsked) {
    holder.transform().SetPosition({10, 0, 0});
    ObjectPool* pool = pools.CreatePool("bullets", bullet, 2);
    GameObject* kept = pool->Acquire(&holder.transform(), true);
    GameObject* local = pool->Acquire(&holder.transform(), false);
    // The holder stands at x = 10. The first copy keeps the template's world position 0, while the
    // second keeps its local position 0 and so lands at 10.
    EXPECT_EQ(kept->transform().position(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(local->transform().position(), (engine::Vector3{10, 0, 0}));
}

TEST_F(ObjectPoolTest, DestroyingPoolsTakesTheirTemplatesAndKeptObjectsWithThem) {
    // The handles are taken before the pools go, so that they can show afterwards which objects
    // survived.
    Ref<GameObject> bulletTemplate = &bullet;
    ObjectPool* bullets = pools.CreatePool("bullets", bullet, 2);
    Ref<GameObject> kept = bullets->Acquire();
    Ref<GameObject> handedOut = bullets->Acquire();
    bullets->Release(kept.Get());
    GameObject& shellTemplate = MakeTemplate("Shell");
    // A second pool that DestroyPool must leave alone, kept for DestroyAllPool below.
    Ref<ObjectPool> shells = pools.CreatePool("shells", shellTemplate, 2);

    pools.DestroyPool("bullets");
    pools.DestroyPool("bullets");  // no longer registered: nothing happens
    EXPECT_EQ(pools.GetPool("bullets"), nullptr);
    t.Frames(1);
    EXPECT_EQ(bulletTemplate, nullptr);
    EXPECT_EQ(kept, nullptr);
    EXPECT_TRUE(handedOut);  // belongs to the caller now

    pools.DestroyAllPool();
    t.Frames(1);
    EXPECT_EQ(shells, nullptr);
    EXPECT_EQ(pools.GetPool("shells"), nullptr);
    // Only the pools are destroyed; the shared root stays.
    EXPECT_NE(PoolRootObject(), nullptr);
}

}  // namespace
