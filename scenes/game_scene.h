#pragma once
// The game scene (build index SCENE_GAME, "game"): its text table first, then the world
// (game_world.h: the meadow, the camps, the slots, the player and the cameras), then the
// core objects around it (game_core_builder.h: the game manager and every manager its
// start-up needs, with the world's references), the game manager last.
namespace mc {

// Builds the game into the scene being loaded.
void BuildGameScene();

}  // namespace mc
