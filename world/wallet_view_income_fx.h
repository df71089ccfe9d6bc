#pragma once
// One "+N" income label of the wallet display, drawn from its pool for every income. Its
// animation plays when the label is activated (it rises and fades out) and calls BackTrans
// at its end, which returns the label to the pool. A label may be held at the start of its
// animation (unseen: the animation starts transparent) until the display finds it a place
// where it crosses no other label; it is in use all that time.
//
// Scene set-up: the label object carries this component, its text, its layout rectangle,
// and an Animator whose default state plays the rise and calls the event "BackTrans" at its
// end.
#include <cstdint>

#include "platform/runtime/math.h"
#include "world/object_pool.h"

namespace mc {

class AnimationClip;
class Animator;
class UIRect;
class UIText;

class WalletViewIncomeFX : public ObjectPoolObj {
  public:
    static constexpr const char* BACK_TRANS_EVENT = "BackTrans";

    // Scene settings.
    void SetReferences(UIText* incomeText, UIRect* rectTransform);

    // "+{0}" with the income as a plain decimal number, without group separators.
    void SetIncomeText(std::int64_t income);
    UIRect* GetRectTransform() const { return _rectTransform; }
    UIText* IncomeText() const { return _incomeText; }

    // Back to the pool, and the anchored position back to (0, 0).
    void BackTrans() override;

    // Holds the animation at its start, or lets it run.
    void Hold();
    void StartRise();
    bool IsHeld() const { return _held; }
    // Seconds into the animation (0 while held or without one).
    float Age() const;
    // The animation it plays, or null.
    const AnimationClip* Clip() const;
    // The letters' size at scale 1 in layout units, their outline included.
    Vector2 LetterSize() const;

    // Binds the animation's "BackTrans" event.
    void Awake() override;

  private:
    UIText* _incomeText = nullptr;
    UIRect* _rectTransform = nullptr;
    bool _held = false;

    Animator* GetAnimator() const;
};

}  // namespace mc
