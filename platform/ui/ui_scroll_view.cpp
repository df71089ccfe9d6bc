/*
 * Scrolls one content rectangle vertically inside its viewport and draws a scroll bar over it. The
 * wheel and dragging both go through MoveBy, which turns a distance in canvas units into a new
 * normalized position and raises the event. The content does not move there: PlaceContent turns
 * the position into an offset at the next layout, after the viewport's own rectangle is known.
 */
#include "platform/ui/ui_scroll_view.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_style.h"

namespace mc {

float UIScrollView::ScrollRange() const {
    const UIRect* own = GetRect();
    if (!Content || !own) return 0.f;
    return std::max(0.f, Content->SizeDelta.y - own->LocalRect().h);
}

void UIScrollView::SetVerticalNormalizedPosition(float position) {
    _position = Clamp01(position);
}

void UIScrollView::PlaceContent() {
    if (!Content) return;
    Content->AnchorMin = {0.f, 1.f};
    Content->AnchorMax = {1.f, 1.f};
    Content->Pivot = {0.5f, 1.f};
    Content->SizeDelta.x = 0.f;
    // Both anchor and pivot sit at the top, so a positive offset lifts the content: with a range
    // of 200, position 0.25 raises it by 150.
    Content->AnchoredPosition = {0.f, (1.f - _position) * ScrollRange()};
}

void UIScrollView::MoveBy(float units) {
    const float range = ScrollRange();
    if (range <= 0.f) return;
    // Positive units reveal what is below. From the top of a range of 200, 60 units give offset 60
    // and position 0.7.
    const float offset = Clamp((1.f - _position) * range + units, 0.f, range);
    const float next = 1.f - offset / range;
    if (next == _position) return;
    _position = next;
    OnValueChanged.Raise(_position);
}

void UIScrollView::OnDrag(const UIPointerEvent& e) {
    const float ps = GetRect()->PixelScale();
    // The content follows the pointer: dragging up (screen y falling) shows what is below.
    if (ps > 0.f) MoveBy(-e.Delta.y / ps);
}

void UIScrollView::OnScroll(Vector2 lines) {
    MoveBy(-lines.y * ScrollSensitivity);
}

void UIScrollView::DrawUIAfterChildren(const UIDrawContext& ctx) {
    const float range = ScrollRange();
    if (!ShowScrollbar || range <= 0.f || !Draw::Active()) return;
    const Rect& r = ctx.ScreenRect;
    const float viewH = GetRect()->LocalRect().h;
    // The visible share of the content: a viewport of 300 with a range of 200 gives 0.6 of the
    // bar's track.
    const float frac = viewH / (viewH + range);
    const float w = 8.f * ctx.PixelScale, margin = 6.f * ctx.PixelScale;
    const float barH = std::max(w * 3.f, (r.h - 2.f * margin) * frac);
    const float y = r.y + margin + (r.h - 2.f * margin - barH) * (1.f - _position);
    UIDraw::RoundedRect({r.x + r.w - w - margin, y, w, barH}, w * 0.5f,
                        UIDraw::WithAlpha(UIStyle::Current().InkSoft, 0.55f * ctx.Alpha));
}

}  // namespace mc
