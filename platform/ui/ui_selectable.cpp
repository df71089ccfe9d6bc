/*
 * Works out a widget's state from its flags, hover, press and focus, and writes the matching tint,
 * scale and sprite onto the target graphic. ApplyLook runs before each drawing of the widget, so
 * the look follows the state without change events. It borrows the image's sprite while a state
 * sprite is shown and has to give it back afterwards.
 */
#include "platform/ui/ui_selectable.h"

#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace mc {

bool UISelectable::IsInteractable() const {
    if (!Interactable) return false;
    // The walk starts at the widget's own object, so a group beside it counts too; a disabled
    // group is passed over.
    for (const GameObject* o = Owner(); o; o = o->Parent())
        for (UICanvasGroup* g : o->GetComponents<UICanvasGroup>())
            if (g->IsActiveAndEnabled() && !g->Interactable) return false;
    return true;
}

SelectionState UISelectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press dragged off the widget drops out of Pressed, and returns to it if the pointer comes
    // back before release.
    if (IsPressed() && IsHovered()) return SelectionState::Pressed;
    if (IsHovered() || UI::Focused() == this) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void UISelectable::Awake() {
    if (!TargetGraphic) TargetGraphic = Owner()->GetComponent<UIGraphic>();
}

Color UISelectable::StateTint() const {
    switch (State()) {
        case SelectionState::Highlighted:
            return Looks.Highlighted;
        case SelectionState::Pressed:
            return Looks.Pressed;
        case SelectionState::Disabled:
            return Looks.Disabled;
        case SelectionState::Normal:
            break;
    }
    return Looks.Normal;
}

void UISelectable::ApplyLook() {
    UIGraphic* target = TargetGraphic.Get();
    if (!target) return;
    const SelectionState s = State();
    target->StateTint = StateTint();
    target->StateScale = s == SelectionState::Pressed ? Looks.PressedScale : 1.f;

    auto* image = dynamic_cast<UIImage*>(target);
    if (!image) return;
    SpriteRef want;
    if (s == SelectionState::Highlighted) want = Looks.HighlightedSprite;
    if (s == SelectionState::Pressed) want = Looks.PressedSprite;
    if (s == SelectionState::Disabled) want = Looks.DisabledSprite;
    if (_swapped && image->Sprite != _shown) {
        // The game gave the image a new sprite meanwhile: that is its own sprite now.
        _ownSprite = image->Sprite;
        _swapped = false;
    }
    if (want) {
        // Saved only on the first swap: going from Highlighted to Pressed would otherwise record
        // the highlighted sprite as the image's own.
        if (!_swapped) _ownSprite = image->Sprite;
        image->Sprite = want;
        _shown = want;
        _swapped = true;
    } else if (_swapped) {
        image->Sprite = _ownSprite;
        _swapped = false;
    }
}

void UISelectable::OnDisable() {
    UIBehaviour::OnDisable();
    // Hidden while pressed or hovered: it comes back in its normal look.
    ApplyLook();
}

}  // namespace mc
