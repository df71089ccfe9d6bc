#pragma once
// Text labels: a UTF-8 string drawn in the game's font (English and Chinese; player names in
// any script the font covers) inside the label's rectangle.
//
// FontSize is in canvas units (the line height follows it). Wrap breaks lines at spaces, and
// anywhere between CJK characters, to the rectangle's width; without Wrap one line runs on.
// ShrinkToFit lowers the size (down to MinFontSize) until the text fits the rectangle.
// Labels do not catch the pointer unless RaycastTarget is set, so a button's label clicks the
// button.
#include <string>

#include "platform/render/text.h"
#include "platform/ui/ui_graphic.h"

namespace mc {

class UIText : public UIGraphic {
  public:
    UIText() { RaycastTarget = false; }

    std::string Text;
    float FontSize = 36.f;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    bool Wrap = true;
    bool Bold = false;
    bool ShrinkToFit = false;
    float MinFontSize = 16.f;
    // A soft outline around the glyphs (labels over the busy world); alpha 0 draws none.
    mc::Color Outline = mc::Color::Clear();

    // The pixel size the text is drawn at in a rectangle of `width` x `height` pixels at
    // `pixelScale` pixels per canvas unit: FontSize scaled, lowered by ShrinkToFit until
    // the text fits (down to MinFontSize).
    int FittedPixelSize(float pixelScale, float width, float height) const {
        return ShrinkToFit ? FitPixelSize(Text, FontSize, MinFontSize, Wrap, Bold, pixelScale,
                                          width, height)
                           : ScaledPixelSize(FontSize, pixelScale);
    }
    // The largest pixel size from fontSize down to minFontSize (scaled) at which `text` fits.
    static int FitPixelSize(const std::string& text, float fontSize, float minFontSize, bool wrap,
                            bool bold, float pixelScale, float width, float height);
    static int ScaledPixelSize(float fontSize, float pixelScale);

    void DrawUI(const UIDrawContext& ctx) override;
};

}  // namespace mc
