/*
 * Turns widget shapes into vertex and index lists, or plain rectangle and sprite calls, and hands
 * them to Draw in screen pixels. Outline supplies the corner points that both the filled body and
 * the shadow rim are built from, and Circle and the fallback of Piece end in RoundedRect. Piece
 * asks the current UIStyle for a sprite and picks Sliced or Simple by its border. The helpers keep
 * no state between calls, and Cover restores the clip it sets.
 */
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/render.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_style.h"

namespace mc::UIDraw {

namespace {

// Steps per quarter circle: 8 steps of 11.25° give 9 points a corner and 36 an outline.
constexpr int CORNER_SEGMENTS = 8;

// The outline of a rounded rectangle, clockwise from the top-left corner's start; always
// 4 × (CORNER_SEGMENTS + 1) points, so two outlines can be joined point by point.
std::vector<Vector2> Outline(const Rect& r, float radius) {
    constexpr float PI = std::numbers::pi_v<float>;
    // Beyond half the shorter side the corner centres would cross over and the outline would fold
    // over itself.
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
    const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                                {r.x + r.w - radius, r.y + radius},
                                {r.x + r.w - radius, r.y + r.h - radius},
                                {r.x + radius, r.y + r.h - radius}};
    std::vector<Vector2> pts;
    pts.reserve(4 * (CORNER_SEGMENTS + 1));
    for (int c = 0; c < 4; ++c) {
        // Screen y grows down: the top-left arc runs from 180° to 270°.
        const float start = PI + float(c) * PI * 0.5f;
        // Both ends of the arc are included, so the straight sides come from joining one arc's
        // last point to the next arc's first.
        for (int i = 0; i <= CORNER_SEGMENTS; ++i) {
            const float a = start + PI * 0.5f * float(i) / float(CORNER_SEGMENTS);
            pts.push_back(
                {centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
    return pts;
}

}  // namespace

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Keeps the RGB, so a factor of 0 gives the same colour fully transparent.
Color WithAlpha(Color c, float f) {
    c.a *= f;
    return c;
}

namespace {

// The fan of a filled rounded rectangle, appended to `v` and `idx`.
void AddRoundedFan(const Rect& r, float radius, Color color, std::vector<DrawVertex>& v,
                   std::vector<int>& idx) {
    const auto pts = Outline(r, radius);
    // Indices count from the vertices already in the list, so the fan can follow other geometry.
    const int base = int(v.size());
    v.push_back({{r.x + r.w * 0.5f, r.y + r.h * 0.5f}, color, {}});
    for (Vector2 p : pts) v.push_back({p, color, {}});
    const int n = int(pts.size());
    for (int i = 0; i < n; ++i) {
        idx.push_back(base);
        idx.push_back(base + 1 + i);
        // The modulo joins the last outline point back to the first; without it one wedge would be
        // missing.
        idx.push_back(base + 1 + (i + 1) % n);
    }
}

}  // namespace

void RoundedRect(const Rect& r, float radius, Color color) {
    if (!Draw::Active() || color.a <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    // Half a pixel of rounding would not show, so a plain rectangle replaces the 36 triangles.
    if (radius <= 0.5f) {
        Draw::FillRect(r, color);
        return;
    }
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    v.reserve(4 * (CORNER_SEGMENTS + 1) + 1);
    AddRoundedFan(r, radius, color, v, idx);
    Draw::Triangles(nullptr, v, idx, {r.w, r.h});
}

void SoftShadow(const Rect& r, float radius, float softness, Color color) {
    if (!Draw::Active() || color.a <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    // The shadow's body and its fading rim in one list: they only share edges, so drawn
    // together they blend as drawn one after the other, and are kept as one picture.
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    if (radius <= 0.5f) {
        Draw::FillRect(r, color);  // a square body is a filled rectangle, as RoundedRect draws it
    } else {
        AddRoundedFan(r, radius, color, v, idx);
    }
    const Rect outer{r.x - softness, r.y - softness, r.w + 2.f * softness, r.h + 2.f * softness};
    const auto in = Outline(r, radius);
    // Adding softness to the clamped radius keeps both outlines on the same corner centres, so the
    // rim is equally wide all round. For a 100 x 40 rectangle with radius 30 and softness 10, the
    // inner radius is 20 and the outer one 30.
    const auto out = Outline(outer, std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f) + softness);
    const Color clear = WithAlpha(color, 0.f);
    const int base = int(v.size());
    const int n = int(in.size());
    for (int i = 0; i < n; ++i) {
        // Inner and outer points alternate: point i sits at base + 2i, its transparent partner one
        // later.
        v.push_back({in[std::size_t(i)], color, {}});
        v.push_back({out[std::size_t(i)], clear, {}});
    }
    for (int i = 0; i < n; ++i) {
        const int a = base + 2 * i, b = base + 2 * i + 1, c = base + 2 * ((i + 1) % n),
                  d = base + 2 * ((i + 1) % n) + 1;
        idx.insert(idx.end(), {a, b, c, c, b, d});
    }
    Draw::Triangles(nullptr, v, idx, {outer.w, outer.h});
}

void Sliced(const Sprite& sprite, const Rect& r, const SliceBorder& b, float k, Color tint) {
    if (!Draw::Active() || tint.a <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    const Vector2 px = sprite.PixelSize();
    if (px.x <= 0.f || px.y <= 0.f) return;
    // Borders larger than the rectangle shrink together, keeping the corners round.
    float scale = k;
    // Both axes share the smaller scale. With k = 2, left and right borders of 20 and a width of
    // 60, the borders need 80, so scale drops to 60 / 40 = 1.5 and the middle column has no width.
    const float bw = (b.Left + b.Right) * k, bh = (b.Top + b.Bottom) * k;
    if (bw > r.w && bw > 0.f) scale = std::min(scale, r.w / (b.Left + b.Right));
    if (bh > r.h && bh > 0.f) scale = std::min(scale, r.h / (b.Top + b.Bottom));
    const float xs[4] = {r.x, r.x + b.Left * scale, r.x + r.w - b.Right * scale, r.x + r.w};
    const float ys[4] = {r.y, r.y + b.Top * scale, r.y + r.h - b.Bottom * scale, r.y + r.h};
    // Texture cuts use the unscaled border, as shrinking changes only the size on screen.
    const float us[4] = {0.f, b.Left / px.x, 1.f - b.Right / px.x, 1.f};
    const float vs[4] = {0.f, b.Top / px.y, 1.f - b.Bottom / px.y, 1.f};
    std::vector<DrawVertex> v;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v.push_back({{xs[i], ys[j]}, tint, {us[i], vs[j]}});
    std::vector<int> idx;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i, bq = a + 1, c = a + 4, d = a + 5;
            idx.insert(idx.end(), {a, bq, c, c, bq, d});
        }
    }
    Draw::Triangles(&sprite, v, idx, {px.x * scale, px.y * scale});
}

void Simple(const Sprite& sprite, const Rect& r, Color tint, bool preserveAspect) {
    if (!Draw::Active() || tint.a <= 0.f) return;
    Rect target = r;
    const Vector2 px = sprite.PixelSize();
    // A sprite or rectangle without area has no usable ratio and keeps the stretched target.
    if (preserveAspect && px.x > 0.f && px.y > 0.f && r.w > 0.f && r.h > 0.f) {
        // The smaller ratio fits both sides: a 100 x 50 sprite in 200 x 200 gets s = 2 and is
        // drawn 200 x 100, 50 pixels down.
        const float s = std::min(r.w / px.x, r.h / px.y);
        target = {r.x + (r.w - px.x * s) * 0.5f, r.y + (r.h - px.y * s) * 0.5f, px.x * s, px.y * s};
    }
    Draw::DrawSprite(sprite, target, tint);
}

void Cover(const Sprite& sprite, const Rect& r, Color tint) {
    if (!Draw::Active() || tint.a <= 0.f) return;
    const Vector2 px = sprite.PixelSize();
    if (px.x <= 0.f || px.y <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    // The larger ratio leaves no gap: the same sprite in 200 x 200 gets s = 4, becoming 400 x 200
    // with 100 pixels cut off at each side.
    const float s = std::max(r.w / px.x, r.h / px.y);
    const Rect target{r.x + (r.w - px.x * s) * 0.5f, r.y + (r.h - px.y * s) * 0.5f, px.x * s,
                      px.y * s};
    // The early returns come before the push, so each push meets its pop.
    Draw::PushClip(r);
    Draw::DrawSprite(sprite, target, tint);
    Draw::PopClip();
}

void Piece(std::string_view name, const Rect& r, float ps, Color tint, Color fallback) {
    if (!Draw::Active()) return;
    if (SpriteRef s = UIStyle::Current().Picture(name)) {
        const SliceBorder b = UIStyle::Current().BorderOf(name);
        if (b.IsZero()) {
            Simple(*s, r, tint);
        } else {
            Sliced(*s, r, b, ps, tint);
        }
        return;
    }
    // The tint colours the fallback too, so a missing sprite still follows the widget's state and
    // fading.
    RoundedRect(r, std::min(r.w, r.h) * 0.5f, Multiply(fallback, tint));
}

void Circle(Vector2 c, float radius, Color color) {
    // A square with radius half its side becomes a circle; at a radius of 0.5 or less RoundedRect
    // draws it as a tiny square.
    RoundedRect({c.x - radius, c.y - radius, radius * 2.f, radius * 2.f}, radius, color);
}

}  // namespace mc::UIDraw
