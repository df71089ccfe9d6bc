// The settings in the game scene: the bar's settings button opens them over the game, and
// going back to the menu from them saves the game first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_load_system.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "screens/setting_view.h"
#include "tests/screens/hub_scene_fixture.h"

namespace mc {
namespace {

class GameSettingsTest : public test::HubSceneTest {};

TEST_F(GameSettingsTest, TheBarButtonOpensTheSettingsWithTheButtonSound) {
    Start(true);
    SettingView* settings = FindObjectOfType<SettingView>(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsShown());
    ASSERT_TRUE(Ui().Bar.Setting->Owner()->ActiveSelf());
    hostCalls.clear();
    ClickOn(Ui().Bar.Setting);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(Playing(SFXType::SFX_BTNCommon_Up), 1);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"ADShowNative"}));
    ASSERT_NE(settings->Refs().BackMenuButton, nullptr);
    EXPECT_TRUE(settings->Refs().BackMenuButton->Owner()->ActiveInHierarchy());
    // Escape closes them with the close sound.
    Key(Key::Escape);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_EQ(Playing(SFXType::SFX_BTNCommon_Down), 1);
}

TEST_F(GameSettingsTest, BackToTheMenuSavesTheGoldEarnedSinceTheLastSave) {
    SceneManager::Register(0, "menu", [] { GameObject::Create("MenuStandIn"); });
    Start(true);
    SettingView* settings = FindObjectOfType<SettingView>(true);
    ASSERT_NE(settings, nullptr);
    ClickOn(Ui().Bar.Setting);
    // Gold earned after the last save (the auto-save is ten seconds away).
    SetGold(777);
    hostCalls.clear();
    ClickOn(settings->Refs().BackMenuButton);
    harness.Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    auto saved = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->CurrentGold, 777);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"ADShowSceneNative"}));
}

}  // namespace
}  // namespace mc
