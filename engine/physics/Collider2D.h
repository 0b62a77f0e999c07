#pragma once
// A 2D collider: convex pieces in its object's space that point queries hit and triggers test.
// It is part of the run's physics world while it is active and enabled; leaving the world
// (disabled, deactivated, destroyed) ends its trigger contacts with exit callbacks.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class b2Body;

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    using Polygon = std::vector<Vector2>;

    Collider2D() = default;
    Collider2D(const Collider2D& o) : Behaviour(o), isTrigger(o.isTrigger) {}

    // A trigger reports overlaps (OnTriggerEnter2D / OnTriggerExit2D) with colliders where at
    // least one of the two has a non-static body.
    bool isTrigger = false;

    Rigidbody2D* attachedRigidbody() const;
    // The pieces' world bounds; a zero rectangle at the object when there are none.
    Rect bounds() const;
    // Whether a world point lies in one of the pieces (only while in the world).
    bool OverlapPoint(Vector2 point) const;
    bool IsInWorld() const { return body_ != nullptr; }

    // Convex pieces of at most 8 vertices in the object's space, before its scale.
    const std::vector<Polygon>& pieces() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void ReadFields(FieldReader& fields) override;
    // A rigidbody was added to or removed from the object.
    void RigidbodyChanged() { rigidbodyStale_ = true; }

protected:
    // The shape changed: pieces are rebuilt, the world's fixtures at its next update.
    void ShapeChanged();
    virtual std::vector<Polygon> BuildPieces() const = 0;

private:
    friend class PhysicsSystem;
    b2Body* body_ = nullptr;  // belongs to the world
    mutable Ref<Rigidbody2D> rigidbody_;  // looked up when stale
    mutable bool rigidbodyStale_ = true;
    std::uint64_t physicsId_ = 0;
    Vector2 fixtureScale_;
    bool fixturesStale_ = true;
    mutable bool piecesStale_ = true;
    mutable std::vector<Polygon> pieces_;
};

}  // namespace engine
