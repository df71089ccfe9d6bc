/*
 * Turns an outline of corner points into convex pieces and hands them out as collider shapes.
 * SetPoints stores the outline, rebuilds the pieces and then calls ShapeChanged, so a reader of
 * Shapes after that point gets the new split. The pieces are kept without the offset, which Shapes
 * adds to a copy on each call.
 */
#include "platform/physics/polygon_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_world.h"
#include "platform/runtime/log.h"

namespace mc {

using physics_detail::PhysicsWorld;

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when the three are in line. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const std::vector<Vector2>& p) {
    float twice = 0.f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& p) {
    // Counter-clockwise outline: every turn is to the left (straight runs allowed).
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0.f) return false;
    }
    return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Needs a, b, c counter-clockwise. Points on an edge count as inside.
    return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

}  // namespace

// Also runs as the initialiser of _pieces, which reads _points, so _points has to stay declared
// before it.
std::vector<ColliderShape2D> PolygonCollider2D::SplitIntoConvex(
    const std::vector<Vector2>& points) {
    // Drop repeated corners (including a closing repeat of the first one).
    std::vector<Vector2> p;
    for (Vector2 v : points) {
        if (!p.empty() && std::fabs(v.x - p.back().x) < 1e-6f &&
            std::fabs(v.y - p.back().y) < 1e-6f)
            continue;
        p.push_back(v);
    }
    while (p.size() > 1 && std::fabs(p.front().x - p.back().x) < 1e-6f &&
           std::fabs(p.front().y - p.back().y) < 1e-6f)
        p.pop_back();
    if (p.size() < 3 || std::fabs(SignedArea(p)) < 1e-6f) return {};
    // The convexity test and the ear clipping below read a positive turn as a convex corner, which
    // holds only for a counter-clockwise outline.
    if (SignedArea(p) < 0.f) std::reverse(p.begin(), p.end());

    std::vector<ColliderShape2D> pieces;
    if (p.size() <= PhysicsWorld::MAX_POLYGON_VERTICES && IsConvex(p)) {
        ColliderShape2D s;
        s.Points = p;
        pieces.push_back(s);
        return pieces;
    }

    // Ear clipping: cut off a convex corner that holds no other corner, until a
    // triangle is left. Straight corners are dropped without a piece.
    std::vector<Vector2> ring = p;
    // Each pass removes one corner or returns, so n corners take at most n - 3 passes; the guard
    // is far above that (33 against 2 for five corners).
    std::size_t guard = ring.size() * ring.size() + 8;
    while (ring.size() > 3 && guard-- > 0) {
        bool cut = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t n = ring.size();
            const Vector2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            const float turn = Cross(a, b, c);
            if (turn < 0.f) continue;  // reflex corner
            if (turn == 0.f) {
                // The erase shifts the indices, so the scan starts over on the smaller ring.
                ring.erase(ring.begin() + std::ptrdiff_t(i));
                cut = true;
                break;
            }
            // In the L (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), corner (0,0) is passed over because
            // (1,1) lies on the edge of its triangle; (2,0) is the first one cut.
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                if (InTriangle(ring[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            ColliderShape2D s;
            s.Points = {a, b, c};
            pieces.push_back(s);
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            cut = true;
            break;
        }
        // Pieces cut so far are dropped too, so no partial shape is left.
        if (!cut) return {};  // the outline crosses itself
    }
    if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 0.f) {
        ColliderShape2D s;
        s.Points = ring;
        pieces.push_back(s);
    }
    return pieces;
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    // The outline is kept even when it gives no pieces, so Points() returns what was set.
    _points = std::move(points);
    _pieces = SplitIntoConvex(_points);
    if (_pieces.empty()) {
        Log::Warning(
            Fmt("PolygonCollider2D on {0}: the outline of {1} points has no area or crosses itself",
                Owner() ? Owner()->Name() : std::string("?"), _points.size()));
    }
    ShapeChanged();
}

std::vector<ColliderShape2D> PolygonCollider2D::Shapes() const {
    std::vector<ColliderShape2D> out = _pieces;
    const Vector2 o = Offset();
    for (ColliderShape2D& s : out)
        for (Vector2& v : s.Points) v = v + o;
    return out;
}

}  // namespace mc
