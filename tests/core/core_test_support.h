#pragma once
// Helpers shared by the core tests.
#include <string>
#include <vector>

#include "core/game_hooks.h"

namespace mc::test {

// Stands in for the game scene above core and writes down, in order, every call
// the core records make into it ("save full", "save light", "sfx 3", "tutorial",
// "costume voice", "toast TEXT"). Installed for its lifetime.
class RecordingHooks final : public GameHooks {
  public:
    RecordingHooks() { GameHooks::Install(this); }
    ~RecordingHooks() override { GameHooks::Uninstall(this); }
    RecordingHooks(const RecordingHooks&) = delete;
    RecordingHooks& operator=(const RecordingHooks&) = delete;

    void SaveGame(bool lightweight) override {
        Calls.push_back(lightweight ? "save light" : "save full");
    }
    void PlaySFX(SFXType type) override { Calls.push_back("sfx " + std::to_string(int(type))); }
    void TryEndTutorial() override { Calls.push_back("tutorial"); }
    void UpdateAnimalsCostumeVoice() override { Calls.push_back("costume voice"); }
    void ShowToast(const std::string& text) override { Calls.push_back("toast " + text); }

    std::vector<std::string> Calls;
};

}  // namespace mc::test
