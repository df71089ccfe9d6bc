#pragma once
// The game's scenes by build index: every layer that loads a scene (the main menu's Play, a
// screen going back to the menu) and the scene registry use these.
namespace mc {

inline constexpr int SCENE_MAIN_MENU = 0;
inline constexpr int SCENE_GAME = 1;

}  // namespace mc
