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
    // A button made unclickable while it had the focus leaves Enter to the screen.
    return key == Key::Enter && Click();
}

}  // namespace mc
