#include "screens/tutorial_manager.h"

#include "platform/runtime/log.h"
#include "core/game_hooks.h"

namespace mc {

void TutorialManager::TryEndTutorial() {
    if (_isTutorialCompleted) {
        Log::Info("튜토리얼 이미 완료");
        return;
    }
    OnEndTutorial.Raise();
    _isTutorialCompleted = true;
    GameHooks::CallSaveGame(true);
}

}  // namespace mc
