#pragma once
// Value tweens: a scene object's scale (or any float) moved toward a goal over time.
//
//   Tween pulse = Tweens::ScaleTo(adoptGO, {1.1f, 1.1f, 1.1f}, 0.5f)
//                     .SetEase(Ease::InOutSine)
//                     .SetLoops(-1, LoopType::Yoyo)
//                     .SetLink(adoptGO);          // killed when adoptGO is disabled
//   pulse.Kill();                                 // stops it where it stands
//
// Tweens advance once per frame in the engine's animation phase, by game time unless
// SetUpdateUnscaled(true). The start value is taken when the tween is made. A tween
// whose target object is destroyed ends silently. Linked tweens end the moment their
// object stops being active in the hierarchy (deactivation of it or a parent,
// destruction); a killed tween never resumes, so the caller starts a new one. Loading
// a scene kills every tween.
#include <functional>
#include <memory>

#include "platform/runtime/math.h"

namespace mc {

class GameObject;
struct TweenState;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack };
enum class LoopType { Restart, Yoyo };

// The eased progress for a linear progress t in 0..1 (OutBack overshoots above 1).
float EaseValue(Ease ease, float t);

// Handle of a tween. Copies refer to the same tween; an empty handle is inactive.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> s) : _state(std::move(s)) {}

    // True while the tween runs (not completed, not killed).
    bool IsActive() const;
    // Ends the tween; with complete=true it first jumps to its final value and
    // calls OnComplete. Killing an inactive tween does nothing.
    void Kill(bool complete = false);

    Tween& SetEase(Ease ease);
    // loops: total number of plays; -1 plays for ever. Yoyo plays every second loop backward.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Ties the tween to `obj`: it is killed when `obj` is disabled or destroyed.
    Tween& SetLink(GameObject* obj);
    Tween& SetUpdateUnscaled(bool unscaled);
    Tween& OnComplete(std::function<void()> fn);

  private:
    std::weak_ptr<TweenState> _state;
};

namespace Tweens {
// Moves `target`'s local scale from its current value to `endScale`.
Tween ScaleTo(GameObject* target, Vector3 endScale, float duration);
// Calls `setter` with values from `from` to `to`; bound to `owner`'s life when given.
Tween FloatTo(float from, float to, float duration, std::function<void(float)> setter,
              GameObject* owner = nullptr);
// Tweens that are still running.
int ActiveCount();
void KillAll();
// Advances every tween (the engine's animation phase calls this; tests may too).
void Advance(float scaledDelta, float unscaledDelta);
}  // namespace Tweens

}  // namespace mc
