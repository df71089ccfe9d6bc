// The game scene's builder: the text table, the world and the core in one scene, the game
// manager started on the world's player.
#include "scenes/game_scene.h"

#include <gtest/gtest.h>

#include "core/localization_manager.h"
#include "core/scene_index.h"
#include "game/game_manager.h"
#include "platform/runtime/log.h"
#include "tests/support/engine_harness.h"
#include "world/camera_controller.h"
#include "world/player.h"

namespace mc {
namespace {

TEST(GameScene, BuildsTheTextTableTheWorldAndTheCoreOnIt) {
    Log::SetQuiet(true);
    test::EngineHarness harness;
    harness.LoadScene(SCENE_GAME, BuildGameScene, "game");
    Log::SetQuiet(false);
    EXPECT_NE(FindObjectOfType<LocalizationManager>(), nullptr);
    auto* game = FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->LoadCompleted());
    // One player, the world's, which the camera follows.
    auto players = FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    const GameObject* root = players.front()->Owner();
    while (root->Parent()) root = root->Parent();
    EXPECT_EQ(root->Name(), "World") << "the player is the world's";
    auto* camera = FindObjectOfType<CameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->FollowTarget(), players.front()->Owner());
}

}  // namespace
}  // namespace mc
