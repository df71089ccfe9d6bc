// The real game binary, driven by an input script with the keyboard and the mouse, on SDL's
// disk audio driver: the forest camp is bought in the camp shop, five voiced animals are
// dragged onto its spots, the character walks in and Space starts the song. The five voices
// are heard together once, each animal is paid once for it, and the save holds the camp and
// where the five stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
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
constexpr float VOICE_SECONDS = 1.f;
constexpr std::int64_t START_GOLD = 5000;
constexpr std::int64_t FOREST_PRICE = 4000;

struct Singer {
    int ID;
    const char* File;     // the catalogue's voice file
    std::int64_t Income;  // the catalogue's income
    float Hz;             // the made-up word's base pitch
    float X, Y;           // where it stands at the start, beside the forest camp
};
// The first five animals of the catalogue: chick, duck, rabbit, frog, cat.
constexpr std::array<Singer, 5> SINGERS = {{
    {10001, "Voice_10001_Chick.wav", 1, 210.f, -18.f, -7.4f},
    {10002, "Voice_10002_Duck.wav", 2, 300.f, -16.5f, -7.4f},
    {10003, "Voice_10003_Rabbit.wav", 4, 430.f, -8.f, -7.4f},
    {10004, "Voice_10004_Frog.wav", 6, 610.f, -6.5f, -7.4f},
    {10005, "Voice_10005_Cat.wav", 9, 870.f, -5.f, -7.4f},
}};

std::vector<float> Word(float baseHz, float seconds) {
    return test::MadeUpWord(baseHz, seconds, VOICE_RATE);
}

// The player's save, written by the game's own save code: five adopted animals with their
// voices standing beside the forest camp, the tutorial done, gold for the camp.
void WriteSave(const std::string& dir, const std::vector<std::vector<float>>& voices) {
    GameSaveData data;
    data.CurrentGold = START_GOLD;
    data.IsTutorialCompleted = true;
    // The music off: the output is then silent between sounds, and the silence can be left
    // out before the voices are looked for (the device runs far ahead of a slow build's game).
    data.SettingSaveData.BGMVolume = 0.f;
    std::vector<std::pair<std::string, std::vector<float>>> files;
    for (std::size_t i = 0; i < SINGERS.size(); ++i) {
        const Singer& s = SINGERS[i];
        data.AnimalSaveDataDict.Add(s.ID, AnimalSaveData{s.ID, true, ""});
        data.AnimalPosSaveDataDict.Add(s.ID, AnimalPosSaveData{s.ID, s.X, s.Y, 0.f, 0});
        files.emplace_back(s.File, voices[i]);
    }
    test::WriteGame(dir, data, files, VOICE_RATE);
}

using test::LinesWith;
using test::ShownGold;
using test::WithoutLongSilences;

TEST(GameCampSongRun, FiveAnimalsDraggedOntoTheForestCampSingTogetherOnceAndArePaidOnce) {
    test::TempDir dir;
    test::GameRunner game(dir.Path(), dir.Path());
    std::vector<std::vector<float>> voices;
    for (const Singer& s : SINGERS) voices.push_back(Word(s.Hz, VOICE_SECONDS));
    WriteSave(dir.Path(), voices);

    // Times are the game's clock (60 frames a second). The character walks down and west to
    // just above the forest camp's for-sale sign; the camp shop opens from the bar and the
    // forest camp is bought (the camera looks at it for 3 s). Each animal is then dragged
    // with the mouse onto its spot, the character steps down into the camp, and Space starts
    // the song. Losing focus at the end saves.
    std::ostringstream script;
    script << "0.5 key-down Down\n"
              "0.98 key-up Down\n"
              "1.0 key-down Left\n"
              "3.2 key-up Left\n"
              "3.6 position Player\n"
              "4.0 pointer-at GameUI/Hud/BottomBar/CampShop\n"
              "4.05 press\n"
              "4.1 release\n"
              "4.5 screenshot "
           << game.Shot("camp_shop")
           << "\n"
              "4.6 pointer-at CampShopUI/Shop/ForestCell/BuyButton\n"
              "4.65 press\n"
              "4.7 release\n";
    double t = 8.0;
    for (std::size_t i = 0; i < SINGERS.size(); ++i, t += 0.5) {
        const std::string slot = "AnimalPos_" + std::to_string(SINGERS[i].ID);
        const std::string spot = "ForestCamp/Spot_0" + std::to_string(i + 1);
        script << t << " pointer-at " << slot << " 0 0.6\n"
               << t + 0.05 << " press\n"
               << t + 0.1 << " pointer-at " << spot << " 0 0.8\n"
               << t + 0.15 << " pointer-at " << spot << "\n"
               << t + 0.25 << " release\n";
    }
    for (const Singer& s : SINGERS) script << "10.8 position AnimalPos_" << s.ID << "\n";
    // Into the camp, just above the singers.
    script << "11.0 key-down Down\n"
              "11.26 key-up Down\n"
              "11.6 position Player\n"
              "11.9 label WalletView/CurrentGold\n"
              "12.0 key Space\n"
              "12.1 key Space\n"
              "12.4 screenshot "
           << game.Shot("camp_song")
           << "\n"
              "12.5 key Space\n"
              "14.5 label WalletView/CurrentGold\n"
              "15.0 focus off\n"
              "15.1 quit\n";

    // The disk device writes far faster than real time, ahead of the game's frames, so every
    // voice sounds whole in the file: it does not wait between buffers at all, since frames
    // drawn faster catch up with a device that waits even a millisecond (and then more payouts
    // speak over each other than the detector can tell apart). A loaded machine under the
    // sanitizers may take minutes.
    const test::GameRun run =
        game.Run(script.str(),
                 {"--scene", "game", "--windowed", "--frame-time", "0.0166667", "--frames", "1000"},
                 test::RunAudio::Disk("", dir.File("out.raw"), 0), {}, 400);
    ASSERT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
    const std::string& log = run.Log;
    ASSERT_NE(log.find("Audio: output on \"disk\""), std::string::npos) << log;

    // The save: the forest camp bought (and no other), its price paid, the five animals on
    // the five spots.
    const std::string before = Files::PersistentDataPath();
    Files::SetPersistentDataPath(dir.Path());
    auto saved = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
    Files::SetPersistentDataPath(before);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->CampSaveData.IsBuy_Forest);
    EXPECT_FALSE(saved->CampSaveData.IsBuy_Snow);
    EXPECT_FALSE(saved->CampSaveData.IsBuy_Jungle);
    EXPECT_FALSE(saved->CampSaveData.IsBuy_Savannah);
    // The forest camp stands at (-12, -9.6); its spots, in order, in an arc across the front of
    // its ground patch.
    constexpr std::array<std::array<float, 2>, 5> SPOTS = {
        {{-14.2f, -9.08f}, {-13.1f, -9.24f}, {-12.f, -9.3f}, {-10.9f, -9.24f}, {-9.8f, -9.08f}}};
    for (std::size_t i = 0; i < SINGERS.size(); ++i) {
        SCOPED_TRACE(SINGERS[i].ID);
        const AnimalPosSaveData* pos = saved->AnimalPosSaveDataDict.Find(SINGERS[i].ID);
        ASSERT_NE(pos, nullptr);
        EXPECT_NEAR(pos->X, SPOTS[i][0], 0.15f) << log;
        EXPECT_NEAR(pos->Y, SPOTS[i][1], 0.15f);
    }

    // The song paid each animal its income once: the gold rose by the five incomes between
    // just before Space and after the song (a figure on a spot earns nothing on its own), in
    // spite of three presses; nothing came in after that.
    const std::vector<std::int64_t> gold = ShownGold(log);
    ASSERT_EQ(gold.size(), 2u) << log;
    std::int64_t incomes = 0;
    for (const Singer& s : SINGERS) incomes += s.Income;
    EXPECT_EQ(gold[1] - gold[0], incomes) << log;
    EXPECT_EQ(saved->CurrentGold, gold[1]);

    // The output: each voice at its figure's payouts before the drags, and once all five
    // together. A voice among k others as strong keeps about 1/sqrt(k + 1) of its score (0.45
    // in the chord of five), and the payouts before the drags overlap in the file too, as many
    // at once as the game's frames outrun the device: so every play is looked for at a floor
    // below the chord's share, and well above what the other four words score where a voice
    // is missing (under 0.2, see VoiceMatchTest).
    const std::vector<float> out = WithoutLongSilences(run.Output, AudioSystem::OUTPUT_RATE);
    ASSERT_GT(out.size(), std::size_t(AudioSystem::OUTPUT_RATE * 3));
    std::vector<std::vector<test::VoiceHit>> hits;
    for (const auto& voice : voices)
        hits.push_back(
            test::FindVoice(out, AudioSystem::OUTPUT_RATE, voice, VOICE_RATE, 0.25f, 0.3));
    // The camp starts the group's voices at one sample of the mix, so the five are found at
    // the same place but for the finder's own rounding (a tenth of a millisecond); voices
    // started one mixing block apart (21 ms) would not make the chord.
    const std::vector<double> chords = test::ChordsOf(hits, 0.005);
    ASSERT_EQ(chords.size(), 1u) << "the five voices together, once";
    // The chord is the last time any of them sounds: they sing only in the camp now.
    for (std::size_t v = 0; v < hits.size(); ++v)
        EXPECT_LT(hits[v].back().Seconds, chords[0] + 0.05) << SINGERS[v].ID;
    // Every payout before the drags spoke once: the gold at Space is the start less the
    // price plus each animal's income for each of its own plays.
    std::int64_t earnedAlone = 0;
    for (std::size_t v = 0; v < hits.size(); ++v) {
        const auto n = std::count_if(hits[v].begin(), hits[v].end(), [&](const test::VoiceHit& h) {
            return h.Seconds < chords[0] - 0.05;
        });
        earnedAlone += SINGERS[v].Income * std::int64_t(n);
    }
    std::string heard;
    for (std::size_t v = 0; v < hits.size(); ++v)
        heard += std::to_string(SINGERS[v].ID) + ": " + test::Describe(hits[v]) + "\n";
    EXPECT_EQ(gold[0], START_GOLD - FOREST_PRICE + earnedAlone) << heard << log;

    // The README's pictures of the camp shop and of the camp singing:
    // MC_SCREENSHOT_DIR=docs/screenshots build/meadow_tests --gtest_filter='GameCampSong*'
    if (const char* shots = std::getenv("MC_SCREENSHOT_DIR")) {
        namespace fs = std::filesystem;
        const auto over = fs::copy_options::overwrite_existing;
        fs::copy_file(dir.File("camp_shop.png"), fs::path(shots) / "camp_shop_1280x720.png", over);
        fs::copy_file(dir.File("camp_song.png"), fs::path(shots) / "camp_song_1280x720.png", over);
    }
}

}  // namespace
}  // namespace mc
