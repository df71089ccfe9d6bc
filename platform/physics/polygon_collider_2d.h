#pragma once
// A simple polygon (convex or not, either winding) given by its corner points in local
// space. Concave outlines are split into triangles; a point on any piece is inside.
#include <vector>

#include "platform/physics/collider_2d.h"

namespace mc {

class PolygonCollider2D : public Collider2D {
  public:
    const std::vector<Vector2>& Points() const { return _points; }
    // Fewer than 3 points, or an outline that cannot be split, leaves no shape (and a warning).
    void SetPoints(std::vector<Vector2> points);
    std::vector<ColliderShape2D> Shapes() const override;

  private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<ColliderShape2D> _pieces = SplitIntoConvex(_points);
    static std::vector<ColliderShape2D> SplitIntoConvex(const std::vector<Vector2>& points);
};

}  // namespace mc
