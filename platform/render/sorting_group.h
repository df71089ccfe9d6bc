#pragma once
// A SortingGroup makes its object's whole subtree one item of its own sorting order among
// its surroundings: everything inside is sorted among itself and drawn together, so no
// outside item can come between a figure and its label. Groups nest (DrawOrder in
// sprite_renderer.h does the sorting).
#include "platform/runtime/object.h"

namespace mc {

class SortingGroup : public Component {
  public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // As SpriteRenderer::FeetOffset, for the group as a whole (its object's position is its
    // feet).
    float FeetOffset() const { return _feetOffset; }
    void SetFeetOffset(float worldUnits) { _feetOffset = worldUnits; }

  private:
    int _sortingOrder = 0;
    float _feetOffset = 0.f;
};

}  // namespace mc
