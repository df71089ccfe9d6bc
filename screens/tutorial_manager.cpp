/*
 * Guards both ends of the tutorial with one flag, which starting leaves untouched, so the tutorial
 * can be started again until TryEndTutorial has run.
 */
#include "screens/tutorial_manager.h"

#include "core/game_hooks.h"
#include "platform/runtime/log.h"
#include "screens/dialogue_view.h"

namespace mc {

void TutorialManager::SetDialogueView(mc::DialogueView* dialogueView) {
    _dialogueView = dialogueView;
}

mc::DialogueView* TutorialManager::DialogueView() const {
    return _dialogueView.Get();
}

void TutorialManager::TryStartTutorial() {
    if (_isTutorialCompleted) {
        Log::Info("튜토리얼 이미 완료");
        return;
    }
    OnStartTutorial.Raise();
    if (mc::DialogueView* view = _dialogueView.Get())
        view->Open([this] { Notify_OnEndDialogue(); });
}

void TutorialManager::TryEndTutorial() {
    if (_isTutorialCompleted) {
        Log::Info("튜토리얼 이미 완료");
        return;
    }
    OnEndTutorial.Raise();
    _isTutorialCompleted = true;
    // Comes after the flag is set, so that the save can record the completion.
    GameHooks::CallSaveGame(true);
}

}  // namespace mc
