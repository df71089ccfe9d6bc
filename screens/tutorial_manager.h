#pragma once
// The dialogue tutorial, which runs until the first adoption. The dialogue itself
// comes with the tutorial's own code; ending it and its saved flag are here.
#include "core/mono_singleton.h"
#include "platform/runtime/event.h"

namespace mc {

class TutorialManager : public MonoSingleton<TutorialManager> {
  public:
    bool IsTutorialCompleted() const { return _isTutorialCompleted; }
    // Sets the flag, nothing else (the restore of a saved game).
    void SetIsTutorialCompleted(bool isTutorialCompleted) {
        _isTutorialCompleted = isTutorialCompleted;
    }
    // Ends the tutorial unless it is completed ("튜토리얼 이미 완료"): raises
    // OnEndTutorial, sets the flag and writes a light-weight save.
    void TryEndTutorial();

    Event<> OnStartTutorial;
    Event<> OnEndDialogue;
    Event<> OnEndTutorial;

  private:
    bool _isTutorialCompleted = false;
};

}  // namespace mc
