#pragma once
// Where a text's letters are drawn on screen, as its label draws them: at the size it is
// drawn at in its laid-out rectangle, centred in it, with its soft outline around them.
#include <algorithm>

#include "platform/render/text.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace mc::test {

// Screen pixels, top-left origin. An empty text covers nothing (zero size).
inline Rect DrawnLetters(const UIText& text) {
    const Rect& r = text.GetRect()->ScreenRect();
    if (text.Text.empty()) return {r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.f, 0.f};
    const int px = text.FittedPixelSize(text.GetRect()->PixelScale(), r.w, r.h);
    const Vector2 size = Text::Measure(text.Text, px, text.Wrap ? r.w : 0.f, text.Bold);
    const float rim = std::max(1.f, float(px) / 16.f);
    const float w = size.x + 2.f * rim, h = size.y + 2.f * rim;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

inline bool Intersect(const Rect& a, const Rect& b) {
    return a.w > 0.f && b.w > 0.f && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

}  // namespace mc::test
