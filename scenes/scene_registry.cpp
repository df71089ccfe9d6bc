#include "scenes/scene_registry.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace mc {

void RegisterGameScenes() {
    SceneManager::Register(SCENE_MAIN_MENU, "menu", [] { GameObject::Create("MainMenu"); });
    SceneManager::Register(SCENE_GAME, "game", [] { GameObject::Create("Game"); });
}

}  // namespace mc
