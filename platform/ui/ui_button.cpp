#include "platform/ui/ui_button.h"

namespace mc {

bool UIButton::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    OnClick.Raise();
    return true;
}

void UIButton::OnPointerClick(const UIPointerEvent&) {
    Click();
}

bool UIButton::OnKey(Key key, bool, bool) {
    // Enter or Space press the focused button; one made unclickable while it had the focus
    // leaves the key to the screen.
    return (key == Key::Enter || key == Key::Space) && Click();
}

}  // namespace mc
