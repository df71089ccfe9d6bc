#pragma once
// Fades and disables a whole subtree: the alphas of nested groups multiply; a group that is
// not Interactable makes every selectable under it not interactable; one that does not
// BlocksRaycasts lets the pointer through all its graphics.
#include "platform/animation/animation_clip.h"
#include "platform/runtime/object.h"

namespace mc {

class UICanvasGroup : public Component, public AnimatedGroupAlpha {
  public:
    float Alpha = 1.f;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    float AnimatedAlpha() const override { return Alpha; }
    void SetAnimatedAlpha(float a) override { Alpha = a; }
};

}  // namespace mc
