#pragma once
// The game scene's core with its screens on the null backends (a fresh data directory,
// a stand-in figure for every animal kind), for the screen tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/host_activity.h"
#include "core/wallet.h"
#include "platform/animation/animator.h"
#include "platform/files/resources.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_core_builder.h"
#include "tests/support/engine_harness.h"
#include "voice/sound_manager.h"

namespace mc::test {

// A host activity that writes down the methods called on it with their first argument.
class HostCallRecorder final : public HostActivity {
  public:
    explicit HostCallRecorder(std::vector<std::string>& calls) : _calls(calls) {}
    void Call(std::string_view method, const std::vector<std::string>& args) override {
        _calls.push_back(std::string(method) + (args.empty() ? "" : " " + args[0]));
    }

  private:
    std::vector<std::string>& _calls;
};

class HubSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Input::ResetForTests();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        for (const char* kind :
             {"Chick",    "Duck", "Rabbit",  "Frog",     "Cat",   "Dog",     "Pig",
              "Sheep",    "Cow",  "Goat",    "Hedgehog", "Fox",   "Owl",     "Raccoon",
              "Reindeer", "Bear", "Penguin", "Panda",    "Horse", "Elephant"}) {
            Resources::RegisterPrefab(
                std::string("Prefabs/Animals/") + kind,
                [kind](GameObject* parent) { return GameObject::Create(kind, parent); });
        }
    }
    void TearDown() override {
        HostBridge::Attach(nullptr);
        Input::ResetForTests();
        Log::SetQuiet(false);
    }
    // Loads the game scene (first run: 10 gold); `withHost` attaches a recording host first.
    void Start(bool withHost = false) {
        if (withHost) HostBridge::Attach(std::make_unique<HostCallRecorder>(hostCalls));
        harness.LoadScene(
            1, [this] { game = BuildGameCore(); }, "game");
        harness.Step();
    }
    const GameUIRefs& Ui() const { return game.Screens; }
    Animal& AnimalOf(int id) { return *AnimalManager::Instance().Find(id); }
    void SetGold(std::int64_t gold) { Wallet::Instance().Init(gold); }

    void Key(mc::Key k) {
        Input::SimulateKeyDown(k);
        harness.Step();
        Input::SimulateKeyUp(k);
        harness.Step();
    }
    void ClickAt(Vector2 p) {
        Input::SimulatePointerMove(p);
        Input::SimulatePointerDown();
        harness.Step();
        Input::SimulatePointerUp();
        harness.Step();
    }
    static Vector2 Centre(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
    // Clicks the widget's middle on screen as the player would.
    void ClickOn(UIBehaviour* widget) {
        UI::LayoutNow();
        ClickAt(Centre(widget->GetRect()->ScreenRect()));
    }

    // How many pooled effect sources are playing this effect now.
    static int Playing(SFXType type) {
        SoundManager* sound = SoundManager::Instance();
        if (sound == nullptr || !sound->SFXClip(type)) return 0;
        int n = 0;
        for (PooledSFXSource* s : FindObjectsOfType<PooledSFXSource>())
            n += s->Source().IsPlaying() && s->Source().Clip() == sound->SFXClip(type) ? 1 : 0;
        return n;
    }

    LogCapture log;
    EngineHarness harness;
    GameCoreObjects game;
    std::vector<std::string> hostCalls;
};

}  // namespace mc::test
