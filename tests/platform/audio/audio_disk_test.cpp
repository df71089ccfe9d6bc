// The SDL backends on SDL's disk driver: real device code, files instead of a
// sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/microphone/microphone.h"
#include "tests/support/disk_audio.h"

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

// Steps the main loop's audio call until `done` holds, giving up (and
// failing) after a long wall-clock bound so a broken device cannot hang the run.
template <class F>
bool PumpUntil(F done) {
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        AudioSystem::Update(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lengths of the stretches of sound in interleaved stereo output, where
// stretches are parted by at least `gap` silent frames.
std::vector<int> SoundingStretches(const std::vector<float>& out, int gap) {
    std::vector<int> stretches;
    int start = -1, lastLoud = -1;
    const int frames = int(out.size() / 2);
    for (int f = 0; f < frames; ++f) {
        if (std::fabs(out[2 * std::size_t(f)]) < 1e-4f) continue;
        if (start >= 0 && f - lastLoud > gap) {
            stretches.push_back(lastLoud - start + 1);
            start = -1;
        }
        if (start < 0) start = f;
        lastLoud = f;
    }
    if (start >= 0) stretches.push_back(lastLoud - start + 1);
    return stretches;
}

// SDL picks its driver when its audio subsystem starts, so every test starts
// and stops it; TearDown stops it even when a test fails half-way.
class AudioDiskTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Microphone::Shutdown();
        AudioSystem::Shutdown();
        _disk.reset();
    }
    std::optional<test::DiskAudio> _disk;
};

TEST_F(AudioDiskTest, MicrophoneCapturesSpeechFromTheDiskDevice) {
    if (!test::HaveTool("espeak-ng") || !test::HaveTool("sox")) {
        GTEST_SKIP() << "espeak-ng and sox are needed to make the speech";
    }
    constexpr int RATE = 44100;
    const test::DiskAudio& disk = _disk.emplace(0);  // capture as fast as the file can be read
    const std::string wav = disk.Dir() + "/speech.wav";
    ASSERT_TRUE(test::MakeSpeechWav("Hello little meadow, sing with me", wav));
    ASSERT_TRUE(test::ConvertToRawFloat(wav, disk.InputPath(), RATE, 1));
    const std::vector<float> speech = test::ReadRawFloat(disk.InputPath());
    ASSERT_GT(speech.size(), std::size_t(RATE));

    Microphone::Init(true);
    ASSERT_EQ(Microphone::DriverName(), "disk")
        << "SDL audio was already running with another driver";
    const auto devices = Microphone::Devices();
    ASSERT_FALSE(devices.empty());
    AudioClipPtr clip = Microphone::Start(devices[0], false, 3, RATE);
    ASSERT_TRUE(clip);
    int lastPos = 0;
    bool grew = true;
    const bool full = PumpUntil([&] {
        const int pos = Microphone::GetPosition(devices[0]);
        grew = grew && pos >= lastPos;
        lastPos = pos;
        return !Microphone::IsRecording(devices[0]);
    });
    ASSERT_TRUE(full);
    EXPECT_TRUE(grew);
    EXPECT_EQ(Microphone::GetPosition(devices[0]), 3 * RATE);
    Microphone::End(devices[0]);
    Microphone::Shutdown();

    // Sample for sample what espeak said, then the device's silence.
    const auto got = clip->CopyAll();
    double energy = 0.0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const float expect = i < speech.size() ? speech[i] : 0.f;
        ASSERT_EQ(got[i], expect) << "sample " << i;
        energy += double(got[i]) * got[i];
    }
    EXPECT_GT(std::sqrt(energy / double(got.size())), 0.01);
}

TEST_F(AudioDiskTest, PitchTwoPlaysInHalfTheTimeOnTheDiskDevice) {
    const test::DiskAudio& disk = _disk.emplace(1);  // about twenty times faster than real time
    ASSERT_TRUE(AudioSystem::Init(true));
    ASSERT_EQ(AudioSystem::DriverName(), "disk")
        << "SDL audio was already running with another driver";
    ASSERT_EQ(AudioSystem::SampleRate(), AudioSystem::OUTPUT_RATE);
    std::vector<float> none(2);
    EXPECT_FALSE(AudioSystem::RenderForTests(none, 1));  // the device owns the mix

    // Half a second of a tone that never rests at zero.
    constexpr int FRAMES = AudioSystem::OUTPUT_RATE / 2;
    auto clip = AudioClip::Create("tone", FRAMES, 1, AudioSystem::OUTPUT_RATE);
    std::vector<float> tone(FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        tone[std::size_t(i)] = 0.3f + 0.2f * std::sin(2.f * std::numbers::pi_v<float> * 440.f *
                                                      float(i) / AudioSystem::OUTPUT_RATE);
    }
    clip->SetData(tone, 0);
    auto src = AudioSystem::CreateSource();
    src->SetClip(clip);
    for (float pitch : {1.f, 2.f}) {
        src->SetPitch(pitch);
        src->Play();
        ASSERT_TRUE(PumpUntil([&] { return !src->IsPlaying(); })) << "pitch " << pitch;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // some silence between
    }
    AudioSystem::Shutdown();

    const auto stretches = SoundingStretches(disk.ReadOutput(), 200);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_NEAR(stretches[0], FRAMES, 1);
    EXPECT_NEAR(stretches[1], FRAMES / 2, 1);
}

}  // namespace
}  // namespace mc
