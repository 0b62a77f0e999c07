/*
 * Holds outline paths and hands them out as convex pieces. Paths come from page fields, from the
 * sprite on the same object or straight from a caller, and each of these routes ends in
 * ShapeChanged() after paths_ holds the new outlines. BuildPieces() decomposes each path on its
 * own.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void PolygonCollider2D::SetPath(int index, Polygon points) {
    if (index < 0) return;
    // An index past the end grows the list with empty paths: index 3 on a collider with one path
    // gives four, of which 1 and 2 are empty.
    if (static_cast<std::size_t>(index) >= paths_.size()) paths_.resize(static_cast<std::size_t>(index) + 1);
    paths_[static_cast<std::size_t>(index)] = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::SetPaths(std::vector<Polygon> paths) {
    paths_ = std::move(paths);
    ShapeChanged();
}

void PolygonCollider2D::SetFromSprite() {
    auto* sr = GetComponent<SpriteRenderer>();
    const Sprite* sprite = sr ? sr->sprite.get() : nullptr;
    if (!sprite) return;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
    Vector2 size = sprite->PixelSize();
    // The sprite's pivot is a fraction of its size. At 200x100 pixels, pivot (0.5, 0.5) and 100
    // pixels per unit, corner (0, 0) becomes (-1, -0.5).
    Vector2 pivot{sprite->pivot.x * size.x, sprite->pivot.y * size.y};
    std::vector<Polygon> paths = sprite->physicsShape;
    if (paths.empty()) paths.push_back({{0, 0}, {size.x, 0}, size, {0, size.y}});
    for (auto& path : paths)
        for (Vector2& q : path) q = (q - pivot) / ppu;
    SetPaths(std::move(paths));
}

void PolygonCollider2D::OnCreated() {
    if (!pathsRead_ && paths_.empty()) SetFromSprite();
}

void PolygonCollider2D::ReadFields(FieldReader& fields) {
    Collider2D::ReadFields(fields);
    if (!fields.Has("paths")) return;
    try {
        std::vector<Polygon> paths;
        for (const auto& path : fields.Json().at("paths")) {
            Polygon points;
            for (const auto& q : path) points.push_back(FieldReader::Convert<Vector2>(q));
            paths.push_back(std::move(points));
        }
        // Handed over only once every point has converted, so a bad one leaves the earlier paths
        // and pathsRead_ untouched.
        SetPaths(std::move(paths));
        pathsRead_ = true;
    } catch (const std::exception& e) {
        Log::Error("PolygonCollider2D in " + std::string(fields.Origin()) + ": bad paths: " + e.what());
    }
}

std::vector<Collider2D::Polygon> PolygonCollider2D::BuildPieces() const {
    std::vector<Polygon> out;
    for (const auto& path : paths_)
        for (auto& piece : ConvexDecomposition::Decompose(path)) out.push_back(std::move(piece));
    return out;
}

}  // namespace engine
