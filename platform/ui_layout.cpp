/*
 * Arranges the active children of a UI object in a column, a row or a grid. Each Arrange gathers
 * the children with LayoutChildren, works out where the block starts from padding and alignment,
 * then has PlaceChild write anchors, size and position into each child's UIRect. ContentExtent
 * changes nothing: it adds up the length the same children need, along the column or row, or down
 * the grid.
 */
#include "platform/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui_rect.h"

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
    // With anchors apart, SizeDelta alone is not the size, so the last computed rectangle is read.
    // PlaceChild leaves the anchors together, so from then on SizeDelta is what counts.
    const float w = r.AnchorMin.x == r.AnchorMax.x ? r.SizeDelta.x : r.LocalRect().w;
    const float h = r.AnchorMin.y == r.AnchorMax.y ? r.SizeDelta.y : r.LocalRect().h;
    return {w, h};
}

// Puts `c` with its top-left corner `left`, `top` units inside `own`'s top-left corner.
void PlaceChild(UIRect& c, float left, float top, Vector2 size) {
    c.AnchorMin = {0.f, 1.f};
    c.AnchorMax = {0.f, 1.f};
    c.SizeDelta = size;
    // Measured from the parent's top-left anchor to the child's pivot, with y growing upwards. For
    // top 10, height 40 and pivot y 0.5 it is -10 - 40 + 20 = -30.
    c.AnchoredPosition = {left + size.x * c.Pivot.x, -top - size.y + size.y * c.Pivot.y};
}

}  // namespace

std::vector<UIRect*> UILayoutGroup::LayoutChildren() const {
    std::vector<UIRect*> out;
    for (GameObject* child : Owner()->Children()) {
        // An inactive child takes neither room nor a gap, so the others close up.
        if (!child->ActiveSelf()) continue;
        if (auto* r = child->GetComponent<UIRect>()) out.push_back(r);
    }
    return out;
}

float UIVerticalLayout::ContentExtent(float, float) const {
    const auto children = LayoutChildren();
    float total = Pad.Top + Pad.Bottom;
    for (UIRect* c : children) total += SizeOf(*c).y;
    // The empty check also matters because size() is unsigned, and 0 - 1 would wrap to a huge
    // number of gaps.
    if (!children.empty()) total += Spacing * float(children.size() - 1);
    return total;
}

void UIVerticalLayout::Arrange(const Rect& own) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const float innerW = own.w - Pad.Left - Pad.Right;
    const float innerH = own.h - Pad.Top - Pad.Bottom;
    const float n = float(children.size());
    // An equal share of what the gaps leave: 320 high with three children and spacing 10 gives
    // (320 - 20) / 3 = 100.
    const float controlledH = (innerH - Spacing * (n - 1.f)) / n;
    float total = Spacing * (n - 1.f);
    for (UIRect* c : children) total += ControlChildHeight ? controlledH : SizeOf(*c).y;
    // Clamped at 0, so a block taller than the space starts at the top padding and runs over the
    // bottom, whatever the alignment.
    float top = Pad.Top + std::max(0.f, innerH - total) * AlignY(ChildAlignment);
    for (UIRect* c : children) {
        Vector2 size = SizeOf(*c);
        if (ControlChildWidth) size.x = innerW;
        if (ControlChildHeight) size.y = controlledH;
        const float left = Pad.Left + (innerW - size.x) * AlignX(ChildAlignment);
        PlaceChild(*c, left, top, size);
        top += size.y + Spacing;
    }
}

float UIHorizontalLayout::ContentExtent(float, float) const {
    const auto children = LayoutChildren();
    float total = Pad.Left + Pad.Right;
    for (UIRect* c : children) total += SizeOf(*c).x;
    if (!children.empty()) total += Spacing * float(children.size() - 1);
    return total;
}

void UIHorizontalLayout::Arrange(const Rect& own) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const float innerW = own.w - Pad.Left - Pad.Right;
    const float innerH = own.h - Pad.Top - Pad.Bottom;
    const float n = float(children.size());
    const float controlledW = (innerW - Spacing * (n - 1.f)) / n;
    float total = Spacing * (n - 1.f);
    for (UIRect* c : children) total += ControlChildWidth ? controlledW : SizeOf(*c).x;
    // The same clamp as in the column: a row that is too wide keeps its left end in place and
    // overflows to the right.
    float left = Pad.Left + std::max(0.f, innerW - total) * AlignX(ChildAlignment);
    for (UIRect* c : children) {
        Vector2 size = SizeOf(*c);
        if (ControlChildWidth) size.x = controlledW;
        if (ControlChildHeight) size.y = innerH;
        const float top = Pad.Top + (innerH - size.y) * AlignY(ChildAlignment);
        PlaceChild(*c, left, top, size);
        left += size.x + Spacing;
    }
}

int UIGridLayout::ColumnCount(float width) const {
    if (Columns > 0) return Columns;
    const float inner = width - Pad.Left - Pad.Right;
    // Adding one gap to the width gives every column its own gap: inner 320, cells of 100 and
    // spacing 10 make 330 / 110 = 3. The minimum of 1 keeps the divisions by the column count
    // valid in a very narrow rectangle.
    return std::max(1, int(std::floor((inner + Spacing) / (CellSize.x + Spacing))));
}

float UIGridLayout::ContentExtent(float width, float) const {
    const int n = int(LayoutChildren().size());
    const int cols = ColumnCount(width);
    // Rounds up, so a part-filled row counts whole: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    // A negative SpacingY means the rows use Spacing too; 0 is a real value and leaves no gap.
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
    // Only columns that hold a child count for alignment, so two children in a four-column grid
    // are centred as a pair. A shorter last row still starts at the same startX and stays in line
    // with the columns above.
    const int used = std::min(cols, int(children.size()));
    const float blockW = CellSize.x * float(used) + Spacing * float(used - 1);
    const float innerW = own.w - Pad.Left - Pad.Right;
    const float startX = Pad.Left + std::max(0.f, innerW - blockW) * AlignX(ChildAlignment);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, index 7 lands in row 2, column 1, both counted from 0.
        const int row = int(i) / cols, col = int(i) % cols;
        PlaceChild(*children[i], startX + float(col) * (CellSize.x + Spacing),
                   Pad.Top + float(row) * (CellSize.y + gapY), CellSize);
    }
}

}  // namespace mc
