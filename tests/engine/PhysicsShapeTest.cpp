#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

using namespace engine;
using Polygon = ConvexDecomposition::Polygon;

namespace {

Polygon Star(int points, float outer, float inner) {
    Polygon p;
    for (int i = 0; i < 2 * points; ++i) {
        float a = 3.14159265f * i / points;
        float r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Even-odd point-in-polygon; `margin` reports points too close to an edge to judge.
bool Inside(const Polygon& p, Vector2 q, bool& nearEdge, float margin) {
    bool in = false;
    nearEdge = false;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        Vector2 a = p[i], b = p[(i + 1) % n];
        Vector2 ab = b - a, aq = q - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.0f, 1.0f) : 0;
        if ((q - (a + ab * t)).Length() < margin) nearEdge = true;
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
    }
    return in;
}

struct Outline {
    const char* name;
    Polygon points;
};

std::vector<Outline> Outlines() {
    return {
        {"12-point star", Star(12, 2.0f, 0.8f)},
        // Clockwise, with points along its edges, a repeated corner and a spike out and back.
        {"collinear", {{0, 0}, {0, 1}, {0, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {4, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"ring of 40", Star(20, 1.5f, 1.4f)},
    };
}

}  // namespace

TEST(PhysicsShape, ConcaveAndCollinearOutlinesBecomeConvexPiecesOfAtMostEightThatCoverThem) {
    for (const Outline& o : Outlines()) {
        SCOPED_TRACE(o.name);
        auto pieces = ConvexDecomposition::Decompose(o.points);
        ASSERT_FALSE(pieces.empty());
        float area = 0;
        for (const Polygon& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_GE(piece.size(), 3u);
            EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
            area += ConvexDecomposition::SignedArea(piece);
        }
        float want = std::abs(ConvexDecomposition::SignedArea(o.points));
        EXPECT_NEAR(area, want, want * 1e-4f);
        // Equal area and every sample point inside exactly when inside a piece: the pieces
        // cover the outline without overlapping or spilling out.
        for (float x = -2.5f; x <= 5.5f; x += 0.13f)
            for (float y = -2.5f; y <= 3.5f; y += 0.13f) {
                bool near = false, nearPiece = false;
                bool want = Inside(o.points, {x, y}, near, 1e-3f);
                int in = 0;
                for (const Polygon& piece : pieces) {
                    bool edge = false;
                    in += Inside(piece, {x, y}, edge, 1e-3f);
                    nearPiece = nearPiece || edge;
                }
                if (near || nearPiece) continue;
                EXPECT_EQ(in, want ? 1 : 0) << "at " << x << ", " << y;
            }
    }
    // The merge did its work: a star is its 12 tips and a centre of two or three pieces, not
    // the 22 triangles of its ears.
    EXPECT_LE(ConvexDecomposition::Decompose(Star(12, 2.0f, 0.8f)).size(), 15u);
    EXPECT_EQ(ConvexDecomposition::Decompose({{0, 0}, {0, 1}, {0, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {4, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}}).size(), 1u);
}

TEST(PhysicsShape, OutlinesWithoutAreaGiveNoPiecesAndAColliderThatHitsNothing) {
    const std::vector<Polygon> flat = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
        {{1, 1}, {1, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {1, 1e-9f}},
        {{0, 0}, {NAN, 0}, {1, 1}},
    };
    for (const Polygon& p : flat) EXPECT_TRUE(ConvexDecomposition::Decompose(p).empty()) << p.size();

    testing_support::TestEngine run;
    auto& go = GameObject::Create("Flat");
    auto& c = go.AddComponent<PolygonCollider2D>();
    c.SetPaths(flat);
    run.Frames(2);
    EXPECT_FALSE(c.OverlapPoint({0.5f, 0.5f}));
    // A path too small for the physics library at this scale is skipped, not fatal.
    c.SetPaths({{{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, {{0, 0}, {1, 0}, {0, 1}}});
    EXPECT_TRUE(c.OverlapPoint({0.2f, 0.2f}));
    EXPECT_FALSE(c.OverlapPoint({-0.5f, -0.5f}));
    // So is one squashed flat by its object's scale.
    c.SetPaths({{{0, 0}, {2, 0}, {1, 1}}});
    go.transform().SetLocalScale({1, 1e-7f, 1});
    EXPECT_FALSE(c.OverlapPoint({1, 0}));
    for (float k : {INFINITY, NAN}) {  // a broken scale leaves the collider empty
        go.transform().SetLocalScale({k, k, 1});
        EXPECT_FALSE(c.OverlapPoint({1, 0}));
    }
}

TEST(PhysicsShape, ColliderTakesTheSpritesPhysicsShapeAtTheObjectsScaleAndRotation) {
    testing_support::TestEngine run;
    // A notch cut into the top edge, in pixels from the bottom-left; 10 pixels a unit.
    auto piece = Sprite::Create(Texture::Create(40, 20), {0.5f, 0.5f}, 10);
    piece->physicsShape = {{{0, 0}, {40, 0}, {40, 20}, {20, 8}, {0, 20}}};

    auto& go = GameObject::Create("Piece");
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = piece;
    auto& c = go.AddComponent<PolygonCollider2D>();
    ASSERT_EQ(c.pathCount(), 1);
    EXPECT_TRUE(c.OverlapPoint({0, -0.5f}));
    EXPECT_FALSE(c.OverlapPoint({0, 0.5f}));  // in the notch
    EXPECT_TRUE(c.OverlapPoint({-1.8f, 0.8f}));
    EXPECT_FALSE(c.OverlapPoint({2.1f, 0}));

    go.transform().SetLocalScale({2, 2, 1});
    go.transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(c.OverlapPoint({13.8f, -1.5f}));
    EXPECT_FALSE(c.OverlapPoint({10, 1}));
    go.transform().SetLocalEulerZ(180);  // the notch now opens downwards
    EXPECT_TRUE(c.OverlapPoint({10, 1}));
    EXPECT_FALSE(c.OverlapPoint({10, -1}));
    Rect b = c.bounds();
    EXPECT_NEAR(b.x, 6, 1e-4);
    EXPECT_NEAR(b.width, 8, 1e-4);
    EXPECT_NEAR(b.height, 4, 1e-4);

    // Without a physics shape the whole rectangle collides.
    auto& plain = GameObject::Create("Plain");
    plain.AddComponent<SpriteRenderer>().sprite = Sprite::Create(Texture::Create(20, 20), {0, 0}, 10);
    auto& pc = plain.AddComponent<PolygonCollider2D>();
    EXPECT_TRUE(pc.OverlapPoint({1.9f, 1.9f}));
    EXPECT_FALSE(pc.OverlapPoint({-0.1f, 1}));
}
