/*
 * Keeps a body's settings in the component and passes each change on to the shared PhysicsWorld,
 * whose answers come first when velocity or position is read, with the component's own velocity or
 * the object's position as the fallback.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/physics/detail/physics_world.h"

namespace mc {

using physics_detail::PhysicsWorld;

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    PhysicsWorld::Get().SetBodyType(*this, type);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    PhysicsWorld::Get().SetFixedRotation(*this, fixed);
}

Vector2 Rigidbody2D::Velocity() const {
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
    // The body is flat, so the object's z is carried over unchanged.
    Owner()->SetPosition({position.x, position.y, Owner()->Position().z});
    PhysicsWorld::Get().TeleportBody(*this, position);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // Has to come before RemoveBody, while the world can still report the current velocity.
    _velocity = Velocity();  // a body that comes back keeps moving as it did
    PhysicsWorld::Get().RemoveBody(*this);
}

}  // namespace mc
