// Rigidbody2D and the colliders: settings, world membership and shapes.
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_world.h"
#include "platform/runtime/log.h"

namespace mc {

using physics_detail::PhysicsWorld;

// ---- Rigidbody2D ----

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    PhysicsWorld::Get().SetBodyType(*this, type);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    PhysicsWorld::Get().SetFixedRotation(*this, fixed);
}

Vector2 Rigidbody2D::Velocity() const {
    // The live body wins because contacts can change its velocity; _velocity may be out of date
    // until OnDisable refreshes it.
    return PhysicsWorld::Get().BodyVelocity(*this).value_or(_velocity);
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    PhysicsWorld::Get().SetBodyVelocity(*this, velocity);
}

Vector2 Rigidbody2D::Position() const {
    if (auto p = PhysicsWorld::Get().BodyPosition(*this)) return *p;
    return Owner()->Position().XY();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    // Keeps the object's z, which the 2D body does not have. TeleportBody then records the new
    // place as agreed, so the next step does not take it for a move by game code.
    Owner()->SetPosition({position.x, position.y, Owner()->Position().z});
    PhysicsWorld::Get().TeleportBody(*this, position);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // Must come before RemoveBody: once the body is gone, Velocity() falls back to the old
    // _velocity.
    _velocity = Velocity();  // a body that comes back keeps moving as it did
    PhysicsWorld::Get().RemoveBody(*this);
}

// ---- Collider2D ----

void Collider2D::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // Only marks the record, so several setters in a row share one rebuild.
    PhysicsWorld::Get().MarkDirty(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    const auto* rec = PhysicsWorld::Get().Find(*this);
    // nullptr has two meanings: the collider is out of the world, or it sits on its own static
    // body. InWorld() tells them apart.
    return rec ? rec->HostRb : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return PhysicsWorld::Get().TestPoint(*this, worldPoint);
}

bool Collider2D::InWorld() const {
    return PhysicsWorld::Get().Find(*this) != nullptr;
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider2D::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(*this);
}

// ---- BoxCollider2D ----

void BoxCollider2D::SetSize(Vector2 size) {
    // A single negative side would turn the corner order in Shapes() from counter-clockwise to
    // clockwise.
    _size = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

std::vector<ColliderShape2D> BoxCollider2D::Shapes() const {
    const Vector2 o = Offset();
    const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
    ColliderShape2D s;
    s.Type = ColliderShape2D::Kind::Polygon;
    s.Points = {
        {o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    return {s};
}

// ---- CircleCollider2D ----

void CircleCollider2D::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

std::vector<ColliderShape2D> CircleCollider2D::Shapes() const {
    ColliderShape2D s;
    s.Type = ColliderShape2D::Kind::Circle;
    s.Center = Offset();
    s.Radius = _radius;
    return {s};
}

// ---- PolygonCollider2D ----

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// With (0,0), (1,0), (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, wrapping round to close the outline. Positive means counter-clockwise: the default
// square adds 0.5 per edge, 2 in all, and gives 1.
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
    // Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner touching
    // an ear's edge also blocks that ear.
    return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

}  // namespace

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
    // Lobes of opposite winding cancel out, so an even figure of eight also ends here with area 0.
    if (p.size() < 3 || std::fabs(SignedArea(p)) < 1e-6f) return {};
    // IsConvex, InTriangle and the turn test below all assume a counter-clockwise outline.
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
    std::size_t guard = ring.size() * ring.size() + 8;
    // Each pass removes one corner or returns, so the guard is only a backstop. The L (0,0),
    // (2,0), (2,1), (1,1), (1,2), (0,2) loses (2,0), then (2,1), then (0,0), and the last three
    // corners form the fourth piece; the areas 1, 0.5, 1 and 0.5 add up to the L's 3.
    while (ring.size() > 3 && guard-- > 0) {
        bool cut = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t n = ring.size();
            // Adding n before subtracting keeps the unsigned index from wrapping below zero at i =
            // 0.
            const Vector2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            const float turn = Cross(a, b, c);
            if (turn < 0.f) continue;  // reflex corner
            if (turn == 0.f) {
                ring.erase(ring.begin() + std::ptrdiff_t(i));
                cut = true;
                // The erase has shifted the indices, so the scan starts again from the first
                // corner.
                break;
            }
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                // The ear's own corners lie on its border and would otherwise count as inside.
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
        // Pieces cut so far are discarded too, so a failed split never leaves half a shape.
        if (!cut) return {};  // the outline crosses itself
    }
    // A flat remainder has no area and adds no piece.
    if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 0.f) {
        ColliderShape2D s;
        s.Points = ring;
        pieces.push_back(s);
    }
    return pieces;
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    // The split is done once here and cached, so Shapes() only copies the pieces. A failed split
    // still reaches ShapeChanged(), which lets the rebuild replace the former shape with none.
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
    // The cached pieces hold no offset; it is added to the copy, so SetOffset needs no new split.
    for (ColliderShape2D& s : out)
        for (Vector2& v : s.Points) v = v + o;
    return out;
}

}  // namespace mc
