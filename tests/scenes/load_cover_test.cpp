// The loading cover after Play: it stays over the game scene until a frame of it was drawn
// with every picture in, and it gives way to another scene loaded meanwhile.
#include "scenes/load_cover.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/scene_index.h"
#include "game/game_manager.h"
#include "platform/input/input.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/game_scene.h"
#include "scenes/game_services.h"
#include "scenes/main_menu_scene.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

int Covers() {
    return int(FindObjectsOfType<LoadCover>(true).size());
}

// The real menu and game in an offscreen window whose rasterising limit lets about one
// picture in per frame, as a slow machine would: the first view takes many frames.
TEST(LoadCoverTest, TheGameIsSeenOnlyOnceItsFirstViewIsWhole) {
    test::EngineHarness harness;
    WindowConfig wc;
    wc.Headless = true;
    wc.Width = 640;
    wc.Height = 360;
    wc.RasterSecondsPerFrame = 1e-6;
    ASSERT_TRUE(Window::Open(wc));
    Engine::AddSystem(Input::System());
    Engine::AddSystem(Window::System());
    StartGameServices(true);
    Log::SetQuiet(true);
    SceneManager::Register(SCENE_GAME, "game", BuildGameScene);
    harness.LoadScene(SCENE_MAIN_MENU, BuildMainMenuScene, "menu");
    harness.Step();
    auto* menu = FindObjectOfType<MainMenuView>();
    ASSERT_NE(menu, nullptr);
    LogCapture log;
    menu->OnClickPlay();

    bool builtUnderCover = false, postponedUnderCover = false;
    int lastCoveredPostponed = -1, frames = 0;
    for (; frames < 2000; ++frames) {
        harness.Step();
        if (SceneManager::ActiveSceneIndex() != SCENE_GAME) {
            EXPECT_EQ(Covers(), 1) << "the cover stays while the game is asked for";
            continue;
        }
        if (Covers() == 0) break;
        builtUnderCover = true;
        EXPECT_TRUE(RenderBackend::FramesCovered());
        lastCoveredPostponed = Draw::PicturesPostponed();
        postponedUnderCover = postponedUnderCover || lastCoveredPostponed > 0;
    }
    Log::SetQuiet(false);
    ASSERT_EQ(SceneManager::ActiveSceneIndex(), SCENE_GAME);
    ASSERT_EQ(Covers(), 0) << "the cover went within " << frames << " frames";
    EXPECT_TRUE(builtUnderCover);
    EXPECT_TRUE(postponedUnderCover) << "the limit spread the pictures over the covered frames";
    EXPECT_EQ(lastCoveredPostponed, 0) << "the last covered frame had every picture in";
    EXPECT_EQ(Draw::PicturesPostponed(), 0) << "the first frame seen is whole";
    EXPECT_FALSE(RenderBackend::FramesCovered());
    EXPECT_NE(FindObjectOfType<GameManager>(), nullptr);
    EXPECT_EQ(FindObjectOfType<MainMenuView>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading cover: the scene is ready"));

    Engine::Shutdown();
    StopGameServices();
    Window::Close();
    Screen::ResetForTests();
    Sprites::ClearCache();
}

struct AfterPlayCase {
    const char* Name;
    // Done in the frame after the game scene was made, while the cover waits.
    std::function<void()> Then;
    int Scene;            // active at the end
    int CoversLeft;       // the menu brought back has its own, not covering anything
    const char* LogLine;  // why the cover went
};

void PrintTo(const AfterPlayCase& c, std::ostream* os) {
    *os << c.Name;
}

class LoadCoverAfterPlayTest : public ::testing::TestWithParam<AfterPlayCase> {};

// Without a window nothing waits to be rasterised: the cover goes after its frames of the
// new scene, or with the load of another scene asked for before then.
TEST_P(LoadCoverAfterPlayTest, TheCoverGoesWithTheSceneItWaitedFor) {
    const AfterPlayCase& c = GetParam();
    test::EngineHarness harness;
    int gameBuilds = 0;
    SceneManager::Register(SCENE_GAME, "game", [&gameBuilds] {
        ++gameBuilds;
        GameObject::Create("GameStandIn");
    });
    harness.LoadScene(SCENE_MAIN_MENU, BuildMainMenuScene, "menu");
    harness.Step();
    LogCapture log;
    FindObjectOfType<MainMenuView>()->OnClickPlay();
    ASSERT_TRUE(
        harness.StepUntil([] { return SceneManager::ActiveSceneIndex() == SCENE_GAME; }, 10));
    ASSERT_EQ(Covers(), 1);
    EXPECT_TRUE(FindObjectOfType<LoadCover>(true)->Covering());
    EXPECT_TRUE(RenderBackend::FramesCovered());
    c.Then();
    harness.Step(LoadCover::FRAMES_BEFORE_READY + 1);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), c.Scene);
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_EQ(Covers(), c.CoversLeft);
    for (LoadCover* cover : FindObjectsOfType<LoadCover>(true)) EXPECT_FALSE(cover->Covering());
    EXPECT_FALSE(RenderBackend::FramesCovered());
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.LogLine));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCoverAfterPlayTest,
    ::testing::Values(AfterPlayCase{"GameReady", [] {}, SCENE_GAME, 0,
                                    "Loading cover: the scene is ready"},
                      AfterPlayCase{"MenuAgain", [] { SceneManager::LoadScene(SCENE_MAIN_MENU); },
                                    SCENE_MAIN_MENU, 1, "Loading cover: another scene was loaded"}),
    [](const ::testing::TestParamInfo<AfterPlayCase>& info) {
        return std::string(info.param.Name);
    });

}  // namespace
}  // namespace mc
