#pragma once
// A circle collider: `Radius` around the collider's offset.
#include <vector>

#include "platform/physics/collider_2d.h"

namespace mc {

class CircleCollider2D : public Collider2D {
  public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    std::vector<ColliderShape2D> Shapes() const override;

  private:
    float _radius = 0.5f;
};

}  // namespace mc
