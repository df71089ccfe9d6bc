/*
 * Describes a circle to the physics world and asks for a rebuild when its radius changes.
 */
#include "platform/physics/circle_collider_2d.h"

#include <cmath>

#include "platform/physics/detail/physics_world.h"

namespace mc {

using physics_detail::PhysicsWorld;

void CircleCollider2D::SetRadius(float radius) {
    // A negative radius is taken as its absolute value.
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

}  // namespace mc
