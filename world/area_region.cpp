#include "world/area_region.h"

#include "voice/animal_prefab.h"

namespace mc {

namespace {

AnimalPrefab* FigureOf(GameObject& other) {
    if (other.Layer() != Layers::NameToLayer(AreaRegion::ANIMAL_LAYER)) return nullptr;
    return other.GetComponentInParent<AnimalPrefab>();
}

}  // namespace

void AreaRegion::OnTriggerEnter2D(GameObject& other) {
    if (AnimalPrefab* figure = FigureOf(other)) figure->SetPitch(_pitch);
}

void AreaRegion::OnTriggerExit2D(GameObject& other) {
    if (AnimalPrefab* figure = FigureOf(other)) figure->SetPitch(PITCH_OUTSIDE);
}

}  // namespace mc
