// A play-through of the real game from a first start, driven by input scripts: the tutorial's
// dialogue clicked through, the first adoption from the book with a voice recorded through the
// microphone and a name typed, two hours of play with the game's clocks sped up (--frame-time)
// in which the chick earns, five more adopted (each with a phrase of its own) and the chick
// recorded anew, their incomes over half an hour, the forest camp bought, five animals dragged
// onto its spots with the mouse and singing together, the duck costume bought and worn (every
// figure then sings with the duck's voice), the Wind Island opened from the area shop, the
// language and the volumes changed; then a new start that must bring back every part of that
// state: the gold to the coin, the names on their labels, the voice files byte for byte, the
// figures where they were left, the camp with its five, the costume worn, the island, the
// tutorial done and the settings.
//
// The recording runs are paced in real time: SDL's disk audio driver reads the microphone from
// a file (a phrase spoken by espeak-ng) and writes the output to another. The camp's run and
// the new start run on a fixed frame time with the disk device writing ahead of the frames, so
// every voice sounds whole in its output; the long runs use the dummy driver.
//
// With MC_SCREENSHOT_DIR set, the screenshot of each step is copied there
// (docs/playthrough/ holds the reviewed ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/locale_helper.h"
#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "platform/runtime/object.h"
#include "screens/adopt_view.h"
#include "screens/costume_buy_notice_view.h"
#include "tests/support/disk_audio.h"
#include "tests/support/game_log.h"
#include "tests/support/game_run.h"
#include "tests/support/measured_game_scene.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_targets.h"
#include "tests/support/voice_match.h"
#include "voice/voice_recorder.h"

namespace mc {
namespace {

constexpr int MIC_RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int OUT_RATE = AudioSystem::OUTPUT_RATE;
const std::string GOLD = "WalletView/CurrentGold";
const std::string DIALOGUE = "DialogueView/Box/Text";

using test::CentreOf;
using test::LinesWith;
using test::ScriptLine;
using test::Shown;

// The six animals adopted, in the book's order: their kinds, the names the player gives them,
// their voice files, the phrase each is recorded with (each its own, so every voice can be
// told apart in the game's output) and their incomes.
struct Adoption {
    int ID;
    const char* Kind;
    const char* Name;
    const char* Voice;
    const char* Phrase;
    std::int64_t Income;
};
constexpr std::size_t ANIMALS = 6;
const std::array<Adoption, ANIMALS> SIX = {{
    {10001, "Chick", "Pip 小黄", "Voice_10001_Chick.wav", "Hello, little chick!", 1},
    {10002, "Duck", "Mabel", "Voice_10002_Duck.wav", "Quack quack, said the duck.", 2},
    {10003, "Rabbit", "はな", "Voice_10003_Rabbit.wav", "Hop along, bunny.", 4},
    {10004, "Frog", "Бублик", "Voice_10004_Frog.wav", "Ribbit, ribbit, frog.", 6},
    {10005, "Cat", "민지", "Voice_10005_Cat.wav", "Meow, says the kitty.", 9},
    {10006, "Dog", "Ösel", "Voice_10006_Dog.wav", "Woof woof, good dog!", 13},
}};
const Adoption& CHICK = SIX[0];
const Adoption& DUCK = SIX[1];
// The chick's new take.
const char* const NEW_TAKE = "Peep peep, Pip is back!";

// The five that go onto the forest camp's spots 1 to 5 (index into SIX), picked so that each
// drag stays on screen while the camera looks between the meadow and the camp.
constexpr std::array<std::size_t, 5> CAMPERS = {2, 4, 1, 3, 5};
// The forest camp stands at (-12, -9.6); its spots, in order, in an arc across the front of
// its ground patch.
constexpr std::array<std::array<float, 2>, 5> SPOTS = {
    {{-14.2f, -9.08f}, {-13.1f, -9.24f}, {-12.f, -9.3f}, {-10.9f, -9.24f}, {-9.8f, -9.08f}}};

// The voice finder's scores: a take under the music, or two takes that overlap, score 0.4 to
// 0.7 (one alone in silence near 1); another animal's take scores near 0.1. A voice in the
// chord of five is a fifth of the sound.
constexpr float HEARD = 0.4f;
constexpr float IN_CHORD = 0.25f;

std::string SlotOf(const Adoption& a) {
    return "AnimalPos_" + std::to_string(a.ID);
}
std::string LabelOf(const Adoption& a) {
    return SlotOf(a) + "/" + a.Kind + "/Label/Name";
}

struct Targets {
    std::string DialogueBox, Book, ChickCell, Adopt, Record, Name, Confirm, Edit;
    std::vector<std::string> Cells;  // the book's cells of the next five animals
    std::string DuckCostumeCell, CostumeAction, NoticeOk;
    std::vector<std::string> Sentences;  // the tutorial's, in the first start's language
};

// Builds the game scene here at the window's size and clicks the same road, reading where
// each button stands when it is pressed.
Targets MeasureTargets() {
    Targets t;
    {
        test::MeasuredGameScene scene;
        t.DialogueBox = CentreOf("Box");
        for (const char* key : {"DIALOGUE_TALK_01", "DIALOGUE_TALK_02", "DIALOGUE_TALK_03"}) {
            t.Sentences.push_back(LocaleHelper::Get(key));
        }
        t.Book = scene.Press("Collection");
        t.ChickCell = scene.Press("Cell_0");
        t.Adopt = scene.Press("AdoptButton");
        auto* view = FindObjectOfType<AdoptView>(true);
        EXPECT_TRUE(scene.Harness().StepUntil([&] { return view && view->IsOpen(); }, 600));
        t.Record = CentreOf("RecordButton");
        t.Name = CentreOf("NameInput");
        if (view) {
            view->OnRecordingEnd(
                AudioClip::Create(VoiceRecorder::TRIMMED_CLIP_NAME, 100, 1, MIC_RATE));
        }
        t.Confirm = CentreOf("Confirm");
        // Confirmed, the book shows the chick's re-record button and the next animals' cells.
        if (view) view->OnClickCompleteButton();
        scene.Harness().Step(120);
        t.Book = scene.Press("Collection");
        for (int k = 1; k <= 5; ++k) t.Cells.push_back(CentreOf("Cell_" + std::to_string(k)));
        t.ChickCell = scene.Press("Cell_0");
        t.Edit = CentreOf("EditButton");
    }
    // The costume screen: the duck's cell, its buy button (where the wear button shows once
    // it is bought) and the purchase notice's OK.
    test::MeasuredGameScene scene;
    scene.Press("Costume", 10);
    t.DuckCostumeCell = scene.Press("Cell_Duck", 2);
    t.CostumeAction = CentreOf("BuyButton");
    if (auto* notice = FindObjectOfType<CostumeBuyNoticeView>(true)) notice->Show(CostumeID::Duck);
    t.NoticeOk = CentreOf("OkButton");
    return t;
}

// A press on a widget or object found by its path, and the release, as the mouse does.
std::string PressOn(double at, const std::string& path) {
    return ScriptLine(at, "pointer-at " + path) + ScriptLine(at + 0.05, "press") +
           ScriptLine(at + 0.1, "release");
}

// One animal's voice as its file holds it.
struct Voice {
    std::vector<float> Samples;
    int Rate = 0;
};
Voice VoiceOf(const std::string& path) {
    const AudioClipPtr clip = WavSaveLoadManager::Load(path, "voice");
    if (!clip) return {};
    return {clip->CopyAll(), clip->Frequency()};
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
    // Runs the game in a window over the data directory.
    test::GameRun Run(const std::string& script, const std::vector<std::string>& options,
                      const test::RunAudio& audio,
                      const std::map<std::string, std::string>& env = {}) {
        std::vector<std::string> args = options;
        args.insert(args.begin(), "--windowed");
        test::GameRun run = game.Run(script, args, audio, env, 300);
        EXPECT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
        game.KeepScreenshots();
        return run;
    }
    // The microphone file of one phrase (0.6 s of silence, the phrase at half level, silence).
    std::string Microphone(const std::string& phrase) {
        const test::SpokenTake take = test::SpeakIntoMicrophone(phrase, dir.Path(), MIC_RATE);
        EXPECT_GT(take.Phrase.size(), std::size_t(MIC_RATE / 4)) << phrase;
        EXPECT_LT(take.Phrase.size(), std::size_t(2 * MIC_RATE)) << "must fit the take: " << phrase;
        const std::string file = dir.File("mic" + std::to_string(++mics) + ".raw");
        test::WriteRawFloat(file, take.Mic);
        return file;
    }
    GameSaveData Saved() const {
        std::string error;
        auto s = SaveLoadSystem::ReadFile(game.DataFile("save.json"), &error);
        EXPECT_TRUE(s.has_value()) << error;
        return s.value_or(GameSaveData{});
    }
    std::vector<std::uint8_t> Bytes(const std::string& file) const {
        return Files::ReadAllBytes(game.DataFile(file)).value_or(std::vector<std::uint8_t>{});
    }

    test::TempDir dir;
    test::GameRunner game{dir.Path(), dir.File("data")};
    int mics = 0;
};

TEST_F(PlaythroughTest, FromAFirstStartToTheWholeGameAndEverythingBackAfterANewStart) {
    const Targets at = MeasureTargets();
    ASSERT_FALSE(HasFailure()) << "the road could not be walked in this process";
    const std::map<std::string, std::string> english{
        {"LANG", "C"}, {"LC_ALL", "C"}, {"LANGUAGE", ""}};

    // ---- 1. the first start: the menu, the tutorial's dialogue clicked through as a player
    // reads it (a click while a sentence types shows it whole, the next goes on), then the
    // book, the chick adopted, recorded, named ----
    std::ostringstream first;
    first << ScriptLine(1.0, "screenshot " + Shot("01_menu")) << ScriptLine(1.2, "key Enter")
          << ScriptLine(3.0, "screenshot " + Shot("02_meadow_tutorial"));
    // Before each click, what the box shows; eight clicks a little over a second apart see
    // the three sentences through, whatever moment the box opened at.
    for (int k = 0; k < 8; ++k) {
        const double t = 3.4 + 1.2 * k;
        first << ScriptLine(t - 0.1, "label " + DIALOGUE)
              << ScriptLine(t, "click " + at.DialogueBox);
        if (k == 2) first << ScriptLine(t + 0.6, "screenshot " + Shot("03_tutorial_typing"));
    }
    first << ScriptLine(13.0, "label " + DIALOGUE)
          << ScriptLine(13.2, "screenshot " + Shot("04_tutorial_done"))
          << ScriptLine(14.0, "click " + at.Book)
          << ScriptLine(15.0, "screenshot " + Shot("05_book"))
          << ScriptLine(15.5, "click " + at.ChickCell) << ScriptLine(16.0, "click " + at.Adopt)
          << ScriptLine(20.5, "screenshot " + Shot("06_adopt"))
          << ScriptLine(21.0, "click " + at.Record)
          << ScriptLine(25.0, "screenshot " + Shot("07_recorded"))
          << ScriptLine(26.0, "click " + at.Name)
          << ScriptLine(26.3, std::string("text ") + CHICK.Name)
          << ScriptLine(27.3, "screenshot " + Shot("08_named"))
          << ScriptLine(28.0, "click " + at.Confirm)
          << ScriptLine(30.0, "screenshot " + Shot("09_adopted")) << ScriptLine(35.5, "focus off")
          << ScriptLine(36.5, "quit");
    const test::GameRun run1 =
        Run(first.str(), {}, test::RunAudio::Disk(Microphone(CHICK.Phrase), dir.File("out1.raw")),
            english);
    const std::string& log1 = run1.Log;
    // The dialogue: every text shown is the start of a sentence of the tutorial, the three in
    // order; a click while one typed showed it whole; then the box closed.
    const std::vector<std::string> texts = Shown(log1, DIALOGUE);
    std::vector<std::string> seen;   // the texts shown, but for an empty box
    std::vector<std::size_t> which;  // the sentence of each
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        seen.push_back(text);
        const auto it = std::find_if(at.Sentences.begin(), at.Sentences.end(),
                                     [&](const std::string& s) { return s.rfind(text, 0) == 0; });
        ASSERT_NE(it, at.Sentences.end()) << "not a sentence of the tutorial: " << text;
        which.push_back(std::size_t(it - at.Sentences.begin()));
    }
    EXPECT_TRUE(std::is_sorted(which.begin(), which.end())) << log1;
    EXPECT_EQ(std::set<std::size_t>(which.begin(), which.end()).size(), at.Sentences.size())
        << "each of the three sentences shown\n"
        << log1;
    int shownWhole = 0;
    for (std::size_t k = 0; k + 1 < which.size(); ++k) {
        const std::string& sentence = at.Sentences[which[k]];
        shownWhole +=
            which[k] == which[k + 1] && seen[k].size() < sentence.size() && seen[k + 1] == sentence;
    }
    EXPECT_GE(shownWhole, 1) << "a click while a sentence typed showed it whole\n" << log1;
    const std::size_t ended = log1.find("대화 끝!");
    ASSERT_NE(ended, std::string::npos) << log1;
    EXPECT_NE(log1.find("Script: no active label " + DIALOGUE, ended), std::string::npos);
    const GameSaveData after1 = Saved();
    const AnimalSaveData* chick = after1.AnimalSaveDataDict.Find(CHICK.ID);
    ASSERT_NE(chick, nullptr) << log1;
    ASSERT_TRUE(chick->IsCollected) << log1;
    EXPECT_EQ(chick->Name, CHICK.Name);
    EXPECT_TRUE(after1.IsTutorialCompleted) << "the first adoption completes the tutorial";
    const std::vector<std::uint8_t> voice1 = Bytes(CHICK.Voice);
    ASSERT_FALSE(voice1.empty()) << "no voice file after the recording";

    // ---- 2. two hours of play at a second per frame: the gold read off its display ----
    // From 30 s to 30 s + 7,500 s the chick (1 gold every 3 s) pays exactly 2,500 times:
    // enough for the next five animals (2,410) and a new recording (5).
    const std::string hours = ScriptLine(1.0, "key Enter") + ScriptLine(30, "label " + GOLD) +
                              ScriptLine(7530, "label " + GOLD) +
                              ScriptLine(7530, "screenshot " + Shot("10_two_hours_later")) +
                              ScriptLine(7540, "label " + GOLD) +
                              ScriptLine(7540, "label " + LabelOf(CHICK)) +
                              ScriptLine(7540, "focus off") + ScriptLine(7540, "quit");
    const std::string log2 =
        Run(hours, {"--frame-time", "1", "--headless"}, test::RunAudio::Dummy()).Log;
    const auto gold2 = test::ShownGold(log2);
    ASSERT_EQ(gold2.size(), 3u) << log2;
    EXPECT_EQ(gold2[1] - gold2[0], 2500);
    const GameSaveData after2h = Saved();
    // Saved as shown, or with the one payout of the last frame.
    EXPECT_GE(after2h.CurrentGold, gold2[2]);
    EXPECT_LE(after2h.CurrentGold, gold2[2] + 1);
    EXPECT_EQ(Shown(log2, LabelOf(CHICK)), std::vector<std::string>{CHICK.Name});
    EXPECT_EQ(Bytes(CHICK.Voice), voice1) << "hours of light saves rewrote the voice";

    // ---- 3. five more adopted, on five days, each recorded with its own phrase and named;
    // then the chick recorded anew ----
    int takes = 0;
    for (std::size_t k = 1; k < ANIMALS; ++k) {
        const Adoption& a = SIX[k];
        const std::string script =
            ScriptLine(1.0, "key Enter") + ScriptLine(3.5, "click " + at.Book) +
            ScriptLine(4.5, "click " + at.Cells[k - 1]) +
            ScriptLine(5.1, "screenshot " + Shot("11_book_" + std::to_string(k + 1))) +
            ScriptLine(5.5, "click " + at.Adopt) + ScriptLine(10.5, "click " + at.Record) +
            ScriptLine(14.5, "click " + at.Name) + ScriptLine(14.8, std::string("text ") + a.Name) +
            ScriptLine(15.5, "click " + at.Confirm) + ScriptLine(17.5, "focus off") +
            ScriptLine(18.0, "quit");
        const std::string log =
            Run(script, {}, test::RunAudio::Disk(Microphone(a.Phrase), dir.File("out_adopt.raw")))
                .Log;
        takes += int(LinesWith(log, "녹음이 종료되었습니다.").size());
        const GameSaveData saved = Saved();
        const AnimalSaveData* animal = saved.AnimalSaveDataDict.Find(a.ID);
        ASSERT_NE(animal, nullptr);
        EXPECT_TRUE(animal->IsCollected) << a.Kind << "\n" << log;
        EXPECT_EQ(animal->Name, a.Name) << a.Kind;
    }
    const std::string retake =
        ScriptLine(1.0, "key Enter") + ScriptLine(3.5, "click " + at.Book) +
        ScriptLine(4.5, "click " + at.ChickCell) + ScriptLine(5.5, "click " + at.Edit) +
        ScriptLine(6.5, "screenshot " + Shot("12_rerecord")) +
        ScriptLine(8.0, "click " + at.Record) + ScriptLine(12.0, "click " + at.Confirm) +
        ScriptLine(14.5, "screenshot " + Shot("13_book_after_the_new_take")) +
        ScriptLine(15.5, "focus off") + ScriptLine(15.5, "quit");
    const std::string logRetake =
        Run(retake, {}, test::RunAudio::Disk(Microphone(NEW_TAKE), dir.File("out_adopt.raw"))).Log;
    takes += int(LinesWith(logRetake, "녹음이 종료되었습니다.").size());
    EXPECT_EQ(takes, 6) << "five takes and a new one";
    std::map<std::string, std::vector<std::uint8_t>> voices;
    for (const Adoption& a : SIX) {
        voices[a.Voice] = Bytes(a.Voice);
        EXPECT_FALSE(voices[a.Voice].empty()) << a.Voice;
    }
    EXPECT_NE(voices[CHICK.Voice], voice1) << "the new take replaced the first";
    const GameSaveData afterTakes = Saved();
    ASSERT_NE(afterTakes.AnimalSaveDataDict.Find(CHICK.ID), nullptr);
    EXPECT_EQ(afterTakes.AnimalSaveDataDict.Find(CHICK.ID)->Name, CHICK.Name)
        << "the name survives a new take";

    // ---- 4. half an hour of the six's incomes at a second per frame ----
    // 2,160 s is a multiple of every interval of the six (3, 4 and 5 s), so they pay exactly
    // 720 + 2 * 720 + 4 * 540 + 6 * 540 + 9 * 432 + 13 * 432 = 17,064: the forest camp's
    // price, a costume's and the Wind Island's.
    const std::string earn = ScriptLine(1.0, "key Enter") + ScriptLine(60, "label " + GOLD) +
                             ScriptLine(2220, "label " + GOLD) + ScriptLine(2220, "focus off") +
                             ScriptLine(2220, "quit");
    const std::string logEarn =
        Run(earn, {"--frame-time", "1", "--headless"}, test::RunAudio::Dummy()).Log;
    const auto goldEarn = test::ShownGold(logEarn);
    ASSERT_EQ(goldEarn.size(), 2u) << logEarn;
    EXPECT_EQ(goldEarn[1] - goldEarn[0], 17064);
    ASSERT_GE(Saved().CurrentGold, 4000 + 500 + 8000);

    // ---- 5. the forest camp bought, five dragged onto its spots and singing; the duck
    // costume bought and worn, and the camp singing again ----
    const GameSaveData beforeCamp = Saved();
    const std::string campLog = [&] {
        // A 64th of a second per frame: the clock adds up exactly, so the chick (every 3 s)
        // pays exactly once in any 3 s. The character walks down and west so the camera shows
        // the meadow's figures and the camp's spots together; each figure is dragged with the
        // mouse onto its spot; the character walks into the camp and Space starts the song.
        std::ostringstream s;
        s << ScriptLine(1.0, "key Enter") << ScriptLine(3.6, "screenshot " + Shot("14_meadow_six"))
          << PressOn(4.0, "GameUI/Hud/BottomBar/CampShop")
          << ScriptLine(4.6, "screenshot " + Shot("15_camp_shop"))
          << PressOn(4.7, "CampShopUI/Shop/ForestCell/BuyButton")
          << ScriptLine(5.5, "screenshot " + Shot("16_camp_bought"))
          << ScriptLine(8.5, "key-down Down") << ScriptLine(8.98, "key-up Down")
          << ScriptLine(9.0, "key-down Left") << ScriptLine(9.68, "key-up Left")
          << ScriptLine(9.9, "position Player");
        double t = 10.0;
        for (std::size_t i = 0; i < CAMPERS.size(); ++i, t += 0.5) {
            const std::string spot = "ForestCamp/Spot_0" + std::to_string(i + 1);
            s << ScriptLine(t, "pointer-at " + SlotOf(SIX[CAMPERS[i]]) + " 0 0.6")
              << ScriptLine(t + 0.05, "press")
              << ScriptLine(t + 0.1, "pointer-at " + spot + " 0 0.8")
              << ScriptLine(t + 0.15, "pointer-at " + spot) << ScriptLine(t + 0.25, "release");
        }
        s << ScriptLine(12.6, "screenshot " + Shot("17_camp_filled"))
          << ScriptLine(13.5, "key-down Left") << ScriptLine(15.02, "key-up Left")
          << ScriptLine(15.1, "key-down Down") << ScriptLine(15.36, "key-up Down")
          << ScriptLine(15.5, "position Player") << ScriptLine(16.0, "label " + GOLD)
          << ScriptLine(16.1, "key Space") << ScriptLine(16.5, "screenshot " + Shot("18_camp_song"))
          << ScriptLine(19.0, "label " + GOLD) << PressOn(20.0, "GameUI/Hud/BottomBar/Costume")
          << ScriptLine(20.6, "click " + at.DuckCostumeCell)
          << ScriptLine(21.0, "click " + at.CostumeAction)  // buy
          << ScriptLine(22.0, "click " + at.NoticeOk)
          << ScriptLine(22.5, "click " + at.CostumeAction)  // wear
          << ScriptLine(23.3, "screenshot " + Shot("19_duck_costume_worn"))
          << ScriptLine(23.5, "key Escape")
          << ScriptLine(24.0, "screenshot " + Shot("20_meadow_in_the_duck_costume"))
          << ScriptLine(33.0, "label " + GOLD) << ScriptLine(33.1, "key Space")
          << ScriptLine(33.5, "screenshot " + Shot("21_camp_song_in_the_duck_costume"))
          << ScriptLine(36.0, "label " + GOLD) << ScriptLine(36.0, "focus off")
          << ScriptLine(36.1, "quit");
        return s.str();
    }();
    const test::GameRun camp = Run(campLog, {"--frame-time", "0.015625"},
                                   test::RunAudio::Disk("", dir.File("out_camp.raw"), 1));
    ASSERT_NE(camp.Log.find("Audio: output on \"disk\""), std::string::npos) << camp.Log;
    const GameSaveData afterCamp = Saved();
    EXPECT_TRUE(afterCamp.CampSaveData.IsBuy_Forest) << camp.Log;
    EXPECT_FALSE(afterCamp.CampSaveData.IsBuy_Snow || afterCamp.CampSaveData.IsBuy_Jungle ||
                 afterCamp.CampSaveData.IsBuy_Savannah);
    for (std::size_t i = 0; i < CAMPERS.size(); ++i) {
        SCOPED_TRACE(SIX[CAMPERS[i]].Kind);
        const AnimalPosSaveData* pos = afterCamp.AnimalPosSaveDataDict.Find(SIX[CAMPERS[i]].ID);
        ASSERT_NE(pos, nullptr);
        EXPECT_NEAR(pos->X, SPOTS[i][0], 0.15f) << camp.Log;
        EXPECT_NEAR(pos->Y, SPOTS[i][1], 0.15f);
    }
    // Each song paid the five singers their incomes once, and the chick, singing alone in the
    // meadow, its one income of the same 3 s: exactly 2 + 4 + 6 + 9 + 13 + 1 = 35.
    const std::vector<std::int64_t> campGold = test::ShownGold(camp.Log);
    ASSERT_EQ(campGold.size(), 4u) << camp.Log;
    std::int64_t song = CHICK.Income;
    for (std::size_t k : CAMPERS) song += SIX[k].Income;
    EXPECT_EQ(campGold[1] - campGold[0], song) << "the first song";
    EXPECT_EQ(campGold[3] - campGold[2], song) << "the song in the duck costume";
    const bool* duckBought = afterCamp.CostumeSaveData.CostumeBuyStateDict.Find(CostumeID::Duck);
    ASSERT_NE(duckBought, nullptr) << camp.Log;
    EXPECT_TRUE(*duckBought);
    EXPECT_EQ(afterCamp.CostumeSaveData.EquippedCostumeID, CostumeID::Duck);
    EXPECT_LE(afterCamp.CurrentGold, beforeCamp.CurrentGold - 4000 - 500 + 200);

    // The output. Before the drags each voice sounds alone at its figure's payouts. The five
    // on the camp sing once together with their own voices (a voice in the chord is a fifth of
    // the sound, so it is looked for at a lower score), then never alone. Once the duck's
    // costume is worn, the chick sings with the duck's voice and never its own again, and the
    // camp's second song has none of the four other voices: all five sang the duck's.
    std::array<Voice, ANIMALS> heard;
    for (std::size_t k = 0; k < ANIMALS; ++k) heard[k] = VoiceOf(game.DataFile(SIX[k].Voice));
    std::vector<std::vector<test::VoiceHit>> inChord, alone;
    for (std::size_t k = 0; k < ANIMALS; ++k) {
        inChord.push_back(
            test::FindVoice(camp.Output, OUT_RATE, heard[k].Samples, heard[k].Rate, IN_CHORD, 0.3));
        alone.emplace_back();
        std::copy_if(inChord[k].begin(), inChord[k].end(), std::back_inserter(alone[k]),
                     [](const test::VoiceHit& h) { return h.Score >= HEARD; });
    }
    std::ostringstream all;
    for (std::size_t k = 0; k < ANIMALS; ++k) {
        all << SIX[k].Kind << ": " << test::Describe(inChord[k]) << "\n";
    }
    SCOPED_TRACE(all.str());
    std::vector<std::vector<test::VoiceHit>> campers;
    for (std::size_t k : CAMPERS) campers.push_back(inChord[k]);
    const std::vector<double> chords = test::ChordsOf(campers, 0.03);
    ASSERT_EQ(chords.size(), 1u) << "the five voices together, once";
    const double chord = chords[0];
    for (std::size_t k = 0; k < ANIMALS; ++k) {
        EXPECT_FALSE(test::HitsBetween(alone[k], 0.0, chord - 0.05).empty())
            << SIX[k].Kind << " sang before the drags";
    }
    for (std::size_t k : CAMPERS) {
        if (&SIX[k] == &DUCK) continue;
        EXPECT_TRUE(test::HitsBetween(alone[k], chord + 0.05, 1e9).empty())
            << SIX[k].Kind << "'s own voice after the song";
    }
    const auto chickOwn = test::HitsBetween(alone[0], chord + 0.05, 1e9);
    EXPECT_FALSE(chickOwn.empty()) << "the chick sang its own voice before the costume";
    const double lentFrom = chickOwn.empty() ? chord + 0.05 : chickOwn.back().Seconds;
    EXPECT_TRUE(test::HitsBetween(alone[1], chord + 0.05, lentFrom).empty())
        << "the chick's own voice after the duck's was lent";
    EXPECT_GE(test::HitsBetween(alone[1], lentFrom, 1e9).size(), 3u)
        << "the duck's voice from the chick and in the second song";

    // ---- 6. the Wind Island opened from the area shop, then the settings: 简体中文, the
    // music off and the sound effects at a quarter (a 1280 x 720 window, so the settings
    // panel's controls sit at fixed pixels) ----
    const std::string island =
        ScriptLine(1.0, "key Enter") + PressOn(3.0, "GameUI/Hud/BottomBar/AreaShop") +
        ScriptLine(3.6, "screenshot " + Shot("22_area_shop")) +
        PressOn(4.0, "AreaShopUI/Shop/WindIsland/BuyButton") +
        ScriptLine(6.0, "screenshot " + Shot("23_island_open")) +
        PressOn(13.0, "GameUI/Hud/BottomBar/Setting") + ScriptLine(14.0, "click 745 452") +
        ScriptLine(14.5, "click 583 565") + ScriptLine(15.0, "click 520 188") +
        ScriptLine(15.5, "click 618 255") +
        ScriptLine(16.0, "screenshot " + Shot("24_settings_zh")) + ScriptLine(16.5, "key Escape") +
        ScriptLine(17.0, "focus off") + ScriptLine(17.0, "quit");
    const std::string logIsland =
        Run(island, {}, test::RunAudio::Dummy(), {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}}).Log;
    const GameSaveData afterIsland = Saved();
    EXPECT_TRUE(afterIsland.AreaSaveData.IsUnlock_WindIsland) << logIsland;
    EXPECT_GE(afterIsland.CurrentGold, afterCamp.CurrentGold - 8000);
    EXPECT_LT(afterIsland.CurrentGold, afterCamp.CurrentGold - 8000 + 500);
    EXPECT_NEAR(afterIsland.SettingSaveData.BGMVolume, 0.f, 0.01f);
    EXPECT_NEAR(afterIsland.SettingSaveData.SFXVolume, 0.25f, 0.01f);
    const std::string settings = Files::ReadAllText(game.DataFile("settings.json")).value_or("");
    // Stored as the language's number: 1 is 简体中文.
    EXPECT_NE(settings.find("\"language\": 1"), std::string::npos) << settings;
    EXPECT_EQ(afterIsland.CampSaveData, afterCamp.CampSaveData);
    EXPECT_EQ(afterIsland.CostumeSaveData, afterCamp.CostumeSaveData);

    // ---- 7. a new start: everything back. The figures stand where they were left, the
    // camp's five on its spots, and the chick still sings with the duck's voice ----
    // The gold is read at the first frames the wallet shows (the scene may take a few frames
    // to build), before any figure's first income.
    std::ostringstream again;
    for (double t : {0.0, 0.05, 0.1, 0.2, 0.3, 0.5, 0.75}) again << ScriptLine(t, "label " + GOLD);
    for (const Adoption& a : SIX)
        again << ScriptLine(1.0, "label " + LabelOf(a)) << ScriptLine(1.0, "position " + SlotOf(a));
    again << ScriptLine(1.0, "label " + DIALOGUE)
          << ScriptLine(2, "screenshot " + Shot("25_restarted")) << ScriptLine(9.5, "focus off")
          << ScriptLine(10, "quit");
    const test::GameRun restart = Run(again.str(), {"--scene", "game", "--frame-time", "0.015625"},
                                      test::RunAudio::Disk("", dir.File("out_restart.raw"), 1),
                                      {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}});
    const std::string& log3 = restart.Log;
    EXPECT_NE(
        Files::ReadAllText(game.DataFile("settings.json")).value_or("").find("\"language\": 1"),
        std::string::npos)
        << "the language came back";
    const auto gold3 = test::ShownGold(log3);
    ASSERT_FALSE(gold3.empty()) << log3;
    EXPECT_EQ(gold3[0], afterIsland.CurrentGold) << "the gold came back other than saved";
    for (const Adoption& a : SIX) {
        SCOPED_TRACE(a.Kind);
        EXPECT_EQ(Shown(log3, LabelOf(a)), std::vector<std::string>{a.Name});
        const AnimalPosSaveData* saved = afterIsland.AnimalPosSaveDataDict.Find(a.ID);
        const std::vector<Vector2> shown = test::PositionsOf(log3, SlotOf(a));
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(shown.size(), 1u) << log3;
        EXPECT_NEAR(shown[0].x, saved->X, 0.002f);
        EXPECT_NEAR(shown[0].y, saved->Y, 0.002f);
    }
    for (const auto& [file, bytes] : voices) EXPECT_EQ(Bytes(file), bytes) << file;
    // The tutorial does not come back.
    EXPECT_NE(log3.find("튜토리얼 이미 완료"), std::string::npos) << log3;
    EXPECT_TRUE(Shown(log3, DIALOGUE).empty());
    const GameSaveData after3 = Saved();
    EXPECT_EQ(after3.AnimalSaveDataDict, afterIsland.AnimalSaveDataDict);
    EXPECT_EQ(after3.AnimalPosSaveDataDict, afterIsland.AnimalPosSaveDataDict);
    EXPECT_TRUE(after3.IsTutorialCompleted);
    EXPECT_EQ(after3.CampSaveData, afterIsland.CampSaveData);
    EXPECT_EQ(after3.AreaSaveData, afterIsland.AreaSaveData);
    EXPECT_EQ(after3.CostumeSaveData, afterIsland.CostumeSaveData);
    EXPECT_EQ(after3.SettingSaveData.BGMVolume, afterIsland.SettingSaveData.BGMVolume);
    EXPECT_EQ(after3.SettingSaveData.SFXVolume, afterIsland.SettingSaveData.SFXVolume);
    EXPECT_TRUE(LinesWith(log3, "Failed").empty()) << log3;
    // In the 9.5 s the chick paid three or four times, with the duck's voice, and nothing else
    // sang: the five on the camp earn and sing only in its songs.
    const auto duckAgain =
        test::FindVoice(restart.Output, OUT_RATE, heard[1].Samples, heard[1].Rate, HEARD, 0.3);
    EXPECT_GE(duckAgain.size(), 2u) << test::Describe(duckAgain);
    EXPECT_LE(duckAgain.size(), 4u) << test::Describe(duckAgain);
    for (std::size_t k = 0; k < ANIMALS; ++k) {
        if (k == 1) continue;
        EXPECT_TRUE(
            test::FindVoice(restart.Output, OUT_RATE, heard[k].Samples, heard[k].Rate, HEARD, 0.3)
                .empty())
            << SIX[k].Kind << "'s own voice after the new start";
    }
}

}  // namespace
}  // namespace mc
