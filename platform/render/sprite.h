#pragma once
// Sprites: pictures with a size in world units and a pivot.
//
// A sprite comes from assets/<path>.svg or assets/<path>.png (Sprites::Load), or from a
// render texture (a preview camera's picture). SVG pictures are rasterised at the size they
// are drawn at (rounded up to quarter-octave steps and cached per size), so they stay crisp
// at any zoom and pixel density; PNG pictures are drawn from their own pixels.
//
// 100 picture pixels make one world unit. The pivot is the point of the picture that sits
// on its object's position, in 0..1 from the bottom-left corner: (0.5, 0) is bottom-centre
// (figures standing on the ground), (0.5, 0.5) the centre (icons).
//
// Sprites are immutable, shared values (SpriteRef); loading the same path and pivot twice
// gives the same sprite. Loading works without a window: the size is read from the file (an
// SVG's width and height attributes, without rasterising it) and nothing is drawn, or
// rasterised, until a window draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/math.h"

namespace mc {

namespace detail {
struct SpriteSource;
}

namespace Pivots {
constexpr Vector2 CENTER{0.5f, 0.5f};
constexpr Vector2 BOTTOM_CENTER{0.5f, 0.f};
}  // namespace Pivots

class Sprite {
  public:
    static constexpr float PIXELS_PER_UNIT = 100.f;

    Sprite(std::shared_ptr<detail::SpriteSource> source, Vector2 pivot, std::string name);

    const std::string& Name() const { return _name; }
    // The picture's own size in pixels (an SVG's width and height attributes).
    Vector2 PixelSize() const;
    // Size in world units: pixels / PIXELS_PER_UNIT.
    Vector2 Size() const { return PixelSize() / PIXELS_PER_UNIT; }
    Vector2 Pivot() const { return _pivot; }

    // Drawing internals.
    const std::shared_ptr<detail::SpriteSource>& Source() const { return _source; }

  private:
    std::shared_ptr<detail::SpriteSource> _source;
    Vector2 _pivot;
    std::string _name;
};

using SpriteRef = std::shared_ptr<const Sprite>;

namespace Sprites {
// assets/<resourcePath>.svg, else .png; nullptr (and an error in the log) when neither
// exists or the file cannot be read.
SpriteRef Load(std::string_view resourcePath, Vector2 pivot = Pivots::CENTER);
// A sprite from a file path (any folder), for sprite libraries and tests.
SpriteRef LoadFile(const std::string& filePath, Vector2 pivot = Pivots::CENTER);
// A plain white rectangle of the given pixel size (UI panels, placeholders, tests).
SpriteRef Solid(int pixelWidth, int pixelHeight, Vector2 pivot = Pivots::CENTER);
// Forgets the loaded sprites (they stay valid for whoever holds them).
void ClearCache();
// How many loaded pictures had to be decoded whole to learn their size (a PNG, or an SVG
// without plain width and height attributes); the game's own SVGs never are.
std::size_t FullDecodesAtLoad();
}  // namespace Sprites

}  // namespace mc
