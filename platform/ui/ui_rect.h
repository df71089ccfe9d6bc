#pragma once
// Layout rectangles, placed inside their parents on a canvas (ui_canvas.h).
//
// Every UI object has a UIRect. Its rectangle is placed inside its parent's rectangle:
//   - AnchorMin / AnchorMax (0..1 of the parent) give the anchor area; equal anchors are a
//     point, different ones stretch with the parent;
//   - SizeDelta is the size added to the anchor area (for point anchors: the size itself);
//   - Pivot (0..1 of the rectangle) is the point that AnchoredPosition places, relative to
//     the anchor area's point at the same fractions.
// Canvas units have y pointing up from the parent's bottom-left corner, like the world. The
// object's local scale scales the rectangle and its children about the pivot (a tween's
// pulse); its local position is not used by the UI.
//
// Results of the layout pass (LocalRect, ScreenRect) are refreshed whenever the UI lays out:
// before every pointer event and every drawn frame, and on UI::LayoutNow().
#include "platform/animation/animation_clip.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class UIRect : public Component, public AnimatedPosition {
  public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 SizeDelta{100.f, 100.f};
    Vector2 AnchoredPosition{};

    // Point anchors at `anchor` (and the pivot there too), with this size and position.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {});
    // Point anchors at `anchor` with a separate pivot.
    void Place(Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 position);
    // Fills the parent, inset by the margins (left, bottom, right, top).
    void Stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
    // Sets SizeDelta so that the rectangle has this size in the parent's current rectangle.
    void SetSize(Vector2 size);
    Vector2 Size() const { return {_localRect.w, _localRect.h}; }

    // The rectangle in the parent's units (x, y = bottom-left), from the last layout.
    const Rect& LocalRect() const { return _localRect; }
    // The rectangle as drawn on screen: pixels, top-left origin, y down, with scales applied.
    const Rect& ScreenRect() const { return _screenRect; }
    // Screen pixels per canvas unit here (canvas scale × the objects' scales).
    float PixelScale() const { return _pixelScale; }

    // AnimatedPosition: clips key the anchored position.
    Vector2 AnimatedPositionValue() const override { return AnchoredPosition; }
    void SetAnimatedPositionValue(Vector2 p) override { AnchoredPosition = p; }

    void OnEnable() override;

  private:
    friend class UILayoutPass;
    Rect _localRect{};
    Rect _screenRect{};
    float _pixelScale = 1.f;
};

}  // namespace mc
