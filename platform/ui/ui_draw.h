#pragma once
// Drawing helpers for the widgets: rounded rectangles, soft shadows, nine-sliced sprites.
// Screen pixels, top-left origin. Nothing is drawn while no window is open.
#include <string_view>

#include "platform/render/sprite.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_image.h"

namespace mc::UIDraw {

// A filled rectangle with round corners (radius clamped to half the shorter side).
void RoundedRect(const Rect& r, float radius, Color color);
// A shadow that fades out over `softness` pixels around a rounded rectangle.
void SoftShadow(const Rect& r, float radius, float softness, Color color);
// A sprite in nine pieces: corners keep `border` (sprite pixels) × `pixelsPerSpritePixel`.
void Sliced(const Sprite& sprite, const Rect& r, const SliceBorder& border,
            float pixelsPerSpritePixel, Color tint);
// A sprite stretched over the rectangle, or fitted inside it keeping its proportions.
void Simple(const Sprite& sprite, const Rect& r, Color tint, bool preserveAspect = false);
// The sprite scaled, keeping its shape, until it covers `r`, centred and cut to `r`.
void Cover(const Sprite& sprite, const Rect& r, Color tint);
// A circle (knobs, dots).
void Circle(Vector2 centre, float radius, Color color);

// A piece of the look: the UI sprite `name` (nine-sliced by its border), or, when the
// sprite is missing, a rounded rectangle in `fallback` (radius half the height).
void Piece(std::string_view name, const Rect& r, float pixelScale, Color tint, Color fallback);

Color Multiply(Color a, Color b);
Color WithAlpha(Color c, float alphaFactor);

}  // namespace mc::UIDraw
