/*
 * Places a canvas in world space and holds the one drawer that every canvas shares.
 */
#include "platform/render/world_canvas.h"

namespace mc {

namespace {
WorldCanvas::Drawer& TheDrawer() {
    static WorldCanvas::Drawer drawer;
    return drawer;
}
}  // namespace

Rect WorldCanvas::WorldRect() const {
    const Vector3 p = Owner()->DrawnPosition();
    const Vector3 s = Owner()->LossyScale();
    // The absolute value keeps a mirrored object's width positive: 2 at scale -1.5 gives 3.
    const float w = _size.x * std::abs(s.x);
    const float h = _size.y * std::abs(s.y);
    // The offset is not scaled with the object.
    return {p.x + _offset.x - w * 0.5f, p.y + _offset.y - h * 0.5f, w, h};
}

void WorldCanvas::SetDrawer(Drawer drawer) {
    TheDrawer() = std::move(drawer);
}

const WorldCanvas::Drawer& WorldCanvas::GetDrawer() {
    return TheDrawer();
}

}  // namespace mc
