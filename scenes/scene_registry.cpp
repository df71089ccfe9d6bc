/*
 * Ties the build index and name of the menu and of the game to the function that builds each
 * scene, and leaves the two tool scenes to their own registration functions.
 */
#include "scenes/scene_registry.h"

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/gallery.h"
#include "scenes/game_scene.h"
#include "scenes/game_world.h"
#include "scenes/main_menu_scene.h"

namespace mc {

namespace {
// Tool scenes, reached only by name with --scene.
constexpr int SCENE_GALLERY = 91;
}  // namespace

void RegisterGameScenes() {
    SceneManager::Register(SCENE_MAIN_MENU, "menu", BuildMainMenuScene);
    SceneManager::Register(SCENE_GAME, "game", BuildGameScene);
    RegisterWorldPreviewScene();
    RegisterGalleryScene(SCENE_GALLERY);
}

}  // namespace mc
