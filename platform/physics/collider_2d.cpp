/*
 * Connects a collider component to the physics world: enabling adds it, disabling removes it, and
 * changes only mark it for rebuilding. Questions about its body or a point are answered from the
 * world's record.
 */
#include "platform/physics/collider_2d.h"

#include "platform/physics/detail/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace mc {

using physics_detail::PhysicsWorld;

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
    PhysicsWorld::Get().MarkDirty(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    const auto* rec = PhysicsWorld::Get().Find(*this);
    // Null both outside the world and on a static body of its own.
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

}  // namespace mc
