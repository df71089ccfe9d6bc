// The road of one adoption, on the real game binary driven by an input script: a first
// start, the book, adopting the chick, the unlock view, recording its voice, listening to
// it, naming it in Chinese, confirming; then the chick earns and sings at every payout;
// after a restart its name is back on its label and it sings again.
//
// The game runs with the offscreen video driver and SDL's disk audio driver, which reads
// the microphone from a file (a phrase spoken by espeak-ng, converted by sox to the
// capture format) and writes everything the game plays to another file. The capture and
// the output run in real time, so the game is paced in real time too (no --frame-time):
// the script's times are the game's own clock, so the steps keep their order on a slow
// machine, and the checks on the output allow for its pace.
//
// Where to click is measured beforehand by building the same scene in this process at the
// same window size and reading where each button is laid out, so the run clicks what the
// game really shows.
//
// With MC_SCREENSHOT_DIR set, the screenshots of each step are copied there
// (tools/screenshots.sh does that for the README).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "platform/runtime/object.h"
#include "screens/adopt_view.h"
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
constexpr int CHICK = 10001;
const std::string CHICK_NAME = "小黄 Pip";
// The chick's name label above its figure.
const std::string LABEL = "AnimalPos_10001/Chick/Label/Name";
constexpr double INTERVAL = 3.0;  // the chick's income interval
// The voices are timed on the game's clock: the log's wall-clock stamps of the script's ticks
// (every TICK seconds of game time) map the output's time, which runs with the wall clock,
// onto it, so a loaded machine whose frames outrun the game's clock cap does not stretch
// the intervals. Each gap between two voices must then be one interval within GAP_SLACK (a
// missed payout would leave two, a second voice far less), their median within
// MEDIAN_SLACK.
constexpr double TICK = 0.5;
constexpr double GAP_SLACK = 0.5;
constexpr double MEDIAN_SLACK = 0.25;
constexpr float MIN_SCORE = 0.5f;
// Moments of the first run's script (seconds of the game's clock).
constexpr double ADOPT_AT = 5.5;
constexpr double PLAY_AT = 15.0;
constexpr double CONFIRM_AT = 19.5;
constexpr double SAVE_AT = 33.5;
constexpr double FIRST_TICK = 2.0;  // the game scene is up

// ---- where the buttons are ----

using test::CentreOf;
using test::LinesWith;

struct Targets {
    std::string Book, ChickCell, Adopt, Record, Play, Name, Confirm;
};

// Builds the game scene here at the window's size and walks the road with the same
// clicks, reading where each button stands when it is pressed.
Targets MeasureTargets() {
    Targets t;
    test::MeasuredGameScene scene;
    t.Book = scene.Press("Collection");
    t.ChickCell = scene.Press("Cell_0");
    t.Adopt = scene.Press("AdoptButton");
    auto* view = FindObjectOfType<AdoptView>(true);
    EXPECT_TRUE(scene.Harness().StepUntil([&] { return view && view->IsOpen(); }, 600));
    t.Record = CentreOf("RecordButton");
    t.Play = CentreOf("PlayButton");
    t.Name = CentreOf("NameInput");
    // The confirm button shows once a take exists.
    if (view) {
        view->OnRecordingEnd(AudioClip::Create(VoiceRecorder::TRIMMED_CLIP_NAME, 100, 1, MIC_RATE));
    }
    t.Confirm = CentreOf("Confirm");
    return t;
}

// ---- runs ----

// A script from lines.
std::string Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// "position Player" every TICK seconds of game time, from `from` to `to`.
std::vector<std::string> Ticks(double from, double to) {
    std::vector<std::string> lines;
    for (double t = from; t <= to + 1e-9; t += TICK) {
        std::ostringstream line;
        line << t << " position Player";
        lines.push_back(line.str());
    }
    return lines;
}

// The game's clock against the output's time.
class GameClock {
  public:
    GameClock(const std::string& log, double firstTick) {
        const auto start = LinesWith(log, "Audio: output on \"disk\"");
        EXPECT_EQ(start.size(), 1u) << "the disk driver was not the output";
        if (!start.empty()) _outputStart = test::WallClockOf(start[0]);
        double t = firstTick;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            const bool at = line.find("Script: Player at") != std::string::npos;
            if (!at && line.find("Script: no active object Player") == std::string::npos) continue;
            if (at) _ticks.push_back({test::WallClockOf(line), t});
            t += TICK;
        }
        EXPECT_GE(_ticks.size(), 10u) << "the ticks were not logged";
    }
    // The game's time at `outputSeconds` into the output.
    double At(double outputSeconds) const {
        const double wall = _outputStart + outputSeconds;
        if (_ticks.size() < 2) return wall;
        std::size_t k = 1;
        while (k + 1 < _ticks.size() && _ticks[k].first < wall) ++k;
        const auto [w0, g0] = _ticks[k - 1];
        const auto [w1, g1] = _ticks[k];
        return g0 + (wall - w0) * (g1 - g0) / std::max(1e-6, w1 - w0);
    }

  private:
    double _outputStart = 0.0;
    std::vector<std::pair<double, double>> _ticks;  // wall clock, game clock
};

// The voices come one income interval apart on the game's clock.
void ExpectOneIntervalApart(const std::vector<test::VoiceHit>& hits, const GameClock& clock,
                            const std::string& what) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        gaps.push_back(clock.At(hits[i].Seconds) - clock.At(hits[i - 1].Seconds));
        EXPECT_NEAR(gaps.back(), INTERVAL, GAP_SLACK) << what;
    }
    if (gaps.empty()) return;
    std::sort(gaps.begin(), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], INTERVAL, MEDIAN_SLACK) << what;
}

class AdoptionRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::HaveTool("espeak-ng") || !test::HaveTool("sox")) {
            GTEST_SKIP() << "espeak-ng and sox are needed to speak into the microphone";
        }
        game.SetShotPrefix("road_");
    }
    std::string Shot(const std::string& name) const { return game.Shot(name); }
    // The game's run on the disk driver: the microphone reads `mic`, the output goes to `out`.
    test::GameRun RunGame(const std::vector<std::string>& lines, const std::string& mic,
                          const std::string& out) {
        return game.Run(Script(lines), {"--windowed"}, test::RunAudio::Disk(mic, out));
    }

    test::TempDir dir;
    test::GameRunner game{dir.Path(), dir.File("data")};
    const std::string& data = game.DataDir();
};

TEST_F(AdoptionRoadTest, ANewPlayerAdoptsTheChickGivesItAVoiceAndANameAndHearsItEarn) {
    // The phrase, at half level: the take is doubled, and the voice file keeps it unclipped.
    // The microphone hears 0.6 s of silence, the phrase, then silence.
    const test::SpokenTake spoken =
        test::SpeakIntoMicrophone("Hello, little chick!", dir.Path(), MIC_RATE);
    const std::vector<float>& mic = spoken.Mic;
    ASSERT_GT(spoken.Phrase.size(), std::size_t(MIC_RATE / 2));
    ASSERT_LT(spoken.Phrase.size(), std::size_t(2 * MIC_RATE)) << "the phrase must fit the take";
    const std::string micFile = dir.File("mic.raw");
    test::WriteRawFloat(micFile, mic);

    const Targets at = MeasureTargets();
    ASSERT_FALSE(HasFailure()) << "the road could not be walked in this process";

    // ---- the first start ----
    std::vector<std::string> lines1 = {
        "1.0 key Enter",  // the menu's Play
        "3.0 screenshot " + Shot("1_meadow"),
        "3.5 click " + at.Book,
        "4.5 screenshot " + Shot("2_book"),
        "5.0 click " + at.ChickCell,
        "5.5 click " + at.Adopt,
        "6.2 screenshot " + Shot("3_unlock"),
        "10.0 screenshot " + Shot("4_adopt"),
        "10.5 click " + at.Record,
        "12.0 screenshot " + Shot("5_recording"),
        "14.5 screenshot " + Shot("6_recorded"),
        "15.0 click " + at.Play,
        "15.4 screenshot " + Shot("7_preview"),
        "17.5 click " + at.Name,
        "17.8 text " + CHICK_NAME,
        "18.6 label " + LABEL,
        "18.8 screenshot " + Shot("8_named"),
        "19.5 click " + at.Confirm,
        "21.0 screenshot " + Shot("9_guide"),
        "33.0 screenshot " + Shot("10_earning"),
        "33.5 focus off",  // a light save
        "35.5 quit",
    };
    const std::vector<std::string> ticks1 = Ticks(FIRST_TICK, 35.0);
    lines1.insert(lines1.end(), ticks1.begin(), ticks1.end());
    const test::GameRun first = RunGame(lines1, micFile, dir.File("out1.raw"));
    ASSERT_EQ(first.Process.ExitCode, 0) << first.Process.Stderr;

    game.KeepScreenshots();

    // The road was walked: adopted, recorded, and the name on the label while typing.
    EXPECT_FALSE(LinesWith(first.Log, "完成解锁动物").empty()) << first.Log;
    EXPECT_EQ(LinesWith(first.Log, "녹음이 종료되었습니다.").size(), 1u) << first.Log;
    EXPECT_FALSE(LinesWith(first.Log, "Script: " + LABEL + " shows \"" + CHICK_NAME + "\"").empty())
        << first.Log;

    // The save holds the chick, collected, with its name (read with the game's own code).
    std::string error;
    const auto saved1 = SaveLoadSystem::ReadFile(Files::Combine(data, "save.json"), &error);
    ASSERT_TRUE(saved1.has_value()) << error;
    const AnimalSaveData* chick = saved1->AnimalSaveDataDict.Find(CHICK);
    ASSERT_NE(chick, nullptr);
    EXPECT_TRUE(chick->IsCollected);
    EXPECT_EQ(chick->Name, CHICK_NAME);

    // Its voice file holds the phrase as the recorder trims it: from 0.1 s before the first
    // loud sample to 0.1 s after the last, doubled, with 8 ms fades.
    const std::string voicePath = Files::Combine(data, "Voice_10001_Chick.wav");
    const AudioClipPtr voice = WavSaveLoadManager::Load(voicePath, "voice");
    ASSERT_TRUE(voice) << voicePath;
    auto capture = AudioClip::Create("Microphone", 3 * MIC_RATE, 1, MIC_RATE);
    capture->SetData(std::span<const float>(mic.data(), std::size_t(3 * MIC_RATE)), 0);
    const AudioClipPtr expected = VoiceRecorder::TrimSilence(
        capture, 3 * MIC_RATE, VoiceRecorder::SILENCE_THRESHOLD, VoiceRecorder::PAD_SECONDS);
    ASSERT_EQ(expected->Name(), VoiceRecorder::TRIMMED_CLIP_NAME);
    ASSERT_EQ(voice->Samples(), expected->Samples());
    const std::vector<float> got = voice->CopyAll(), want = expected->CopyAll();
    float worst = 0.f;
    for (std::size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::fabs(got[i] - want[i]));
    EXPECT_LT(worst, 1e-3f);

    // In the output: the preview (the screen and the figure together), then nothing until the
    // screen is closed, then the chick at every payout, one interval apart.
    const std::vector<test::VoiceHit> hits1 =
        test::FindVoice(first.Output, OUT_RATE, got, MIC_RATE, MIN_SCORE, 1.0);
    ASSERT_GE(hits1.size(), 2u) << test::Describe(hits1);
    const GameClock clock1(first.Log, FIRST_TICK);
    const double preview = clock1.At(hits1[0].Seconds);
    EXPECT_NEAR(preview, PLAY_AT, 1.0)
        << "the first voice is the preview: " << test::Describe(hits1);
    std::vector<test::VoiceHit> payouts1(hits1.begin() + 1, hits1.end());
    EXPECT_GT(clock1.At(payouts1.front().Seconds) - preview, CONFIRM_AT - PLAY_AT - 0.25)
        << "the figure sang while the screen was open: " << test::Describe(hits1);
    const int expectedAfterConfirm = int((SAVE_AT - CONFIRM_AT) / INTERVAL);
    EXPECT_GE(int(payouts1.size()), expectedAfterConfirm) << test::Describe(hits1);
    EXPECT_LE(int(payouts1.size()), expectedAfterConfirm + 2) << test::Describe(hits1);
    ExpectOneIntervalApart(payouts1, clock1, test::Describe(hits1));
    // Gold: the chick's income at every interval since it was adopted (silently, too, while
    // its screen was open).
    const double earning = SAVE_AT - ADOPT_AT;
    EXPECT_GE(saved1->CurrentGold, std::int64_t(earning / INTERVAL) - 1);
    EXPECT_LE(saved1->CurrentGold, std::int64_t(earning / INTERVAL) + 1);

    // ---- the restart ----
    std::vector<std::string> lines2 = {
        "1.0 key Enter",  "3.0 label " + LABEL, "3.5 screenshot " + Shot("11_restart"),
        "16.0 focus off", "18.0 quit",
    };
    const std::vector<std::string> ticks2 = Ticks(FIRST_TICK, 17.5);
    lines2.insert(lines2.end(), ticks2.begin(), ticks2.end());
    const test::GameRun again = RunGame(lines2, micFile, dir.File("out2.raw"));
    ASSERT_EQ(again.Process.ExitCode, 0) << again.Process.Stderr;
    game.KeepScreenshots();
    EXPECT_FALSE(LinesWith(again.Log, "Script: " + LABEL + " shows \"" + CHICK_NAME + "\"").empty())
        << again.Log;
    const auto saved2 = SaveLoadSystem::ReadFile(Files::Combine(data, "save.json"), &error);
    ASSERT_TRUE(saved2.has_value()) << error;
    const std::int64_t paid = saved2->CurrentGold - saved1->CurrentGold;
    EXPECT_GE(paid, 3) << "the chick earns after the restart";
    // Every payout saved was heard; quitting saves too, so the last payout may be in the save
    // while its voice was cut off by the quit, and one more may have sounded after a save.
    const auto hits2 = test::FindVoice(again.Output, OUT_RATE, got, MIC_RATE, MIN_SCORE, 1.0);
    EXPECT_GE(std::int64_t(hits2.size()), paid - 1) << test::Describe(hits2);
    EXPECT_LE(std::int64_t(hits2.size()), paid + 1) << test::Describe(hits2);
    ExpectOneIntervalApart(hits2, GameClock(again.Log, FIRST_TICK), test::Describe(hits2));
}

}  // namespace
}  // namespace mc
