#pragma once
// MicGuideScreen: a small overlay that explains the microphone (get close, make any sound)
// before the player records. The adoption screen opens it from its microphone button and
// when the microphone is refused; its "Got it" button closes it.
//
// PlayShowAnim opens it with its "Show" animation and hands out a new answer that
// WaitForEndMicGuideScreen returns; OnEndMicGuideScreen completes the newest answer with true
// and closes the overlay. An answer handed out before a later PlayShowAnim stays pending
// unless it was completed first. Before any PlayShowAnim the answer is already complete.
#include <memory>

#include "platform/runtime/coroutine.h"
#include "platform/runtime/object.h"

namespace mc {

class Animator;

// A one-shot answer with a bool result, completed on the main thread, that a routine can
// wait for:  co_await task.Wait();  then task.Result().
class MicGuideTask {
  public:
    MicGuideTask() = default;
    // An answer that is already complete with `result`.
    static MicGuideTask Completed(bool result);

    bool IsCompleted() const { return _state && _state->Done; }
    bool Result() const { return _state && _state->Value; }
    // Resumes the awaiting routine on the first frame after the answer came. Keep the task
    // alive while waiting (a routine's parameter or local).
    WaitUntil Wait() const;

  private:
    friend class MicGuideScreen;
    struct State {
        bool Done = false;
        bool Value = false;
    };
    std::shared_ptr<State> _state;
};

class MicGuideScreen : public Component {
  public:
    static constexpr const char* SHOW_TRIGGER = "Show";

    // Scene setting: the overlay's animator (with a "Show" trigger).
    void SetAnimator(Animator* animator);

    void Show();
    void Hide();
    // Activates the overlay, sets the animator's "Show" trigger and makes a new answer.
    void PlayShowAnim();
    // The newest answer, or a completed one when PlayShowAnim never ran.
    MicGuideTask WaitForEndMicGuideScreen() const;
    // Completes the newest answer with true (again: nothing), then Hide().
    void OnEndMicGuideScreen();

  private:
    Weak<Animator> _animator;
    // The completion source: null until the first PlayShowAnim.
    std::shared_ptr<MicGuideTask::State> _tcs;
};

}  // namespace mc
