/*
 * Finds and caches the widget's layout rectangle, and ties enabling and disabling to the UI
 * system.
 */
#include "platform/ui/ui_behaviour.h"

#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace mc {

UIRect* UIBehaviour::GetRect() {
    if (!_rect) _rect = Owner()->GetComponent<UIRect>();
    if (!_rect) _rect = Owner()->AddComponent<UIRect>();
    return _rect;
}

// Cannot add a missing rectangle, so it may return null.
const UIRect* UIBehaviour::GetRect() const {
    if (!_rect) _rect = Owner()->GetComponent<UIRect>();
    return _rect;
}

void UIBehaviour::OnEnable() {
    UI::EnsureSystem();
}

void UIBehaviour::OnDisable() {
    UI::NotifyDisabled(this);
}

}  // namespace mc
