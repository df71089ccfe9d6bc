#pragma once
// Every scene of the game, by build index (core/scene_index.h) and name.
#include "core/scene_index.h"

namespace mc {

// Registers the main menu (SCENE_MAIN_MENU, "menu"), the game (SCENE_GAME, "game") and the
// tool scenes.
void RegisterGameScenes();

}  // namespace mc
