#pragma once
// Text: measuring and drawing UTF-8 strings in the game's font (platform/font.h).
//
// Sizes are pixel heights of the font (its em size); rectangles are screen pixels, top-left
// origin. Lines break at '\n' and, when wrapping, at spaces (or anywhere in a run without
// spaces, as Chinese has) to fit the width.
//
// A rendered string is cached per (text, pixel size, wrap width, horizontal alignment, bold)
// and tinted when drawn, so a label that does not change costs one texture draw per frame
// and a colour change costs nothing. Entries unused for a while are freed.
//
// Without a window, Measure still measures with the real font and Draw draws nothing.
#include <cstdint>
#include <string_view>

#include "platform/runtime/math.h"

namespace mc {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    int PixelSize = 24;
    Color Tint = Color::White();
    TextAlignment Alignment = TextAlignment::UpperLeft;
    bool Wrap = true;  // break lines to fit the rectangle's width
    bool Bold = false;
};

namespace Text {
bool FontAvailable();
// The size of the laid-out text in pixels. wrapWidth <= 0: lines break at '\n' only. An empty
// string measures 0 wide and one line high.
Vector2 Measure(std::string_view text, int pixelSize, float wrapWidth = 0.f, bool bold = false);
// The distance between two lines' baselines at this size.
float LineHeight(int pixelSize);
// Draws `text` inside `rect`, aligned by the style (overflowing the rectangle when it does
// not fit; clip with Draw::PushClip where that matters).
void Draw(std::string_view text, const Rect& rect, const TextStyle& style);

struct CacheStats {
    std::uint64_t Renders = 0;  // strings laid out and rendered
    std::uint64_t Hits = 0;     // draws and measures served from the cache
    std::size_t Entries = 0;
};
CacheStats Stats();
void ClearCache();
}  // namespace Text

}  // namespace mc
