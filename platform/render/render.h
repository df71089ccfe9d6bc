#pragma once
// Drawing in screen pixels, for the UI and the world renderer.
//
// Coordinates are drawable pixels with the origin at the top-left and y growing down; a
// Rect's (x, y) is its top-left corner. Colours tint (multiply) and alpha-blend.
//
// Every call draws nothing while no window is open (the null backend), so the UI runs
// headless with the same code. Draw only between the frame's DrawWorld and Present: the
// world is drawn in DrawWorld, the UI in DrawUI, above it.
#include <cstddef>
#include <span>

#include "platform/render/sprite.h"
#include "platform/runtime/math.h"

namespace mc {

struct DrawVertex {
    Vector2 Position;  // screen pixels
    Color Tint = Color::White();
    Vector2 Uv;  // 0..1 over the sprite, v down
};

struct SpriteDrawOptions {
    bool FlipX = false;
    bool FlipY = false;
    // The part of the sprite to draw, in 0..1 with v down (x = u, y = v): a filled bar draws
    // {0, 0, fill, 1} into a rect of the same proportion.
    Rect Uv{0.f, 0.f, 1.f, 1.f};
};

class Camera;

namespace Draw {
// True while a renderer exists (a window is open).
bool Active();
// A scene just built, before its first frame: the tiles of the big pictures `camera` shows
// in the window where it stands now are begun on the rasteriser's thread, the parts its first
// frame draws, so that frame finds them made (or being made) while the scene wakes. A first
// frame that draws another view, or at another size, makes its own: what it shows is the
// same either way. Nothing for a camera drawing into a texture or without a window.
void PrepareFirstView(const Camera& camera);
// The size of what is drawn into now: the window, or a preview camera's texture.
Vector2 TargetSize();

void FillRect(const Rect& rect, Color color);
void RectOutline(const Rect& rect, Color color, float thickness = 1.f);
// Draws the sprite (or its Uv part) stretched over `rect`.
void DrawSprite(const Sprite& sprite, const Rect& rect, Color tint = Color::White(),
                const SpriteDrawOptions& options = {});
// Triangles (three indices each) with texture coordinates over `sprite`, or untextured
// when `sprite` is null. `drawnPixelSize` is the size at which the whole sprite appears on
// screen, which chooses the SVG raster size. On the software renderer, triangles drawn the
// same way in two frames in a row (moved by whole pixels or not) are copied from a picture
// of them kept from then on, which gives the same pixels (see RenderBackend::DrawKept).
void Triangles(const Sprite* sprite, std::span<const DrawVertex> vertices,
               std::span<const int> indices, Vector2 drawnPixelSize);

// Pictures the last drawn frame left for later frames (rasterising them would have made it
// too long; see WindowConfig::RasterSecondsPerFrame).
int PicturesPostponed();
// Tiles of the big pictures made since the window opened in the frame that first showed
// them, and made ahead of the view on the rasteriser's thread.
std::size_t TilesMadeInFrames();
std::size_t TilesMadeAhead();
// While a cover hides the frames (a loading screen over a scene being made ready), no frame
// waits for a big picture's tiles: those on screen are asked of the rasteriser's thread and
// the picture waits for them (counted in PicturesPostponed), so no frame is long. Uncovered,
// a tile on screen is made in the frame that shows it.
void SetFramesCovered(bool covered);

// Limits drawing to a rectangle (nested clips intersect) until the matching PopClip.
void PushClip(const Rect& rect);
void PopClip();
}  // namespace Draw

}  // namespace mc
