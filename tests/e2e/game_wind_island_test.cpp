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
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "tests/support/game_log.h"
#include "tests/support/game_run.h"
#include "tests/support/seeded_game.h"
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

std::vector<float> Word(float baseHz, float seconds) {
    return test::MadeUpWord(baseHz, seconds, VOICE_RATE);
}

// The player's save, written by the game's own save code: one adopted chick with its voice,
// standing on the meadow below the island, the tutorial done, and gold for the island.
void WriteSave(const std::string& dir, const std::vector<float>& voice) {
    GameSaveData data;
    data.CurrentGold = START_GOLD;
    data.IsTutorialCompleted = true;
    // The music off: the output is then silent between sounds, and the silence can be left
    // out before the voices are looked for (the device runs far ahead of a slow build's game).
    data.SettingSaveData.BGMVolume = 0.f;
    data.AnimalSaveDataDict.Add(CHICK, AnimalSaveData{CHICK, true, "Pip"});
    data.AnimalPosSaveDataDict.Add(CHICK, AnimalPosSaveData{CHICK, 21.5f, -1.5f, 0.f, 0});
    test::WriteGame(dir, data, {{"Voice_10001_Chick.wav", voice}}, VOICE_RATE);
}

using test::LinesWith;
using test::WithoutLongSilences;

TEST(GameWindIslandRun, ADraggedFigureOnTheIslandSpeaksAtTwiceTheRateAndPaysTwiceAsOften) {
    test::TempDir dir;
    test::GameRunner game(dir.Path(), dir.Path());
    const std::vector<float> voice = Word(240.f, VOICE_SECONDS);
    WriteSave(dir.Path(), voice);

    // Times are the game's clock (60 frames a second). The character walks up and east, the
    // area shop opens from the bar and the island is bought; once the camera is back from the
    // island, the chick is dragged from the meadow onto the island's grass with the mouse.
    // Losing focus at the end saves.
    std::ostringstream script;
    script << "0.5 key-down Up\n"
              "1.8 key-up Up\n"
              "1.9 key-down Right\n"
              "5.9 key-up Right\n"
              "6.0 position Player\n"
              "12.0 pointer-at GameUI/Hud/BottomBar/AreaShop\n"
              "12.05 press\n"
              "12.1 release\n"
              "12.4 screenshot "
           << game.Shot("area_shop")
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
           << game.Shot("island")
           << "\n"
              "29.6 focus off\n"
              "29.7 quit\n";
    // The disk device writes about twenty times faster than real time, ahead of the game's
    // frames, so every voice sounds whole in the file.
    const test::GameRun run =
        game.Run(script.str(),
                 {"--scene", "game", "--windowed", "--frame-time", "0.0166667", "--frames", "2400"},
                 test::RunAudio::Disk("", dir.File("out.raw"), 1), {},
                 400);  // a sanitizer build on a loaded machine is slow
    ASSERT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
    const std::string& log = run.Log;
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
    EXPECT_NEAR(pos->Y, 3.2f, 0.3f);  // 0.8 below the island's pivot (25.6, 4)
    EXPECT_EQ(pos->SortingOrder, 1);

    // The output: the voice whole at its own length before the drop, then at half its length
    // (played at twice the rate) after it. The device runs ahead of the game's clock, so the
    // file's gaps between voices say nothing about game time, but every payout speaks once:
    // the plays before the drop fell in its first 20.5 s of game time, the fast ones in the
    // 9.1 s after it, and the gold earned is one per play.
    const std::vector<float> out = WithoutLongSilences(run.Output, AudioSystem::OUTPUT_RATE);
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
