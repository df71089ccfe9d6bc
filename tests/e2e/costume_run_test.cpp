// The costume run on the real game binary, driven by an input script: from a save with the
// duck and the rabbit adopted and voiced and gold to spare, the costume screen buys and
// wears the duck costume; every figure then sings with the duck's voice in the game's
// output, and after Default is worn again each sings its own.
//
// The game runs with the offscreen video driver and SDL's disk audio driver, which writes
// everything the game plays to a file, in real time (so the game is paced in real time and
// the script's times are its own clock). The save and the voice files are written with the
// game's own code. The duck and the rabbit pay (and sing) every 3 and 4 seconds, from the
// same moment: the duck's figure alone sings at multiples of 3 s, so a gap of 1 or 2 s
// between two of the duck voice's plays can only come from the rabbit's figure.
//
// Where to click is measured beforehand by building the game scene in this process at the
// same window size. With MC_SCREENSHOT_DIR set, the run's pictures are copied there.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/runtime/object.h"
#include "screens/costume_buy_notice_view.h"
#include "tests/support/game_run.h"
#include "tests/support/measured_game_scene.h"
#include "tests/support/seeded_game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_targets.h"
#include "tests/support/voice_match.h"

namespace mc {
namespace {

constexpr int VOICE_RATE = 44100;
constexpr int OUT_RATE = AudioSystem::OUTPUT_RATE;
constexpr int DUCK = 10002;
constexpr int RABBIT = 10003;
constexpr float MIN_SCORE = 0.5f;
// The costume sound often plays over a voice, which lowers its score (0.45 or more; other
// sounds match it below 0.36).
constexpr float WORN_SCORE = 0.3f;
// Moments of the script (seconds of the game's clock).
constexpr double EQUIP_DUCK_AT = 12.0;
constexpr double EQUIP_DEFAULT_AT = 28.0;
constexpr double QUIT_AT = 40.0;
// Kept clear of each change: a voice that started in the frames before it.
constexpr double GUARD = 0.5;

// A made-up "word" for a voice file.
std::vector<float> Word(float baseHz, float seconds) {
    return test::MadeUpWord(baseHz, seconds, VOICE_RATE, 0.6f);
}

using test::CentreOf;
using test::FindShown;

struct Targets {
    std::string CostumeButton, DuckCell, DefaultCell, Action, NoticeOk;
};

// The game scene built here at the window's size; the buy and the wear button share a place.
Targets MeasureTargets() {
    Targets t;
    test::MeasuredGameScene scene;
    t.CostumeButton = scene.Press("Costume", 10);
    t.DuckCell = CentreOf("Cell_Duck");
    t.DefaultCell = CentreOf("Cell_Default");
    scene.Press("Cell_Duck", 2);
    t.Action = CentreOf("BuyButton");
    if (auto* notice = FindObjectOfType<CostumeBuyNoticeView>(true)) notice->Show(CostumeID::Duck);
    t.NoticeOk = CentreOf("OkButton");
    return t;
}

// The save: the duck and the rabbit adopted, the tutorial done, gold for the costume; and
// each animal's voice file under the catalogue's name.
void WriteSave(const std::string& dataDir, const std::vector<float>& duckVoice,
               const std::vector<float>& rabbitVoice) {
    GameSaveData data;
    data.CurrentGold = 1000;
    data.IsTutorialCompleted = true;
    data.AnimalSaveDataDict.Add(DUCK, AnimalSaveData{DUCK, true, ""});
    data.AnimalSaveDataDict.Add(RABBIT, AnimalSaveData{RABBIT, true, ""});
    std::vector<std::pair<std::string, std::vector<float>>> voices;
    for (const test::CatalogueRow& row : test::ShippedCatalogue()) {
        if (row.ID == DUCK) voices.emplace_back(row.VoiceFileName, duckVoice);
        if (row.ID == RABBIT) voices.emplace_back(row.VoiceFileName, rabbitVoice);
    }
    ASSERT_EQ(voices.size(), 2u);
    test::WriteGame(dataDir, data, voices, VOICE_RATE);
}

using test::HitsBetween;
using test::ScriptLine;

TEST(CostumeRunTest, TheDuckCostumeLendsTheDucksVoiceToEveryFigureAndDefaultGivesThemBack) {
    test::TempDir dir;
    test::GameRunner game(dir.Path(), dir.File("data"));
    const std::string& data = game.DataDir();
    const std::vector<float> duckVoice = Word(220.f, 0.6f);
    const std::vector<float> rabbitVoice = Word(520.f, 0.6f);
    WriteSave(data, duckVoice, rabbitVoice);
    ASSERT_FALSE(HasFatalFailure());
    const Targets at = MeasureTargets();
    ASSERT_FALSE(HasFailure()) << "the costume screen could not be measured";

    const std::string shotScreen = game.Shot("costume_screen_duck_worn");
    const std::string shotMeadow = game.Shot("costume_duck_meadow");
    std::ostringstream script;
    script << ScriptLine(EQUIP_DUCK_AT - 3.0, "click " + at.CostumeButton)
           << ScriptLine(EQUIP_DUCK_AT - 2.5, "click " + at.DuckCell)
           << ScriptLine(EQUIP_DUCK_AT - 2.0, "click " + at.Action)  // buy
           << ScriptLine(EQUIP_DUCK_AT - 1.0, "click " + at.NoticeOk)
           << ScriptLine(EQUIP_DUCK_AT, "click " + at.Action)  // wear
           << ScriptLine(EQUIP_DUCK_AT + 0.8, "screenshot " + shotScreen)
           << ScriptLine(EQUIP_DUCK_AT + 1.0, "key Escape")
           << ScriptLine(EQUIP_DUCK_AT + 1.6, "screenshot " + shotMeadow)
           << ScriptLine(EQUIP_DEFAULT_AT - 3.0, "click " + at.CostumeButton)
           << ScriptLine(EQUIP_DEFAULT_AT - 2.5, "click " + at.DefaultCell)
           << ScriptLine(EQUIP_DEFAULT_AT - 2.0, "click " + at.Action)  // buy, for 0
           << ScriptLine(EQUIP_DEFAULT_AT - 1.0, "click " + at.NoticeOk)
           << ScriptLine(EQUIP_DEFAULT_AT, "click " + at.Action)  // wear
           << ScriptLine(EQUIP_DEFAULT_AT + 1.0, "key Escape") << ScriptLine(QUIT_AT, "quit");
    const test::GameRun run = game.Run(script.str(), {"--windowed", "--scene", "game"},
                                       test::RunAudio::Disk("", dir.File("out.raw")), {}, 180);
    ASSERT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
    const std::string& log = run.Log;
    game.KeepScreenshots();

    // Both costumes were bought and the duck's worn in between; the save ends on Default.
    std::string error;
    const auto saved = SaveLoadSystem::ReadFile(Files::Combine(data, "save.json"), &error);
    ASSERT_TRUE(saved.has_value()) << error;
    for (CostumeID id : {CostumeID::Duck, CostumeID::Default}) {
        const bool* bought = saved->CostumeSaveData.CostumeBuyStateDict.Find(id);
        ASSERT_NE(bought, nullptr) << CostumeIDName(id) << "\n" << log;
        EXPECT_TRUE(*bought);
    }
    EXPECT_EQ(saved->CostumeSaveData.EquippedCostumeID, CostumeID::Default);

    const std::vector<float>& out = run.Output;
    const auto duckHits = test::FindVoice(out, OUT_RATE, duckVoice, VOICE_RATE, MIN_SCORE, 0.5);
    const auto rabbitHits = test::FindVoice(out, OUT_RATE, rabbitVoice, VOICE_RATE, MIN_SCORE, 0.5);
    ASSERT_FALSE(duckHits.empty()) << "the duck never sang";
    // Each wearing plays the costume sound: its two plays place the duck's and Default's
    // wearing in the output (the figures' first payouts come at random moments of their
    // intervals, so they cannot place the game's clock).
    const AudioClipPtr worn = WavSaveLoadManager::Load(
        std::string(MC_SOURCE_DIR) + "/assets/Sounds/SFX_AdoptComplete.wav", "worn");
    ASSERT_TRUE(worn);
    // The two best matches of the sound are the two wearings (it plays over the figures'
    // voices, so its score varies; other sounds score lower).
    auto wearings =
        test::FindVoice(out, OUT_RATE, test::ChannelOf(worn->CopyAll(), worn->Channels(), 0),
                        worn->Frequency(), WORN_SCORE, 1.0);
    std::sort(wearings.begin(), wearings.end(),
              [](const test::VoiceHit& a, const test::VoiceHit& b) { return a.Score > b.Score; });
    SCOPED_TRACE("duck voice: " + test::Describe(duckHits) + "\nrabbit voice: " +
                 test::Describe(rabbitHits) + "\ncostume sound at " + test::Describe(wearings));
    ASSERT_GE(wearings.size(), 2u) << "the duck costume and Default worn";
    wearings.resize(2);
    std::sort(
        wearings.begin(), wearings.end(),
        [](const test::VoiceHit& a, const test::VoiceHit& b) { return a.Seconds < b.Seconds; });
    const double duckWorn = wearings[0].Seconds, defaultWorn = wearings[1].Seconds;
    EXPECT_NEAR(defaultWorn - duckWorn, EQUIP_DEFAULT_AT - EQUIP_DUCK_AT, 2.0);
    const double end = double(out.size()) / OUT_RATE;

    // Before: each its own voice.
    EXPECT_FALSE(HitsBetween(rabbitHits, 0.0, duckWorn - 0.5).empty());
    // The duck costume: nobody sings with the rabbit's voice, and the duck's voice also
    // sounds between the duck's own payouts (the rabbit's figure singing it).
    const auto lentDuck = HitsBetween(duckHits, duckWorn + GUARD, defaultWorn - 0.5);
    EXPECT_TRUE(HitsBetween(rabbitHits, duckWorn + GUARD, defaultWorn - 0.5).empty());
    ASSERT_GE(lentDuck.size(), 5u);
    int offBeat = 0;
    for (std::size_t i = 1; i < lentDuck.size(); ++i) {
        const double gap = lentDuck[i].Seconds - lentDuck[i - 1].Seconds;
        if (gap > 0.6 && gap < 2.5) ++offBeat;
    }
    EXPECT_GE(offBeat, 2) << "the rabbit's figure did not sing with the duck's voice";
    // Default again: the rabbit's own voice is back, and the duck's keeps to its beat.
    EXPECT_GE(HitsBetween(rabbitHits, defaultWorn + GUARD, end - 0.5).size(), 2u);
    const auto ownDuck = HitsBetween(duckHits, defaultWorn + GUARD, end - 0.5);
    ASSERT_GE(ownDuck.size(), 2u);
    for (std::size_t i = 1; i < ownDuck.size(); ++i) {
        const double gap = ownDuck[i].Seconds - ownDuck[i - 1].Seconds;
        EXPECT_NEAR(gap, 3.0, 0.5) << "only the duck's figure sings the duck's voice";
    }
}

}  // namespace
}  // namespace mc
