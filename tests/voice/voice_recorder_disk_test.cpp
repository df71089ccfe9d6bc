// The recorder on SDL's real capture and output code, with SDL's disk driver
// reading and writing files instead of a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/runtime/log.h"
#include "platform/microphone/microphone.h"
#include "tests/support/disk_audio.h"
#include "tests/support/engine_harness.h"
#include "voice/voice_recorder.h"

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int TAKE_FRAMES = 3 * RATE;
constexpr int PAD = 4410;

// SDL audio is shut down even when a test fails half-way, so the next test can
// start it again with its own driver settings.
class VoiceRecorderDiskTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        Microphone::Shutdown();
        AudioSystem::Shutdown();
        Log::SetQuiet(false);
    }
};

// First and last frame of the left channel of interleaved stereo output whose
// magnitude exceeds a hair; {-1, -1} for silence.
std::pair<int, int> SoundingSpan(const std::vector<float>& out) {
    int first = -1, last = -1;
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        if (std::fabs(out[2 * f]) > 1e-4f) {
            if (first < 0) first = int(f);
            last = int(f);
        }
    }
    return {first, last};
}

// Plays `clip` at `pitch` on a fresh disk output device; the frames it sounded.
int PlayedFrames(const AudioClipPtr& clip, float pitch) {
    test::DiskAudio disk(1);  // about twenty times faster than real time
    if (!AudioSystem::Init(true) || AudioSystem::DriverName() != "disk") {
        ADD_FAILURE() << "no disk output device";
        return -1;
    }
    EXPECT_EQ(AudioSystem::SampleRate(), AudioSystem::OUTPUT_RATE);
    AudioSourcePtr source = AudioSystem::CreateSource();
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->Play();
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (source->IsPlaying() && Clock::now() < giveUp) {
        AudioSystem::Update(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(source->IsPlaying()) << "the output device stalled";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the silence after it land
    AudioSystem::Shutdown();
    const auto [first, last] = SoundingSpan(disk.ReadOutput());
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(VoiceRecorderDiskTest, ASpokenTakeComesOutTrimmedAndPlaysTwiceAsFastAtPitchTwo) {
    if (!test::HaveTool("espeak-ng") || !test::HaveTool("sox")) {
        GTEST_SKIP() << "espeak-ng and sox are needed to make the speech";
    }
    AudioClipPtr voice;
    std::vector<float> input;
    {
        test::DiskAudio disk(0);  // capture as fast as the file can be read
        const std::string wav = disk.Dir() + "/speech.wav";
        const std::string raw = disk.Dir() + "/speech.raw";
        ASSERT_TRUE(test::MakeSpeechWav("Hello meadow", wav));
        ASSERT_TRUE(test::ConvertToRawFloat(wav, raw, RATE, 1));
        const std::vector<float> speech = test::ReadRawFloat(raw);
        ASSERT_GT(speech.size(), std::size_t(RATE / 4));
        ASSERT_LT(speech.size(), std::size_t(2 * RATE)) << "the speech must fit the take";
        // Half a second of silence before the speech; silence after it to the end.
        input.assign(std::size_t(RATE / 2), 0.f);
        input.insert(input.end(), speech.begin(), speech.end());
        input.resize(std::size_t(TAKE_FRAMES), 0.f);
        disk.SetInput(input);

        Microphone::Init(true);
        ASSERT_EQ(Microphone::DriverName(), "disk")
            << "SDL audio was already running with another driver";
        const auto devices = Microphone::Devices();
        ASSERT_FALSE(devices.empty());

        test::EngineHarness harness;
        VoiceRecorder* recorder = nullptr;
        harness.LoadScene(1, [&] {
            recorder = GameObject::Create("VoiceRecorder")->AddComponent<VoiceRecorder>();
        });
        int ends = 0;
        Subscription sub = recorder->OnRecordingEnd.Subscribe([&](AudioClipPtr clip) {
            ++ends;
            voice = std::move(clip);
        });
        ASSERT_TRUE(recorder->StartRecording());

        // The main loop, frame by frame: the microphone takes what the device
        // delivered (waiting until the device has kept up with game time, as a
        // real device does in real time), then the engine runs the frame.
        for (int frame = 0; frame < 400 && ends == 0; ++frame) {
            const int due = std::min(TAKE_FRAMES, (frame + 1) * RATE / 60);
            const auto giveUp = Clock::now() + std::chrono::seconds(10);
            while (Microphone::IsRecording(devices[0]) &&
                   Microphone::GetPosition(devices[0]) < due && Clock::now() < giveUp) {
                Microphone::Update(1.f / 60.f);
                if (Microphone::GetPosition(devices[0]) < due) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            harness.Step(1);
        }
        ASSERT_EQ(ends, 1);
        Microphone::Shutdown();
    }

    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->Name(), "Voice_Trimmed_faded");
    EXPECT_EQ(voice->Frequency(), RATE);
    EXPECT_EQ(voice->Channels(), 1);
    // The speech from its first to its last loud sample, plus the pads.
    int first = 0, last = TAKE_FRAMES - 1;
    while (std::fabs(input[std::size_t(first)]) < VoiceRecorder::SILENCE_THRESHOLD) ++first;
    while (std::fabs(input[std::size_t(last)]) < VoiceRecorder::SILENCE_THRESHOLD) --last;
    ASSERT_GE(first, RATE / 2);
    EXPECT_EQ(voice->Samples(), (last - first + 1) + 2 * PAD);
    // Sample for sample the capture, doubled, away from the fades.
    const std::vector<float> got = voice->CopyAll();
    for (int i = 400; i < voice->Samples() - 400; ++i) {
        ASSERT_EQ(got[std::size_t(i)], 2.f * input[std::size_t(first - PAD + i)]) << i;
    }

    // The take through a real output device: at pitch 2 it sounds half as long.
    int heardFirst = -1, heardLast = -1;
    for (int i = 0; i < voice->Samples(); ++i) {
        if (std::fabs(got[std::size_t(i)]) > 1e-4f) {
            if (heardFirst < 0) heardFirst = i;
            heardLast = i;
        }
    }
    ASSERT_GE(heardFirst, 0);
    const double clipSpan = double(heardLast - heardFirst + 1);
    const int atOne = PlayedFrames(voice, 1.f);
    const int atTwo = PlayedFrames(voice, 2.f);
    const double rateRatio = double(AudioSystem::OUTPUT_RATE) / RATE;
    EXPECT_NEAR(atOne, clipSpan * rateRatio, 3.0);
    EXPECT_NEAR(atTwo, clipSpan * rateRatio / 2.0, 3.0);
    EXPECT_NEAR(2.0 * atTwo, double(atOne), 4.0);
}

TEST_F(VoiceRecorderDiskTest, ACaptureThatCannotOpenStartsNoTake) {
    test::DiskAudio disk(0);
    // The disk device lists its capture device but cannot open it without its file.
    std::filesystem::remove(disk.InputPath());
    Microphone::Init(true);
    ASSERT_EQ(Microphone::DriverName(), "disk");
    ASSERT_FALSE(Microphone::Devices().empty());

    test::EngineHarness harness;
    VoiceRecorder* recorder = nullptr;
    harness.LoadScene(
        1, [&] { recorder = GameObject::Create("VoiceRecorder")->AddComponent<VoiceRecorder>(); });
    int events = 0;
    Subscription a = recorder->OnRecordingEnd.Subscribe([&](AudioClipPtr) { ++events; });
    Subscription b = recorder->OnLevelChanged.Subscribe([&](float) { ++events; });
    LogCapture log;
    EXPECT_FALSE(recorder->StartRecording());
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "녹음을 시작할 수 없습니다."));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "녹음이 시작되었습니다."));
    harness.Step(240);
    EXPECT_EQ(events, 0);
    Microphone::Shutdown();
}

}  // namespace
}  // namespace mc
