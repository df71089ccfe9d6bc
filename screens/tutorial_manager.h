#pragma once
// The first-run tutorial: a short dialogue (DialogueView) that shows the player to the book
// and the first adoption. It counts as completed once the first animal is adopted (the
// registry calls TryEndTutorial on every adoption), whether or not the dialogue was read;
// the flag is saved and restored with the game, and a completed tutorial never opens
// again ("튜토리얼 이미 완료").
#include "core/mono_singleton.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class DialogueView;

class TutorialManager : public MonoSingleton<TutorialManager> {
  public:
    // Scene setting: the dialogue box.
    void SetDialogueView(mc::DialogueView* dialogueView);
    mc::DialogueView* DialogueView() const;

    bool IsTutorialCompleted() const { return _isTutorialCompleted; }
    // Sets the flag, nothing else (the restore of a saved game).
    void SetIsTutorialCompleted(bool isTutorialCompleted) {
        _isTutorialCompleted = isTutorialCompleted;
    }
    // Unless completed ("튜토리얼 이미 완료"): raises OnStartTutorial and opens the dialogue
    // with Notify_OnEndDialogue as its end callback.
    void TryStartTutorial();
    // Ends the tutorial unless it is completed ("튜토리얼 이미 완료"): raises
    // OnEndTutorial, sets the flag and writes a light-weight save.
    void TryEndTutorial();
    void Notify_OnEndDialogue() { OnEndDialogue.Raise(); }

    Event<> OnStartTutorial;
    Event<> OnEndDialogue;
    Event<> OnEndTutorial;

  private:
    Weak<mc::DialogueView> _dialogueView;
    bool _isTutorialCompleted = false;
};

}  // namespace mc
