/*
 * Opens and closes the microphone guide and lets routines wait for its end through a shared
 * answer, which PlayShowAnim makes anew and OnEndMicGuideScreen completes.
 */
#include "screens/mic_guide_screen.h"

#include "platform/animation/animator.h"

namespace mc {

MicGuideTask MicGuideTask::Completed(bool result) {
    MicGuideTask task;
    task._state = std::make_shared<State>(State{true, result});
    return task;
}

WaitUntil MicGuideTask::Wait() const {
    // A plain pointer: the task being awaited keeps the answer alive.
    const State* state = _state.get();
    // A default-made task has no state and counts as done here, so waiting on it cannot hang.
    return WaitUntil([state] { return state == nullptr || state->Done; });
}

void MicGuideScreen::SetAnimator(Animator* animator) {
    _animator = animator;
}

void MicGuideScreen::Show() {
    Owner()->SetActive(true);
}

void MicGuideScreen::Hide() {
    Owner()->SetActive(false);
}

void MicGuideScreen::PlayShowAnim() {
    Owner()->SetActive(true);
    if (Animator* animator = _animator.Get()) animator->SetTrigger(SHOW_TRIGGER);
    // Replaced, not reset: tasks handed out for an earlier opening keep their own state.
    _tcs = std::make_shared<MicGuideTask::State>();
}

MicGuideTask MicGuideScreen::WaitForEndMicGuideScreen() const {
    if (!_tcs) return MicGuideTask::Completed(true);
    MicGuideTask task;
    task._state = _tcs;
    return task;
}

void MicGuideScreen::OnEndMicGuideScreen() {
    if (_tcs && !_tcs->Done) {
        _tcs->Done = true;
        _tcs->Value = true;
    }
    Hide();
}

}  // namespace mc
