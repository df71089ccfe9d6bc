#pragma once
// Graphics: things the UI draws and the pointer can hit.
//
// UIGraphic is the base of UIImage (ui_image.h) and UIText (ui_text.h): a colour and whether
// it catches the pointer (RaycastTarget). A graphic that catches the pointer takes clicks for
// the widgets above it in the hierarchy, and blocks everything under it; a full-screen image
// with Color alpha 0 and RaycastTarget on is an invisible overlay that blocks input.
#include "platform/animation/animation_clip.h"
#include "platform/render/sprite.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_behaviour.h"

namespace mc {

class UIGraphic : public UIBehaviour, public AnimatedGraphic {
  public:
    mc::Color Color = mc::Color::White();
    bool RaycastTarget = true;

    // AnimatedGraphic: clips key the colour.
    mc::Color AnimatedColor() const override { return Color; }
    void SetAnimatedColor(mc::Color c) override { Color = c; }

    // Set by a selectable that uses this graphic to show its state (hover, pressed,
    // disabled); multiplied into Color when drawing. Not part of the widget's own state.
    mc::Color StateTint = mc::Color::White();
    float StateScale = 1.f;  // the pressed squash, about the rectangle's centre
};

}  // namespace mc
