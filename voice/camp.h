#pragma once
// Camps and their songs. A camp is a place in the meadow with five standing spots (Spot).
// Figures dragged onto the spots stop earning on their own and wait; when the player
// character stands inside the camp's trigger area and presses Space (the controller's A
// button is Space too), or presses the camp's play badge, the camp makes its figures sing
// their recorded voices together in the pattern of its kind, and every figure that sings
// pays its income once. At most one song runs per camp at a time.
//
// The four kinds differ only in their pattern (Co_StartHarmony):
//   ForestCamp    spots 1-5 as one chord
//   JungleCamp    one voice after another, spot 1 to spot 5
//   SavannahCamp  spots 1 and 2 together, then 3, 4 and 5 together
//   SnowCamp      one voice after another in a new random order each time (Shuffle)
// and each ends with a pause of 0.5 s. Singing a group (Co_VoicePlay) starts every voice in
// the same frame, at the same sample of the mix (AudioSource::PlayTogether), and waits for
// the longest one at its current pitch (a camp on the Wind Island sings twice as fast). Empty
// spots add nothing and cost no wait. A figure whose animal has no voice yet is skipped the
// same way: it neither sings nor earns, and the song goes on without waiting for it.
//
// Entering (a trigger contact with the layer "Player") shows the music icon (the play
// badge) and, the first time per camp while the game scene lives, the guide toast
// "CAMPSHOPUI_TOAST_CAMPGUIDE"; leaving hides the icon.
//
// The kind's component sits on the camp's object, which carries the camp's trigger area;
// the spots are its children. Which camps exist is the camp purchase's (CampManager).
#include <array>
#include <utility>
#include <vector>

#include "core/camp_type.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"

namespace mc {

class Spot;

class Camp : public Component {
  public:
    static constexpr const char* PLAYER_LAYER = "Player";
    static constexpr int SPOT_COUNT = 5;
    static constexpr float END_PAUSE_SECONDS = 0.5f;

    // Scene settings, set by the scene builder.
    struct References {
        mc::CampType CampType = mc::CampType::Forest;
        std::array<Spot*, SPOT_COUNT> Spots{};  // in pattern order, spot 1 first
        GameObject* ActiveMusicIcon = nullptr;  // starts hidden
    };
    void SetReferences(const References& references);

    mc::CampType CampType() const { return _campType; }
    // Spot `number` (1..5), or null.
    Spot* GetSpot(int number) const;

    // Starts the kind's song unless one is running.
    void StartHarmony();

    bool IsHarmonyPlaying() const { return _isHarmonyPlaying; }
    bool IsPlayerInCamp() const { return _isPlayerInCamp; }

    // Every frame: Space (or the controller's A) while the player is inside starts the song.
    // Ignored while a text field takes the keyboard (a name typed with a space).
    void Update() override;
    void OnTriggerEnter2D(GameObject& other) override;
    void OnTriggerExit2D(GameObject& other) override;
    // A camp taken out of the world ends its song with it; it may start again once back.
    void OnDisable() override;

  protected:
    // The song. The base waits one frame; every kind runs it first, sings its pattern,
    // pauses END_PAUSE_SECONDS and clears _isHarmonyPlaying.
    virtual Routine Co_StartHarmony();
    // Sings the figures on `spots` once together and waits until the longest voice ended.
    Routine Co_VoicePlay(std::vector<Spot*> spots);
    // The spots by number, e.g. Spots(1, 2). (No braced lists inside the routines: g++ 12
    // cannot keep one alive across a co_await.)
    template <class... Numbers>
    std::vector<Spot*> Spots(Numbers... numbers) const {
        return std::vector<Spot*>{GetSpot(numbers)...};
    }

    mc::CampType _campType = mc::CampType::Forest;
    std::array<Weak<Spot>, SPOT_COUNT> _spots{};
    Weak<GameObject> _activeMusicIcon;
    bool _isHarmonyPlaying = false;
    bool _isPlayerInCamp = false;
    bool _isShowToast = false;
};

class ForestCamp final : public Camp {
  protected:
    Routine Co_StartHarmony() override;
};

class JungleCamp final : public Camp {
  protected:
    Routine Co_StartHarmony() override;
};

class SavannahCamp final : public Camp {
  protected:
    Routine Co_StartHarmony() override;
};

class SnowCamp final : public Camp {
  public:
    // Fisher-Yates from the back, in place, with the engine's random generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = int(list.size());
        while (n > 1) {
            const int k = Random::Range(0, n);
            --n;
            std::swap(list[std::size_t(k)], list[std::size_t(n)]);
        }
    }

  protected:
    Routine Co_StartHarmony() override;
};

// The round play badge over a camp (its music icon): a press on it starts the camp's song,
// as Space does. It sits on the badge's object, which has a collider for presses.
class CampPlayBadge : public Component {
  public:
    void SetCamp(Camp* camp) { _camp = camp; }
    void OnPointerDown() override;

  private:
    Weak<Camp> _camp;
};

}  // namespace mc
