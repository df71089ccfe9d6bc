#pragma once
// A rigid body for its object (see physics_2d.h for how bodies, colliders and the step
// work together).
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A body that moves its object. Dynamic bodies are moved by velocity and pushed by solid
// colliders; kinematic bodies move by velocity only; static ones stay where their object is.
class Rigidbody2D : public Component {
  public:
    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);

    // World units per second. Kept while the body is out of the world and applied on entry.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);

    // The body's position (its object's, while the body is out of the world).
    Vector2 Position() const;
    // Puts object and body at `position` at once, with no sweep (used while dragging).
    void SetPosition(Vector2 position);
    void MovePosition(Vector2 position) { SetPosition(position); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _fixedRotation = true;
    Vector2 _velocity{};
};

}  // namespace mc
