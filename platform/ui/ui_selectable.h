#pragma once
// Selectables: widgets the player presses. UISelectable holds whether the widget can be used
// and shows its state on its target graphic; UIButton (ui_button.h) adds the click.
//
// Looks. Each state has a tint (multiplied into the target graphic's colour) and optionally a
// sprite that replaces the target image's sprite while the state lasts; pressing squashes the
// target slightly. States, by priority: Disabled (not Interactable, or inside a canvas group
// that is not interactable), Pressed (held down with the pointer over it), Highlighted (the
// pointer is over it, or it has the keyboard focus), Normal.
//
// A non-interactable selectable still catches the pointer with its graphic (it blocks what
// lies under it) but ignores the press.
#include "platform/render/sprite.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_graphic.h"

namespace mc {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct SelectableLooks {
    Color Normal = Color::White();
    Color Highlighted{1.04f, 1.03f, 1.f, 1.f};
    Color Pressed{0.86f, 0.84f, 0.8f, 1.f};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.6f};
    SpriteRef HighlightedSprite;  // none: keep the image's own
    SpriteRef PressedSprite;
    SpriteRef DisabledSprite;
    float PressedScale = 0.96f;
};

class UISelectable : public UIBehaviour {
  public:
    bool Interactable = true;
    Weak<UIGraphic> TargetGraphic;  // usually the image on the same object (found at Awake)
    SelectableLooks Looks;

    // Interactable and not inside a non-interactable canvas group.
    bool IsInteractable() const;
    SelectionState State() const;
    // The looks' colour for the current state.
    Color StateTint() const;

    bool HandlesPress() const override { return true; }

    // Writes the current state onto the target graphic (the UI does this before drawing).
    void ApplyLook();

    void Awake() override;
    void OnDisable() override;

  private:
    SpriteRef _ownSprite;  // the target image's sprite while a state sprite replaces it
    SpriteRef _shown;      // the state sprite put in its place
    bool _swapped = false;
};

}  // namespace mc
