// The main menu's start: the game scene is asked for first and the host's native
// advertisement second, once however often Play is pressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/host_activity.h"
#include "core/scene_index.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "scenes/main_menu_scene.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Writes down each host call and whether the game scene had been asked for by then.
class OrderHost final : public HostActivity {
  public:
    explicit OrderHost(std::vector<std::string>& calls) : _calls(calls) {}
    void Call(std::string_view method, const std::vector<std::string>&) override {
        const bool gameAskedFor =
            SceneManager::LoadPending() || SceneManager::ActiveSceneIndex() == SCENE_GAME;
        _calls.push_back(std::string(method) + (gameAskedFor ? " after the game" : " before"));
    }

  private:
    std::vector<std::string>& _calls;
};

TEST(MainMenuStart, AsksForTheGameSceneThenForTheNativeAdvertOnce) {
    test::EngineHarness harness;
    std::vector<std::string> calls;
    HostBridge::Attach(std::make_unique<OrderHost>(calls));
    SceneManager::Register(SCENE_GAME, "game", [] { GameObject::Create("GameStandIn"); });
    harness.LoadScene(SCENE_MAIN_MENU, BuildMainMenuScene, "menu");
    auto* menu = FindObjectOfType<MainMenuView>();
    ASSERT_NE(menu, nullptr);
    harness.Step();
    ASSERT_TRUE(menu->Play->Click());
    menu->Play->Click();
    EXPECT_TRUE(
        harness.StepUntil([] { return SceneManager::ActiveSceneIndex() == SCENE_GAME; }, 10));
    harness.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"ADShowNative after the game"}));
    HostBridge::Attach(nullptr);
}

}  // namespace
}  // namespace mc
