#pragma once
// A button: a selectable that is clicked with the pointer, or with Enter while it has the
// keyboard focus.
#include "platform/runtime/event.h"
#include "platform/ui/ui_selectable.h"

namespace mc {

class UIButton : public UISelectable {
  public:
    // Raised when the button is clicked (released over it after a press) or submitted with
    // Enter while it has the keyboard focus.
    Event<> OnClick;

    // Clicks the button as the player would: nothing happens unless it is active and
    // interactable. For tests and for scripted flows.
    bool Click();

    void OnPointerClick(const UIPointerEvent& e) override;
    bool OnKey(Key key, bool ctrl, bool shift) override;
};

}  // namespace mc
