/*
 * Keeps lazily rebuilt copies of a collider's rigidbody and convex pieces, and hands the collider
 * to the physics system while it is active. Changes only set stale flags: the next reader rebuilds
 * the pieces, and the physics system replaces the fixtures when it next syncs. The body pointer is
 * written by the physics system, so null means the collider is outside the world.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (rigidbodyStale_) {
        rigidbody_ = GetComponent<Rigidbody2D>();
        rigidbodyStale_ = false;
    }
    return rigidbody_.Get();
}

const std::vector<Collider2D::Polygon>& Collider2D::pieces() const {
    if (piecesStale_) {
        pieces_ = BuildPieces();
        piecesStale_ = false;
    }
    return pieces_;
}

void Collider2D::ShapeChanged() {
    piecesStale_ = true;
    fixturesStale_ = true;
}

Rect Collider2D::bounds() const {
    const Transform& t = transform();
    Vector2 lo{}, hi{};
    bool any = false;
    for (const auto& piece : pieces())
        for (Vector2 q : piece) {
            Vector2 w = t.TransformPoint({q.x, q.y, 0}).xy();
            // The first point replaces lo and hi outright, so their initial zeros cannot stretch
            // the box to the origin.
            lo = any ? Vector2{std::min(lo.x, w.x), std::min(lo.y, w.y)} : w;
            hi = any ? Vector2{std::max(hi.x, w.x), std::max(hi.y, w.y)} : w;
            any = true;
        }
    if (!any) return {t.position().x, t.position().y, 0, 0};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!body_) return false;
    // Fixtures take on new transforms only in a sync; without it the test would use the previous
    // placement.
    PhysicsSystem::Current().SyncTransforms();
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void Collider2D::OnActivated() {
    rigidbodyStale_ = true;
    PhysicsSystem::Current().Add(*this);
}

void Collider2D::OnDeactivated() {
    if (body_) PhysicsSystem::Current().Remove(*this);
}

void Collider2D::ReadFields(FieldReader& fields) { fields.Read("isTrigger", isTrigger); }

}  // namespace engine
