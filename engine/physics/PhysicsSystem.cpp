/*
 * Mirrors active colliders as Box2D bodies and works out trigger overlaps itself. Add makes a body
 * and an id for a collider; from then on a sync copies its transform, scale and trigger flag to
 * the body before each step, query and contact update. Contacts are stored as pairs of ids, and
 * each update compares the overlapping pairs with the stored set and tells both objects of the
 * differences. Callbacks may remove or destroy colliders, so bookkeeping is finished before they
 * run and colliders are held through refs meanwhile.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

template <typename F>
struct Query : b2QueryCallback {
    F fn;
    explicit Query(F f) : fn(std::move(f)) {}
    // Box2D carries on with the next fixture while this returns true, so callbacks return true
    // even for fixtures they skip.
    bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
};
template <typename F> void QueryAabb(b2World& world, const b2AABB& box, F fn) {
    Query<F> q(std::move(fn));
    world.QueryAABB(&q, box);
}

// No body is ever dynamic: without a rigidbody, or with one of any type but Kinematic, the
// collider is static.
b2BodyType BodyType(const Collider2D& c) {
    const Rigidbody2D* rb = c.attachedRigidbody();
    return rb && rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody;
}

// A convex piece Box2D can take: three or more points apart by more than its weld distance and
// a real area (it aborts on less).
bool Acceptable(const b2Vec2* v, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 &a = v[i], &b = v[(i + 1) % n];
        // Compared as squares: each edge must be longer than twice the slop.
        if (b2DistanceSquared(a, b) <= 4 * b2_linearSlop * b2_linearSlop) return false;
        area += a.x * b.y - b.x * a.y;
    }
    // The absolute value lets mirrored pieces through, whose winding a negative scale on one axis
    // has reversed.
    return std::abs(area) / 2 > 16 * b2_linearSlop * b2_linearSlop;
}

}  // namespace

PhysicsSystem::PhysicsSystem() : engine_(Engine::Current()), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    afterInputHook_ = engine_.AddHook(Engine::Phase::AfterInput, [this] { UpdateContacts(); });
    fixedHook_ = engine_.AddHook(Engine::Phase::FixedStep, [this] {
        // The step must start from the objects' current placement.
        SyncTransforms();
        world_->Step(engine_.time().fixedDeltaTime, kVelocityIterations, kPositionIterations);
        UpdateContacts();
    });
    raycaster_ = EventSystem::current().AddRaycaster([this](Vector2 screen, std::vector<RaycastResult>& out) {
        for (Camera* cam : Camera::allCameras()) {
            Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
            // The camera's culling mask doubles as the layer mask, so a camera picks only
            // colliders on layers it includes. A collider under several cameras gives one result
            // for each.
            for (Collider2D* c : CollidersAt(world.xy(), cam->cullingMask)) {
                RaycastResult r;
                r.gameObject = &c->gameObject();
                r.camera = cam;
                if (auto* sr = c->GetComponent<SpriteRenderer>()) {
                    r.sortingLayer = sr->sortingLayerValue();
                    r.sortingOrder = sr->sortingOrder;
                }
                // Depth along z only: a camera at z = -10 and a collider at z = 2 give 12.
                r.distance = c->transform().position().z - cam->transform().position().z;
                r.screenPosition = screen;
                r.worldPosition = {world.x, world.y, c->transform().position().z};
                out.push_back(r);
            }
        }
    });
}

PhysicsSystem::~PhysicsSystem() {
    engine_.RemoveHook(afterInputHook_);
    engine_.RemoveHook(fixedHook_);
    EventSystem::current().RemoveRaycaster(raycaster_);
    // The bodies die with the world. Clearing the pointers makes a collider that is deactivated
    // later skip Remove instead of reaching a destroyed body.
    for (auto& [id, m] : colliders_)
        if (Collider2D* c = m.collider.Get()) c->body_ = nullptr;
}

// Only after SyncTransforms: every body left in the world then belongs to a live collider.
Collider2D* PhysicsSystem::ColliderOf(b2Fixture* f) const {
    return reinterpret_cast<Collider2D*>(f->GetBody()->GetUserData().pointer);
}

// A collider that died without leaving (it cannot, but a stale body must never be reached).
void PhysicsSystem::DropDead() {
    for (auto it = colliders_.begin(); it != colliders_.end();) {
        if (it->second.collider) {
            ++it;
            continue;
        }
        // The body's user data still holds the dead collider's address, so the body must go before
        // any query can return it.
        world_->DestroyBody(it->second.body);
        std::uint64_t id = it->first;
        std::erase_if(contacts_, [id](const Pair& p) { return p.first == id || p.second == id; });
        it = colliders_.erase(it);
    }
}

PhysicsSystem& PhysicsSystem::Current() { return Engine::Current().RunLocal<PhysicsSystem>(); }

void PhysicsSystem::Add(Collider2D& c) {
    if (c.body_) return;
    b2BodyDef def;
    def.type = BodyType(c);
    Vector3 p = c.transform().position();
    def.position.Set(p.x, p.y);
    // Degrees to radians: 90 becomes about 1.5708. Sync uses the same formula, so its exact
    // comparison finds a new body already in place.
    def.angle = c.transform().rotation().EulerZ() * b2_pi / 180.0f;
    c.physicsId_ = nextId_++;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.body_ = world_->CreateBody(&def);
    // A collider that joins again has an empty new body but may keep its old scale; without the
    // flag, Sync would see no reason to build fixtures.
    c.fixturesStale_ = true;
    colliders_.emplace(c.physicsId_, Member{Ref<Collider2D>(&c), c.body_});
    Sync(c);
}

void PhysicsSystem::Remove(Collider2D& c) {
    if (!c.body_) return;
    world_->DestroyBody(c.body_);
    c.body_ = nullptr;
    colliders_.erase(c.physicsId_);
    // Ended pairs are copied out first because the callbacks below may change contacts_
    // themselves. By then body_ is null, so a nested Remove of the same collider returns at once.
    std::vector<Pair> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->first == c.physicsId_ || it->second == c.physicsId_) {
            ended.push_back(*it);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    // The leaving collider is no longer listed by id; its exits still name it.
    for (const Pair& pair : ended) {
        // Looked up afresh for each pair, as an earlier callback may have removed the other
        // collider.
        auto it = colliders_.find(pair.first == c.physicsId_ ? pair.second : pair.first);
        if (it != colliders_.end() && it->second.collider) Send(c, *it->second.collider, false);
    }
}

void PhysicsSystem::RebuildFixtures(Collider2D& c, Vector2 scale) {
    while (b2Fixture* f = c.body_->GetFixtureList()) c.body_->DestroyFixture(f);
    // Box2D bodies have no scale, so it is multiplied into the vertices: at scale (2, 1) the point
    // (0.5, 1) becomes (1, 1). Pieces that end up too small are skipped, which can leave a body
    // with no fixtures.
    for (const auto& piece : c.pieces()) {
        b2Vec2 v[b2_maxPolygonVertices];
        int n = 0;
        for (Vector2 q : piece)
            if (n < b2_maxPolygonVertices) v[n++].Set(q.x * scale.x, q.y * scale.y);
        if (!Acceptable(v, n)) continue;
        b2PolygonShape shape;
        shape.Set(v, n);
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = c.isTrigger;
        c.body_->CreateFixture(&def);
    }
    c.fixtureScale_ = scale;
    c.fixturesStale_ = false;
}

// Writes only what differs, so a collider at rest costs a few comparisons and no broad-phase
// update.
void PhysicsSystem::Sync(Collider2D& c) {
    b2Body* body = c.body_;
    b2BodyType type = BodyType(c);
    if (body->GetType() != type) body->SetType(type);
    const Transform& t = c.transform();
    Vector3 s = t.lossyScale();
    Vector2 scale{s.x, s.y};
    // Scale changes are noticed here by comparison; only shape changes need the stale flag.
    if (c.fixturesStale_ || !(scale == c.fixtureScale_)) RebuildFixtures(c, scale);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor() != c.isTrigger) f->SetSensor(c.isTrigger);
    Vector3 p = t.position();
    float angle = t.rotation().EulerZ() * b2_pi / 180.0f;
    const b2Vec2& at = body->GetPosition();
    if (at.x != p.x || at.y != p.y || body->GetAngle() != angle) body->SetTransform({p.x, p.y}, angle);
}

void PhysicsSystem::SyncTransforms() {
    DropDead();
    for (auto& [id, m] : colliders_)
        if (Collider2D* c = m.collider.Get()) Sync(*c);
}

void PhysicsSystem::UpdateContacts() {
    SyncTransforms();
    // Every pair has a trigger and a kinematic body in it: the queries start from whichever of
    // the two groups is smaller (on a board: the one trigger of the dragged sticker's slot).
    std::vector<Collider2D*> triggers, movers;
    for (auto& [id, m] : colliders_) {
        // The sync above has dropped members whose collider is gone, so the ref is used without a
        // null check.
        Collider2D* c = m.collider.Get();
        if (c->isTrigger) triggers.push_back(c);
        if (c->body_->GetType() != b2_staticBody) movers.push_back(c);
    }
    // With 1 trigger and 40 kinematic bodies, only the trigger's fixtures are queried. A kinematic
    // trigger is in both groups.
    bool fromTriggers = triggers.size() <= movers.size();
    std::set<Pair> now;
    for (Collider2D* c : fromTriggers ? triggers : movers) {
        b2Body* body = c->body_;
        bool moving = body->GetType() != b2_staticBody;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // The fixture's box is only a rough bound, so this yields candidates and b2TestOverlap
            // decides. Polygons have a single child shape, hence index 0.
            QueryAabb(*world_, f->GetAABB(0), [&](b2Fixture* g) {
                Collider2D* o = ColliderOf(g);
                b2Body* other = g->GetBody();
                if (o == c) return true;
                // The starting group already meets one condition, so only the other is tested:
                // from a trigger, one of the two must be non-static; from a mover, one of the two
                // must be a trigger. A static trigger over a static collider is skipped.
                if (fromTriggers ? !moving && other->GetType() == b2_staticBody : !c->isTrigger && !o->isTrigger) return true;
                // Smaller id first, so 7 meeting 3 and 3 meeting 7 are both (3, 7) and are found
                // once.
                Pair pair = std::minmax(c->physicsId_, o->physicsId_);
                if (now.contains(pair)) return true;
                if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform()))
                    now.insert(pair);
                return true;
            });
        }
    }
    // Both sides of every change are named before any callback runs: a callback may take a
    // collider out of the world, and the other side must still hear that its contact ended.
    struct Change {
        Pair pair;
        Ref<Collider2D> a, b;
    };
    auto changes = [this](const std::set<Pair>& from, const std::set<Pair>& without) {
        std::vector<Change> out;
        // The at() lookups rely on contacts_ holding only listed ids, which is why Remove and
        // DropDead erase a leaving collider's pairs.
        for (const Pair& p : from)
            if (!without.contains(p)) out.push_back({p, colliders_.at(p.first).collider, colliders_.at(p.second).collider});
        return out;
    };
    auto exits = changes(contacts_, now), enters = changes(now, contacts_);
    // Replaced before any callback, so that a Remove made from one edits the new set, which the
    // enter loop then checks.
    contacts_ = std::move(now);
    for (const Change& c : exits)
        if (c.a && c.b) Send(*c.a, *c.b, false);
    // A callback may have ended a contact that has not been announced yet.
    for (const Change& c : enters)
        if (contacts_.contains(c.pair) && c.a && c.b) Send(*c.a, *c.b, true);
}

// Both objects hear of it, each told about the other collider.
void PhysicsSystem::Send(Collider2D& a, Collider2D& b, bool enter) {
    // Callbacks may destroy either collider, so both are held by refs and tested again before the
    // second object is told.
    Ref<Collider2D> ra(&a), rb(&b);
    auto sendTo = [enter](Collider2D& to, const Ref<Collider2D>& about) {
        // A snapshot, because a callback may add or remove components while the list is walked;
        // those destroyed meanwhile are skipped.
        std::vector<Ref<Component>> behaviours;
        for (auto& comp : to.gameObject().components())
            if (dynamic_cast<Behaviour*>(comp.get()) && comp->Alive()) behaviours.emplace_back(comp.get());
        for (auto& ref : behaviours) {
            auto* beh = static_cast<Behaviour*>(ref.Get());
            if (!beh || !about) continue;
            if (enter) Engine::Guard("OnTriggerEnter2D", [&] { beh->OnTriggerEnter2D(*about); });
            else Engine::Guard("OnTriggerExit2D", [&] { beh->OnTriggerExit2D(*about); });
        }
    };
    sendTo(a, rb);
    if (ra && rb) sendTo(b, ra);
}

std::vector<Collider2D*> PhysicsSystem::CollidersAt(Vector2 point, int layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> hits;
    b2Vec2 p(point.x, point.y);
    b2AABB box;
    // A tiny box only gathers candidates; TestPoint below gives the exact answer.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    QueryAabb(*world_, box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        // Layer 3 tests bit value 8. The & 31 keeps the shift within the width of an int.
        if ((layerMask & (1 << (c->gameObject().layer() & 31))) == 0) return true;
        // A collider with several pieces can come up once per fixture but is listed once.
        if (std::find(hits.begin(), hits.end(), c) != hits.end()) return true;
        if (f->TestPoint(p)) hits.push_back(c);
        return true;
    });
    std::sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->transform().position().z, zb = b->transform().position().z;
        // At equal z the collider that joined first comes first, so the order does not depend on
        // how Box2D visits fixtures.
        return za != zb ? za < zb : a->physicsId_ < b->physicsId_;
    });
    return hits;
}

int PhysicsSystem::OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    auto hits = CollidersAt(point, layerMask);
    // Hits are sorted before the cut, so a short buffer keeps the nearest; an empty one returns 0.
    std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

}  // namespace engine
