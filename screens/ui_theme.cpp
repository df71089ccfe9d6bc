/*
 * Supplies the game's look to the engine's widgets. InstallLook copies the palette and sizes into
 * a UIStyle and adds two lookups, sprite by name and border by path, so widgets can resolve
 * pictures without knowing the theme.
 */
#include "screens/ui_theme.h"

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_style.h"

namespace mc::Theme {

namespace {
// Name is the bare picture name, without folder or extension, because BorderFor compares it
// exactly.
struct NamedBorder {
    std::string_view Name;
    SliceBorder Border;
};
// The stretchable UI pictures and their borders (left, top, right, bottom), as drawn.
constexpr NamedBorder BORDERS[] = {
    {"Panel", {48, 48, 48, 56}},           {"PanelDark", {48, 48, 48, 56}},
    {"DialogueBox", {56, 56, 56, 64}},     {"InputField", {32, 32, 32, 32}},
    {"Dropdown", {32, 24, 80, 32}},        {"SelectFrame", {48, 48, 48, 48}},
    {"Button", {48, 46, 48, 50}},          {"Button_Pressed", {48, 46, 48, 50}},
    {"Button_Disabled", {48, 46, 48, 50}}, {"Toast", {60, 62, 60, 66}},
    {"SliderTrack", {24, 20, 24, 20}},     {"SliderFill", {24, 20, 24, 20}},
    {"LevelBar_Back", {24, 20, 24, 20}},   {"LevelBar_Fill", {24, 20, 24, 20}},
};
}  // namespace

SpriteRef UiSprite(std::string_view name) {
    // Sprites::Load keeps loaded sprites, so asking again is cheap.
    return Sprites::Load("UI/" + std::string(name));
}

SliceBorder BorderFor(std::string_view path) {
    const auto slash = path.rfind('/');
    // Keeps what follows the last slash: in "UI/Toast" the slash is at 2, so substr(3) gives
    // "Toast" and the border is {60, 62, 60, 66}. A path without a slash is compared whole.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const NamedBorder& b : BORDERS)
        if (b.Name == name) return b.Border;
    return {};
}

void InstallLook() {
    UIStyle look;
    look.Surface = PAPER;
    look.Well = PAPER_DEEP;
    look.Ink = INK;
    look.InkSoft = INK_SOFT;
    look.Accent = SAGE;
    look.Highlight = HONEY;
    // Hex splits this into 249, 221 and 176, about 0.98, 0.87 and 0.69, with alpha 1.
    look.Chosen = Hex(0xF9DDB0);
    look.Shadow = SHADOW;
    look.FieldRadius = RADIUS_FIELD;
    look.ShadowSoftness = SHADOW_SOFTNESS;
    look.ShadowOffset = SHADOW_OFFSET;
    look.CaretBlinkSeconds = CARET_BLINK_SECONDS;
    look.SpriteFor = UiSprite;
    look.BorderFor = BorderFor;
    UIStyle::Install(std::move(look));
}

}  // namespace mc::Theme
