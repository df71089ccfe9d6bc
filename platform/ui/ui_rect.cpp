#include "platform/ui/ui_rect.h"

#include "platform/ui/ui_system.h"

namespace mc {

void UIRect::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    Place(anchor, anchor, size, position);
}

void UIRect::Place(Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 position) {
    AnchorMin = anchor;
    AnchorMax = anchor;
    Pivot = pivot;
    SizeDelta = size;
    AnchoredPosition = position;
}

void UIRect::Stretch(float left, float bottom, float right, float top) {
    AnchorMin = {0.f, 0.f};
    AnchorMax = {1.f, 1.f};
    // With stretched anchors the rectangle is the parent's, grown by SizeDelta and moved so
    // that the pivot keeps its place: the insets translate into both.
    SizeDelta = {-(left + right), -(bottom + top)};
    AnchoredPosition = {left - (left + right) * Pivot.x, bottom - (bottom + top) * Pivot.y};
}

void UIRect::SetSize(Vector2 size) {
    // The anchor area of the last layout (point anchors have none).
    const float areaW = _localRect.w - SizeDelta.x;
    const float areaH = _localRect.h - SizeDelta.y;
    const bool pointX = AnchorMin.x == AnchorMax.x;
    const bool pointY = AnchorMin.y == AnchorMax.y;
    SizeDelta = {pointX ? size.x : size.x - areaW, pointY ? size.y : size.y - areaH};
}

void UIRect::OnEnable() {
    UI::EnsureSystem();
}

}  // namespace mc
