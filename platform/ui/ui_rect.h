#pragma once
// Layout rectangles and the canvases they live on.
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
// A UICanvas at the root of a UI tree covers the window. Its units follow a 1920 x 1080
// reference: the scale is blended between width and height ratios (MatchWidthOrHeight 0 =
// width, 1 = height, in log space), so a 1280 x 720 window shows the same layout at 2/3 size.
// Root canvases draw by ascending SortingOrder, then in creation order; within a canvas,
// objects draw in hierarchy order, later siblings on top.
//
// Results of the layout pass (LocalRect, ScreenRect) are refreshed whenever the UI lays out:
// before every pointer event and every drawn frame, and on UI::LayoutNow().
#include "platform/animation/animator_clip.h"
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

class UICanvas : public Component {
  public:
    static constexpr Vector2 REFERENCE_RESOLUTION{1920.f, 1080.f};

    Vector2 ReferenceResolution = REFERENCE_RESOLUTION;
    float MatchWidthOrHeight = 0.5f;
    int SortingOrder = 0;

    // Canvas units → screen pixels for a screen of this size.
    float ScaleFor(Vector2 screenSize) const;

    void OnEnable() override;
};

// Fades and disables a whole subtree: the alphas of nested groups multiply; a group that is
// not Interactable makes every selectable under it not interactable; one that does not
// BlocksRaycasts lets the pointer through all its graphics.
class UICanvasGroup : public Component, public AnimatedGroupAlpha {
  public:
    float Alpha = 1.f;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    float AnimatedAlpha() const override { return Alpha; }
    void SetAnimatedAlpha(float a) override { Alpha = a; }
};

}  // namespace mc
