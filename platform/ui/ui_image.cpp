/*
 * Draws a sprite or a plain rounded panel and loads the sprite by path. SetSpritePath also takes
 * the nine-slice border from the current style, while an animation's sprite key swaps the picture
 * alone and leaves Border and Type as they were. DrawUI settles one tint and one rectangle, lays
 * the shadow, then picks a single drawing routine.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_style.h"

namespace mc {

void UIImage::SetSpritePath(const std::string& resourcePath) {
    _spritePath = resourcePath;
    Sprite = Sprites::Load(resourcePath);
    Border = UIStyle::Current().BorderOf(resourcePath);
    // Only Simple is promoted: a Filled image keeps its type and is drawn sliced inside its clip.
    if (!Border.IsZero() && Type == ImageType::Simple) Type = ImageType::Sliced;
}

bool UIImage::SetAnimatedSprite(const std::string& resourcePath) {
    if (resourcePath == _spritePath && Sprite) return true;
    _spritePath = resourcePath;
    Sprite = Sprites::Load(resourcePath);
    return true;
}

void UIImage::DrawUI(const UIDrawContext& ctx) {
    mc::Color c = UIDraw::Multiply(Color, StateTint);
    c.a *= ctx.Alpha;
    if (c.a <= 0.f) return;
    Rect r = ctx.ScreenRect;
    if (StateScale != 1.f) {
        const float w = r.w * StateScale, h = r.h * StateScale;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    const float ps = ctx.PixelScale;
    if (Shadow) {
        // Screen y grows downwards, so a positive ShadowOffset.y moves the shadow up.
        const Rect sr{r.x + UIStyle::Current().ShadowOffset.x * ps, r.y - UIStyle::Current().ShadowOffset.y * ps, r.w,
                      r.h};
        UIDraw::SoftShadow(sr, CornerRadius * ps, UIStyle::Current().ShadowSoftness * ps,
                           UIDraw::WithAlpha(UIStyle::Current().Shadow, ctx.Alpha * Color.a));
    }
    const bool filled = Type == ImageType::Filled;
    const float amount = Clamp01(FillAmount);
    if (filled && amount <= 0.f) return;
    if (filled && amount < 1.f) {
        Rect part = r;
        if (Method == FillMethod::Horizontal) {
            part.w = r.w * amount;
            if (FillOrigin == 1) part.x = r.x + r.w - part.w;
        } else {
            part.h = r.h * amount;
            if (FillOrigin == 0) part.y = r.y + r.h - part.h;  // from the bottom
        }
        // The picture keeps its full size and the clip cuts it, so it is uncovered, not squeezed:
        // 0.25 from the right of a 200-wide image at x 0 shows 150 to 200. PopClip below must test
        // the same condition.
        Draw::PushClip(part);
    }
    if (!Sprite) {
        UIDraw::RoundedRect(r, CornerRadius * ps, c);
    } else if ((Type == ImageType::Sliced || filled) && !Border.IsZero()) {
        UIDraw::Sliced(*Sprite, r, Border, ps * BorderScale, c);
    } else if (CoverAspect) {
        UIDraw::Cover(*Sprite, r, c);
    } else {
        UIDraw::Simple(*Sprite, r, c, PreserveAspect);
    }
    if (filled && amount < 1.f) Draw::PopClip();
}

}  // namespace mc
