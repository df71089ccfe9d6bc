/*
 * Hands presses on a placement slot to the pick controller and keeps the slot's draw order through
 * a drag. Picking up changes only the sorting group, so _currentSortingOrder still holds the
 * resting order that SetUnpickState puts back. A drop on allowed ground stores a new order first;
 * a return to the start stores none.
 */
#include "world/animal_pos.h"

#include "platform/render/sorting_group.h"
#include "platform/runtime/log.h"
#include "voice/animal_prefab.h"
#include "world/animal_pick_controller.h"

namespace mc {

void AnimalPos::Awake() {
    _sortingGroup = Owner()->GetComponent<SortingGroup>();
}

void AnimalPos::OnPointerDown() {
    if (AnimalPickController* picker = AnimalPickController::Instance()) {
        picker->OnPickAnimalSpawnPos(this);
    }
}

void AnimalPressRelay::OnPointerDown() {
    if (AnimalPos* slot = Owner()->GetComponentInParent<AnimalPos>()) slot->OnPointerDown();
}

SortingGroup* AnimalPos::Group() {
    // Retried while the cached reference is empty, so a call before Awake also finds the group.
    if (!_sortingGroup) _sortingGroup = Owner()->GetComponent<SortingGroup>();
    return _sortingGroup.Get();
}

void AnimalPos::SetPickState() {
    if (SortingGroup* group = Group()) group->SetSortingOrder(HELD_ORDER);
}

void AnimalPos::SetUnpickState() {
    if (SortingGroup* group = Group()) group->SetSortingOrder(_currentSortingOrder);
}

void AnimalPos::SetCurrentSortingOrder(int sortingOrder) {
    // Stored before the group check, so the order is remembered even without a group.
    _currentSortingOrder = sortingOrder;
    SortingGroup* group = Group();
    if (group == nullptr) {
        Log::Warning("SortingGroup component not found on " + Owner()->Name() +
                     ". Cannot set sorting order.");
        return;
    }
    group->SetSortingOrder(_currentSortingOrder);
    if (AnimalPrefab* figure = CurrentAnimalPrefab()) {
        figure->SetNameCanvasSortingOrder(_currentSortingOrder);
    }
}

void AnimalPos::SetPlace(int order) {
    SetCurrentSortingOrder(order);
    // Reaches the name canvas even when SetCurrentSortingOrder returned early for lack of a group.
    if (AnimalPrefab* figure = CurrentAnimalPrefab()) figure->SetNameCanvasSortingOrder(order);
}

void AnimalPos::SetPlaceUpperGround() {
    SetPlace(UPPER_GROUND_ORDER);
}

void AnimalPos::SetPlaceLowerGround() {
    SetPlace(LOWER_GROUND_ORDER);
}

}  // namespace mc
