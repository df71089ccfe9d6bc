#pragma once
// A canvas in the world: UI (a figure's name and income label) placed at an object's
// position, scaled with the camera and drawn in the world's drawing order (its sorting order
// is compared like a sprite's, inside its SortingGroup).
//
// The canvas is Size() world units large, centred on its object's position (plus Offset()),
// and has UnitsPerWorldUnit() canvas units per world unit, so a 24-unit font on a canvas of
// 100 units per world unit is a quarter of a world unit tall. The UI layer installs the
// drawer that draws a canvas's widgets; the canvas itself only places them.
#include <functional>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

// Where a canvas lands on screen this frame.
struct CanvasPlacement {
    Rect ScreenRect;            // pixels, top-left origin
    float PixelsPerUnit = 1.f;  // screen pixels per canvas unit
};

class WorldCanvas : public Component {
  public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 worldSize) { _size = worldSize; }
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 worldOffset) { _offset = worldOffset; }
    float UnitsPerWorldUnit() const { return _unitsPerWorldUnit; }
    void SetUnitsPerWorldUnit(float units) { _unitsPerWorldUnit = units > 0.f ? units : 1.f; }

    // The world rectangle the canvas covers (x, y = bottom-left).
    Rect WorldRect() const;

    // The function that draws a canvas's content (set by the UI layer); none draws nothing.
    using Drawer = std::function<void(WorldCanvas& canvas, const CanvasPlacement& placement)>;
    static void SetDrawer(Drawer drawer);
    static const Drawer& GetDrawer();

  private:
    int _sortingOrder = 0;
    Vector2 _size{2.f, 1.f};
    Vector2 _offset{};
    float _unitsPerWorldUnit = 100.f;
};

}  // namespace mc
