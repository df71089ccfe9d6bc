/*
 * Sets a figure's pitch when it enters or leaves a trigger region, and lists the figures inside so
 * that regions can ask each other about them.
 */
#include "world/area_region.h"

#include "voice/animal_prefab.h"

namespace mc {

namespace {

AnimalPrefab* FigureOf(GameObject& other) {
    if (other.Layer() != Layers::NameToLayer(AreaRegion::ANIMAL_LAYER)) return nullptr;
    return other.GetComponentInParent<AnimalPrefab>();
}

}  // namespace

bool AreaRegion::Holds(const AnimalPrefab* figure) const {
    for (const Weak<AnimalPrefab>& f : _inside)
        if (f.Get() == figure) return true;
    return false;
}

void AreaRegion::OnTriggerEnter2D(GameObject& other) {
    AnimalPrefab* figure = FigureOf(other);
    if (figure == nullptr) return;
    if (!Holds(figure)) _inside.push_back(figure);
    figure->SetPitch(_pitch);
}

void AreaRegion::OnTriggerExit2D(GameObject& other) {
    AnimalPrefab* figure = FigureOf(other);
    if (figure == nullptr) return;
    // References to figures that are gone are cleared out along with the leaving one.
    std::erase_if(_inside, [figure](const Weak<AnimalPrefab>& f) {
        return f.Get() == nullptr || f.Get() == figure;
    });
    float pitch = PITCH_OUTSIDE;
    // From cave to island with the entry first, the island already lists the figure, so the cave's
    // exit sets 2, not 1.
    for (AreaRegion* region : FindObjectsOfType<AreaRegion>())
        if (region != this && region->Holds(figure)) pitch = region->Pitch();
    figure->SetPitch(pitch);
}

}  // namespace mc
