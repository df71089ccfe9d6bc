/*
 * Turns 2D trigger contacts into the state of a one-figure place. Enter and exit both resolve the
 * touching object through FigureOf, then change the held figure, its in-camp flag and the marker
 * in one go.
 */
#include "voice/spot.h"

#include "core/animal.h"
#include "voice/animal_prefab.h"

namespace mc {

namespace {

AnimalPrefab* FigureOf(GameObject& other) {
    if (other.Layer() != Layers::NameToLayer(Spot::ANIMAL_LAYER)) return nullptr;
    // The search climbs the parents, so the touching object may be a child of the figure's object.
    return other.GetComponentInParent<AnimalPrefab>();
}

// Two figures show the same animal when their animals' IDs match (a figure not wired to an
// animal yet only matches itself).
bool SameAnimal(const AnimalPrefab& a, const AnimalPrefab& b) {
    if (&a == &b) return true;
    if (a.Animal() == nullptr || b.Animal() == nullptr) return false;
    return a.Animal()->AnimalData().ID == b.Animal()->AnimalData().ID;
}

}  // namespace

void Spot::SetInCircleGO(GameObject* inCircleGO) {
    _inCircleGO = inCircleGO;
    // A marker wired after a figure has arrived lights at once.
    if (inCircleGO != nullptr) inCircleGO->SetActive(_currentAnimalPrefab.Get() != nullptr);
}

void Spot::OnTriggerEnter2D(GameObject& other) {
    AnimalPrefab* figure = FigureOf(other);
    if (figure == nullptr || _currentAnimalPrefab.Get() != nullptr) return;
    figure->SetIsInCamp(true);
    _currentAnimalPrefab = figure;
    if (GameObject* marker = _inCircleGO.Get()) marker->SetActive(true);
}

void Spot::OnTriggerExit2D(GameObject& other) {
    AnimalPrefab* figure = FigureOf(other);
    AnimalPrefab* held = _currentAnimalPrefab.Get();
    if (figure == nullptr || held == nullptr || !SameAnimal(*figure, *held)) return;
    // Clears the flag on the held figure, which may be a different object from the one leaving.
    held->SetIsInCamp(false);
    _currentAnimalPrefab = nullptr;
    if (GameObject* marker = _inCircleGO.Get()) marker->SetActive(false);
}

}  // namespace mc
