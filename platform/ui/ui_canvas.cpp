#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_system.h"

namespace mc {

float UICanvas::ScaleFor(Vector2 screen) const {
    if (screen.x <= 0.f || screen.y <= 0.f || ReferenceResolution.x <= 0.f ||
        ReferenceResolution.y <= 0.f)
        return 1.f;
    if (FitReference)
        return std::min(screen.x / ReferenceResolution.x, screen.y / ReferenceResolution.y);
    // Blend the two ratios in log space, so 0.5 of a doubled width and an unchanged height
    // scales by sqrt(2), not by 1.5.
    const float lw = std::log2(screen.x / ReferenceResolution.x);
    const float lh = std::log2(screen.y / ReferenceResolution.y);
    return std::exp2(Lerp(lw, lh, Clamp01(MatchWidthOrHeight)));
}

void UICanvas::OnEnable() {
    UI::EnsureSystem();
}

}  // namespace mc
