#include "voice/voice_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/microphone/microphone.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

constexpr int RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int TAKE_FRAMES = 3 * RATE;
constexpr int PAD = 4410;     // 0.1 s at 44100 Hz
constexpr int FADE = 353;     // 8 ms at 44100 Hz, rounded
constexpr int SILENT = 8820;  // 0.2 s at 44100 Hz

AudioClipPtr MakeClip(const std::vector<float>& samples, int channels = 1, int rate = RATE) {
    auto clip = AudioClip::Create("Microphone", int(samples.size()) / channels, channels, rate);
    clip->SetData(samples, 0);
    return clip;
}

AudioClipPtr Trim(const AudioClipPtr& clip, int recordedFrames) {
    return VoiceRecorder::TrimSilence(clip, recordedFrames, VoiceRecorder::SILENCE_THRESHOLD,
                                      VoiceRecorder::PAD_SECONDS);
}

// What a trimmed take must hold: input[from + i] doubled, then the linear fades
// over `fade` samples at each end (both factors where they overlap).
std::vector<float> ExpectedTrim(const std::vector<float>& input, int from, int len, int fade) {
    std::vector<float> out(input.begin() + from, input.begin() + from + len);
    for (float& v : out) v *= 2.f;
    const int nIn = std::min(fade, len), nOut = std::min(fade, len);
    for (int i = 0; i < nIn; ++i) out[std::size_t(i)] *= float(i) / float(nIn);
    for (int i = 0; i < nOut; ++i) out[std::size_t(len - 1 - i)] *= float(i) / float(nOut);
    return out;
}

// A quiet murmur just under the threshold, never exactly zero.
std::vector<float> Murmur(int n) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[std::size_t(i)] = (i % 2 ? -1.f : 1.f) * (0.005f + 0.014f * float(i % 7) / 6.f);
    return s;
}

// ---------------------------------------------------------------------------
// Trim, boost and fades on clips made here.

struct TrimCase {
    const char* Name;
    int ClipFrames;
    int RecordedFrames;
    std::vector<std::pair<int, float>> Loud;  // sample index, value
    bool Silent;
    int From;  // first kept sample (trimmed takes)
    int Len;   // kept samples (frames, mono)
};

TEST(VoiceRecorderTrimTest, CasesOfATake) {
    const float justBelow = std::nextafter(0.02f, 0.f);
    const TrimCase cases[] = {
        {"all quiet", TAKE_FRAMES, TAKE_FRAMES, {}, true, 0, SILENT},
        {"all quiet, short capture", TAKE_FRAMES, 5000, {}, true, 0, 5000},
        {"single loud sample", TAKE_FRAMES, TAKE_FRAMES, {{50000, 0.9f}}, true, 0, SILENT},
        {"just below the threshold",
         TAKE_FRAMES,
         TAKE_FRAMES,
         {{40000, justBelow}, {60000, -justBelow}},
         true,
         0,
         SILENT},
        {"exactly the threshold is loud",
         TAKE_FRAMES,
         TAKE_FRAMES,
         {{40000, 0.02f}, {60000, -0.02f}},
         false,
         40000 - PAD,
         20001 + 2 * PAD},
        {"loud at the very start and end",
         TAKE_FRAMES,
         TAKE_FRAMES,
         {{0, 0.5f}, {TAKE_FRAMES - 1, -0.5f}},
         false,
         0,
         TAKE_FRAMES},
        {"stretch in the middle",
         TAKE_FRAMES,
         TAKE_FRAMES,
         {{60000, 0.6f}, {65000, 0.7f}, {70000, -0.3f}},
         false,
         60000 - PAD,
         10001 + 2 * PAD},
        {"stretch near the start",
         TAKE_FRAMES,
         TAKE_FRAMES,
         {{1000, 0.4f}, {2000, 0.4f}},
         false,
         0,
         2001 + PAD},
        {"only the captured frames count",
         TAKE_FRAMES,
         20000,
         {{10000, 0.5f}, {15000, 0.5f}, {100000, 0.9f}},
         false,
         10000 - PAD,
         5001 + 2 * PAD},
        {"pad cut at the captured end",
         TAKE_FRAMES,
         20000,
         {{10000, 0.5f}, {18000, 0.5f}},
         false,
         10000 - PAD,
         20000 - (10000 - PAD)},
        {"a position past the clip reads no further",
         1000,
         5000,
         {{0, 0.5f}, {999, 0.5f}},
         false,
         0,
         1000},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<float> input = Murmur(c.ClipFrames);
        for (auto [i, v] : c.Loud) input[std::size_t(i)] = v;
        AudioClipPtr src = MakeClip(input);
        AudioClipPtr out = Trim(src, c.RecordedFrames);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Channels(), 1);
        EXPECT_EQ(out->Frequency(), RATE);
        ASSERT_EQ(out->Samples(), c.Len);
        const std::vector<float> got = out->CopyAll();
        if (c.Silent) {
            EXPECT_EQ(out->Name(), "Voice_Trimmed_Silent");
            // The start of the capture as it was: neither boosted nor faded.
            EXPECT_EQ(got, std::vector<float>(input.begin(), input.begin() + c.Len));
        } else {
            EXPECT_EQ(out->Name(), "Voice_Trimmed_faded");
            const std::vector<float> want = ExpectedTrim(input, c.From, c.Len, FADE);
            for (int i = 0; i < c.Len; ++i)
                ASSERT_FLOAT_EQ(got[std::size_t(i)], want[std::size_t(i)]) << i;
            EXPECT_EQ(got.front(), 0.f);
            EXPECT_EQ(got.back(), 0.f);
        }
        EXPECT_EQ(src->CopyAll(), input);  // the capture itself is left alone
    }
}

TEST(VoiceRecorderTrimTest, BoostIsNotClampedAndFadesCoverThreeHundredFiftyThreeSamples) {
    std::vector<float> input(TAKE_FRAMES, 0.f);
    for (int i = 60000; i <= 70000; ++i) input[std::size_t(i)] = i == 65000 ? 0.7f : 0.6f;
    const std::vector<float> out = Trim(MakeClip(input), TAKE_FRAMES)->CopyAll();
    ASSERT_EQ(out.size(), std::size_t(10001 + 2 * PAD));
    const int first = PAD;  // where the loud stretch starts in the result
    EXPECT_EQ(out[std::size_t(first)], 1.2f);
    EXPECT_EQ(out[std::size_t(first + 5000)], 1.4f);
    EXPECT_EQ(out[std::size_t(first + 10000)], 1.2f);
    // The pads are the silence around the stretch; the fades lie inside them.
    EXPECT_EQ(out[std::size_t(first - 1)], 0.f);
    EXPECT_EQ(out[std::size_t(first + 10001)], 0.f);
}

TEST(VoiceRecorderTrimTest, FadeRampsAtTheClipsRate) {
    struct Case {
        int Rate;
        float Ms;
        int Channels;
        int FadeSamples;
    };
    const Case cases[] = {
        {44100, 8.f, 1, 353},                        // 352.8
        {48000, 8.f, 1, 384}, {22050, 8.f, 1, 176},  // 176.4
        {44100, 8.f, 2, 706},                        // per interleaved sample: channels × frames
        {5, 500.f, 1, 2},                            // 2.5 rounds to the even 2
        {3, 500.f, 1, 2},                            // 1.5 rounds to the even 2
        {44100, 0.f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rate << " Hz, " << c.Ms << " ms, " << c.Channels);
        const int samples = std::max(20, 4 * c.FadeSamples);
        AudioClipPtr src =
            MakeClip(std::vector<float>(std::size_t(samples), 1.f), c.Channels, c.Rate);
        src->SetName("Voice_Trimmed");
        AudioClipPtr out = VoiceRecorder::ApplyFadeInOut(src, c.Ms, c.Ms);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Name(), "Voice_Trimmed_faded");
        EXPECT_EQ(out->Samples(), src->Samples());
        EXPECT_EQ(out->Channels(), c.Channels);
        const std::vector<float> got = out->CopyAll();
        const int n = c.FadeSamples;
        for (int i = 0; i < samples; ++i) {
            float want = 1.f;
            if (i < n) want = float(i) / float(n);
            if (samples - 1 - i < n) want = float(samples - 1 - i) / float(n);
            ASSERT_FLOAT_EQ(got[std::size_t(i)], want) << i;
        }
    }
}

TEST(VoiceRecorderTrimTest, AShortClipIsFadedBothWaysOverItsWholeLength) {
    // 300 loud samples: shorter than one 353-sample fade, so every sample gets
    // the fade-in factor i/300 and the fade-out factor (299 - i)/300.
    std::vector<float> input(300, 0.5f);
    const std::vector<float> got = Trim(MakeClip(input), 300)->CopyAll();
    ASSERT_EQ(got.size(), 300u);
    for (int i = 0; i < 300; ++i) {
        const float want = float(299 - i) / 300.f * (float(i) / 300.f * 1.f);
        ASSERT_FLOAT_EQ(got[std::size_t(i)], want) << i;
    }
    EXPECT_GT(got[150], 0.24f);  // the middle keeps about a quarter of the boosted 1.0
}

TEST(VoiceRecorderTrimTest, StereoCountsInterleavedSamples) {
    std::vector<float> input(2 * 20000, 0.f);
    input[20000] = 0.5f;  // left channel of frame 10000
    input[21001] = 0.5f;  // right channel of frame 10500
    AudioClipPtr out = Trim(MakeClip(input, 2), 20000);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Channels(), 2);
    // The pad is 4410 frames, 8820 samples; the kept samples are cut to whole frames.
    const int from = 20000 - 2 * PAD, to = 21001 + 2 * PAD, len = to - from + 1;
    EXPECT_EQ(out->Samples(), len / 2);
    const std::vector<float> want = ExpectedTrim(input, from, len, 2 * FADE);
    const std::vector<float> got = out->CopyAll();
    EXPECT_EQ(got[std::size_t(2 * PAD)], 1.f);
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_FLOAT_EQ(got[i], want[i]) << i;
}

TEST(VoiceRecorderTrimTest, NothingRecordedHandsOnTheCaptureItself) {
    AudioClipPtr src = MakeClip(Murmur(TAKE_FRAMES));
    EXPECT_EQ(Trim(src, 0), src);
    EXPECT_EQ(Trim(src, -5), src);
    EXPECT_EQ(Trim(nullptr, 100), nullptr);
    EXPECT_EQ(VoiceRecorder::ApplyFadeInOut(nullptr, 8.f, 8.f), nullptr);
}

// ---------------------------------------------------------------------------
// Takes through the engine and the microphone service's fake device.

// Feeds the microphone once per frame, as the main loop's audio update does.
class MicrophonePump : public EngineSystem {
  public:
    bool Enabled = true;
    void BeginFrame() override {
        if (Enabled) Microphone::Update(Time::UnscaledDeltaTime());
    }
};

struct Heard {
    std::string Kind;  // "level" or "end"
    float Level = 0.f;
    AudioClipPtr Clip;
};

class VoiceRecorderTakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        harness.LoadScene(1, [this] {
            recorder = GameObject::Create("VoiceRecorder")->AddComponent<VoiceRecorder>();
        });
        Engine::AddSystem(&pump);
        ends = recorder->OnRecordingEnd.Subscribe([this](AudioClipPtr clip) {
            heard.push_back({"end", 0.f, std::move(clip)});
        });
        levels = recorder->OnLevelChanged.Subscribe([this](float level) {
            heard.push_back({"level", level, nullptr});
        });
    }
    void TearDown() override {
        Engine::RemoveSystem(&pump);
        Microphone::Shutdown();
        Log::SetQuiet(false);
    }
    int Count(const std::string& kind) const {
        return int(std::count_if(heard.begin(), heard.end(),
                                 [&](const Heard& h) { return h.Kind == kind; }));
    }

    test::EngineHarness harness;
    MicrophonePump pump;
    VoiceRecorder* recorder = nullptr;
    std::vector<Heard> heard;
    Subscription ends, levels;
};

TEST_F(VoiceRecorderTakeTest, ATakeLastsThreeSecondsAndHandsOnTheTrimmedVoice) {
    // Half a second of silence, a second of voice, then silence.
    std::vector<float> voice(std::size_t(4 * RATE), 0.f);
    for (int i = RATE / 2; i < RATE / 2 + RATE; ++i) {
        voice[std::size_t(i)] = 0.3f * std::sin(float(i) * 0.05f) + (i % 2 ? 0.05f : -0.05f);
    }
    Microphone::UseFakeDevice("Desk Microphone", voice, RATE);
    LogCapture log;
    const double started = Time::TimeSinceStart();
    ASSERT_TRUE(recorder->StartRecording());
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "녹음이 시작되었습니다."));

    ASSERT_TRUE(harness.StepUntil([&] { return Count("end") > 0; }, 400));
    EXPECT_NEAR(Time::TimeSinceStart() - started, 3.0, 1.5 / 60.0);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(Microphone::IsRecording("Desk Microphone"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "녹음이 종료되었습니다."));

    // Levels on the frames of the take, the clip, then one level of 0.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_GT(Count("level"), 150);
    EXPECT_EQ(heard[heard.size() - 2].Kind, "end");
    EXPECT_EQ(heard.back().Kind, "level");
    EXPECT_EQ(heard.back().Level, 0.f);
    EXPECT_EQ(recorder->MeterLevel(), 0.f);
    for (const Heard& h : heard) {
        ASSERT_GE(h.Level, 0.f);
        ASSERT_LE(h.Level, 1.f);
    }

    // The voice plus 0.1 s either side, doubled and faded.
    AudioClipPtr clip = heard[heard.size() - 2].Clip;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Voice_Trimmed_faded");
    int first = 0, last = TAKE_FRAMES - 1;
    while (std::fabs(voice[std::size_t(first)]) < 0.02f) ++first;
    while (std::fabs(voice[std::size_t(last)]) < 0.02f) --last;
    ASSERT_NEAR(first, RATE / 2, 100);
    ASSERT_NEAR(last, RATE / 2 + RATE, 100);
    const int len = last - first + 1 + 2 * PAD;
    EXPECT_EQ(clip->Samples(), len);
    const std::vector<float> want = ExpectedTrim(voice, first - PAD, len, FADE);
    const std::vector<float> got = clip->CopyAll();
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_FLOAT_EQ(got[i], want[i]) << i;

    // Nothing more after the take.
    const std::size_t after = heard.size();
    harness.Step(30);
    EXPECT_EQ(heard.size(), after);
}

TEST_F(VoiceRecorderTakeTest, StartingDuringATakeChangesNothing) {
    Microphone::UseFakeDevice("Desk Microphone", std::vector<float>(std::size_t(4 * RATE), 0.1f),
                              RATE);
    ASSERT_TRUE(recorder->StartRecording());
    const AudioClipPtr capture = recorder->RecordedClip();
    harness.Step(60);
    const std::size_t before = heard.size();
    const float level = recorder->MeterLevel();
    EXPECT_TRUE(recorder->StartRecording());  // the take goes on
    EXPECT_EQ(heard.size(), before);
    EXPECT_EQ(recorder->RecordedClip(), capture);
    EXPECT_EQ(recorder->MeterLevel(), level);
    EXPECT_TRUE(Microphone::IsRecording("Desk Microphone"));
    // Still one automatic stop, three seconds after the first start.
    harness.Step(115);
    EXPECT_EQ(Count("end"), 0);
    harness.Step(10);
    EXPECT_EQ(Count("end"), 1);
    harness.Step(200);
    EXPECT_EQ(Count("end"), 1);
}

TEST_F(VoiceRecorderTakeTest, NoMicrophoneStartsNothingAndSaysSo) {
    struct Case {
        const char* Name;
        void (*Setup)();
    };
    const Case cases[] = {
        {"no backend", [] { Microphone::Init(false); }},
        {"device unplugged",
         [] {
             Microphone::UseFakeDevice("Desk Microphone", {0.5f}, RATE);
             Microphone::DisconnectFakeDevice();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Setup();
        LogCapture log;
        EXPECT_FALSE(recorder->StartRecording());
        EXPECT_FALSE(recorder->IsRecording());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "마이크 장치가 없습니다."));
        EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "녹음이 시작되었습니다."));
        harness.Step(240);
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(VoiceRecorderTakeTest, AMicrophoneUnpluggedMidTakeKeepsWhatItHeard) {
    Microphone::UseFakeDevice("Desk Microphone", std::vector<float>(std::size_t(4 * RATE), 0.3f),
                              RATE);
    ASSERT_TRUE(recorder->StartRecording());
    harness.Step(60);  // one second of voice
    const int heardFrames = Microphone::GetPosition("Desk Microphone");
    Microphone::DisconnectFakeDevice();
    harness.Step(1);
    EXPECT_FALSE(Microphone::IsRecording("Desk Microphone"));
    EXPECT_TRUE(recorder->IsRecording());  // the take still runs its three seconds
    EXPECT_EQ(Count("end"), 0);
    ASSERT_TRUE(harness.StepUntil([&] { return Count("end") > 0; }, 200));
    // Loud from the first captured frame to the last: all of it, no pads to add.
    AudioClipPtr clip = heard[heard.size() - 2].Clip;
    EXPECT_EQ(clip->Name(), "Voice_Trimmed_faded");
    EXPECT_EQ(clip->Samples(), heardFrames);
    EXPECT_EQ(clip->CopyAll()[std::size_t(RATE / 2)], 0.6f);
}

TEST_F(VoiceRecorderTakeTest, AStopWithNothingWrittenHandsOnTheRawCapture) {
    pump.Enabled = false;  // the device never delivers: the write position stays 0
    Microphone::UseFakeDevice("Desk Microphone", std::vector<float>(std::size_t(RATE), 0.5f), RATE);
    ASSERT_TRUE(recorder->StartRecording());
    ASSERT_TRUE(harness.StepUntil([&] { return Count("end") > 0; }, 400));
    AudioClipPtr clip = heard[heard.size() - 2].Clip;
    EXPECT_EQ(clip, recorder->RecordedClip());
    EXPECT_EQ(clip->Name(), "Microphone");
    EXPECT_EQ(clip->Samples(), TAKE_FRAMES);
    EXPECT_EQ(clip->CopyAll(), std::vector<float>(std::size_t(TAKE_FRAMES), 0.f));
    EXPECT_EQ(Count("level"), 1);  // only the closing 0: nothing was ever captured
}

TEST_F(VoiceRecorderTakeTest, MeterWaitsForAWindowThenMovesAThirdOfTheWayPerFrame) {
    struct Case {
        float Amplitude;
        float Target;  // rms × 12, clamped to 1
        float FrameTime;
        float Step;  // share of the distance covered per frame
    };
    const float third = std::clamp(1.f / 60.f * 20.f, 0.f, 1.f);
    const Case cases[] = {
        {0.05f, 0.6f, 1.f / 60.f, third},
        {0.2f, 1.f, 1.f / 60.f, third},
        {0.f, 0.f, 1.f / 60.f, third},
        {0.05f, 0.6f, 0.1f, 1.f},  // a long frame goes all the way
    };
    pump.Enabled = false;  // fed by hand, to the frame
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Amplitude << " at " << c.FrameTime << " s");
        heard.clear();
        Microphone::UseFakeDevice("Desk Microphone",
                                  std::vector<float>(std::size_t(4 * RATE), c.Amplitude), RATE);
        ASSERT_TRUE(recorder->StartRecording());
        EXPECT_EQ(recorder->MeterLevel(), 0.f);
        // 256 frames captured: not yet a whole window before the write position.
        Microphone::Update(256.5f / RATE);
        ASSERT_EQ(Microphone::GetPosition("Desk Microphone"), 256);
        harness.Step(1, c.FrameTime);
        EXPECT_TRUE(heard.empty());
        // 257 frames: the first level.
        Microphone::Update(1.f / RATE);
        ASSERT_EQ(Microphone::GetPosition("Desk Microphone"), 257);
        float expected = 0.f;
        for (int frame = 0; frame < 5; ++frame) {
            harness.Step(1, c.FrameTime);
            ASSERT_EQ(heard.size(), std::size_t(frame + 1));
            const float level = heard.back().Level;
            EXPECT_NEAR(level, expected + (c.Target - expected) * c.Step, 1e-5f) << frame;
            expected = level;
            Microphone::Update(c.FrameTime);
        }
        // Let the take finish before the next case.
        pump.Enabled = true;
        ASSERT_TRUE(harness.StepUntil([&] { return !recorder->IsRecording(); }, 400));
        pump.Enabled = false;
        EXPECT_EQ(heard.back().Level, 0.f);
    }
}

TEST_F(VoiceRecorderTakeTest, ATakeDiesWithItsObjectAndTheNextOneStartsAfresh) {
    Microphone::UseFakeDevice("Desk Microphone", std::vector<float>(std::size_t(4 * RATE), 0.3f),
                              RATE);
    ASSERT_TRUE(recorder->StartRecording());
    harness.Step(30);
    recorder->Owner()->SetActive(false);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(Microphone::IsRecording("Desk Microphone"));
    recorder->Owner()->SetActive(true);
    harness.Step(240);
    EXPECT_EQ(Count("end"), 0);

    heard.clear();
    ASSERT_TRUE(recorder->StartRecording());
    harness.Step(175);
    EXPECT_EQ(Count("end"), 0);
    ASSERT_TRUE(harness.StepUntil([&] { return Count("end") > 0; }, 20));
    EXPECT_EQ(heard[heard.size() - 2].Clip->Name(), "Voice_Trimmed_faded");
}

}  // namespace
}  // namespace mc
