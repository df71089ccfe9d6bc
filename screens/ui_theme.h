#pragma once
// The game's one look: a warm, soft palette, rounded shapes, soft shadows, and the UI sprites
// under assets/UI with their nine-slice borders. Theme::InstallLook() hands it to the engine's
// widgets at start-up (as their UIStyle), so every widget draws in it; screens build their
// widgets with the builders in ui_factory.h.
#include <string>
#include <string_view>

#include "platform/render/sprite.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_image.h"

namespace mc {

namespace Theme {

constexpr Color Hex(unsigned rgb, float a = 1.f) {
    return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f,
            float(rgb & 0xff) / 255.f, a};
}

// Palette: cream paper, warm browns for ink, sage and honey for actions.
constexpr Color PAPER = Hex(0xFFF6E6);       // panels
constexpr Color PAPER_DEEP = Hex(0xF6E7CC);  // wells, fields, list rows
constexpr Color INK = Hex(0x5A4332);         // text on paper
constexpr Color INK_SOFT = Hex(0x8C7361);    // hints, placeholders
constexpr Color SAGE = Hex(0x8DB87A);        // main actions, fills, "on"
constexpr Color SAGE_DEEP = Hex(0x5F8D55);
constexpr Color HONEY = Hex(0xF2B35E);       // highlights, selection, knobs
constexpr Color BERRY = Hex(0xD9665B);       // warnings
constexpr Color BARK = Hex(0x6B4A35);        // dark panels, toasts
constexpr Color CREAM_TEXT = Hex(0xFFF8EC);  // text on dark or sage
constexpr Color SHADOW = Hex(0x3B2A1E, 0.28f);
constexpr Color DIM = Hex(0x2B2018, 0.45f);  // behind modal screens

// Sizes in canvas units (1920 x 1080 reference).
constexpr float FONT_TITLE = 60.f;
constexpr float FONT_HEADING = 44.f;
constexpr float FONT_BODY = 34.f;
constexpr float FONT_SMALL = 26.f;
constexpr float RADIUS_PANEL = 36.f;
constexpr float RADIUS_FIELD = 20.f;
constexpr float SHADOW_SOFTNESS = 26.f;
constexpr Vector2 SHADOW_OFFSET{0.f, -8.f};  // canvas units, y up: the light comes from above
constexpr Vector2 BUTTON_SIZE{300.f, 96.f};
constexpr float ROW_HEIGHT = 80.f;
constexpr float CARET_BLINK_SECONDS = 0.53f;

// Installs the game's look as the widgets' UIStyle (the game does this once at start-up,
// before it builds any UI).
void InstallLook();

// A UI sprite, assets/UI/<name>.
SpriteRef UiSprite(std::string_view name);
// The nine-slice border of a UI sprite by resource path (zero for icons and pictures).
SliceBorder BorderFor(std::string_view resourcePath);

}  // namespace Theme

}  // namespace mc
