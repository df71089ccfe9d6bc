// The real game binary, driven by an input script with the mouse, on SDL's disk audio driver:
// a voiced animal dragged onto the Wind Island (opened through the area shop, paid in gold as
// on desktop) speaks at twice the rate and pays twice as often.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_save_data.h"
#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "tests/support/disk_audio.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/voice_match.h"

namespace mc {
namespace {

constexpr int VOICE_RATE = 44100;
constexpr float VOICE_SECONDS = 0.8f;
constexpr std::int64_t START_GOLD = 10000;
constexpr std::int64_t ISLAND_PRICE = 8000;
// The chick: 1 gold every 3 seconds at pitch 1.
constexpr int CHICK = 10001;
constexpr float MIN_SCORE = 0.85f;

// A made-up word: a gliding tone with a few partials under a smooth envelope.
std::vector<float> Word(float baseHz, float seconds) {
    std::vector<float> s(std::size_t(seconds * VOICE_RATE));
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / VOICE_RATE;
        const float f = baseHz * (1.f + 0.3f * std::sin(6.f * t));
        phase += 2.0 * 3.14159265358979 * f / VOICE_RATE;
        const float env = std::sin(3.14159265f * t / seconds);
        s[i] = env * float(0.5 * std::sin(phase) + 0.25 * std::sin(2.7 * phase) +
                           0.12 * std::sin(4.1 * phase));
    }
    return s;
}

// The player's save, written by the game's own save code: one adopted chick with its voice,
// standing on the meadow below the island, the tutorial done, and gold for the island.
void WriteSave(const std::string& dir, const std::vector<float>& voice) {
    const std::string before = Files::PersistentDataPath();
    Files::SetPersistentDataPath(dir);
    GameSaveData data;
    data.CurrentGold = START_GOLD;
    data.IsTutorialCompleted = true;
    // The music off: the output is then silent between sounds, and the silence can be left
    // out before the voices are looked for (the device runs far ahead of a slow build's game).
    data.SettingSaveData.BGMVolume = 0.f;
    data.AnimalSaveDataDict.Add(CHICK, AnimalSaveData{CHICK, true, "Pip"});
    data.AnimalPosSaveDataDict.Add(CHICK, AnimalPosSaveData{CHICK, 21.5f, -1.5f, 0.f, 0});
    SaveLoadSystem::SaveGame(data);
    auto clip = AudioClip::Create("voice", int(voice.size()), 1, VOICE_RATE);
    clip->SetData(voice, 0);
    WavSaveLoadManager::Save(*clip, Files::Combine(dir, "Voice_10001_Chick.wav"));
    Files::SetPersistentDataPath(before);
}

// The recording with every stretch of silence longer than 0.1 s cut to 0.1 s.
std::vector<float> WithoutLongSilences(const std::vector<float>& in, int rate) {
    const std::size_t keep = std::size_t(rate / 10);
    std::vector<float> out;
    out.reserve(in.size());
    std::size_t quiet = 0;
    for (float v : in) {
        quiet = std::fabs(v) < 1e-3f ? quiet + 1 : 0;
        if (quiet <= keep) out.push_back(v);
    }
    return out;
}

std::vector<std::string> LinesWith(const std::string& log, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

TEST(GameWindIslandRun, ADraggedFigureOnTheIslandSpeaksAtTwiceTheRateAndPaysTwiceAsOften) {
    test::TempDir dir;
    const std::vector<float> voice = Word(240.f, VOICE_SECONDS);
    WriteSave(dir.Path(), voice);

    // Times are the game's clock (60 frames a second). The character walks up and east, the
    // area shop opens from the bar and the island is bought; once the camera is back from the
    // island, the chick is dragged from the meadow onto the island's grass with the mouse.
    // Losing focus at the end saves.
    std::ofstream(dir.File("island.txt"))
        << "0.5 key-down Up\n"
           "1.8 key-up Up\n"
           "1.9 key-down Right\n"
           "5.9 key-up Right\n"
           "6.0 position Player\n"
           "12.0 pointer-at GameUI/Hud/BottomBar/AreaShop\n"
           "12.05 press\n"
           "12.1 release\n"
           "12.4 screenshot "
        << dir.File("area_shop.png")
        << "\n"
           "12.5 pointer-at AreaShopUI/Shop/WindIsland/BuyButton\n"
           "12.55 press\n"
           "12.6 release\n"
           "20.3 pointer-at AnimalPos_10001 0 0.6\n"
           "20.35 press\n"
           "20.4 pointer-at WindIsland -3 -3\n"
           "20.45 pointer-at WindIsland -1.5 -2\n"
           "20.5 pointer-at WindIsland 0 -0.8\n"
           "20.6 release\n"
           "20.7 position AnimalPos_10001\n"
           "24.0 screenshot "
        << dir.File("island.png")
        << "\n"
           "29.6 focus off\n"
           "29.7 quit\n";
    // The disk device writes about twenty times faster than real time, ahead of the game's
    // frames, so every voice sounds whole in the file.
    test::DiskAudio disk(1);
    auto run = test::RunProcess(
        test::GameBinary(),
        {"--scene", "game", "--windowed", "--script", dir.File("island.txt"), "--frame-time",
         "0.0166667", "--frames", "2400", "--data-dir", dir.Path()},
        {{"SDL_VIDEODRIVER", "offscreen"},
         {"SDL_AUDIODRIVER", "disk"},
         {"SDL_DISKAUDIOFILE", disk.OutputPath()},
         {"SDL_DISKAUDIOFILEIN", disk.InputPath()},
         {"SDL_DISKAUDIODELAY", "1"}},
        400);  // a sanitizer build on a loaded machine is slow
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string log = Files::ReadAllText(dir.File("log.txt")).value_or("");
    ASSERT_NE(log.find("Audio: output on \"disk\""), std::string::npos) << log;
    ASSERT_EQ(LinesWith(log, "OnPickAnimalSpawnPos: AnimalPos_10001").size(), 1u) << log;

    // The island is open, paid in gold, and the chick stands on it at the raised order.
    const std::string before = Files::PersistentDataPath();
    Files::SetPersistentDataPath(dir.Path());
    auto saved = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
    Files::SetPersistentDataPath(before);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->AreaSaveData.IsUnlock_WindIsland);
    EXPECT_FALSE(saved->AreaSaveData.IsUnlock_DeepCave);
    const AnimalPosSaveData* pos = saved->AnimalPosSaveDataDict.Find(CHICK);
    ASSERT_NE(pos, nullptr);
    EXPECT_NEAR(pos->X, 25.6f, 0.3f) << log;
    EXPECT_NEAR(pos->Y, 3.9f, 0.3f);
    EXPECT_EQ(pos->SortingOrder, 1);

    // The output: the voice whole at its own length before the drop, then at half its length
    // (played at twice the rate) after it. The device runs ahead of the game's clock, so the
    // file's gaps between voices say nothing about game time, but every payout speaks once:
    // the plays before the drop fell in its first 20.5 s of game time, the fast ones in the
    // 9.1 s after it, and the gold earned is one per play.
    const std::vector<float> out =
        WithoutLongSilences(test::ChannelOf(disk.ReadOutput(), 2, 0), AudioSystem::OUTPUT_RATE);
    ASSERT_GT(out.size(), std::size_t(AudioSystem::OUTPUT_RATE * 5));
    // A whole play scores above 0.9; a play whose pitch changed halfway (the figure reached
    // the island while it spoke) matches neither speed well and is left out.
    const auto normal =
        test::FindVoice(out, AudioSystem::OUTPUT_RATE, voice, VOICE_RATE, MIN_SCORE, 0.3);
    const auto doubled =
        test::FindVoice(out, AudioSystem::OUTPUT_RATE, voice, VOICE_RATE * 2, MIN_SCORE, 0.15);
    ASSERT_FALSE(normal.empty());
    ASSERT_FALSE(doubled.empty());
    EXPECT_LT(normal.back().Seconds, doubled.front().Seconds)
        << "every normal play comes before the first fast one";
    // Every 3 s for 20.5 s, then every 1.5 s for 9.1 s.
    EXPECT_GE(normal.size(), 6u);
    EXPECT_LE(normal.size(), 7u);
    EXPECT_GE(doubled.size(), 5u);
    EXPECT_LE(doubled.size(), 7u);
    const double rateBefore = double(normal.size()) / 20.5;
    const double rateAfter = double(doubled.size()) / 9.1;
    EXPECT_GT(rateAfter / rateBefore, 1.5) << normal.size() << " then " << doubled.size();
    EXPECT_LT(rateAfter / rateBefore, 2.7) << normal.size() << " then " << doubled.size();
    const std::int64_t paid = saved->CurrentGold - (START_GOLD - ISLAND_PRICE);
    const std::int64_t plays = std::int64_t(normal.size() + doubled.size());
    // A payout in the last frames may not have sounded yet when the game quit, and one play
    // may have changed its pitch halfway.
    EXPECT_GE(paid, plays);
    EXPECT_LE(paid, plays + 2);

    // The README's pictures of the area shop and of the open island with the chick on it:
    // MC_SCREENSHOT_DIR=docs/screenshots build/meadow_tests --gtest_filter='GameWindIsland*'
    if (const char* shots = std::getenv("MC_SCREENSHOT_DIR")) {
        namespace fs = std::filesystem;
        const auto over = fs::copy_options::overwrite_existing;
        fs::copy_file(dir.File("area_shop.png"), fs::path(shots) / "area_shop_1280x720.png", over);
        fs::copy_file(dir.File("island.png"), fs::path(shots) / "wind_island_1280x720.png", over);
    }
}

}  // namespace
}  // namespace mc
