#pragma once
// The game scene's core on the null backends, shared by the tests of the start-up
// and the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/host_activity.h"
#include "core/save_load_system.h"
#include "core/scene_index.h"
#include "platform/files/files.h"
#include "platform/files/resources.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "scenes/game_core_builder.h"
#include "tests/support/engine_harness.h"
#include "world/animal_pos.h"

namespace mc::test {

// A host activity that writes down the methods called on it.
class RecordingHost final : public HostActivity {
  public:
    explicit RecordingHost(std::vector<std::string>& calls) : _calls(calls) {}
    void Call(std::string_view method, const std::vector<std::string>&) override {
        _calls.emplace_back(method);
    }

  private:
    std::vector<std::string>& _calls;
};

// The game scene's core on the null backends, with a stand-in figure template
// registered for every animal kind, in a fresh data directory.
class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        for (const char* kind :
             {"Chick",    "Duck", "Rabbit",  "Frog",     "Cat",   "Dog",     "Pig",
              "Sheep",    "Cow",  "Goat",    "Hedgehog", "Fox",   "Owl",     "Raccoon",
              "Reindeer", "Bear", "Penguin", "Panda",    "Horse", "Elephant"}) {
            Resources::RegisterPrefab(
                std::string("Prefabs/Animals/") + kind,
                [kind](GameObject* parent) { return GameObject::Create(kind, parent); });
        }
        HostBridge::Attach(std::make_unique<RecordingHost>(hostCalls));
    }
    void TearDown() override {
        HostBridge::Attach(nullptr);
        Files::SetFaultHookForTests(nullptr);
        Time::SetTimeScale(1.f);
        Log::SetQuiet(false);
    }
    void Start() {
        harness.LoadScene(
            SCENE_GAME, [this] { game = BuildGameCore(); }, "game");
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.Text == text ? 1 : 0;
        return n;
    }
    int Saves() const { return Count("Saved game data!"); }
    Animal& AnimalOf(int id) { return *AnimalManager::Instance().Find(id); }
    GameObject* Slot(int id) { return game.SlotList[std::size_t(id - 10001)]->Owner(); }
    std::string DataFile(const std::string& name) const {
        return Files::Combine(harness.DataDir(), name);
    }
    GameSaveData SavedFile() const {
        auto data = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
        EXPECT_TRUE(data.has_value());
        return data.value_or(GameSaveData{});
    }

    LogCapture log;
    test::EngineHarness harness;
    GameCoreObjects game;
    std::vector<std::string> hostCalls;
};

}  // namespace mc::test
