// The main menu's buttons beside Play: the settings screen and quitting, and the host's
// pages, which are offered only when a host application is attached.
#include "scenes/main_menu_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/host_activity.h"
#include "platform/input/input.h"
#include "platform/runtime/application.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "scenes/main_menu_scene.h"
#include "scenes/scene_registry.h"
#include "screens/setting_view.h"
#include "screens/ui_main.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Drives the menu's buttons and checks what each click leads to: a host call, the settings screen
// or a quit request. A test that needs a host attaches a RecordingHost before Load builds the
// menu, because the page buttons are expected to show only with a host present. Clicks then pass
// through the bridge to the recorder, which writes method names into the test's own vector. The
// attached host and the quit request outlive a test, so TearDown clears both.
class RecordingHost final : public HostActivity {
  public:
    explicit RecordingHost(std::vector<std::string>& calls) : _calls(calls) {}
    void Call(std::string_view method, const std::vector<std::string>&) override {
        _calls.emplace_back(method);
    }

  private:
    // Only a reference: the vector belongs to the test body and must be alive whenever Call runs.
    std::vector<std::string>& _calls;
};

class MainMenuPagesTest : public ::testing::Test {
  protected:
    // Called from each test rather than from SetUp, so that a test can attach its host first. The
    // game scene is a single object here, enough to see that it became active.
    void Load() {
        SceneManager::Register(SCENE_GAME, "game", [] { GameObject::Create("GameStandIn"); });
        _harness.LoadScene(SCENE_MAIN_MENU, BuildMainMenuScene, "menu");
        _pages = FindObjectOfType<UI_Main>();
        ASSERT_NE(_pages, nullptr);
        _harness.Step();
    }
    void TearDown() override {
        HostBridge::Attach(nullptr);
        Application::ResetQuit();
    }
    // Asks the whole hierarchy, so a button under an inactive parent counts as hidden too.
    static bool Shown(UIButton* button) { return button->Owner()->ActiveInHierarchy(); }

    test::EngineHarness _harness;
    UI_Main* _pages = nullptr;
};

TEST_F(MainMenuPagesTest, WithoutAHostThePagesOfTheHostAreNotOffered) {
    Load();
    const UI_Main::References& refs = _pages->Refs();
    EXPECT_TRUE(Shown(refs.SettingButton));
    EXPECT_TRUE(Shown(refs.QuitButton));
    for (UIButton* page : {refs.PrivacyButton, refs.AccountButton, refs.MoreButton})
        EXPECT_FALSE(Shown(page)) << page->Owner()->Name();
}

TEST_F(MainMenuPagesTest, WithAHostEachPageButtonCallsItsPage) {
    std::vector<std::string> calls;
    HostBridge::Attach(std::make_unique<RecordingHost>(calls));
    Load();
    const UI_Main::References& refs = _pages->Refs();
    for (UIButton* page : {refs.PrivacyButton, refs.AccountButton, refs.MoreButton})
        ASSERT_TRUE(Shown(page)) << page->Owner()->Name();
    EXPECT_TRUE(refs.PrivacyButton->Click());
    EXPECT_TRUE(refs.AccountButton->Click());
    EXPECT_TRUE(refs.MoreButton->Click());
    // Comparing whole vectors checks order and count as well: three clicks give exactly three
    // calls, in click order.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"ShowPrivacy", "CancelAccount", "ADShowMoreExciting"}));
}

TEST_F(MainMenuPagesTest, SettingsOpenOverTheMenuAndEnterWaitsUntilTheyClose) {
    Load();
    SettingView* settings = _pages->Refs().SettingView;
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_TRUE(_pages->Refs().SettingButton->Click());
    // No frame is stepped after the click, so the screen has to open within the click itself.
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(settings->Refs().BackMenuButton, nullptr) << "the menu has no way back to itself";

    // Enter does not start the game under the open settings; Escape closes them.
    Input::SimulateKeyDown(Key::Enter);
    // Several frames pass with Enter held, so that a load wrongly asked for would have time to
    // show.
    _harness.Step(5);
    // Released here so that the Enter after closing the settings is a new press.
    Input::SimulateKeyUp(Key::Enter);
    _harness.Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), SCENE_MAIN_MENU);
    Input::SimulateKeyDown(Key::Escape);
    _harness.Step();
    Input::SimulateKeyUp(Key::Escape);
    _harness.Step();
    EXPECT_FALSE(settings->IsShown());
    Input::SimulateKeyDown(Key::Enter);
    EXPECT_TRUE(
        _harness.StepUntil([] { return SceneManager::ActiveSceneIndex() == SCENE_GAME; }, 10));
}

TEST_F(MainMenuPagesTest, QuitEndsTheGame) {
    Load();
    // Checked first so that the request seen below can only come from the click.
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(_pages->Refs().QuitButton->Click());
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace mc
