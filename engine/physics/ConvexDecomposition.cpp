/*
 * Works in doubles on one cleaned point array, while triangles and merged pieces are rings of
 * indices into it. Neighbours can therefore be matched by comparing index pairs exactly, without
 * any tolerance. The steps depend on each other: triangulation takes a left turn for a convex
 * corner, so cleaning must first make the outline counter-clockwise, and merging needs every
 * triangle to have that same winding. Points on straight edges stay in the rings until the pieces
 * are written out.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

struct P {
    double x, y;
};

// Twice the signed area of the triangle, positive when o, a, b turn left: (0,0), (1,0), (0,1)
// gives 1.
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A turn at b whose sine is below this counts as straight.
constexpr double kStraight = 1e-5;

// The cross product divided by both lengths is the sine of the turn, so the limit doesn't depend
// on scale: sides of 2 and 3 allow a cross of 6e-5. A spike that doubles back also has a sine near
// zero and counts as straight, as do coincident points, where both sides are zero.
bool Straight(P a, P b, P c) {
    return std::abs(Cross(a, b, c)) <= kStraight * Dist(a, b) * Dist(b, c);
}

double Area(const std::vector<P>& p) {
    double s = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) s += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return s / 2;
}

double Extent(const std::vector<P>& p) {
    if (p.empty()) return 0;
    double x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (P q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return std::hypot(x1 - x0, y1 - y0);
}

std::vector<P> CleanPoints(const ConvexDecomposition::Polygon& outline) {
    std::vector<P> p;
    for (Vector2 v : outline)
        if (std::isfinite(v.x) && std::isfinite(v.y)) p.push_back({v.x, v.y});
    // The weld distance follows the outline's size: a bounding diagonal of 100 welds points within
    // 0.0001.
    double weld = Extent(p) * 1e-6;
    // Removing a point changes the turns at its neighbours, including ones already passed, so
    // passes repeat until one removes nothing.
    for (bool changed = true; changed && p.size() >= 3;) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            std::size_t n = p.size();
            P a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Dist(a, b) <= weld || Straight(a, b, c)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The next point has moved into slot i and must be looked at too. At i = 0 the
                // unsigned index wraps round, and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    if (p.size() < 3) return {};
    double area = Area(p);
    double extent = Extent(p);
    // Relative to size as well: an extent of 10 needs an area above 1e-7.
    if (std::abs(area) <= extent * extent * 1e-9) return {};
    if (area < 0) std::reverse(p.begin(), p.end());
    return p;
}

bool InTriangle(P q, P a, P b, P c) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// An outline that touches itself has two indices at one position. InTriangle counts the border as
// inside, so without this exact test such a twin would block an ear at its own corner.
bool Same(P a, P b) { return a.x == b.x && a.y == b.y; }

// Each round takes one index out of the ring or stops, so the loop ends even for outlines that
// cross themselves. A ring of n corners gives at most n - 2 triangles.
std::vector<std::vector<int>> Triangulate(const std::vector<P>& p) {
    std::vector<std::vector<int>> tris;
    std::vector<int> ring(p.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        std::size_t m = ring.size();
        int clip = -1;
        double bestTurn = 0;
        int bestTurnAt = -1;
        for (std::size_t k = 0; k < m && clip < 0; ++k) {
            int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            P a = p[i0], b = p[i1], c = p[i2];
            if (Straight(a, b, c)) {  // left straight by earlier clips: drop it, no area lost
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                clip = -2;
                break;
            }
            double turn = Cross(a, b, c);
            if (turn <= 0) continue;
            if (turn > bestTurn) bestTurn = turn, bestTurnAt = static_cast<int>(k);
            bool ear = true;
            for (int j : ring) {
                if (j == i0 || j == i1 || j == i2) continue;
                P q = p[j];
                if (Same(q, a) || Same(q, b) || Same(q, c)) continue;
                if (InTriangle(q, a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (ear) clip = static_cast<int>(k);
        }
        // The ring has shrunk and m no longer fits it, so the search starts over without adding a
        // triangle.
        if (clip == -2) continue;
        // No clean ear: the outline crosses itself; clip the sharpest convex corner anyway.
        if (clip < 0) clip = bestTurnAt;
        // No corner turns left, so nothing can be clipped; the triangles found so far are kept.
        if (clip < 0) break;
        std::size_t k = static_cast<std::size_t>(clip);
        tris.push_back({ring[(k + m - 1) % m], ring[k], ring[(k + 1) % m]});
        ring.erase(ring.begin() + clip);
    }
    if (ring.size() == 3 && Cross(p[ring[0]], p[ring[1]], p[ring[2]]) > 0 && !Straight(p[ring[0]], p[ring[1]], p[ring[2]]))
        tris.push_back(ring);
    return tris;
}

// Convex (every turn left or straight) and how many real corners it has.
bool ConvexCorners(const std::vector<P>& p, const std::vector<int>& poly, int& corners) {
    corners = 0;
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        P a = p[poly[(i + n - 1) % n]], b = p[poly[i]], c = p[poly[(i + 1) % n]];
        // Tested before the sign, so that a slight right turn from rounding on a straight edge
        // does not reject the polygon.
        if (Straight(a, b, c)) continue;
        if (Cross(a, b, c) < 0) return false;
        ++corners;
    }
    return true;
}

// The union of two counter-clockwise polygons that share the edge u->v (in a) / v->u (in b).
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b, int u, int v) {
    // Example: a = 0,1,2 and b = 0,2,3 share u = 2, v = 0. Walking a from v gives 0,1,2; walking b
    // from just after u, and stopping before v, adds 3. The result 0,1,2,3 keeps the winding and
    // names u and v once.
    auto at = [](const std::vector<int>& r, int x) {
        return static_cast<std::size_t>(std::find(r.begin(), r.end(), x) - r.begin());
    };
    std::vector<int> out;
    std::size_t n = a.size(), m = b.size();
    for (std::size_t i = 0, s = at(a, v); i < n; ++i) out.push_back(a[(s + i) % n]);  // v .. u
    for (std::size_t i = 1, s = at(b, u); i + 1 < m; ++i) out.push_back(b[(s + i) % m]);
    return out;
}

void Merge(const std::vector<P>& p, std::vector<std::vector<int>>& polys, int maxVertices) {
    std::vector<bool> alive(polys.size(), true);
    for (bool merged = true; merged;) {
        merged = false;
        // Maps each directed edge to its polygon. With equal winding, a neighbour holds the shared
        // edge in the opposite direction, so looking up {v, u} finds it.
        std::map<std::pair<int, int>, std::size_t> owner;
        for (std::size_t i = 0; i < polys.size(); ++i)
            if (alive[i])
                for (std::size_t k = 0, n = polys[i].size(); k < n; ++k) owner[{polys[i][k], polys[i][(k + 1) % n]}] = i;
        for (std::size_t i = 0; i < polys.size(); ++i) {
            if (!alive[i]) continue;
            for (std::size_t k = 0; k < polys[i].size(); ++k) {
                std::size_t n = polys[i].size();
                int u = polys[i][k], v = polys[i][(k + 1) % n];
                auto it = owner.find({v, u});
                // Absorbed polygons stay in the map and in polys until the end, so alive has to be
                // asked as well.
                if (it == owner.end() || it->second == i || !alive[it->second]) continue;
                std::size_t j = it->second;
                auto joined = Join(polys[i], polys[j], u, v);
                int corners = 0;
                // The limit counts real corners only: a joined ring of nine indices with one on a
                // straight edge passes a limit of 8, because that point is left out of the final
                // piece.
                if (!ConvexCorners(p, joined, corners) || corners > maxVertices) continue;
                polys[i] = std::move(joined);
                alive[j] = false;
                for (std::size_t e = 0, jn = polys[i].size(); e < jn; ++e) owner[{polys[i][e], polys[i][(e + 1) % jn]}] = i;
                merged = true;
                // Wraps to 0 at the loop's ++k.
                k = static_cast<std::size_t>(-1);  // walk the grown polygon's edges again
            }
        }
    }
    std::vector<std::vector<int>> kept;
    for (std::size_t i = 0; i < polys.size(); ++i)
        if (alive[i]) kept.push_back(std::move(polys[i]));
    polys = std::move(kept);
}

}  // namespace

ConvexDecomposition::Polygon ConvexDecomposition::Clean(const Polygon& outline) {
    Polygon out;
    for (P q : CleanPoints(outline)) out.push_back({static_cast<float>(q.x), static_cast<float>(q.y)});
    return out;
}

float ConvexDecomposition::SignedArea(const Polygon& polygon) {
    std::vector<P> p;
    for (Vector2 v : polygon) p.push_back({v.x, v.y});
    return static_cast<float>(Area(p));
}

bool ConvexDecomposition::IsConvex(const Polygon& polygon) {
    std::vector<P> p;
    std::vector<int> ring;
    for (Vector2 v : polygon) {
        ring.push_back(static_cast<int>(p.size()));
        p.push_back({v.x, v.y});
    }
    int corners = 0;
    // The area must be positive, so a clockwise polygon is reported as not convex.
    return p.size() >= 3 && Area(p) > 0 && ConvexCorners(p, ring, corners) && corners >= 3;
}

std::vector<ConvexDecomposition::Polygon> ConvexDecomposition::Decompose(const Polygon& outline, int maxVertices) {
    maxVertices = std::max(3, maxVertices);
    std::vector<P> p = CleanPoints(outline);
    if (p.empty()) return {};
    auto polys = Triangulate(p);
    Merge(p, polys, maxVertices);
    std::vector<Polygon> out;
    for (auto& poly : polys) {
        Polygon piece;
        std::size_t n = poly.size();
        for (std::size_t i = 0; i < n; ++i) {
            P a = p[poly[(i + n - 1) % n]], b = p[poly[i]], c = p[poly[(i + 1) % n]];
            // Neighbouring pieces needed these points as common edge ends while merging; now they
            // would only use up vertices.
            if (!Straight(a, b, c)) piece.push_back({static_cast<float>(b.x), static_cast<float>(b.y)});
        }
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace engine
