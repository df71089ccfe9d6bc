#pragma once
// Spot: one of a camp's five standing places. A figure whose feet (layer "Animal") come onto
// an empty spot is taken by it: the figure's in-camp flag goes up (it stops earning and
// speaking on its own and waits for the camp's song) and the spot's marker lights. A second
// figure coming onto a taken spot is ignored and keeps earning on its own. The held figure
// is let go when a figure of the same animal leaves the spot; any other leaving changes
// nothing.
//
// The component sits on the spot's object, which carries the spot's 2D trigger area.
#include "platform/runtime/object.h"

namespace mc {

class AnimalPrefab;

class Spot : public Component {
  public:
    static constexpr const char* ANIMAL_LAYER = "Animal";

    // Scene setting: the marker shown while a figure stands on the spot (hidden otherwise).
    void SetInCircleGO(GameObject* inCircleGO);

    // The figure on the spot, or null.
    AnimalPrefab* GetCurrentAnimalPrefab() const { return _currentAnimalPrefab.Get(); }

    void OnTriggerEnter2D(GameObject& other) override;
    void OnTriggerExit2D(GameObject& other) override;

  private:
    Weak<GameObject> _inCircleGO;
    Weak<AnimalPrefab> _currentAnimalPrefab;
};

}  // namespace mc
