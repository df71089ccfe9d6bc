#pragma once
// CampLabelLayout: keeps the name labels of the figures on a camp's spots readable. The spots
// stand closer together than a name is wide, so side by side the names would run into each
// other. The layout gives every held figure's name a room a little narrower than two spots
// (the name shrinks to it, and a name too long even at the smallest size is cut short,
// "Bartholo..." or "小黄小黄…"), and then, from west to east, lifts each label just as far as it
// takes to clear the ones already placed: on evenly spaced spots the names stand in two rows, every
// other figure's a row higher. The income pop-ups of the held figures rise from above the highest
// name, each narrowed to the gap to its nearest neighbour, so a song's pop-ups cross no name
// and no other pop-up; one that would rise behind the camp's play badge starts above it.
//
// It looks again whenever a figure comes or goes, moves, or is renamed; a figure that leaves
// the spots gets its own label back, and so do all of them when the camp goes.
//
// The component sits on the camp's object beside the camp (SetCamp).
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace mc {

class AnimalCanvas;
class Camp;

class CampLabelLayout : public Component {
  public:
    // Canvas units. Two spots are 110 apart: a name room of 196 leaves a gap between the
    // names of every other spot.
    float NameRoom = 196.f;
    float NameMinFontSize = 34.f;
    float NameGap = 6.f;    // between two names, across and up
    float IncomeGap = 8.f;  // between two pop-ups across
    // The largest scale of the pop-up during its animation (its room is worked out at it),
    // and how far it rises.
    float IncomePeakScale = 1.18f;
    float IncomeRise = 54.f;

    void SetCamp(Camp* camp) { _camp = camp; }
    // The camp's play badge (its picture), which the pop-ups keep clear of; none by default.
    void SetBadge(GameObject* badge) { _badge = badge; }

    // Lays the labels out when something changed since the last frame.
    void Update() override;
    // Every label back to its own place.
    void OnDisable() override;

    // Lays out `labels` (in any order) now, with this component's settings.
    void Arrange(const std::vector<AnimalCanvas*>& labels) const;

  private:
    struct Seen {
        AnimalCanvas* Label = nullptr;
        float X = 0.f, Y = 0.f;
        std::string Name;
    };
    Weak<Camp> _camp;
    Weak<GameObject> _badge;
    std::vector<Weak<AnimalCanvas>> _laidOut;
    std::vector<Seen> _seen;
};

}  // namespace mc
