#pragma once
// Splits a simple polygon outline (either winding, possibly concave) into convex pieces that the
// physics library can take: ears clipped into triangles, then neighbours merged while the union
// stays convex and within the vertex limit. Repeated and collinear points are dropped first.
#include <vector>

#include "engine/Math.h"

namespace engine {

class ConvexDecomposition {
public:
    using Polygon = std::vector<Vector2>;

    // Counter-clockwise convex pieces covering the outline; none for an outline with no area.
    static std::vector<Polygon> Decompose(const Polygon& outline, int maxVertices = 8);
    // The outline without repeated, collinear or spike points, counter-clockwise.
    static Polygon Clean(const Polygon& outline);
    static float SignedArea(const Polygon& polygon);
    static bool IsConvex(const Polygon& polygon);
};

}  // namespace engine
