// A save interrupted at any moment (the game killed, the power gone) must leave
// the player's files whole: each is either the state before the save or the state
// after it. A child process saves in a loop and is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

GameSaveData State(std::int64_t gold, const std::string& name) {
    GameSaveData d;
    for (int id = 10001; id <= 10020; ++id) {
        d.AnimalSaveDataDict.Add(id, {id, id % 2 == 0, id == 10001 ? name : ""});
        d.AnimalPosSaveDataDict.Add(id, {id, float(id - 10000) * 1.5f, 0.25f, 0.f, id % 2});
    }
    d.CurrentGold = gold;
    d.CostumeSaveData.CostumeBuyStateDict.Add(CostumeID::Duck, true);
    return d;
}

AudioClipPtr Voice(float level) {
    auto clip = AudioClip::Create("v", 4000, 1, 8000);
    std::vector<float> samples(4000, level);
    clip->SetData(samples, 0);
    return clip;
}

// Saves the two states (and two voices) in turn until killed. Never returns.
[[noreturn]] void SaveForever(const GameSaveData& a, const GameSaveData& b, const AudioClip& va,
                              const AudioClip& vb, const std::string& wavPath) {
    Log::SetQuiet(true);
    for (unsigned i = 0;; ++i) {
        try {
            SaveLoadSystem::SaveGame(i % 2 == 0 ? b : a);
            WavSaveLoadManager::Save(i % 2 == 0 ? vb : va, wavPath);
        } catch (...) {
            _exit(3);
        }
    }
}

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFiles) {
    test::TempDir dir;
    Files::SetPersistentDataPath(dir.Path());
    const GameSaveData a = State(1000, "Pip");
    const GameSaveData b = State(2000, "삐약이");
    AudioClipPtr va = Voice(0.25f);
    AudioClipPtr vb = Voice(-0.5f);
    const std::string wavPath = dir.File("Voice_10001_Chick.wav");
    Log::SetQuiet(true);
    SaveLoadSystem::SaveGame(a);
    WavSaveLoadManager::Save(*va, wavPath);
    Log::SetQuiet(false);
    const auto wavA = WavSaveLoadManager::Encode(*va);
    const auto wavB = WavSaveLoadManager::Encode(*vb);

    std::mt19937 rng(20240601u);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    // Every tenth child lives long enough to finish whole saves (a slow disk or the
    // sanitizers can make one save longer than the short kills), so the backup, which
    // only appears once a save has replaced the file, is made and then put at risk too.
    std::uniform_int_distribution<int> longDelayUs(50000, 100000);
    constexpr int KILLS = 200;
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(a, b, *va, *vb, wavPath);
        std::this_thread::sleep_for(
            std::chrono::microseconds(kill % 10 == 9 ? longDelayUs(rng) : delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saving child stopped by itself: " << WEXITSTATUS(status);

        std::string error;
        auto saved = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), &error);
        ASSERT_TRUE(saved.has_value()) << "after kill " << kill << ": " << error;
        EXPECT_TRUE(*saved == a || *saved == b) << "after kill " << kill;
        if (Files::Exists(SaveLoadSystem::BackupPath())) {
            auto backup = SaveLoadSystem::ReadFile(SaveLoadSystem::BackupPath(), &error);
            ASSERT_TRUE(backup.has_value()) << "backup after kill " << kill << ": " << error;
            EXPECT_TRUE(*backup == a || *backup == b);
        }
        auto wav = Files::ReadAllBytes(wavPath);
        ASSERT_TRUE(wav.has_value());
        EXPECT_TRUE(*wav == wavA || *wav == wavB) << "voice after kill " << kill;
    }

    // A kill in the middle of a write leaves its temporary file; the next start
    // removes every one, and the files it reads are whole.
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        leftovers += Files::IsTemporaryName(e.path().string()) ? 1 : 0;
    }
    Log::SetQuiet(true);
    auto loaded = SaveLoadSystem::LoadGame();
    Log::SetQuiet(false);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded == a || *loaded == b);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Voice_10001_Chick.wav", "save.json", "save.json.bak"}))
        << leftovers << " temporary files were left by the kills";
}

}  // namespace
}  // namespace mc
