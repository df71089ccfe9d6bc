// A play-through of the real game from a first start, driven by input scripts: the first
// adoption from the book with a voice recorded through the microphone and a name typed in
// two scripts, then an hour of play with the game's clocks sped up (--frame-time) in
// which the chick earns, then a new start that must bring back every part of that state:
// the gold to the coin, the name on its label, the voice file byte for byte, the slots'
// positions, the tutorial's flag and the settings.
//
// The first run is paced in real time: SDL's disk audio driver reads the microphone from
// a file (a phrase spoken by espeak-ng) and writes the output to another. The later runs
// use the dummy driver and --frame-time.
//
// With MC_SCREENSHOT_DIR set, the screenshot of each step is copied there
// (docs/playthrough/ holds the reviewed ones).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_load_system.h"
#include "platform/files/files.h"
#include "platform/runtime/object.h"
#include "screens/adopt_view.h"
#include "tests/support/disk_audio.h"
#include "tests/support/game_log.h"
#include "tests/support/game_run.h"
#include "tests/support/measured_game_scene.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_targets.h"
#include "voice/voice_recorder.h"

namespace mc {
namespace {

constexpr int MIC_RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int CHICK = 10001;
const std::string CHICK_NAME = "Pip 小黄";
const std::string LABEL = "AnimalPos_10001/Chick/Label/Name";
const std::string GOLD = "WalletView/CurrentGold";
const std::string VOICE = "Voice_10001_Chick.wav";

using test::CentreOf;
using test::LinesWith;
using test::Shown;

struct Targets {
    std::string Book, ChickCell, Adopt, Record, Name, Confirm, Edit;
    std::vector<std::string> Cells;  // the book's cells of the next five animals
};

// The five adopted after the chick: their kinds and the names the player gives them.
struct Adoption {
    int ID;
    const char* Kind;
    const char* Name;
    const char* Voice;
};
const Adoption MORE[] = {{10002, "Duck", "Mabel", "Voice_10002_Duck.wav"},
                         {10003, "Rabbit", "はな", "Voice_10003_Rabbit.wav"},
                         {10004, "Frog", "Бублик", "Voice_10004_Frog.wav"},
                         {10005, "Cat", "민지", "Voice_10005_Cat.wav"},
                         {10006, "Dog", "Ösel", "Voice_10006_Dog.wav"}};

std::string LabelOf(int id, const std::string& kind) {
    return "AnimalPos_" + std::to_string(id) + "/" + kind + "/Label/Name";
}

// Builds the game scene here at the window's size and clicks the same road, reading
// where each button stands when it is pressed.
Targets MeasureTargets() {
    Targets t;
    test::MeasuredGameScene scene;
    t.Book = scene.Press("Collection");
    t.ChickCell = scene.Press("Cell_0");
    t.Adopt = scene.Press("AdoptButton");
    auto* view = FindObjectOfType<AdoptView>(true);
    EXPECT_TRUE(scene.Harness().StepUntil([&] { return view && view->IsOpen(); }, 600));
    t.Record = CentreOf("RecordButton");
    t.Name = CentreOf("NameInput");
    if (view) {
        view->OnRecordingEnd(AudioClip::Create(VoiceRecorder::TRIMMED_CLIP_NAME, 100, 1, MIC_RATE));
    }
    t.Confirm = CentreOf("Confirm");
    // Confirmed, the book shows the chick's re-record button and the next animals' cells.
    if (view) view->OnClickCompleteButton();
    scene.Harness().Step(120);
    t.Book = scene.Press("Collection");
    for (int k = 1; k <= 5; ++k) t.Cells.push_back(CentreOf("Cell_" + std::to_string(k)));
    t.ChickCell = scene.Press("Cell_0");
    t.Edit = CentreOf("EditButton");
    return t;
}

std::int64_t Digits(const std::string& text) {
    return test::DigitsOf(text);
}

class PlaythroughTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::HaveTool("espeak-ng") || !test::HaveTool("sox")) {
            GTEST_SKIP() << "espeak-ng and sox are needed to speak into the microphone";
        }
        game.SetShotPrefix("play_");
    }
    std::string Shot(const std::string& name) const { return game.Shot(name); }
    void KeepScreenshots() const { game.KeepScreenshots(); }
    // Runs the game over the data directory; returns its log.
    std::string Run(const std::string& scriptText, const std::vector<std::string>& options,
                    const test::RunAudio& audio,
                    const std::map<std::string, std::string>& env = {}) {
        std::vector<std::string> args = options;
        args.insert(args.begin(), "--windowed");
        const test::GameRun run = game.Run(scriptText, args, audio, env, 240);
        EXPECT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
        return run.Log;
    }
    GameSaveData Saved() const {
        std::string error;
        auto s = SaveLoadSystem::ReadFile(Files::Combine(data, "save.json"), &error);
        EXPECT_TRUE(s.has_value()) << error;
        return s.value_or(GameSaveData{});
    }
    test::TempDir dir;
    test::GameRunner game{dir.Path(), dir.File("data")};
    const std::string& data = game.DataDir();
};

TEST_F(PlaythroughTest, SixAdoptionsHoursOfPlayANewTakeAndEverythingBackAfterANewStart) {
    const test::SpokenTake spoken =
        test::SpeakIntoMicrophone("Hello, little chick!", dir.Path(), MIC_RATE);
    ASSERT_FALSE(spoken.Phrase.empty());
    const std::string micFile = dir.File("mic.raw");
    test::WriteRawFloat(micFile, spoken.Mic);
    const Targets at = MeasureTargets();
    ASSERT_FALSE(HasFailure()) << "the road could not be walked in this process";

    // ---- 1. the first start: the menu, the book, the chick adopted, recorded, named ----
    std::ostringstream first;
    first << "1.0 screenshot " << Shot("01_menu") << "\n"
          << "1.2 key Enter\n"
          << "3.0 screenshot " << Shot("02_meadow") << "\n"
          << "3.5 click " << at.Book << "\n"
          << "4.5 screenshot " << Shot("03_book") << "\n"
          << "5.0 click " << at.ChickCell << "\n"
          << "5.5 click " << at.Adopt << "\n"
          << "10.0 screenshot " << Shot("04_adopt") << "\n"
          << "10.5 click " << at.Record << "\n"
          << "14.5 screenshot " << Shot("05_recorded") << "\n"
          << "15.5 click " << at.Name << "\n"
          << "15.8 text " << CHICK_NAME << "\n"
          << "16.8 screenshot " << Shot("06_named") << "\n"
          << "17.5 click " << at.Confirm << "\n"
          << "19.5 screenshot " << Shot("07_adopted") << "\n"
          << "25.0 focus off\n"
          << "26.0 quit\n";
    const std::string log1 =
        Run(first.str(), {}, test::RunAudio::Disk(micFile, dir.File("out1.raw")));
    KeepScreenshots();
    const GameSaveData after1 = Saved();
    const AnimalSaveData* chick = after1.AnimalSaveDataDict.Find(CHICK);
    ASSERT_NE(chick, nullptr) << log1;
    ASSERT_TRUE(chick->IsCollected) << log1;
    EXPECT_EQ(chick->Name, CHICK_NAME);
    const auto voice1 = Files::ReadAllBytes(Files::Combine(data, VOICE));
    ASSERT_TRUE(voice1.has_value()) << "no voice file after the recording";

    // ---- 2. two hours of play at a second per frame: the gold read off its display ----
    // From 30 s to 30 s + 7,500 s the chick (1 gold every 3 s) pays exactly 2,500 times:
    // enough for the next five animals (2,410) and a new recording (5).
    std::ostringstream hour;
    hour << "1.0 key Enter\n"
         << "30 label " << GOLD << "\n"
         << "7530 label " << GOLD << "\n"
         << "7530 screenshot " << Shot("08_two_hours_later") << "\n"
         << "7540 label " << GOLD << "\n"
         << "7540 label " << LABEL << "\n"
         << "7540 focus off\n"
         << "7540 quit\n";
    const std::string log2 =
        Run(hour.str(), {"--frame-time", "1", "--headless"}, test::RunAudio::Dummy());
    KeepScreenshots();
    const auto gold2 = Shown(log2, GOLD);
    ASSERT_EQ(gold2.size(), 3u) << log2;
    EXPECT_EQ(Digits(gold2[1]) - Digits(gold2[0]), 2500) << gold2[0] << " -> " << gold2[1];
    const GameSaveData after2h = Saved();
    // Saved as shown, or with the one payout of the last frame.
    EXPECT_GE(after2h.CurrentGold, Digits(gold2[2]));
    EXPECT_LE(after2h.CurrentGold, Digits(gold2[2]) + 1);
    EXPECT_EQ(Shown(log2, LABEL), std::vector<std::string>{CHICK_NAME});
    EXPECT_EQ(Files::ReadAllBytes(Files::Combine(data, VOICE)), voice1)
        << "hours of light saves rewrote the voice";

    // ---- 3. five more adopted, each recorded and named, and the chick recorded anew ----
    std::ostringstream more;
    // Two seconds after Play, as in the other runs: the game shows once its first view is in.
    double t = 3.0;
    more << "1.0 key Enter\n";
    for (std::size_t k = 0; k < 5; ++k, t += 14.0) {
        more << t << " click " << at.Book << "\n"
             << t + 1.0 << " click " << at.Cells[k] << "\n"
             << t + 1.6 << " screenshot " << Shot("10_book_" + std::to_string(k + 2)) << "\n"
             << t + 2.0 << " click " << at.Adopt << "\n"
             << t + 7.0 << " click " << at.Record << "\n"
             << t + 11.0 << " click " << at.Name << "\n"
             << t + 11.3 << " text " << MORE[k].Name << "\n"
             << t + 12.0 << " click " << at.Confirm << "\n";
    }
    more << t << " click " << at.Book << "\n"
         << t + 1.0 << " click " << at.ChickCell << "\n"
         << t + 2.0 << " click " << at.Edit << "\n"
         << t + 3.0 << " screenshot " << Shot("11_rerecord") << "\n"
         << t + 4.5 << " click " << at.Record << "\n"
         << t + 8.5 << " click " << at.Confirm << "\n"
         << t + 11.0 << " screenshot " << Shot("12_book_after_the_new_take") << "\n"
         << t + 12.0 << " focus off\n"
         << t + 12.0 << " quit\n";
    const std::string log3m =
        Run(more.str(), {}, test::RunAudio::Disk(micFile, dir.File("out3.raw")));
    KeepScreenshots();
    EXPECT_EQ(LinesWith(log3m, "녹음이 종료되었습니다.").size(), 6u) << "five takes and a new one";
    GameSaveData afterMore = Saved();
    std::map<std::string, std::vector<std::uint8_t>> voices;
    for (const Adoption& a : MORE) {
        const AnimalSaveData* animal = afterMore.AnimalSaveDataDict.Find(a.ID);
        ASSERT_NE(animal, nullptr);
        EXPECT_TRUE(animal->IsCollected) << a.Kind << "\n" << log3m;
        EXPECT_EQ(animal->Name, a.Name) << a.Kind;
        const auto bytes = Files::ReadAllBytes(Files::Combine(data, a.Voice));
        EXPECT_TRUE(bytes.has_value()) << a.Voice;
        voices[a.Voice] = bytes.value_or(std::vector<std::uint8_t>{});
    }
    voices[VOICE] =
        Files::ReadAllBytes(Files::Combine(data, VOICE)).value_or(std::vector<std::uint8_t>{});
    EXPECT_EQ(afterMore.AnimalSaveDataDict.Find(CHICK)->Name, CHICK_NAME)
        << "the name survives a new take";

    // ---- 4. the six earn the Wind Island's price: 1,080 s at a second per frame ----
    // 1,080 s is a multiple of every interval of the six (3, 4 and 5 s), so they pay exactly
    // 360 + 2 * 360 + 4 * 270 + 6 * 270 + 9 * 216 + 13 * 216 = 8,532.
    std::ostringstream earn;
    earn << "1.0 key Enter\n"
         << "60 label " << GOLD << "\n"
         << "1140 label " << GOLD << "\n"
         << "1140 focus off\n"
         << "1140 quit\n";
    const std::string logEarn =
        Run(earn.str(), {"--frame-time", "1", "--headless"}, test::RunAudio::Dummy());
    const auto goldEarn = Shown(logEarn, GOLD);
    ASSERT_EQ(goldEarn.size(), 2u) << logEarn;
    EXPECT_EQ(Digits(goldEarn[1]) - Digits(goldEarn[0]), 8532);
    const GameSaveData beforeIsland = Saved();
    ASSERT_GE(beforeIsland.CurrentGold, 8000);

    // ---- 5. the Wind Island opened from the area shop, then the settings: 简体中文, the
    // music off and the sound effects at a quarter (a 1280 x 720 window, so the settings
    // panel's controls sit at fixed pixels) ----
    std::ostringstream island;
    island << "1.0 key Enter\n"
           << "3.0 pointer-at GameUI/Hud/BottomBar/AreaShop\n3.05 press\n3.1 release\n"
           << "3.6 screenshot " << Shot("14_area_shop") << "\n"
           << "4.0 pointer-at AreaShopUI/Shop/WindIsland/BuyButton\n4.05 press\n4.1 release\n"
           << "12.0 screenshot " << Shot("15_island_open") << "\n"
           << "13.0 pointer-at GameUI/Hud/BottomBar/Setting\n13.05 press\n13.1 release\n"
           << "14.0 click 745 452\n"
           << "14.5 click 583 565\n"
           << "15.0 click 520 188\n"
           << "15.5 click 618 255\n"
           << "16.0 screenshot " << Shot("16_settings_zh") << "\n"
           << "16.5 key Escape\n"
           << "17.0 focus off\n"
           << "17.0 quit\n";
    const std::string logIsland = Run(island.str(), {}, test::RunAudio::Dummy(),
                                      {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}});
    KeepScreenshots();
    const GameSaveData afterIsland = Saved();
    EXPECT_TRUE(afterIsland.AreaSaveData.IsUnlock_WindIsland) << logIsland;
    EXPECT_GE(afterIsland.CurrentGold, beforeIsland.CurrentGold - 8000);
    EXPECT_LT(afterIsland.CurrentGold, beforeIsland.CurrentGold - 8000 + 500);
    EXPECT_NEAR(afterIsland.SettingSaveData.BGMVolume, 0.f, 0.01f);
    EXPECT_NEAR(afterIsland.SettingSaveData.SFXVolume, 0.25f, 0.01f);
    const std::string settings =
        Files::ReadAllText(Files::Combine(data, "settings.json")).value_or("");
    // Stored as the language's number: 1 is 简体中文.
    EXPECT_NE(settings.find("\"language\": 1"), std::string::npos) << settings;
    afterMore.CurrentGold = afterIsland.CurrentGold;
    afterMore.AreaSaveData = afterIsland.AreaSaveData;
    afterMore.SettingSaveData = afterIsland.SettingSaveData;
    afterMore.AnimalPosSaveDataDict = afterIsland.AnimalPosSaveDataDict;

    // ---- 6. a new start: everything back ----
    std::ostringstream again;
    again << "0 label " << GOLD << "\n"
          << "0 label " << LABEL << "\n";
    for (const Adoption& a : MORE) again << "0 label " << LabelOf(a.ID, a.Kind) << "\n";
    again << "2 screenshot " << Shot("13_restarted") << "\n"
          << "2 focus off\n"
          << "3 quit\n";
    const std::string log3 =
        Run(again.str(), {"--scene", "game", "--frame-time", "0.02"}, test::RunAudio::Dummy(),
            {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}});
    EXPECT_NE(Files::ReadAllText(Files::Combine(data, "settings.json"))
                  .value_or("")
                  .find("\"language\": 1"),
              std::string::npos)
        << "the language came back";
    KeepScreenshots();
    const auto gold3 = Shown(log3, GOLD);
    ASSERT_FALSE(gold3.empty()) << log3;
    EXPECT_EQ(Digits(gold3[0]), afterMore.CurrentGold) << "the gold came back other than saved";
    EXPECT_EQ(Shown(log3, LABEL), std::vector<std::string>{CHICK_NAME});
    for (const Adoption& a : MORE) {
        EXPECT_EQ(Shown(log3, LabelOf(a.ID, a.Kind)), std::vector<std::string>{a.Name}) << a.Kind;
    }
    for (const auto& [file, bytes] : voices) {
        EXPECT_EQ(Files::ReadAllBytes(Files::Combine(data, file)), bytes) << file;
    }
    const GameSaveData after3 = Saved();
    const GameSaveData& after2 = afterMore;
    EXPECT_EQ(after3.AnimalSaveDataDict, after2.AnimalSaveDataDict);
    EXPECT_EQ(after3.AnimalPosSaveDataDict, after2.AnimalPosSaveDataDict);
    EXPECT_EQ(after3.IsTutorialCompleted, after2.IsTutorialCompleted);
    EXPECT_EQ(after3.CampSaveData, after2.CampSaveData);
    EXPECT_EQ(after3.AreaSaveData, after2.AreaSaveData);
    EXPECT_EQ(after3.CostumeSaveData, after2.CostumeSaveData);
    EXPECT_EQ(after3.SettingSaveData.BGMVolume, after2.SettingSaveData.BGMVolume);
    EXPECT_EQ(after3.SettingSaveData.SFXVolume, after2.SettingSaveData.SFXVolume);
    EXPECT_TRUE(LinesWith(log3, "Failed").empty()) << log3;
}

}  // namespace
}  // namespace mc
