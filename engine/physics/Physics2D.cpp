/*
 * Passes point queries on to the current run's physics system and registers the two component
 * types by name.
 */
#include "engine/physics/Physics2D.h"

#include "engine/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

int Physics2D::OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    return PhysicsSystem::Current().OverlapPoint(point, results, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* first = nullptr;
    // The one-slot span makes the count 0 or 1, and a hit leaves the nearest collider in first.
    return OverlapPoint(point, std::span<Collider2D*>(&first, 1), layerMask) ? first : nullptr;
}

void RegisterPhysicsTypes() {
    TypeRegistry::Register<PolygonCollider2D>(PolygonCollider2D::kTypeName);
    TypeRegistry::Register<Rigidbody2D>(Rigidbody2D::kTypeName);
}

}  // namespace engine
