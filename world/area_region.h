#pragma once
// The trigger regions of the two areas. While an animal's figure stands inside one, the
// region sets the pitch of the figure's voice source: 2 on the Wind Island, 0.5 in the Deep
// Cave, and 1 again when it leaves. The pitch is set, not combined, and the figure derives
// its pace from it (its voice sounds higher or lower and faster or slower, and it earns
// twice as often or half as often). A figure that leaves one region while it already stands
// in the other (a jump from the cave to the island within one physics step, where the exit
// arrives after the entry) keeps the pitch of the region it stands in. Only objects on the layer
// "Animal" count (the figure's feet, see scenes/animal_prefabs.cpp); the figure is found from that
// object upward. The regions work whether or not their area is open: a figure can only be dropped
// inside once the area's ground is there.
//
// Each component sits on the object of its area's 2D trigger region.
#include <vector>

#include "platform/runtime/object.h"

namespace mc {

class AnimalPrefab;

class AreaRegion : public Component {
  public:
    static constexpr const char* ANIMAL_LAYER = "Animal";
    static constexpr float PITCH_OUTSIDE = 1.f;

    explicit AreaRegion(float pitch) : _pitch(pitch) {}
    float Pitch() const { return _pitch; }

    void OnTriggerEnter2D(GameObject& other) override;
    void OnTriggerExit2D(GameObject& other) override;

    // The figure stands in this region now.
    bool Holds(const AnimalPrefab* figure) const;

  private:
    float _pitch;
    std::vector<Weak<AnimalPrefab>> _inside;
};

class Area_WindIsland : public AreaRegion {
  public:
    static constexpr float PITCH = 2.f;
    Area_WindIsland() : AreaRegion(PITCH) {}
};

class Area_DeepCave : public AreaRegion {
  public:
    static constexpr float PITCH = 0.5f;
    Area_DeepCave() : AreaRegion(PITCH) {}
};

}  // namespace mc
