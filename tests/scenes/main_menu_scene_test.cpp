// The interim main menu: it shows the title and opens the game scene from the Play button or
// from Enter, once.
#include "scenes/main_menu_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/scene_index.h"
#include "platform/audio/audio_clip.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "screens/ui_factory.h"
#include "tests/support/engine_harness.h"
#include "voice/sound_manager.h"

namespace mc {
namespace {

class MainMenuSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A small stand-in for the game scene, so the test does not build the whole world;
        // it counts its builds to catch a doubled load.
        SceneManager::Register(SCENE_GAME, "game", [this] {
            ++_gameBuilds;
            GameObject::Create("GameStandIn");
        });
        _harness.LoadScene(SCENE_MAIN_MENU, BuildMainMenuScene, "menu");
        _view = FindObjectOfType<MainMenuView>();
    }

    test::EngineHarness _harness;
    MainMenuView* _view = nullptr;
    int _gameBuilds = 0;
};

TEST_F(MainMenuSceneTest, ShowsTheTitleOnTheLogoAndAPlayButton) {
    ASSERT_NE(_view, nullptr);
    ASSERT_NE(_view->Play, nullptr);
    ASSERT_NE(_view->Title, nullptr);
    EXPECT_EQ(_view->Title->Text, "Meadow Choir");
    ASSERT_NE(UI::ButtonLabel(_view->Play), nullptr);
    EXPECT_EQ(UI::ButtonLabel(_view->Play)->Text, "Play · 开始");

    _harness.Step();
    for (Vector2 screen : {Vector2{1920.f, 1080.f}, Vector2{1280.f, 720.f}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        UI::SetHeadlessScreenSize(screen);
        UI::LayoutNow();
        const Rect& logo = _view->Title->Owner()->Parent()->GetComponent<UIRect>()->ScreenRect();
        const Rect& title = _view->Title->GetRect()->ScreenRect();
        const Rect& play = _view->Play->GetRect()->ScreenRect();
        // The emblem is centred in the upper half (screen y points down) with its title on
        // it; the button lies below, centred and on screen.
        EXPECT_GE(logo.y, 0.f);
        EXPECT_NEAR(logo.y + logo.h * 0.5f, screen.y * 0.25f, 1.f);
        EXPECT_GT(title.y, logo.y + logo.h * 0.5f);
        EXPECT_LT(title.y + title.h, logo.y + logo.h);
        EXPECT_GT(play.y, logo.y + logo.h);
        EXPECT_LT(play.y + play.h, screen.y);
        EXPECT_NEAR(title.x + title.w * 0.5f, screen.x * 0.5f, 1.f);
        EXPECT_NEAR(play.x + play.w * 0.5f, screen.x * 0.5f, 1.f);
    }
    UI::SetHeadlessScreenSize({1920.f, 1080.f});
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), SCENE_MAIN_MENU) << "nothing was pressed";
}

// The menu comes up under its loading cover, with its music; Play sounds like every button,
// shows the cover again and builds the game scene only in the next frame, so the cover is
// drawn while the game is built.
TEST_F(MainMenuSceneTest, CoverMusicAndTheButtonSound) {
    ASSERT_NE(_view, nullptr);
    ASSERT_NE(_view->Load, nullptr);
    ASSERT_NE(_view->Sound, nullptr);
    _harness.Step();
    EXPECT_TRUE(_view->Load->ActiveSelf()) << "the cover while the menu comes up";
    ASSERT_NE(_view->Sound->BGMSource(), nullptr);
    EXPECT_TRUE(_view->Sound->BGMSource()->IsPlaying()) << "the music starts with the menu";
    ASSERT_NE(_view->Sound->BGMSource()->Clip(), nullptr);
    EXPECT_EQ(_view->Sound->BGMSource()->Clip()->Name(), "BGM_Main");
    LogCapture log;
    _harness.Step(int(MainMenuView::HIDE_LOAD_SECONDS * 60.f) + 2);
    EXPECT_FALSE(_view->Load->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Main menu: ready"));

    // Play pressed in a frame, as a player does (Enter is Play's key).
    Input::SimulateKeyDown(Key::Enter);
    _harness.Step();
    Input::SimulateKeyUp(Key::Enter);
    bool clicked = false;
    for (PooledSFXSource* s : FindObjectsOfType<PooledSFXSource>()) {
        if (s->Source().IsPlaying() && s->Source().Clip() &&
            s->Source().Clip()->Name() == "SFX_BTNCommon_Up")
            clicked = true;
    }
    EXPECT_TRUE(clicked) << "Play sounds like every button";
    EXPECT_TRUE(_view->Load->ActiveSelf()) << "the cover again while the game is built";
    EXPECT_EQ(_gameBuilds, 0) << "not in the frame that draws the cover";
    _harness.Step();
    EXPECT_EQ(_gameBuilds, 1) << "in the next one";
}

struct StartCase {
    const char* Name;
    std::function<void(MainMenuView&)> Start;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.Name;
}

class MainMenuStartTest : public MainMenuSceneTest,
                          public ::testing::WithParamInterface<StartCase> {};

TEST_P(MainMenuStartTest, OpensTheGameSceneOnce) {
    ASSERT_NE(_view, nullptr);
    _harness.Step();
    GetParam().Start(*_view);
    EXPECT_TRUE(
        _harness.StepUntil([] { return SceneManager::ActiveSceneIndex() == SCENE_GAME; }, 10));
    _harness.Step(3);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), SCENE_GAME);
    EXPECT_EQ(_gameBuilds, 1);
    EXPECT_EQ(FindObjectOfType<MainMenuView>(), nullptr) << "the menu is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MainMenuStartTest,
    ::testing::Values(
        StartCase{"PlayButton", [](MainMenuView& v) { EXPECT_TRUE(v.Play->Click()); }},
        StartCase{"EnterKey", [](MainMenuView&) { Input::SimulateKeyDown(Key::Enter); }},
        // Clicking again and pressing Enter while the load waits still loads the game once.
        StartCase{"ClickTwiceAndEnter",
                  [](MainMenuView& v) {
                      v.Play->Click();
                      v.Play->Click();
                      Input::SimulateKeyDown(Key::Enter);
                  }}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mc
