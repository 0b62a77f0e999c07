#pragma once
// Queries of the run's 2D physics world.
#include <span>

#include "engine/Math.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // The colliders (triggers too) under a world point whose objects are on a layer of the mask
    // (one bit per layer), nearest z first, into a fixed buffer: at most results.size() are
    // written; returns how many.
    static int OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask = AllLayers);
    // The first of them, or null.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
};

// Registers the physics component types for templates.
void RegisterPhysicsTypes();

}  // namespace engine
