#pragma once
// The canvas a UI tree lives on.
//
// A UICanvas at the root of a UI tree covers the window. Its units follow a 1920 x 1080
// reference, so a 1280 x 720 window shows the same layout at 2/3 size. By default the
// shorter side (relative to the reference) decides the scale, so the whole reference area
// always fits in the window and no panel laid out in it is ever cut off: a tall window
// gives the canvas more height, a wide one more width. With FitReference off, the scale
// is blended between the width and height ratios instead (MatchWidthOrHeight 0 = width,
// 1 = height, in log space).
// Root canvases draw by ascending SortingOrder, then in creation order; within a canvas,
// objects draw in hierarchy order, later siblings on top.
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class UICanvas : public Component {
  public:
    static constexpr Vector2 REFERENCE_RESOLUTION{1920.f, 1080.f};

    Vector2 ReferenceResolution = REFERENCE_RESOLUTION;
    bool FitReference = true;
    float MatchWidthOrHeight = 0.5f;
    int SortingOrder = 0;

    // Canvas units → screen pixels for a screen of this size.
    float ScaleFor(Vector2 screenSize) const;

    void OnEnable() override;
};

}  // namespace mc
