#pragma once
// The focus mode: an overlay that shows one animal near the player close up. It holds the
// animal that could be focused (the nearest adopted figure within reach of the character,
// kept up to date by FocusableAnimalTracker) and opens and closes itself with events:
// OnShowFocusView(figure) when it opens, OnHideFocusView when it closes. The game scene
// wires them to the camera (FocusOnAnimal / FocusOnPlayer), to the character (it stands
// still while focused) and to the hub's bottom buttons.
//
// The overlay is hidden from the start; the hub opens it from the focus button, only while
// an animal is near. While it is open, Escape (controller B) closes it. Losing the
// focusable animal closes it too.
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class AnimalPrefab;
class UIText;

class FocusView : public Component {
  public:
    // Scene setting: the caption that names the focused animal (optional).
    void SetCaption(UIText* caption) { _caption = caption; }

    // Stores the animal; with none the overlay closes.
    void SetFocusableAnimal(AnimalPrefab* animalPrefab);
    bool HasFocusableAnimal() const { return _focusableAnimalPrefab.Get() != nullptr; }
    AnimalPrefab* FocusableAnimal() const { return _focusableAnimalPrefab.Get(); }
    // Activates the overlay, raises OnShowFocusView with the animal, then IsFocusing.
    // Nothing happens without a focusable animal.
    void Show();
    // IsFocusing false, raises OnHideFocusView, deactivates the overlay.
    void Hide();
    bool IsFocusing() const { return _isFocusing; }

    Event<AnimalPrefab*> OnShowFocusView;
    Event<> OnHideFocusView;

    // Escape closes the open overlay.
    void Update() override;

  private:
    Weak<AnimalPrefab> _focusableAnimalPrefab;
    bool _isFocusing = false;
    UIText* _caption = nullptr;
};

}  // namespace mc
