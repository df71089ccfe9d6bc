// The game scene's builder: the text table, the world and the core in one scene, the game
// manager started on the world's player; the camera keeps what stands at the meadow's bottom
// edge above the bottom bar.
#include "scenes/game_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_save_data.h"
#include "core/localization_manager.h"
#include "core/scene_index.h"
#include "game/game_manager.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_ui.h"
#include "scenes/game_world.h"
#include "tests/support/engine_harness.h"
#include "tests/support/ui_targets.h"
#include "world/camera_controller.h"
#include "world/camp_manager.h"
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

// ---- the view over the meadow's bottom edge ----

// The whole game scene at a window shape, with the forest and jungle camps bought: the two
// camps that lie along the meadow's bottom edge, under the bottom bar's height.
class GameSceneBottomEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::ResetForTests();
        Log::SetQuiet(true);
        harness.LoadScene(SCENE_GAME, BuildGameScene, "game");
        Log::SetQuiet(false);
        CampManager::Instance()->Init(CampSaveData{true, false, true, false});
        harness.Step();
        camera = Camera::Main();
        follow = FindObjectOfType<FollowCamera>();
        controller = FindObjectOfType<CameraController>();
        player = FindObjectOfType<Player>()->Owner();
        bar = test::FindShown("BottomBar");
    }
    void TearDown() override {
        Screen::ResetForTests();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
    }
    void SetShape(int width, int height) {
        Screen::SetResolution(width, height, FullScreenMode::Windowed);
        UI::SetHeadlessScreenSize({float(width), float(height)});
    }
    // Where a world rectangle is drawn, in screen pixels (y down).
    Rect OnScreen(const Rect& world) const {
        const Vector2 topLeft = camera->WorldToScreenPoint({world.x, world.y + world.h, 0.f});
        const Vector2 bottomRight = camera->WorldToScreenPoint({world.x + world.w, world.y, 0.f});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    Rect BarRect() const {
        UI::LayoutNow();
        return bar->GetComponent<UIRect>()->ScreenRect();
    }
    // Every spot of `camp` and the character that the screen shows lies whole above the
    // bar: on screen from top to bottom and clear of the bar's rectangle. With
    // `allSpotsSeen`, each of the five spots is on screen, from side to side too.
    void ExpectClearOfTheBar(GameObject* camp, bool allSpotsSeen) const {
        const Rect screen{0.f, 0.f, float(Screen::Width()), float(Screen::Height())};
        const Rect barRect = BarRect();
        struct Seen {
            std::string Name;
            Rect Drawn;
            bool MustBeSeen;
        };
        std::vector<Seen> seen;
        for (int k = 1; k <= 5; ++k) {
            GameObject* spot = camp->Find("Spot_0" + std::to_string(k));
            ASSERT_NE(spot, nullptr);
            seen.push_back({spot->Name(),
                            OnScreen(spot->GetComponent<SpriteRenderer>()->WorldBounds()),
                            allSpotsSeen});
        }
        seen.push_back({"the character",
                        OnScreen(player->GetComponent<SpriteRenderer>()->WorldBounds()), false});
        for (const Seen& s : seen) {
            const Rect& r = s.Drawn;
            if (s.MustBeSeen) {
                EXPECT_GE(r.x, 0.f) << s.Name;
                EXPECT_LE(r.x + r.w, screen.w) << s.Name;
            } else if (!Overlap(r, screen)) {
                continue;
            }
            EXPECT_GE(r.y, 0.f) << s.Name;
            EXPECT_LE(r.y + r.h, barRect.y) << s.Name << " reaches under the bar's top";
            EXPECT_FALSE(Overlap(r, barRect)) << s.Name << " is under the bar";
        }
        // Nothing past the meadow shows above the bar, and under it only the ground drawn
        // below the meadow's edge.
        const float barTopInWorld = camera->ScreenToWorldPoint({0.f, barRect.y}).y;
        EXPECT_GE(barTopInWorld, WORLD_BOUNDS.y - 1e-3f);
        EXPECT_GE(camera->ViewRect().y, WORLD_BOUNDS.y - GROUND_BELOW_DEPTH - 1e-3f);
    }

    test::EngineHarness harness;
    Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
    CameraController* controller = nullptr;
    GameObject* player = nullptr;
    GameObject* bar = nullptr;
};

struct Shape {
    int Width, Height;
};
const Shape SHAPES[] = {{1280, 720}, {1920, 1080}, {800, 600}, {600, 1000}};

std::string Name(Shape s) {
    return std::to_string(s.Width) + "x" + std::to_string(s.Height);
}

TEST_F(GameSceneBottomEdgeTest, TheBarsCoverIsTheBarsHeightOverTheBottomEdge) {
    ASSERT_NE(bar, nullptr);
    GameObject* root = UI::RootCanvasObject(bar);
    const UICanvas* canvas = root ? root->GetComponent<UICanvas>() : nullptr;
    ASSERT_NE(canvas, nullptr);
    for (Shape shape : SHAPES) {
        SCOPED_TRACE(Name(shape));
        SetShape(shape.Width, shape.Height);
        const Rect r = BarRect();
        const Vector2 screen{float(shape.Width), float(shape.Height)};
        EXPECT_NEAR(BottomBarCoverPixels(*canvas, screen), screen.y - r.y, 0.5f);
    }
}

// Standing in a camp at the bottom edge, in its middle or at either end, the character and
// every spot the window shows are above the bar, at every window shape.
TEST_F(GameSceneBottomEdgeTest, StandingInACampAtTheBottomEdgeKeepsItsSpotsAboveTheBar) {
    struct Stand {
        const char* Camp;
        float FromPivot;
    };
    for (Shape shape : SHAPES) {
        SetShape(shape.Width, shape.Height);
        for (Stand stand :
             {Stand{"ForestCamp", 0.f}, Stand{"ForestCamp", 2.6f}, Stand{"ForestCamp", -2.6f},
              Stand{"JungleCamp", 0.f}, Stand{"JungleCamp", 2.6f}}) {
            SCOPED_TRACE(Name(shape) + " " + stand.Camp + " " + std::to_string(stand.FromPivot));
            GameObject* camp = test::FindShown(stand.Camp);
            ASSERT_NE(camp, nullptr);
            const Vector3 at = camp->Position();
            player->SetPosition({at.x + stand.FromPivot, at.y + 0.4f, 0.f});
            harness.Step(90);
            ExpectClearOfTheBar(camp, stand.FromPivot == 0.f);
        }
    }
}

// The look at a camp just bought shows all five spots above the bar.
TEST_F(GameSceneBottomEdgeTest, TheLookAtABoughtCampShowsItsSpotsAboveTheBar) {
    for (Shape shape : SHAPES) {
        for (const char* name : {"ForestCamp", "JungleCamp"}) {
            SCOPED_TRACE(Name(shape) + " " + name);
            SetShape(shape.Width, shape.Height);
            player->SetPosition({0.f, -4.2f, 0.f});
            follow->SnapToTarget();
            GameObject* camp = test::FindShown(name);
            ASSERT_NE(camp, nullptr);
            controller->StartFocusOnCamp(camp);
            harness.Step(int(CameraController::FOCUS_SECONDS * 60.f) - 30);
            ASSERT_EQ(follow->Follow(), camp);
            ExpectClearOfTheBar(camp, true);
            harness.Step(60);
            EXPECT_EQ(follow->Follow(), player) << "back to the character";
        }
    }
}

// Walking along the bottom edge moves the view sideways only: its height on the screen
// never changes from one frame to the next.
TEST_F(GameSceneBottomEdgeTest, WalkingAlongTheBottomEdgeDoesNotShakeTheView) {
    for (Shape shape : SHAPES) {
        SCOPED_TRACE(Name(shape));
        SetShape(shape.Width, shape.Height);
        player->SetPosition({-2.f, -9.6f, 0.f});
        harness.Step(90);
        const float restY = camera->Owner()->Position().y;
        const float startX = player->Position().x;
        Input::SetAxisForTests("Horizontal", 1.f);
        for (int frame = 0; frame < 60; ++frame) {
            harness.Step();
            EXPECT_EQ(camera->Owner()->Position().y, restY) << "frame " << frame;
        }
        Input::SetAxisForTests("Horizontal", 0.f);
        EXPECT_GT(player->Position().x, startX + 3.f) << "the character walked";
        ExpectClearOfTheBar(test::FindShown("JungleCamp"), false);
    }
}

}  // namespace
}  // namespace mc
