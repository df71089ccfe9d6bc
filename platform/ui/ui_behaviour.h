#pragma once
// The base of every widget: how the UI system talks to it.
//
// Pointer events go to the topmost graphic that catches the pointer (UIGraphic with
// RaycastTarget) and from there up the hierarchy to the nearest widget that handles that kind
// of event (press and click, drag, wheel). A graphic with no such widget above it swallows the
// event: that is how an overlay blocks what lies under it. Keys go to the widget with the
// keyboard focus.
//
// Hook order for one click: OnPointerDown, OnPointerUp, OnPointerClick (the click only when
// the pointer is released over the pressed widget and no drag took the pointer over).
// Dragging starts when the pointer has moved DRAG_THRESHOLD pixels while pressed; the drag
// goes to the nearest drag handler above the pressed graphic, which may be a scroll view
// around a button: the button's press is then cancelled (OnPointerUp, no click).
#include <string>

#include "platform/input/input.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class UIRect;

struct UIPointerEvent {
    Vector2 Position;       // screen pixels, top-left origin
    Vector2 PressPosition;  // where the press began
    Vector2 Delta;          // movement since the previous event of this press
};

// What a widget needs to draw itself.
struct UIDrawContext {
    Rect ScreenRect;           // the widget's rectangle on screen
    float PixelScale = 1.f;    // screen pixels per canvas unit
    float Alpha = 1.f;         // the canvas groups' alpha
    bool Interactable = true;  // false inside a non-interactable canvas group
};

class UIBehaviour : public Component {
  public:
    static constexpr float DRAG_THRESHOLD = 10.f;

    // The layout rectangle on the same object (made when missing).
    UIRect* GetRect();
    const UIRect* GetRect() const;

    // Which events this widget takes when they come up the hierarchy to it.
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    // Whether a press gives it the keyboard focus.
    virtual bool TakesFocus() const { return false; }

    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown(const UIPointerEvent& /*e*/) {}
    virtual void OnPointerUp(const UIPointerEvent& /*e*/) {}
    virtual void OnPointerClick(const UIPointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const UIPointerEvent& /*e*/) {}
    virtual void OnDrag(const UIPointerEvent& /*e*/) {}
    virtual void OnEndDrag(const UIPointerEvent& /*e*/) {}
    // Wheel movement in lines, positive away from the user.
    virtual void OnScroll(Vector2 /*lines*/) {}
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    // A key went down (or repeated) while focused; true when the widget used it.
    virtual bool OnKey(Key /*key*/, bool /*ctrl*/, bool /*shift*/) { return false; }
    virtual void OnTextInput(const TextInputEvent& /*e*/) {}

    // Draws the widget (before its children). Called in hierarchy order.
    virtual void DrawUI(const UIDrawContext& /*ctx*/) {}
    // Called after the children have been drawn (scroll bars, dropdown arrows).
    virtual void DrawUIAfterChildren(const UIDrawContext& /*ctx*/) {}
    // When true, children are clipped to this widget's rectangle (drawing and pointer).
    virtual bool ClipsChildren() const { return false; }

    // True while the pointer is over this widget (it is on the hovered chain).
    bool IsHovered() const { return _hovered; }
    // True from a press on it until the release.
    bool IsPressed() const { return _pressed; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UIEventDispatch;
    mutable UIRect* _rect = nullptr;
    bool _hovered = false;
    bool _pressed = false;
};

}  // namespace mc
