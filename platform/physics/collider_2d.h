#pragma once
// The base of the colliders: trigger flag, offset, world membership and point tests (see
// physics_2d.h). The shapes are BoxCollider2D, CircleCollider2D and PolygonCollider2D.
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class Rigidbody2D;

// One shape of a collider in its object's local space (before scale).
struct ColliderShape2D {
    enum class Kind { Circle, Polygon };
    Kind Type = Kind::Polygon;
    Vector2 Center{};               // circles
    float Radius = 0.f;             // circles
    std::vector<Vector2> Points{};  // convex polygons, 3..8 points
};

// Base of the colliders: trigger flag and offset, and the world membership.
class Collider2D : public Component {
  public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    // The Rigidbody2D this collider moves with, or nullptr for a static collider.
    Rigidbody2D* AttachedRigidbody() const;
    // True when the world point lies inside this collider (false while it is out of the world).
    bool OverlapPoint(Vector2 worldPoint) const;
    bool InWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    // The convex pieces of this collider in local space, offset included, scale not applied.
    virtual std::vector<ColliderShape2D> Shapes() const = 0;

  protected:
    // Subclasses call this when their shape changed; the shapes are rebuilt before the next
    // step or query, without ending contacts that still hold.
    void ShapeChanged();

  private:
    bool _isTrigger = false;
    Vector2 _offset{};
};

}  // namespace mc
