#pragma once
// One placement slot: the place in the world where one animal kind's figure stands,
// and its resting drawing order (0 on the lower ground, 1 on the upper ground). The
// save records every slot's position and order. Picking and the drawing-order group
// come with the placement code.
#include "platform/runtime/object.h"

namespace mc {

class AnimalPos : public Component {
  public:
    // One slot per animal kind of the shipped catalogue.
    static constexpr int SLOT_COUNT = 20;
    static constexpr int LOWER_GROUND_ORDER = 0;
    static constexpr int UPPER_GROUND_ORDER = 1;
    static constexpr int HELD_ORDER = 1000;

    int GetCurrentSortingOrder() const { return _currentSortingOrder; }
    // Sets the resting order.
    void SetCurrentSortingOrder(int sortingOrder) { _currentSortingOrder = sortingOrder; }

  private:
    int _currentSortingOrder = LOWER_GROUND_ORDER;
};

}  // namespace mc
