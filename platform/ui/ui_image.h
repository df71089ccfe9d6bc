#pragma once
// UIImage draws its sprite over its rectangle:
//   Simple  stretched (or fitted when PreserveAspect, or covering the rectangle and cut to it
//           when CoverAspect, for backdrops);
//   Sliced  nine pieces: the Border (left, top, right, bottom, in sprite pixels) keeps its
//           size while the middle stretches; BorderScale sizes the borders in canvas units
//           per sprite pixel;
//   Filled  only FillAmount (0..1) of it, from the FillOrigin side (Horizontal: 0 left,
//           1 right; Vertical: 0 bottom, 1 top), drawn sliced when it has a Border.
// Without a sprite it draws a rounded rectangle of CornerRadius in its colour; with Shadow
// on, a soft shadow falls under it (the game's panels).
#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/ui_graphic.h"

namespace mc {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

struct SliceBorder {
    float Left = 0.f;
    float Top = 0.f;
    float Right = 0.f;
    float Bottom = 0.f;
    bool IsZero() const { return Left == 0.f && Top == 0.f && Right == 0.f && Bottom == 0.f; }
};

class UIImage : public UIGraphic {
  public:
    SpriteRef Sprite;
    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    int FillOrigin = 0;
    float FillAmount = 1.f;
    bool PreserveAspect = false;
    bool CoverAspect = false;
    SliceBorder Border;
    float BorderScale = 1.f;
    float CornerRadius = 0.f;  // without a sprite
    bool Shadow = false;

    // Loads assets/<resourcePath> as the sprite; a sprite the game's look knows as nine-sliced
    // (UI panels, pills) gets its Border too. A missing file leaves no sprite (and logs).
    void SetSpritePath(const std::string& resourcePath);

    // AnimatedGraphic: sprite keys load by path.
    bool SetAnimatedSprite(const std::string& resourcePath) override;

    void DrawUI(const UIDrawContext& ctx) override;

  private:
    std::string _spritePath;
};

}  // namespace mc
