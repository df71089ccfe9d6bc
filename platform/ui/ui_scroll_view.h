#pragma once
// A vertical scroll view. Its own rectangle is the viewport (children are clipped to it);
// Content is the child that moves, anchored to the viewport's top and as tall as its own
// size (a layout group with FitContent on it grows with the rows).
//
// VerticalNormalizedPosition is 1 at the top and 0 at the bottom; it is the scroll view's
// state and stays as set while the content is shorter than the viewport. The wheel moves
// ScrollSensitivity canvas units per line, and dragging inside the viewport (a press on a
// row that moves past the drag threshold) moves the content with the pointer. OnValueChanged
// reports the new position whenever the player scrolls.
#include "platform/runtime/event.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_rect.h"

namespace mc {

class UIScrollView : public UIBehaviour {
  public:
    Event<float> OnValueChanged;

    Weak<UIRect> Content;
    float ScrollSensitivity = 60.f;
    bool ShowScrollbar = true;

    float VerticalNormalizedPosition() const { return _position; }
    void SetVerticalNormalizedPosition(float position);
    // How far the content can move, in canvas units (0 when it fits).
    float ScrollRange() const;

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    bool ClipsChildren() const override { return true; }
    void OnDrag(const UIPointerEvent& e) override;
    void OnScroll(Vector2 lines) override;
    void DrawUIAfterChildren(const UIDrawContext& ctx) override;

    // Internal: the layout pass places the content here.
    void PlaceContent();

  private:
    void MoveBy(float canvasUnits);
    float _position = 1.f;
};

}  // namespace mc
