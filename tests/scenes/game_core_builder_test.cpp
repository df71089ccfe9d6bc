// The game scene's core on top of the world: the start-up finds the world's player,
// camera and slots, and the save records the slots where the world put them.
#include "scenes/game_core_builder.h"

#include <gtest/gtest.h>

#include "core/save_load_system.h"
#include "core/scene_index.h"
#include "game/game_manager.h"
#include "platform/runtime/log.h"
#include "scenes/game_world.h"
#include "tests/support/engine_harness.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"
#include "world/player.h"

namespace mc {
namespace {

TEST(GameCoreBuilder, StartsTheGameOnTheWorldsObjects) {
    Log::SetQuiet(true);
    test::EngineHarness harness;
    LogCapture log;
    GameWorldRefs world;
    GameCoreObjects core;
    harness.LoadScene(
        SCENE_GAME,
        [&] {
            BuildGameWorld(world);
            core = BuildGameCore(&world);
        },
        "game");
    Log::SetQuiet(false);
    ASSERT_TRUE(core.Game->LoadCompleted());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "初始化完成"));
    EXPECT_EQ(core.Player, world.Player);
    EXPECT_EQ(core.Camera->FollowTarget(), world.Player->Owner());
    ASSERT_EQ(core.Slots->GetAnimalPosDict().size(), 20u);
    EXPECT_EQ(*core.Slots->GetAnimalPosDict().Find(10001), world.AnimalPosList.front());

    core.Game->SaveGame(true);
    auto saved = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
    ASSERT_TRUE(saved.has_value());
    const AnimalPosSaveData* first = saved->AnimalPosSaveDataDict.Find(10001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->X, world.AnimalPosList.front()->Owner()->Position().x);
    EXPECT_EQ(first->Y, world.AnimalPosList.front()->Owner()->Position().y);
}

}  // namespace
}  // namespace mc
