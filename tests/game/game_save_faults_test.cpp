// What the player made survives what the disk and the game's own history throw at
// it: starts over damaged files, voices read and saved hundreds of times, a disk
// that refuses writes, balances no game can reach.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/locale_helper.h"
#include "core/save_load_system.h"
#include "core/wallet.h"
#include "core/wav_save_load_manager.h"
#include "game/game_manager.h"
#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "tests/game/game_scene_test.h"

namespace mc {
namespace {

using Bytes = std::vector<std::uint8_t>;

class GameSaveFaultsTest : public test::GameSceneTest {
  protected:
    // Every regular file of the data directory, by its bytes.
    static std::vector<Bytes> AllFiles(const std::string& dir) {
        std::vector<Bytes> all;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.is_regular_file()) all.push_back(*Files::ReadAllBytes(e.path().string()));
        }
        return all;
    }
    int Toasts() const {
        const std::string text = LocaleHelper::Get("TOAST_SAVE_FAILED");
        EXPECT_FALSE(text.empty());
        return Count("Toast: " + text);
    }
    int Failures() const {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.Text.rfind("Save failed: ", 0) == 0 ? 1 : 0;
        return n;
    }
};

// A quiet take, faded in and out, as the recorder leaves it after trimming.
AudioClipPtr QuietFadedVoice() {
    constexpr int frames = 4800;
    auto clip = AudioClip::Create("take", frames, 1, 16000);
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        const float fade = std::min({1.f, float(i) / 800.f, float(frames - 1 - i) / 800.f});
        samples[std::size_t(i)] = 0.004f * fade * std::sin(float(i) * 0.07f);
    }
    clip->SetData(samples, 0);
    return clip;
}

TEST_F(GameSaveFaultsTest, AVoiceSurvivesThreeHundredStartsAndFullSavesByteForByte) {
    const std::string chick = DataFile("Voice_10001_Chick.wav");
    WavSaveLoadManager::Save(*QuietFadedVoice(), chick);
    const auto original = Files::ReadAllBytes(chick);
    ASSERT_TRUE(original.has_value());
    for (int start = 0; start < 300; ++start) {
        Start();
        ASSERT_TRUE(game.Game->LoadCompleted());
        if (start > 0) {
            ASSERT_NE(AnimalOf(10001).Voice(), nullptr) << "start " << start;
        }
        game.Game->SaveGame(false);
    }
    EXPECT_EQ(Files::ReadAllBytes(chick), original);
    // A new recording is still written by the next full save.
    AnimalOf(10001).SetVoice(QuietFadedVoice(), true);
    ASSERT_TRUE(Files::Remove(chick));
    game.Game->SaveGame(false);
    EXPECT_EQ(Files::ReadAllBytes(chick), original);
}

// The balance is clamped as the save is read, so the wallet starts inside its
// range and the first income adds to it instead of cutting it.
TEST_F(GameSaveFaultsTest, ALoadedBalanceOutOfRangeIsClampedOnceAtLoad) {
    struct Case {
        std::int64_t Saved;
        std::int64_t Started;
        std::int64_t AfterIncome;
    };
    for (Case c :
         {Case{2'000'000'000'000'000, Wallet::MAX_GOLD, Wallet::MAX_GOLD}, Case{-50, 0, 7}}) {
        SCOPED_TRACE(c.Saved);
        GameSaveData d;
        d.CurrentGold = c.Saved;
        SaveLoadSystem::SaveGame(d);
        log.Clear();
        Start();
        EXPECT_EQ(Wallet::Instance().CurrentGold(), c.Started);
        EXPECT_TRUE(log.ContainsSubstring(
            LogLevel::Warning, "CurrentGold " + std::to_string(c.Saved) + " is out of range"));
        AnimalManager::Instance().AddIncomePerSecond(7);
        EXPECT_EQ(Wallet::Instance().CurrentGold(), c.AfterIncome);
    }
}

// A disk that refuses every write (full), then makes room again: each save logs its
// failure, the player is told once per streak, the last good file stays whole, and
// saving resumes by itself.
TEST_F(GameSaveFaultsTest, AFullDiskFailsSavesTellsThePlayerOnceAndSavingResumes) {
    Start();
    harness.Step(101, 0.1f);
    ASSERT_EQ(Saves(), 1);
    const auto good = Files::ReadAllBytes(SaveLoadSystem::SavePath());
    Wallet::Instance().AddGold(90);
    Files::SetFaultHookForTests([](std::string_view step) { return step != "write"; });
    harness.Step(300, 0.1f);  // three auto-saves
    Engine::SetFocus(false);
    EXPECT_EQ(Failures(), 4);
    EXPECT_EQ(Toasts(), 1);
    EXPECT_EQ(Files::ReadAllBytes(SaveLoadSystem::SavePath()), good) << "never truncated";
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 100) << "the game plays on";

    Files::SetFaultHookForTests(nullptr);
    harness.Step(100, 0.1f);
    EXPECT_EQ(Saves(), 2);
    EXPECT_EQ(SavedFile().CurrentGold, 100);
    Files::SetFaultHookForTests([](std::string_view step) { return step != "fsync"; });
    Engine::SetFocus(false);
    Engine::SetFocus(false);
    EXPECT_EQ(Toasts(), 2) << "a new streak is told again";
}

// A data directory that cannot hold files (its path is a file; or it is read-only):
// the game starts, plays and logs each failed save; once the directory is usable
// again the next save goes through.
TEST_F(GameSaveFaultsTest, AnUnusableDataDirectoryFailsSavesUntilItIsUsable) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "a file");
        const std::string data = DataFile(readOnly ? "locked" : "blocked");
        if (readOnly) {
            std::filesystem::create_directory(data);
            ::chmod(data.c_str(), 0555);
            if (::access(data.c_str(), W_OK) == 0) {
                ::chmod(data.c_str(), 0755);
                continue;  // run as root: a read-only mode does not stop writes here
            }
        } else {
            ASSERT_TRUE(Files::WriteAtomic(data, std::string_view("not a folder")));
        }
        Files::SetPersistentDataPath(data);
        log.Clear();
        Start();
        ASSERT_TRUE(game.Game->LoadCompleted());
        harness.Step(201, 0.1f);
        EXPECT_EQ(Failures(), 2);
        EXPECT_EQ(Toasts(), 1);
        if (readOnly) {
            ::chmod(data.c_str(), 0755);
        } else {
            ASSERT_TRUE(Files::Remove(data));
            std::filesystem::create_directory(data);
        }
        harness.Step(100, 0.1f);
        EXPECT_EQ(Saves(), 1);
        EXPECT_TRUE(Files::Exists(Files::Combine(data, "save.json")));
    }
}

// Damaged files at start-up, alone or together. Every start logs what it found,
// starts with what can be read, and after saving in full (which replaces the save,
// the backup and the voice) each of the player's damaged files still exists, byte
// for byte, somewhere in the data directory.
TEST_F(GameSaveFaultsTest, EveryStartOverDamagedFilesKeepsThemAndGoesOn) {
    auto scramble = [](const std::string& text) {
        std::string s = SaveLoadSystem::EncryptAndDecrypt(text);
        return Bytes(s.begin(), s.end());
    };
    GameSaveData mid;
    mid.CurrentGold = 500;
    mid.AnimalSaveDataDict.Add(10001, {10001, true, "Pip"});
    const Bytes good = scramble(ToJsonText(mid));
    const Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 37 + 11);
    std::string badUtf16 = ToJsonText(mid);
    badUtf16.replace(badUtf16.find("\"Pip\""), 5, "\"\\ud800Pip\"");
    std::string surrogateText = ToJsonText(mid);
    surrogateText.replace(surrogateText.find("Pip"), 3, "P\xED\xA0\x80p");
    const Bytes surrogateFile(surrogateText.begin(), surrogateText.end());

    auto voice = WavSaveLoadManager::Encode(*QuietFadedVoice());
    Bytes lyingVoice = voice;
    lyingVoice[22] = 0xFF;  // 32,767 channels
    lyingVoice[23] = 0x7F;
    // A canonical header: RIFF size at 4, channels at 22, rate at 24, bits at 34, data size at 40.
    auto patched = [&voice](std::size_t at, std::uint32_t value) {
        Bytes b = voice;
        for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
        return b;
    };
    const Bytes dataPastTheEnd = patched(40, std::uint32_t(voice.size()) * 4);
    const Bytes riffPastTheEnd = patched(4, 0xFFFFFFF0u);
    const Bytes zeroRate = patched(24, 0);
    const Bytes halfVoice(voice.begin(), voice.begin() + long(voice.size() / 2));
    const Bytes headerOnly(voice.begin(), voice.begin() + 44);
    std::string reversedPair = ToJsonText(mid);
    reversedPair.replace(reversedPair.find("\"Pip\""), 5, "\"\\udc00\\ud800Pip\"");
    std::string loneLow = ToJsonText(mid);
    loneLow.replace(loneLow.find("\"Pip\""), 5, "\"Pip\\udfff\"");

    struct Case {
        const char* Name;
        std::optional<Bytes> Save, Backup, Voice;
        std::int64_t Gold;
        const char* Logged;  // nullptr: the start reads every file as it is
    };
    const std::vector<Case> cases = {
        {"empty", Bytes{}, std::nullopt, std::nullopt, 10, "Failed to load game data from"},
        {"truncated, good backup", truncated, good, std::nullopt, 500,
         "Failed to load game data from"},
        {"garbage", garbage, std::nullopt, std::nullopt, 10, "Failed to load game data from"},
        {"wrong shape", scramble("[1, 2, 3]"), good, std::nullopt, 500, "not a JSON object"},
        {"gold as a huge float", scramble(R"({"CurrentGold": 1e30})"), std::nullopt, std::nullopt,
         10, "is not an integer"},
        {"gold beyond 64 bits", scramble(R"({"CurrentGold": 18446744073709551615})"), good,
         std::nullopt, 500, "out of range"},
        {"gold above the cap", scramble(R"({"CurrentGold": 1000000000000000000})"), std::nullopt,
         std::nullopt, Wallet::MAX_GOLD, "is out of range, set to"},
        {"negative gold", scramble(R"({"CurrentGold": -5, "Extra": {"x": 1}})"), std::nullopt,
         std::nullopt, 0, "is out of range, set to 0"},
        {"unknown and missing keys", scramble(R"({"Colour": "blue", "CurrentGold": 42})"),
         std::nullopt, std::nullopt, 42, "needed repairs at load"},
        {"a lone surrogate escape in a name", scramble(badUtf16), good, std::nullopt, 500,
         "Failed to load game data from"},
        {"an encoded surrogate in a name", surrogateFile, std::nullopt, std::nullopt, 10,
         "not valid UTF-8"},
        {"both damaged", garbage, truncated, std::nullopt, 10, "Failed to load game data from"},
        {"empty backup only", std::nullopt, Bytes{}, std::nullopt, 10,
         "Failed to load game data from"},
        {"a voice with a lying header", good, std::nullopt, lyingVoice, 500,
         "Failed to load audio: "},
        // The backup's own damage, with and without a save beside it.
        {"good save, garbage backup", good, garbage, std::nullopt, 500, "Failed to load"},
        {"good save, truncated backup", good, truncated, std::nullopt, 500, "Failed to load"},
        {"truncated backup only", std::nullopt, truncated, std::nullopt, 10,
         "Failed to load game data from"},
        {"wrong shape in both", scramble("[1, 2, 3]"), scramble(R"("text")"), std::nullopt, 10,
         "not a JSON object"},
        {"huge gold in the backup only", std::nullopt,
         scramble(R"({"CurrentGold": 99999999999999999999999})"), std::nullopt, 10,
         "Failed to load game data from"},
        // Names that are not UTF-16 once the escapes are read.
        {"a reversed surrogate pair in a name", scramble(reversedPair), good, std::nullopt, 500,
         "Failed to load game data from"},
        {"a lone low surrogate ending a name", scramble(loneLow), std::nullopt, std::nullopt, 10,
         "Failed to load game data from"},
        // Voices whose headers say more than the file holds, or nothing playable.
        {"a voice whose data runs past the file", good, std::nullopt, dataPastTheEnd, 500,
         "Failed to load audio: "},
        // Only the RIFF size lies and every sample is there: the voice plays on.
        {"a voice whose RIFF size runs past the file", good, std::nullopt, riffPastTheEnd, 500,
         nullptr},
        {"a voice with a sample rate of zero", good, std::nullopt, zeroRate, 500,
         "Failed to load audio: "},
        {"a voice cut in half", good, std::nullopt, halfVoice, 500, "Failed to load audio: "},
        {"a voice with its header only", good, std::nullopt, headerOnly, 500,
         "Failed to load audio: "},
        {"an empty voice", good, std::nullopt, Bytes{}, 500, "Failed to load audio: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string dir = DataFile("case" + std::to_string(&c - cases.data()));
        Files::SetPersistentDataPath(dir);  // a fresh data directory for each case
        auto put = [&](const std::optional<Bytes>& bytes, const std::string& name) {
            if (bytes) {
                ASSERT_TRUE(Files::WriteAtomic(Files::Combine(dir, name),
                                               std::span<const std::uint8_t>(*bytes)));
            }
        };
        put(c.Save, "save.json");
        put(c.Backup, "save.json.bak");
        put(c.Voice, "Voice_10001_Chick.wav");
        log.Clear();
        Start();
        ASSERT_TRUE(game.Game->LoadCompleted());
        EXPECT_EQ(Wallet::Instance().CurrentGold(), c.Gold);
        if (c.Logged == nullptr) {
            EXPECT_NE(AnimalOf(10001).Voice(), nullptr);
            EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "Failed"));
            continue;
        }
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.Logged) ||
                    log.ContainsSubstring(LogLevel::Warning, c.Logged))
            << c.Logged;
        // Two auto-saves, a new recording and a full save: every file replaced.
        harness.Step(201, 0.1f);
        AnimalOf(10001).SetVoice(QuietFadedVoice(), true);
        game.Game->SaveGame(false);
        EXPECT_EQ(Saves(), 3);
        const auto all = AllFiles(dir);
        for (const auto* original : {&c.Save, &c.Backup, &c.Voice}) {
            // A good file (the backup read instead) is the previous save; the
            // saves rotate it as usual.
            if (*original && **original != good) {
                EXPECT_NE(std::find(all.begin(), all.end(), **original), all.end())
                    << "a damaged file of the player's was lost";
            }
        }
    }
}

}  // namespace
}  // namespace mc
