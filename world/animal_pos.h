#pragma once
// One placement slot: the place in the world where one animal kind's figure stands, and
// its drawing order. The slot object carries a drawing-order group (SortingGroup) that
// draws the slot and everything under it, the figure and its name label included, as one
// item: at the resting order, 0 on the lower ground or 1 on the upper ground, and at 1000
// while the player holds it, so a held figure is drawn above everything else. The save
// records every slot's position and resting order.
//
// A press on the slot's press area hands the slot to AnimalPickController, which drags it.
//
// The group is fetched from the slot object when the slot wakes, and again by any
// operation that finds it missing; a slot without one still stores its resting order (so
// the save keeps it) and warns "SortingGroup component not found on <name>. Cannot set
// sorting order.".
#include "platform/runtime/object.h"
#include "voice/animal_prefab.h"

namespace mc {

class AnimalPrefab;
class SortingGroup;

class AnimalPos : public Component {
  public:
    // One slot per animal kind of the shipped catalogue.
    static constexpr int SLOT_COUNT = 20;
    static constexpr int LOWER_GROUND_ORDER = 0;
    static constexpr int UPPER_GROUND_ORDER = 1;
    static constexpr int HELD_ORDER = 1000;

    // The figure standing in the slot (set by the spawning); none until one is spawned.
    void SetCurrentAnimalPrefab(AnimalPrefab* animalPrefab) { _currentAnimalPrefab = animalPrefab; }
    AnimalPrefab* CurrentAnimalPrefab() const { return _currentAnimalPrefab.Get(); }
    // True exactly when a figure stands in the slot.
    bool IsPickable() const { return CurrentAnimalPrefab() != nullptr; }

    // Held: the group draws at 1000; the resting order is kept.
    void SetPickState();
    // Back to the resting order.
    void SetUnpickState();
    // Resting order 1 / 0, applied at once; the figure's name label follows even when the
    // slot has no group.
    void SetPlaceUpperGround();
    void SetPlaceLowerGround();

    int GetCurrentSortingOrder() const { return _currentSortingOrder; }
    // Stores the resting order first (so the save keeps it whatever follows), then applies
    // it to the group and to the figure's name label.
    void SetCurrentSortingOrder(int sortingOrder);

    void Awake() override;
    // A press on the slot (its press area covers the standing figure) hands it to the
    // scene's AnimalPickController.
    void OnPointerDown() override;

  private:
    SortingGroup* Group();
    void SetPlace(int order);

    Weak<AnimalPrefab> _currentAnimalPrefab;
    Weak<SortingGroup> _sortingGroup;
    int _currentSortingOrder = LOWER_GROUND_ORDER;
};

// On a figure's collider objects (its feet): a press there is a press on the figure's slot,
// so a press on a figure picks it whichever of the two colliders under the pointer the
// engine finds topmost.
class AnimalPressRelay : public Component {
  public:
    void OnPointerDown() override;
};

}  // namespace mc
