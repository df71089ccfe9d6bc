#pragma once
// The widgets' look: the colours, sizes and pictures every engine widget draws with.
//
// The engine's own look is plain and neutral (greys, a blue highlight, drawn shapes, no
// pictures). A game installs its look once at start-up, before it builds any UI:
//
//   UIStyle look;                       // starts from the neutral look
//   look.Surface = ...; look.SpriteFor = [](std::string_view name) { ... };
//   UIStyle::Install(std::move(look));
//
// Pictures are asked for by name: "InputField", "Dropdown", "SliderTrack", "SliderFill",
// "SliderKnob", "ToggleOn", "ToggleOff". A name without a picture is drawn as a rounded shape
// in the matching colour.
#include <functional>
#include <string_view>

#include "platform/render/sprite.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_image.h"

namespace mc {

struct UIStyle {
    Color Surface{0.97f, 0.97f, 0.97f, 1.f};   // list panels and rows, a toggle's knob
    Color Well{0.88f, 0.88f, 0.89f, 1.f};      // fields, tracks, a toggle that is off
    Color Ink{0.13f, 0.13f, 0.14f, 1.f};       // text and the caret
    Color InkSoft{0.48f, 0.48f, 0.5f, 1.f};    // placeholders, scroll bars
    Color Accent{0.3f, 0.55f, 0.9f, 1.f};      // a slider's fill, a toggle that is on
    Color Highlight{0.25f, 0.5f, 0.95f, 1.f};  // the focus glow, selections, knobs
    Color Chosen{0.84f, 0.89f, 0.98f, 1.f};    // the chosen row of an open dropdown list
    Color Shadow{0.f, 0.f, 0.f, 0.25f};        // soft shadows under panels and knobs

    float FieldRadius = 12.f;         // corners of an open dropdown list, canvas units
    float ShadowSoftness = 20.f;      // canvas units
    Vector2 ShadowOffset{0.f, -6.f};  // canvas units, y up
    float CaretBlinkSeconds = 0.53f;

    // A widget picture by name; none (or no function) draws the shape instead.
    std::function<SpriteRef(std::string_view name)> SpriteFor;
    // The nine-slice border of a picture by name or resource path ("UI/Panel"); zero keeps
    // it whole. UIImage::SetSpritePath takes its Border from here.
    std::function<SliceBorder(std::string_view path)> BorderFor;

    SpriteRef Picture(std::string_view name) const { return SpriteFor ? SpriteFor(name) : nullptr; }
    SliceBorder BorderOf(std::string_view path) const {
        return BorderFor ? BorderFor(path) : SliceBorder{};
    }

    // The look the widgets draw with now (the neutral one until a game installs its own).
    static const UIStyle& Current();
    // Replaces the look; widgets draw with it from their next frame.
    static void Install(UIStyle style);
};

}  // namespace mc
