/*
 * Turns a pointer position or an arrow key into a value and draws the track, fill and knob for it.
 * Each change goes through Set, which cleans the value and drops it if nothing changed, so
 * listeners hear about real changes only. Pointer mapping and drawing share Geometry, which keeps
 * the knob's centre under the pointer along the track.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_style.h"

namespace mc {

namespace {
// The track runs between the knob's centre at either end.
struct SliderGeometry {
    float KnobRadius;
    float TrackX;
    float TrackW;
};
SliderGeometry Geometry(const Rect& r) {
    // The radius is half the height, but at most a quarter of the width. A 200 by 40 rectangle
    // gives radius 20 and a track 160 wide starting 20 in. The minimum width of 1 keeps
    // SetFromPointer from dividing by zero.
    const float knob = std::min(r.h, r.w * 0.5f) * 0.5f;
    return {knob, r.x + knob, std::max(1.f, r.w - 2.f * knob)};
}
}  // namespace

float UISlider::Clean(float v) const {
    // MinValue may be the larger one (a reversed slider), so the bounds are sorted before
    // clamping. NaN becomes the lower bound, since it would compare unequal to every stored value
    // in Set.
    const float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (WholeNumbers) v = std::round(v);
    return v;
}

float UISlider::NormalizedValue() const {
    // A reversed range works here as well: from 10 to 0, the value 5 gives -5 / -10 = 0.5.
    const float range = MaxValue - MinValue;
    return range == 0.f ? 0.f : Clamp01((_value - MinValue) / range);
}

bool UISlider::Set(float v, bool notify) {
    v = Clean(v);
    if (v == _value) return false;
    _value = v;
    if (notify) OnValueChanged.Raise(_value);
    return true;
}

void UISlider::SetValue(float v) {
    Set(v, true);
}

void UISlider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void UISlider::SetFromPointer(Vector2 screen) {
    const SliderGeometry g = Geometry(GetRect()->ScreenRect());
    const float t = Clamp01((screen.x - g.TrackX) / g.TrackW);
    Set(Lerp(MinValue, MaxValue, t), true);
}

void UISlider::OnPointerDown(const UIPointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.Position);
}

void UISlider::OnBeginDrag(const UIPointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.Position);
}

void UISlider::OnDrag(const UIPointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.Position);
}

bool UISlider::OnKey(Key key, bool, bool) {
    if (!IsInteractable()) return false;
    // With a range of 0 to 50 and KeyStep 0.1, one key press moves the value by 5.
    const float step = WholeNumbers ? 1.f : (MaxValue - MinValue) * KeyStep;
    if (key != Key::LeftArrow && key != Key::RightArrow) return false;
    Set(_value + (key == Key::LeftArrow ? -step : step), true);
    return true;
}

void UISlider::DrawUI(const UIDrawContext& ctx) {
    if (!Draw::Active()) return;
    const Rect& r = ctx.ScreenRect;
    const SliderGeometry g = Geometry(r);
    const Color tint = UIDraw::WithAlpha(StateTint(), ctx.Alpha);
    const float trackH = std::max(4.f, r.h * 0.42f);
    // The track picture reaches half a knob radius past the knob's centre at both ends.
    const Rect track{g.TrackX - g.KnobRadius * 0.5f, r.y + (r.h - trackH) * 0.5f,
                     g.TrackW + g.KnobRadius, trackH};
    const float ps = trackH / 40.f;  // the track sprite is 40 pixels high
    UIDraw::Piece("SliderTrack", track, ps, tint, UIStyle::Current().Well);
    const float knobX = g.TrackX + g.TrackW * NormalizedValue();
    const Rect fill{track.x, track.y, std::max(0.f, knobX - track.x), track.h};
    if (fill.w > 0.f) {
        // The fill is drawn at the full track size and cut at the knob's centre, so its picture
        // does not squeeze as the value falls.
        Draw::PushClip(fill);
        UIDraw::Piece("SliderFill", track, ps, tint, UIStyle::Current().Accent);
        Draw::PopClip();
    }
    const float kr = g.KnobRadius * (IsPressed() ? 1.08f : 1.f);
    const Rect knob{knobX - kr, r.y + r.h * 0.5f - kr, kr * 2.f, kr * 2.f};
    UIDraw::SoftShadow({knob.x + kr * 0.2f, knob.y + kr * 0.25f, knob.w * 0.8f, knob.h * 0.8f},
                       kr * 0.8f, kr * 0.35f, UIDraw::WithAlpha(UIStyle::Current().Shadow, ctx.Alpha));
    UIDraw::Piece("SliderKnob", knob, knob.w / 64.f, tint, UIStyle::Current().Highlight);
}

}  // namespace mc
