/*
 * Runs Microphone against a fake device whose samples are known in advance, so a test can compare
 * a clip with its source sample by sample. A take begins with Start, which returns the clip at
 * once; the clip then fills only as Update, or AudioSystem::Update, advances the clock. Time is
 * therefore passed in by hand and nothing waits for real audio. The device and the running take
 * are shared static state, which the fixture shuts down after each test.
 */
#include "platform/microphone/microphone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/runtime/log.h"

namespace mc {
namespace {

constexpr int RATE = 44100;
const std::string DEVICE = "Test Microphone";

// Samples 1, 2, 3, ... / 1e6: every captured value tells where it came from.
std::vector<float> Numbered(int n) {
    std::vector<float> s(static_cast<std::size_t>(n));
    // Starts at 1 rather than 0, so that a 0 in a clip can only mean "not written" or silence. The
    // values stay distinct as floats over the few seconds used here.
    for (int i = 0; i < n; ++i) s[std::size_t(i)] = float(i + 1) * 1e-6f;
    return s;
}

class MicrophoneTest : public ::testing::Test {
  protected:
    void TearDown() override { Microphone::Shutdown(); }
};

TEST_F(MicrophoneTest, WithoutADeviceTheListIsEmptyAndNothingStarts) {
    for (bool useSdl : {false, true}) {
        Microphone::Init(useSdl);
        // With SDL the result depends on the machine, so the checks are skipped where a real
        // microphone is found; the pass without SDL still runs them.
        if (useSdl && !Microphone::Devices().empty()) continue;  // a machine with a microphone
        EXPECT_TRUE(Microphone::Devices().empty());
        EXPECT_EQ(Microphone::Start("", false, 3, RATE), nullptr);
        EXPECT_EQ(Microphone::Start("Built-in", false, 3, RATE), nullptr);
        EXPECT_FALSE(Microphone::IsRecording(""));
        EXPECT_EQ(Microphone::GetPosition(""), 0);
        // Updating and ending with no take running must be harmless too.
        Microphone::Update(0.1f);
        Microphone::End("");
    }
    Microphone::RequestPermission();
    EXPECT_TRUE(Microphone::HasPermission());
}

TEST_F(MicrophoneTest, CaptureFillsTheClipAsTheClockAdvances) {
    // Four seconds of samples for a three-second clip, so the clip fills up before the device runs
    // out.
    const std::vector<float> voice = Numbered(RATE * 4);
    Microphone::UseFakeDevice(DEVICE, voice, RATE);
    ASSERT_EQ(Microphone::Devices(), std::vector<std::string>{DEVICE});

    AudioClipPtr clip = Microphone::Start(DEVICE, false, 3, RATE);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Microphone");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), RATE);
    EXPECT_EQ(clip->Samples(), 3 * RATE);
    EXPECT_TRUE(Microphone::IsRecording(DEVICE));
    EXPECT_EQ(Microphone::GetPosition(DEVICE), 0);

    int last = 0;
    // A frame of 1/60 s brings 44100 / 60 = 735 samples, so the position has to grow on every
    // frame. The sum of sixty rounded floats may miss a whole second by a sample, hence the
    // tolerance of 1 below.
    for (int frame = 1; frame <= 60; ++frame) {  // one second at 60 frames a second
        AudioSystem::Update(1.f / 60.f);         // the main loop's call reaches the microphone
        const int pos = Microphone::GetPosition(DEVICE);
        ASSERT_GT(pos, last) << frame;
        last = pos;
    }
    EXPECT_NEAR(last, RATE, 1);
    const auto data = clip->CopyAll();
    for (int i = 0; i < last; ++i) ASSERT_EQ(data[std::size_t(i)], voice[std::size_t(i)]) << i;
    EXPECT_EQ(data[std::size_t(last)], 0.f);  // not yet written

    // Full after three seconds: recording ends by itself and the position stays.
    Microphone::Update(2.5f);
    // The update asked for 2.5 s when only 2 s of room were left. The surplus is dropped, and the
    // position stops at 3 * 44100 = 132300 instead of wrapping to 0 as a looping take would.
    EXPECT_FALSE(Microphone::IsRecording(DEVICE));
    EXPECT_EQ(Microphone::GetPosition(DEVICE), 3 * RATE);
    EXPECT_EQ(clip->CopyAll(), std::vector<float>(voice.begin(), voice.begin() + 3 * RATE));

    // End lets go of the capture; the clip keeps what was written.
    Microphone::End(DEVICE);
    // Unlike a take that filled up by itself, one that was ended reports position 0.
    EXPECT_EQ(Microphone::GetPosition(DEVICE), 0);
    EXPECT_EQ(clip->CopyAll()[100], voice[100]);
}

TEST_F(MicrophoneTest, EndStopsWritingAndANewStartLetsGoOfTheOldClip) {
    Microphone::UseFakeDevice(DEVICE, Numbered(RATE * 4), RATE);
    AudioClipPtr first = Microphone::Start("", false, 3, RATE);  // empty name: the first device
    ASSERT_TRUE(first);
    EXPECT_TRUE(Microphone::IsRecording(DEVICE));
    Microphone::Update(0.5f);
    Microphone::End(DEVICE);
    // Copied after End, so any later difference means that something still writes to the clip.
    const auto kept = first->CopyAll();
    Microphone::Update(0.5f);
    EXPECT_EQ(first->CopyAll(), kept);

    AudioClipPtr second = Microphone::Start(DEVICE, false, 1, RATE);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    Microphone::Update(0.25f);
    EXPECT_EQ(first->CopyAll(), kept);
    // Each take hears the device's samples from their start.
    EXPECT_EQ(second->CopyAll()[0], 1e-6f);

    // Starting while a take runs ends it first.
    AudioClipPtr third = Microphone::Start(DEVICE, false, 1, RATE);
    ASSERT_TRUE(third);
    // Taken after the third Start, when the second clip should already be released; the update
    // that follows may only fill the third.
    const auto secondKept = second->CopyAll();
    Microphone::Update(0.25f);
    EXPECT_EQ(second->CopyAll(), secondKept);
    EXPECT_EQ(Microphone::GetPosition(DEVICE), RATE / 4);
}

TEST_F(MicrophoneTest, LoopingCaptureWrapsRound) {
    const std::vector<float> voice = Numbered(RATE * 3);
    Microphone::UseFakeDevice(DEVICE, voice, RATE);
    AudioClipPtr clip = Microphone::Start(DEVICE, true, 1, RATE);
    ASSERT_TRUE(clip);
    // The two updates bring 33075 + 22050 = 55125 samples into a clip of 44100, so writing wraps
    // once and stops at 55125 - 44100 = 11025.
    Microphone::Update(0.75f);
    Microphone::Update(0.5f);
    EXPECT_TRUE(Microphone::IsRecording(DEVICE));
    const int pos = Microphone::GetPosition(DEVICE);
    EXPECT_NEAR(pos, RATE / 4, 1);
    const auto data = clip->CopyAll();
    // Just before the position: the newest samples; just after it: a second older.
    EXPECT_EQ(data[std::size_t(pos - 1)], voice[std::size_t(RATE + pos - 1)]);
    // Slot 11025 still holds the first pass, voice[11025], while slot 11024 was overwritten with
    // voice[55124].
    EXPECT_EQ(data[std::size_t(pos)], voice[std::size_t(pos)]);

    Microphone::Update(5.f);  // a long stall keeps only the newest second
    EXPECT_TRUE(Microphone::IsRecording(DEVICE));
    // By now 6.25 s have passed and the device had samples for 3 s, so the newest second is all
    // silence.
    EXPECT_EQ(clip->CopyAll()[std::size_t(Microphone::GetPosition(DEVICE))], 0.f);
}

TEST_F(MicrophoneTest, DeviceRateIsConvertedToTheCaptureRate) {
    // A 22050 Hz ramp captured at 44100 Hz: every other sample lies halfway.
    std::vector<float> ramp(22050);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 22050.f;
    Microphone::UseFakeDevice(DEVICE, ramp, 22050);
    AudioClipPtr clip = Microphone::Start(DEVICE, false, 2, RATE);
    ASSERT_TRUE(clip);
    Microphone::Update(0.5f);
    // Position counts samples at the clip's rate, not the device's: 0.5 s is 22050 of them,
    // although the device supplied only 11025.
    EXPECT_EQ(Microphone::GetPosition(DEVICE), RATE / 2);
    const auto data = clip->CopyAll();
    // Clip index 2000 maps to device index 2000 * 22050 / 44100 = 1000, and 2001 maps to 1000.5,
    // the mean of its two neighbours.
    EXPECT_FLOAT_EQ(data[2000], 1000.f / 22050.f);
    EXPECT_FLOAT_EQ(data[2001], 1000.5f / 22050.f);
    Microphone::Update(1.f);  // past the device's samples: silence
    // Clip index 44200 maps to device index 22100, beyond the 22050 samples of the ramp.
    EXPECT_EQ(clip->CopyAll()[RATE + 100], 0.f);
}

TEST_F(MicrophoneTest, ADeviceThatVanishesEndsTheTakeCleanly) {
    Microphone::UseFakeDevice(DEVICE, Numbered(RATE * 3), RATE);
    AudioClipPtr clip = Microphone::Start(DEVICE, false, 3, RATE);
    ASSERT_TRUE(clip);
    Microphone::Update(1.f);
    const int before = Microphone::GetPosition(DEVICE);

    // Opened before the device goes, so that it catches the warning.
    LogCapture log;
    Microphone::DisconnectFakeDevice();
    Microphone::Update(1.f);
    EXPECT_FALSE(Microphone::IsRecording(DEVICE));
    EXPECT_EQ(Microphone::GetPosition(DEVICE), before);  // what was written stays counted
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "disconnected"));
    Microphone::Update(1.f);
    EXPECT_EQ(Microphone::GetPosition(DEVICE), before);
    // The slot at the old position is still empty: the updates after the disconnection wrote
    // nothing.
    EXPECT_EQ(clip->CopyAll()[std::size_t(before)], 0.f);

    EXPECT_TRUE(Microphone::Devices().empty());
    EXPECT_EQ(Microphone::Start(DEVICE, false, 3, RATE), nullptr);
}

TEST_F(MicrophoneTest, FakeDeviceCanBeFedFromAWavFile) {
    // A stereo 16-bit file: left 0.5, right -0.25 -> the device hears their mean.
    std::string dir = (std::filesystem::temp_directory_path() / "mc_mic_XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so from here on dir holds the real directory
    // name.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/take.wav";
    {
        // 16384 / 32768 = 0.5 and -8192 / 32768 = -0.25; their mean is 0.125.
        const std::int16_t frames[] = {16384, -8192, 16384, -8192, 16384, -8192, 16384, -8192};
        const std::uint32_t dataBytes = sizeof frames, rate = 22050, byteRate = rate * 4;
        const std::uint32_t riffBytes = 36 + dataBytes, fmtBytes = 16;
        const std::uint16_t pcm = 1, channels = 2, align = 4, bits = 16;
        // Lives in its own block so that the file is flushed and closed before the device reads
        // it.
        std::ofstream f(path, std::ios::binary);
        // Writes a value's raw bytes, so the declared type of each header field decides its width
        // in the file: changing a uint16_t above to an int would shift everything after it.
        auto put = [&](const auto& v) { f.write(reinterpret_cast<const char*>(&v), sizeof v); };
        f.write("RIFF", 4);
        put(riffBytes);
        f.write("WAVEfmt ", 8);
        put(fmtBytes);
        put(pcm);
        put(channels);
        put(rate);
        put(byteRate);
        put(align);
        put(bits);
        f.write("data", 4);
        put(dataBytes);
        put(frames);
    }
    EXPECT_FALSE(Microphone::UseFakeDeviceFromWav(dir + "/missing.wav"));
    ASSERT_TRUE(Microphone::UseFakeDeviceFromWav(path, DEVICE));
    // Captured at the file's own rate, so clip samples and file frames match one to one.
    AudioClipPtr clip = Microphone::Start(DEVICE, false, 1, 22050);
    ASSERT_TRUE(clip);
    Microphone::Update(0.5f);
    const auto data = clip->CopyAll();
    EXPECT_FLOAT_EQ(data[0], 0.125f);
    EXPECT_FLOAT_EQ(data[3], 0.125f);
    EXPECT_EQ(data[4], 0.f);  // the file is four frames long
    std::filesystem::remove_all(dir);
}

TEST_F(MicrophoneTest, OutOfRangeRequestsAreRefused) {
    Microphone::UseFakeDevice(DEVICE, Numbered(10), RATE);
    struct Case {
        int Seconds, Frequency;
    };
    // Covers zero and negative values for both numbers and a length just over the limit. The last
    // pair would need 3000 * 1000000 = 3,000,000,000 samples, more than a 32-bit int can count.
    for (const Case& c : {Case{0, RATE}, Case{-1, RATE}, Case{3, 0}, Case{3, -44100},
                          Case{Microphone::MAX_LENGTH_SECONDS + 1, RATE}, Case{3000, 1000000}}) {
        EXPECT_EQ(Microphone::Start(DEVICE, false, c.Seconds, c.Frequency), nullptr)
            << c.Seconds << " s at " << c.Frequency;
        EXPECT_FALSE(Microphone::IsRecording(DEVICE));
    }
    EXPECT_EQ(Microphone::Start("Other", false, 3, RATE), nullptr);
}

}  // namespace
}  // namespace mc
