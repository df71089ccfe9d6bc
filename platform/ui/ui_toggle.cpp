/*
 * Keeps one on/off value that clicks and keys flip through SetIsOn, so both raise the event, while
 * the drawing just reads the value each time.
 */
#include "platform/ui/ui_toggle.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_style.h"

namespace mc {

void UIToggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    // Stored before the event is raised, so a handler that reads IsOn sees the new value.
    _isOn = on;
    OnValueChanged.Raise(_isOn);
}

void UIToggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
}

void UIToggle::OnPointerClick(const UIPointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

bool UIToggle::OnKey(Key key, bool, bool) {
    // Enter and Space are reported as handled even when the toggle is not interactable and keeps
    // its value.
    if (key != Key::Enter && key != Key::Space) return false;
    if (IsInteractable()) SetIsOn(!_isOn);
    return true;
}

void UIToggle::DrawUI(const UIDrawContext& ctx) {
    if (!Draw::Active()) return;
    const Rect& r = ctx.ScreenRect;
    // The switch stays twice as wide as high: in 100 x 80, h is 50, drawn 15 down.
    const float h = std::min(r.h, r.w * 0.5f);
    const Rect sw{r.x, r.y + (r.h - h) * 0.5f, h * 2.f, h};
    const Color tint = UIDraw::WithAlpha(StateTint(), ctx.Alpha);
    SpriteRef sprite = UIStyle::Current().Picture(_isOn ? "ToggleOn" : "ToggleOff");
    if (sprite) {
        UIDraw::Simple(*sprite, sw, tint);
        return;
    }
    UIDraw::RoundedRect(sw, h * 0.5f,
                        UIDraw::Multiply(_isOn ? UIStyle::Current().Accent : UIStyle::Current().Well, tint));
    const float kr = h * 0.4f;
    const float cx = _isOn ? sw.x + sw.w - h * 0.5f : sw.x + h * 0.5f;
    UIDraw::Circle({cx, sw.y + h * 0.5f}, kr, UIDraw::Multiply(UIStyle::Current().Surface, tint));
}

}  // namespace mc
