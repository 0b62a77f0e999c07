#pragma once
// A collider from one or more outline paths in its object's space (page data, or the physics
// shape of its object's sprite when added without paths). Concave paths are split into convex
// pieces.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "PolygonCollider2D";

    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D& o) = default;

    int pathCount() const { return static_cast<int>(paths_.size()); }
    const Polygon& GetPath(int index) const { return paths_.at(static_cast<std::size_t>(index)); }
    void SetPath(int index, Polygon points);
    void SetPaths(std::vector<Polygon> paths);
    // The sprite renderer's sprite's physics shape, or its rectangle when it has none.
    void SetFromSprite();

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;

protected:
    std::vector<Polygon> BuildPieces() const override;

private:
    std::vector<Polygon> paths_;
    bool pathsRead_ = false;  // set from page data (even as empty)
};

}  // namespace engine
