/*
 * Loads the real game scene in the test process and clicks its buttons, so that widget positions
 * come from live objects. The constructor sets quiet logging, audio and the screen size for the
 * whole process, then loads the scene and steps frames; the destructor shuts the engine down and
 * sets a 1920 x 1080 screen again.
 */
#include "tests/support/measured_game_scene.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_registry.h"
#include "tests/support/ui_targets.h"

namespace mc::test {

MeasuredGameScene::MeasuredGameScene(Vector2 window) {
    Log::SetQuiet(true);
    AudioSystem::Init(false);
    UI::SetHeadlessScreenSize(window);
    RegisterGameScenes();
    SceneManager::LoadSceneNow(SCENE_GAME);
    // The world, the character and the bar's book button are up once the build is done.
    _ready = _harness.StepUntil(
        [] { return FindShown("Player") != nullptr && FindShown("Collection") != nullptr; }, 600);
    EXPECT_TRUE(_ready) << "the game scene did not come up";
    _harness.Step(30);
}

MeasuredGameScene::~MeasuredGameScene() {
    Engine::Shutdown();
    AudioSystem::Shutdown();
    UI::SetHeadlessScreenSize({1920.f, 1080.f});
    Log::SetQuiet(false);
}

std::string MeasuredGameScene::Press(const std::string& name, int frames) {
    // The centre is read before the click, because the click and the frames after it may move or
    // hide the button.
    const std::string at = CentreOf(name);
    GameObject* obj = FindShown(name);
    UIButton* button = obj ? obj->GetComponent<UIButton>() : nullptr;
    EXPECT_TRUE(button && button->Click()) << name;
    _harness.Step(frames);
    return at;
}

}  // namespace mc::test
