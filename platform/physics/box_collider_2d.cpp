/*
 * Describes a box to the physics world as a single four-cornered polygon, and asks for a rebuild
 * when its size changes.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include "platform/physics/detail/physics_world.h"

namespace mc {

using physics_detail::PhysicsWorld;

void BoxCollider2D::SetSize(Vector2 size) {
    _size = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

std::vector<ColliderShape2D> BoxCollider2D::Shapes() const {
    const Vector2 o = Offset();
    const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
    ColliderShape2D s;
    s.Type = ColliderShape2D::Kind::Polygon;
    // Size 2 by 1 at offset (0, 0) gives corners at x ±1 and y ±0.5.
    s.Points = {
        {o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    return {s};
}

}  // namespace mc
