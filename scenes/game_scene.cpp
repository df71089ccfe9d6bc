/*
 * Creates the localization manager first, then the world, whose filled references the core builder
 * receives.
 */
#include "scenes/game_scene.h"

#include "scenes/game_core_builder.h"
#include "scenes/game_world.h"
#include "scenes/localization_builder.h"

namespace mc {

void BuildGameScene() {
    EnsureLocalizationManager();
    GameWorldRefs world;
    BuildGameWorld(world);
    BuildGameCore(&world);
}

}  // namespace mc
