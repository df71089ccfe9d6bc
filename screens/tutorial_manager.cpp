#include "screens/tutorial_manager.h"

#include "platform/log.h"
#include "world/game_manager.h"

namespace mc {

void TutorialManager::TryEndTutorial() {
    if (_isTutorialCompleted) {
        Log::Info("튜토리얼 이미 완료");
        return;
    }
    OnEndTutorial.Raise();
    _isTutorialCompleted = true;
    if (GameManager* game = GameManager::Instance()) game->SaveGame(true);
}

}  // namespace mc
