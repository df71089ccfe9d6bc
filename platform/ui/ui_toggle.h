#pragma once
// A toggle (an on/off switch). A click flips it; SetIsOn raises OnValueChanged when the value
// changed; SetIsOnWithoutNotify changes it silently. It draws a switch in the game's look on
// the left of its rectangle; a child label may sit to its right.
#include "platform/runtime/event.h"
#include "platform/ui/ui_selectable.h"

namespace mc {

class UIToggle : public UISelectable {
  public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const UIPointerEvent& e) override;
    bool OnKey(Key key, bool ctrl, bool shift) override;
    void DrawUI(const UIDrawContext& ctx) override;

  private:
    bool _isOn = false;
};

}  // namespace mc
