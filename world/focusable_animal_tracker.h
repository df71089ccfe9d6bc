#pragma once
// Keeps the focus mode's animal up to date: every frame it finds the adopted figure nearest
// to the character within Reach (feet to feet, in world units) and, when that changes,
// raises OnFocusableAnimalChanged with it (none when no figure is near). While the focus
// mode is open the animal is kept, so the close-up does not jump.
//
// Scene set-up: the builder gives the character, the spawning controller (whose figures
// are looked through) and the focus view; a missing one is found by type.
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class AnimalPrefab;
class AnimalPrefabController;
class FocusView;
class Player;

class FocusableAnimalTracker : public Component {
  public:
    static constexpr float DEFAULT_REACH = 2.5f;

    // Scene settings.
    float Reach = DEFAULT_REACH;
    void SetReferences(Player* player, AnimalPrefabController* figures, FocusView* focusView);

    // The nearest figure within reach now (none when none is near).
    AnimalPrefab* FindNearest() const;
    AnimalPrefab* Current() const { return _current.Get(); }

    Event<AnimalPrefab*> OnFocusableAnimalChanged;

    void Update() override;

  private:
    Player* PlayerRef() const;
    AnimalPrefabController* Figures() const;

    Weak<Player> _player;
    Weak<AnimalPrefabController> _figures;
    Weak<FocusView> _focusView;
    Weak<AnimalPrefab> _current;
    bool _reported = false;
};

}  // namespace mc
