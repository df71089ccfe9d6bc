/*
 * Places a group's active children in a column, a row or a grid. ContentExtent measures them and
 * Arrange writes their anchors, sizes and positions; each gathers the children afresh, so both
 * must count padding and gaps alike for a fitted group to match its content. Offsets are reckoned
 * down from the group's top-left corner, and only PlaceChild turns them into upward coordinates.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_rect.h"

namespace mc {

namespace {

// Fractions of the free space before the block, across and along (0 = left/top).
float AlignX(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return 0.5f;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return 1.f;
        default:
            return 0.f;
    }
}

float AlignY(TextAlignment a) {
    switch (a) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return 0.5f;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return 1.f;
        default:
            return 0.f;
    }
}

// A child's size as it stands: its own size for point anchors, else the last layout's.
Vector2 SizeOf(const UIRect& r) {
    // PlaceChild leaves a child with point anchors, so once arranged it is measured by its
    // SizeDelta.
    const float w = r.AnchorMin.x == r.AnchorMax.x ? r.SizeDelta.x : r.LocalRect().w;
    const float h = r.AnchorMin.y == r.AnchorMax.y ? r.SizeDelta.y : r.LocalRect().h;
    return {w, h};
}

// Puts `c` with its top-left corner `left`, `top` units inside `own`'s top-left corner.
void PlaceChild(UIRect& c, float left, float top, Vector2 size) {
    // Anchors the child to the top-left corner, where y is 1, then gives the place of its pivot. A
    // 100 by 40 child at left 10, top 20 with its pivot in the middle gets (60, -40).
    c.AnchorMin = {0.f, 1.f};
    c.AnchorMax = {0.f, 1.f};
    c.SizeDelta = size;
    c.AnchoredPosition = {left + size.x * c.Pivot.x, -top - size.y + size.y * c.Pivot.y};
}

}  // namespace

std::vector<UIRect*> UILayoutGroup::LayoutChildren() const {
    std::vector<UIRect*> out;
    for (GameObject* child : Owner()->Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* r = child->GetComponent<UIRect>()) out.push_back(r);
    }
    return out;
}

// Columns and rows are one algorithm along different axes: "main" is the flow (y for a
// column, x for a row), "cross" the other one.
float UILineLayout::ContentExtent(float, float) const {
    const bool vertical = FlowsVertically();
    const auto children = LayoutChildren();
    float total = vertical ? Pad.Top + Pad.Bottom : Pad.Left + Pad.Right;
    for (UIRect* c : children) total += vertical ? SizeOf(*c).y : SizeOf(*c).x;
    // One gap fewer than children. The test matters because size() is unsigned and 0 - 1 would
    // wrap to a huge number.
    if (!children.empty()) total += Spacing * float(children.size() - 1);
    return total;
}

void UILineLayout::Arrange(const Rect& own) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const bool vertical = FlowsVertically();
    const float innerW = own.w - Pad.Left - Pad.Right;
    const float innerH = own.h - Pad.Top - Pad.Bottom;
    const float innerMain = vertical ? innerH : innerW;
    const bool controlMain = vertical ? ControlChildHeight : ControlChildWidth;
    const float n = float(children.size());
    // An equal share of the flow once the gaps are taken out: 320 with 3 children and a spacing of
    // 10 gives (320 - 20) / 3 = 100 each.
    const float controlled = (innerMain - Spacing * (n - 1.f)) / n;
    float total = Spacing * (n - 1.f);
    for (UIRect* c : children) {
        total += controlMain ? controlled : (vertical ? SizeOf(*c).y : SizeOf(*c).x);
    }
    // Children too long for the group get no lead: they start at the padding and run over the far
    // end.
    const float lead = std::max(0.f, innerMain - total) *
                       (vertical ? AlignY(ChildAlignment) : AlignX(ChildAlignment));
    float along = (vertical ? Pad.Top : Pad.Left) + lead;
    for (UIRect* c : children) {
        Vector2 size = SizeOf(*c);
        if (ControlChildWidth) size.x = vertical ? innerW : controlled;
        if (ControlChildHeight) size.y = vertical ? controlled : innerH;
        if (vertical) {
            // Aligned child by child across the flow. One wider than the inside makes the
            // remainder negative, so when centred it overhangs both sides equally.
            PlaceChild(*c, Pad.Left + (innerW - size.x) * AlignX(ChildAlignment), along, size);
            along += size.y + Spacing;
        } else {
            PlaceChild(*c, along, Pad.Top + (innerH - size.y) * AlignY(ChildAlignment), size);
            along += size.x + Spacing;
        }
    }
}

int UIGridLayout::ColumnCount(float width) const {
    if (Columns > 0) return Columns;
    const float inner = width - Pad.Left - Pad.Right;
    // Adding one gap to the width pairs each cell with a gap: 430 inside, cells of 100 and a
    // spacing of 10 give 440 / 110 = 4. The minimum of 1 keeps the callers from dividing by zero.
    return std::max(1, int(std::floor((inner + Spacing) / (CellSize.x + Spacing))));
}

float UIGridLayout::ContentExtent(float width, float) const {
    const int n = int(LayoutChildren().size());
    const int cols = ColumnCount(width);
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    const float gapY = SpacingY >= 0.f ? SpacingY : Spacing;
    float total = Pad.Top + Pad.Bottom + CellSize.y * float(rows);
    if (rows > 1) total += gapY * float(rows - 1);
    return total;
}

void UIGridLayout::Arrange(const Rect& own) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int cols = ColumnCount(own.w);
    const float gapY = SpacingY >= 0.f ? SpacingY : Spacing;
    // Only columns in use count towards the block's width, so 2 children in a 5-column grid are
    // centred as a pair. A short last row keeps to the block's left edge.
    const int used = std::min(cols, int(children.size()));
    const float blockW = CellSize.x * float(used) + Spacing * float(used - 1);
    const float innerW = own.w - Pad.Left - Pad.Right;
    const float startX = Pad.Left + std::max(0.f, innerW - blockW) * AlignX(ChildAlignment);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int row = int(i) / cols, col = int(i) % cols;
        PlaceChild(*children[i], startX + float(col) * (CellSize.x + Spacing),
                   Pad.Top + float(row) * (CellSize.y + gapY), CellSize);
    }
}

}  // namespace mc
