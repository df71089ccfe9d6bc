#pragma once
// Sprites in the world, and the order they are drawn in.
//
// A SpriteRenderer draws its sprite at its object's position (the sprite's pivot sits there),
// scaled by the object's scale; a negative x scale mirrors like FlipX.
//
// Drawing order. Items (sprite renderers and world canvases) are drawn by ascending sorting
// order first. Within one order the world is seen side-on: the item whose feet are higher
// on screen stands farther back and is drawn first, so the lower one (nearer the viewer)
// covers it. An item's feet are its object's drawn position (the sprite's pivot, the
// bottom of a standing picture) raised by its FeetOffset, for pictures whose pivot is not
// where they meet the ground (a hill drawn around its centre). Equal feet then draw the
// farther item first (larger z, as the camera looks toward +z), then in creation order. A
// SortingGroup (sorting_group.h) makes its object's whole subtree one item of its own
// order, with the group object's feet, among its surroundings: everything inside is sorted
// among itself and drawn together, so no outside item can come between a figure and its
// label. Groups nest.
//
// The state is plain data; without a window nothing is drawn.
#include <cstdint>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/runtime/object.h"

namespace mc {

class SpriteRenderer final : public Component {
  public:
    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) {
        _sprite = std::move(sprite);
        BoundsChanged();
    }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) {
        _flipX = flip;
        BoundsChanged();
    }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) {
        _flipY = flip;
        BoundsChanged();
    }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // World units from the object's position up to where the picture meets the ground.
    float FeetOffset() const { return _feetOffset; }
    void SetFeetOffset(float worldUnits) { _feetOffset = worldUnits; }

    // The rectangle the sprite covers in the world where it is drawn this frame (x, y =
    // bottom-left); empty without a sprite. Kept while the object (and what is above it)
    // stays where it is and the picture is the same, so a still sprite costs a comparison.
    Rect WorldBounds() const;

  private:
    void BoundsChanged() {
        _boundsKept = false;
        if (Owner()) Owner()->ListAsMoved();  // the draw list's bounds look again
    }

    SpriteRef _sprite;
    bool _flipX = false;
    bool _flipY = false;
    Color _color = Color::White();
    int _sortingOrder = 0;
    float _feetOffset = 0.f;
    // The last bounds, and what they were worked out from.
    mutable bool _boundsKept = false;
    mutable unsigned _boundsStamp = 0;
    mutable Vector2 _boundsSize{};
    mutable Vector2 _boundsPivot{};
    mutable Rect _bounds{};
    // Where the draw list's table of bounds keeps this renderer (valid while the table
    // follows the list version it was given with), so a move is written there at once.
    friend struct SpriteRendererSlot;
    mutable unsigned _slotVersion = 0;
    mutable std::size_t _slot = 0;
};

namespace DrawOrder {
// Every active, enabled sprite renderer (with a sprite) and world canvas, in the order they
// are drawn, first (bottom) to last (top): sorting order, then feet (higher first), then z,
// then creation. `layerMask` keeps items on those object layers.
// With `visibleIn` (a world rectangle), only the items whose bounds overlap it, culled
// before sorting (the order among them is the same as among all).
std::vector<Component*> Items(std::uint32_t layerMask = 0xffffffffu,
                              const Rect* visibleIn = nullptr);
// The drawing rank of an object for pointer picking: the highest rank of the items on it
// and below it, else of the nearest ancestor with items; -1 when nothing draws it.
// `order` is the result of Items().
int RankOf(const GameObject& obj, const std::vector<Component*>& order);
}  // namespace DrawOrder

}  // namespace mc
