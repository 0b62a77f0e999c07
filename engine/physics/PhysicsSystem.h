#pragma once
// The run's 2D physics world (Box2D), made on first use as a run-local of the current Engine.
// Each collider in the world is one body (kinematic when its object has a kinematic
// Rigidbody2D, else static) whose fixtures are its convex pieces at the object's scale.
// It joins the frame after the input phase and at each fixed step: bodies follow their
// transforms, the world steps, and trigger contacts are brought up to date. Box2D makes no
// contacts between non-dynamic bodies, so triggers are tested here: each trigger's broad-phase
// candidates against its contacts of the last update. It also gives the UI event system the
// colliders under a screen point.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class Engine;

class PhysicsSystem {
public:
    PhysicsSystem();  // joins Engine::Current() and its event system
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem& Current();

    // Bodies take their objects' current placement.
    void SyncTransforms();
    // Syncs, then sends the trigger exits and enters since the last update.
    void UpdateContacts();
    // Colliders under a world point on the layers of the mask, nearest z first; fills at most
    // results.size() and returns how many.
    int OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask);

    // Called by colliders as they join and leave the world.
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);

private:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    void Sync(Collider2D& c);
    Collider2D* ColliderOf(b2Fixture* fixture) const;
    void DropDead();
    void RebuildFixtures(Collider2D& c, Vector2 scale);
    std::vector<Collider2D*> CollidersAt(Vector2 point, int layerMask);
    void Send(Collider2D& a, Collider2D& b, bool enter);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    struct Member {
        Ref<Collider2D> collider;
        b2Body* body;  // belongs to the world
    };
    std::map<std::uint64_t, Member> colliders_;  // by id: joining order
    std::set<Pair> contacts_;
    std::uint64_t nextId_ = 1;
    int afterInputHook_ = 0, fixedHook_ = 0, raycaster_ = 0;
};

}  // namespace engine
