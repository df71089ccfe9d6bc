#pragma once
// Every scene of the game, by build index and name.
namespace mc {

constexpr int SCENE_MAIN_MENU = 0;
constexpr int SCENE_GAME = 1;

// Registers the main menu (0, "menu"), the game (1, "game") and the tool scenes.
void RegisterGameScenes();

}  // namespace mc
