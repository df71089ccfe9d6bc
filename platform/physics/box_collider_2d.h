#pragma once
// A box collider: `Size` centred on the collider's offset.
#include <vector>

#include "platform/physics/collider_2d.h"

namespace mc {

class BoxCollider2D : public Collider2D {
  public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    std::vector<ColliderShape2D> Shapes() const override;

  private:
    Vector2 _size{1.f, 1.f};
};

}  // namespace mc
