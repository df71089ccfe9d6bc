#include "voice/camp_label_layout.h"

#include <algorithm>
#include <limits>

#include "platform/render/sprite_renderer.h"
#include "platform/render/world_canvas.h"
#include "voice/animal_canvas.h"
#include "voice/animal_prefab.h"
#include "voice/camp.h"
#include "voice/spot.h"

namespace mc {

namespace {

bool Apart(const Rect& a, const Rect& b, float gap) {
    return a.x + a.w + gap <= b.x || b.x + b.w + gap <= a.x || a.y + a.h + gap <= b.y ||
           b.y + b.h + gap <= a.y;
}

float UnitsOf(const AnimalCanvas& label) {
    const WorldCanvas* canvas = label.NameCanvas();
    return canvas ? canvas->UnitsPerWorldUnit() : 100.f;
}

// Calls `visit(label, position)` for the label of each figure on the camp's spots, spot 1 first.
template <typename Visit>
void ForEachHeldLabel(Camp* camp, Visit&& visit) {
    if (camp == nullptr) return;
    for (int number = 1; number <= Camp::SPOT_COUNT; ++number) {
        const Spot* spot = camp->GetSpot(number);
        AnimalPrefab* figure = spot ? spot->GetCurrentAnimalPrefab() : nullptr;
        AnimalCanvas* label = figure ? figure->GetAnimalCanvas() : nullptr;
        if (label != nullptr) visit(label, figure->Owner()->Position());
    }
}

}  // namespace

void CampLabelLayout::Update() {
    // Most frames nothing changed: compare in place, without copying a name.
    Camp* camp = _camp.Get();
    std::size_t n = 0;
    bool changed = false;
    ForEachHeldLabel(camp, [&](AnimalCanvas* label, Vector3 at) {
        changed = changed || n >= _seen.size() || _seen[n].Label != label || _seen[n].X != at.x ||
                  _seen[n].Y != at.y || _seen[n].Name != label->Name();
        ++n;
    });
    if (!changed && n == _seen.size()) return;

    _seen.clear();
    std::vector<AnimalCanvas*> labels;
    ForEachHeldLabel(camp, [&](AnimalCanvas* label, Vector3 at) {
        _seen.push_back({label, at.x, at.y, label->Name()});
        labels.push_back(label);
    });
    // Labels that are no longer held stand on their own again.
    for (Weak<AnimalCanvas>& w : _laidOut) {
        AnimalCanvas* label = w.Get();
        if (label && std::find(labels.begin(), labels.end(), label) == labels.end())
            label->ResetLayout();
    }
    _laidOut.assign(labels.begin(), labels.end());
    Arrange(labels);
}

void CampLabelLayout::OnDisable() {
    for (Weak<AnimalCanvas>& w : _laidOut)
        if (AnimalCanvas* label = w.Get()) label->ResetLayout();
    _laidOut.clear();
    _seen.clear();
}

void CampLabelLayout::Arrange(const std::vector<AnimalCanvas*>& given) const {
    std::vector<AnimalCanvas*> labels;
    for (AnimalCanvas* l : given)
        if (l != nullptr) labels.push_back(l);
    std::stable_sort(labels.begin(), labels.end(), [](AnimalCanvas* a, AnimalCanvas* b) {
        return a->Owner()->Position().x < b->Owner()->Position().x;
    });

    // The names: each at the lowest height, from its own place up, that clears the names
    // placed before it.
    std::vector<Rect> placed;
    std::vector<LabelLayout> layouts;
    for (AnimalCanvas* label : labels) {
        LabelLayout layout;
        layout.NameRoom = NameRoom;
        layout.NameMinFontSize = NameMinFontSize;
        label->SetLayout(layout);  // fits the name to its room; its own height
        const float perUnit = UnitsOf(*label);
        const float gap = NameGap / perUnit;
        float lift = 0.f;
        Rect r = label->NameWorldRect();
        // Each lift puts the name above one it met, so this ends after at most as many
        // rounds as there are names placed.
        for (std::size_t round = 0; round <= placed.size(); ++round) {
            const auto met = std::find_if(placed.begin(), placed.end(),
                                          [&](const Rect& p) { return !Apart(r, p, gap); });
            if (met == placed.end()) break;
            lift += (met->y + met->h + gap - r.y) * perUnit;
            r = label->NameWorldRect(lift);
        }
        layout.NameLift = lift;
        placed.push_back(r);
        layouts.push_back(layout);
    }

    // The pop-ups: all from above the highest name, each as wide as the gap to its nearest
    // neighbour allows.
    float top = -std::numeric_limits<float>::infinity();
    for (const Rect& r : placed) top = std::max(top, r.y + r.h);
    // The badge shows while the player stands in the camp, which is when the camp sings.
    const GameObject* badgeObj = _badge.Get();
    const SpriteRenderer* badgePicture =
        badgeObj ? badgeObj->GetComponent<SpriteRenderer>() : nullptr;
    const Rect badge = badgePicture ? badgePicture->WorldBounds() : Rect{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        AnimalCanvas* label = labels[i];
        const float perUnit = UnitsOf(*label);
        LabelLayout& layout = layouts[i];
        float nearest = std::numeric_limits<float>::infinity();
        const float x = label->Owner()->Position().x;
        for (std::size_t j = 0; j < labels.size(); ++j) {
            if (j != i) nearest = std::min(nearest, std::abs(labels[j]->Owner()->Position().x - x));
        }
        if (nearest < std::numeric_limits<float>::infinity()) {
            layout.IncomeRoom = std::max(1.f, (nearest * perUnit - IncomeGap) / IncomePeakScale);
        }
        label->SetLayout(layout);
        // Its letters are lowest at their largest, at the start: that is where they must
        // clear the names.
        const Rect start = label->IncomeWorldRect(IncomePeakScale);
        const float gap = NameGap / perUnit;
        float lift = std::max(0.f, (top + gap - start.y) * perUnit);
        // Its whole way up, from where it starts: a pop-up that would pass behind the badge
        // starts above it instead.
        const Rect path{start.x, start.y + lift / perUnit, start.w, start.h + IncomeRise / perUnit};
        if (badge.w > 0.f && !Apart(path, badge, gap))
            lift += (badge.y + badge.h + gap - path.y) * perUnit;
        layout.IncomeLift = lift;
        label->SetLayout(layout);
    }
}

}  // namespace mc
