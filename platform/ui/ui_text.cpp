#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_draw.h"

namespace mc {

int UIText::ScaledPixelSize(float fontSize, float pixelScale) {
    return std::max(1, int(std::lround(fontSize * pixelScale)));
}

int UIText::FitPixelSize(const std::string& text, float fontSize, float minFontSize, bool wrap,
                         bool bold, float pixelScale, float width, float height) {
    int px = ScaledPixelSize(fontSize, pixelScale);
    const int smallest = ScaledPixelSize(minFontSize, pixelScale);
    while (px > smallest) {
        const Vector2 size = mc::Text::Measure(text, px, wrap ? width : 0.f, bold);
        if (size.x <= width + 0.5f && size.y <= height + 0.5f) break;
        px = std::max(smallest, px - std::max(1, px / 12));
    }
    return px;
}

void UIText::DrawUI(const UIDrawContext& ctx) {
    if (Text.empty()) return;
    mc::Color c = UIDraw::Multiply(Color, StateTint);
    c.a *= ctx.Alpha;
    if (c.a <= 0.f) return;
    const Rect& r = ctx.ScreenRect;
    const int px = FittedPixelSize(ctx.PixelScale, r.w, r.h);
    TextStyle style;
    style.PixelSize = px;
    style.Alignment = Alignment;
    style.Wrap = Wrap;
    style.Bold = Bold;
    if (Outline.a > 0.f) {
        // A soft rim: the text drawn a little off-centre in the outline colour, four times.
        // The rim fades with the letters (their colour, state and group alpha): each of the
        // four passes gets the share that adds up to the letters' alpha where they overlap,
        // so a fully opaque text keeps its rim exactly as before.
        const float share = 1.f - std::pow(1.f - std::min(c.a, 1.f), 0.25f);
        style.Tint = UIDraw::WithAlpha(Outline, share);
        const float o = std::max(1.f, float(px) / 16.f);
        for (Vector2 d : {Vector2{-o, 0.f}, Vector2{o, 0.f}, Vector2{0.f, -o}, Vector2{0.f, o}})
            mc::Text::Draw(Text, Rect{r.x + d.x, r.y + d.y, r.w, r.h}, style);
    }
    style.Tint = c;
    mc::Text::Draw(Text, r, style);
}

}  // namespace mc
