#pragma once
// A horizontal slider: a value between MinValue and MaxValue (0..1 unless changed), set by
// pressing or dragging along the track, or by the arrow keys while it has the keyboard focus.
//
// SetValue clamps (and rounds with WholeNumbers) and raises OnValueChanged when the value
// changed; SetValueWithoutNotify changes it silently (filling a screen before showing it).
// Pressing on the track jumps the knob under the pointer and raises the event once per
// change while dragging.
//
// The slider draws its own track, fill and knob in the game's look.
#include "platform/runtime/event.h"
#include "platform/ui/ui_selectable.h"

namespace mc {

class UISlider : public UISelectable {
  public:
    Event<float> OnValueChanged;

    float MinValue = 0.f;
    float MaxValue = 1.f;
    bool WholeNumbers = false;
    float KeyStep = 0.1f;  // of the range, per arrow key

    float Value() const { return _value; }
    float NormalizedValue() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const UIPointerEvent& e) override;
    void OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    bool OnKey(Key key, bool ctrl, bool shift) override;
    void DrawUI(const UIDrawContext& ctx) override;

  private:
    float Clean(float value) const;
    void SetFromPointer(Vector2 screen);
    bool Set(float value, bool notify);
    float _value = 0.f;
};

}  // namespace mc
