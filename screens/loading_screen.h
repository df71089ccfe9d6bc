#pragma once
// The loading overlay. No game operation shows or hides it; the scene's own events
// (animation events, controls) call these.
#include "platform/animation/animator.h"
#include "platform/runtime/object.h"

namespace mc {

class LoadingScreen : public Component {
  public:
    // Scene setting: the overlay's animator, which has the trigger "FadeOut".
    void SetAnimator(Animator* animator) { _animator = animator; }

    void Show() { Owner()->SetActive(true); }
    void PlayFadeOut() {
        if (Animator* animator = _animator.Get()) animator->SetTrigger("FadeOut");
    }
    void Hide() { Owner()->SetActive(false); }

  private:
    Weak<Animator> _animator;
};

}  // namespace mc
