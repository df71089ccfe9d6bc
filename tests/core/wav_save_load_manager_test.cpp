/*
 * Checks the voice file format from both ends: clips are encoded to bytes and read at fixed
 * offsets, and files are saved, damaged and loaded again through the real file layer. Small
 * helpers build a clip from interleaved floats and pick little-endian numbers out of the bytes, so
 * expected values don't depend on the loader under test. The sample tests pin the rounding rules
 * that the file tests then rely on for exact float comparisons. Tests that touch the disk share a
 * fixture with its own directory and a log capture, since refusing a file means a null clip plus
 * an error line.
 */
#include "core/wav_save_load_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// Reads four bytes, lowest first: 88 58 01 00 in hex gives 0x00015888 = 88200. The top byte is
// widened to unsigned before its shift, because a byte of 0x80 or more would otherwise be shifted
// into the sign bit of an int. There is no bounds check, so the caller must know that at + 3 is
// inside the buffer.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + long(at), b.begin() + long(at) + 4);
}

// Samples are interleaved, so the frame count is their number divided by the channels: four floats
// in stereo make two frames. Pass a whole number of frames, as the division drops a remainder, and
// never zero channels.
AudioClipPtr Clip(const std::vector<float>& samples, int channels, int rate) {
    auto clip = AudioClip::Create("c", int(samples.size()) / channels, channels, rate);
    clip->SetData(samples, 0);
    return clip;
}

struct HeaderCase {
    int Channels;
    int Rate;
    std::vector<float> Samples;
};

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderTest, LaysOutTheFortyFourByteHeader) {
    const HeaderCase& c = GetParam();
    auto bytes = WavSaveLoadManager::Encode(*Clip(c.Samples, c.Channels, c.Rate));
    const std::uint32_t data = std::uint32_t(c.Samples.size() * 2);
    // Stops the test on a wrong size, since the reads below index up to byte 43 unchecked.
    ASSERT_EQ(bytes.size(), 44 + data);
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    // The RIFF length leaves out its own tag and length field, eight bytes: 44 + data - 8 = data +
    // 36. Three mono samples are 6 bytes of data, so it reads 42.
    EXPECT_EQ(U32(bytes, 4), data + 36);
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    // Format 1 is plain integer PCM.
    EXPECT_EQ(U16(bytes, 20), 1u);
    EXPECT_EQ(U16(bytes, 22), c.Channels);
    EXPECT_EQ(U32(bytes, 24), std::uint32_t(c.Rate));
    // Bytes per second is rate × channels × 2 bytes a sample; the stereo case gives 22050 × 2 × 2
    // = 88200.
    EXPECT_EQ(U32(bytes, 28), std::uint32_t(c.Rate * c.Channels * 2));
    EXPECT_EQ(U16(bytes, 32), c.Channels * 2);
    EXPECT_EQ(U16(bytes, 34), 16u);
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(U32(bytes, 40), data);
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, WavHeaderTest,
                         ::testing::Values(HeaderCase{1, 44100, {0.f, 0.5f, -0.5f}},
                                           HeaderCase{2, 22050, {0.1f, 0.2f, 0.3f, 0.4f}}));

TEST(WavSamples, StereoFramesKeepTheirChannelOrder) {
    auto bytes = WavSaveLoadManager::Encode(*Clip({1.f, -1.f, 0.5f, 0.f}, 2, 8000));
    std::vector<std::int16_t> pcm;
    for (std::size_t at = 44; at < bytes.size(); at += 2)
        pcm.push_back(std::int16_t(U16(bytes, at)));
    // 0.5 × 32767 = 16383.5, cut to 16383. A swapped pair would put -32767 first.
    EXPECT_THAT(pcm, ::testing::ElementsAre(32767, -32767, 16383, 0));
}

TEST(WavSamples, WritingClampsScalesBy32767AndTruncates) {
    struct Case {
        float In;
        std::int16_t Out;
    };
    // The negative half tells truncation from rounding down: -16383.5 becomes -16383, not -16384.
    // NaN needs its own rule, because it passes through ordinary comparisons and converting it to
    // an integer is undefined in C++.
    for (Case c :
         {Case{1.f, 32767}, Case{-1.f, -32767}, Case{1.4f, 32767}, Case{-3.f, -32767}, Case{0.f, 0},
          Case{0.5f, 16383}, Case{-0.5f, -16383}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
          Case{std::numeric_limits<float>::infinity(), 32767}}) {
        EXPECT_EQ(WavSaveLoadManager::ToPcm16(c.In), c.Out) << c.In;
    }
}

// Dividing by 32768 maps the lowest 16-bit value to exactly -1 and keeps the highest just under 1.
// Writing scales by 32767 instead, so a round trip is not an identity and tests must not expect
// the original floats back.
TEST(WavSamples, ReadingScalesByTwoToTheMinusFifteen) {
    EXPECT_EQ(WavSaveLoadManager::FromPcm16(-32768), -1.f);
    EXPECT_EQ(WavSaveLoadManager::FromPcm16(16384), 0.5f);
    EXPECT_FLOAT_EQ(WavSaveLoadManager::FromPcm16(32767), 32767.f / 32768.f);
    // Written and read back, a full-scale sample loses a factor of 32767/32768.
    EXPECT_EQ(WavSaveLoadManager::FromPcm16(WavSaveLoadManager::ToPcm16(1.f)), 32767.f / 32768.f);
}

class WavFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    // The log's quiet flag and the fault hook outlive a single test, so both are reset here even
    // when a test stops early; a hook left behind would make later writes fail.
    void TearDown() override {
        Log::SetQuiet(false);
        Files::SetFaultHookForTests(nullptr);
    }
    test::TempDir dir;
    LogCapture log;
};

TEST_F(WavFileTest, AMonoClipOfThreeSamplesIsAFiftyByteFileAndReadsBack) {
    const std::string path = dir.File("Voice_10001_Chick.wav");
    WavSaveLoadManager::Save(*Clip({0.25f, -0.5f, 1.f}, 1, 44100), path);
    auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    // 44 header bytes plus 3 samples of 2 bytes.
    EXPECT_EQ(bytes->size(), 50u);
    EXPECT_EQ(U32(*bytes, 4), 42u);
    EXPECT_EQ(U32(*bytes, 28), 88200u);

    AudioClipPtr clip = WavSaveLoadManager::Load(path, "LoadedAudio");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "LoadedAudio");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Samples(), 3);
    // 0.25 × 32767 = 8191.75, stored as 8191 and read back over 32768.
    EXPECT_THAT(clip->CopyAll(),
                ::testing::ElementsAre(8191.f / 32768, -16383.f / 32768, 32767.f / 32768));
}

// A mono voice keeps the file's 16-bit samples (half the memory of floats), read as the
// floats FromPcm16 makes of them; other channel counts are read into floats.
TEST_F(WavFileTest, AMonoVoiceKeepsItsSixteenBitSamplesAndAStereoClipReadsIntoFloats) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string path = dir.File("Voice_" + std::to_string(channels) + ".wav");
        // Six values split evenly both ways: six mono frames or three stereo ones.
        const std::vector<float> written = {0.25f, -0.5f, 1.f, -1.f, 0.001f, 0.75f};
        WavSaveLoadManager::Save(*Clip(written, channels, 22050), path);
        AudioClipPtr clip = WavSaveLoadManager::Load(path, "LoadedAudio");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), channels);
        EXPECT_EQ(clip->Samples(), int(written.size()) / channels);
        std::vector<float> want;
        // Expected values go through the same two conversions as the file, so the comparison can
        // be exact.
        for (float v : written)
            want.push_back(WavSaveLoadManager::FromPcm16(WavSaveLoadManager::ToPcm16(v)));
        EXPECT_EQ(clip->CopyAll(), want);
        std::lock_guard lock(clip->Mutex());
        EXPECT_EQ(clip->IsPcm16Unlocked(), channels == 1);
    }
}

// Bytes after the samples the header counts are read as samples too (the samples
// run to the end of the file); only a header that claims more than there is lies.
TEST_F(WavFileTest, ADataLengthShorterThanTheFileStillReadsToTheEnd) {
    const std::string path = dir.File("v.wav");
    auto bytes = WavSaveLoadManager::Encode(*Clip({0.5f, -0.5f}, 1, 16000));
    // The length was 4, so changing its lowest byte is enough; the other three are already zero.
    bytes[40] = 2;  // one sample of the two
    ASSERT_TRUE(Files::WriteAtomic(path, std::span<const std::uint8_t>(bytes)));
    AudioClipPtr clip = WavSaveLoadManager::Load(path, "x");
    ASSERT_NE(clip, nullptr);
    EXPECT_THAT(clip->CopyAll(), ::testing::ElementsAre(16383.f / 32768, -16383.f / 32768));
}

TEST_F(WavFileTest, UnusableFilesAreLoggedAndLeftInPlace) {
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<std::uint8_t> header = WavSaveLoadManager::Encode(*Clip({0.1f}, 1, 8000));
    // The header still claims two bytes of data, but none follow.
    header.resize(44);
    std::vector<std::uint8_t> oneExtra = header;
    oneExtra.push_back(7);  // 45 bytes: half a sample
    std::vector<std::uint8_t> noChannels = WavSaveLoadManager::Encode(*Clip({0.1f, 0.2f}, 1, 8000));
    noChannels[22] = 0;
    std::vector<std::uint8_t> badRate = noChannels;
    // Puts back the channel count that the copy had zeroed, so this case is about the rate. Byte
    // 27 is the rate's highest, where 0x80 sets the sign bit.
    badRate[22] = 1;
    badRate[27] = 0x80;  // negative rate
    std::vector<std::uint8_t> tooManyChannels =
        WavSaveLoadManager::Encode(*Clip({0.1f, 0.2f}, 1, 8000));
    tooManyChannels[22] = 3;     // two samples, three channels: not one frame
    tooManyChannels[28] = 0xC0;  // 8000 × 3 × 2 = 48000 = 0xBB80
    tooManyChannels[29] = 0x5D;
    tooManyChannels[32] = 6;
    // Headers that lie: each would once have been read as 16-bit samples.
    const std::vector<std::uint8_t> good = WavSaveLoadManager::Encode(*Clip({0.1f, 0.2f}, 1, 8000));
    // Each call patches a fresh copy of the good file, so damage never adds up between cases. The
    // copy doesn't grow the buffer: a patch must end within its 48 bytes.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        std::vector<std::uint8_t> b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + long(at));
        return b;
    };
    // Enough samples for one frame of 32,767 channels, so only the count refuses it.
    std::vector<std::uint8_t> wide =
        WavSaveLoadManager::Encode(*Clip(std::vector<float>(40000, 0.25f), 1, 8000));
    wide[22] = 0xFF;
    wide[23] = 0x7F;
    std::vector<std::uint8_t> kilobyte = good;
    kilobyte.resize(1024);
    // Fills the 980 bytes after the header with a wrapping pattern: offset 255 holds 255, offset
    // 256 holds 0.
    for (std::size_t at = 44; at < kilobyte.size(); ++at) kilobyte[at] = std::uint8_t(at);
    kilobyte[40] = 0x80;  // 10 MB of data claimed in a 1 KB file
    kilobyte[41] = 0x96;
    kilobyte[42] = 0x98;
    kilobyte[43] = 0x00;
    for (const Case& c :
         {Case{"short", {1, 2, 3}}, Case{"header only", header}, Case{"45 bytes", oneExtra},
          Case{"no channels", noChannels}, Case{"bad rate", badRate},
          Case{"partial frame", tooManyChannels}, Case{"32767 channels", wide},
          Case{"2147483647 Hz", with(24, {0xFF, 0xFF, 0xFF, 0x7F})},
          Case{"10 MB of data in 1 KB", kilobyte}, Case{"float samples", with(20, {3, 0})},
          Case{"32-bit float samples", with(32, {4, 0, 32, 0})},
          Case{"8-bit samples", with(34, {8, 0})},
          Case{"byte rate disagrees", with(28, {1, 2, 3, 4})},
          Case{"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
          Case{"no data tag", with(36, {'l', 'i', 's', 't'})}}) {
        const std::string path = dir.File("broken.wav");
        ASSERT_TRUE(Files::WriteAtomic(path, std::span<const std::uint8_t>(c.Bytes)));
        // Without this, an error logged for an earlier case would satisfy the check for this one.
        log.Clear();
        EXPECT_EQ(WavSaveLoadManager::Load(path, "x"), nullptr) << c.Name;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Failed to load audio: ")) << c.Name;
        // Comparing every byte shows that a refused load neither deletes nor rewrites the file.
        EXPECT_EQ(Files::ReadAllBytes(path), c.Bytes) << c.Name;
    }
}

// A refused file stays where it is at start-up; a new recording that replaces it
// keeps it under another name first. A readable voice is simply replaced.
TEST_F(WavFileTest, ANewRecordingKeepsAnUnreadableFileAsideBeforeReplacingIt) {
    const std::string path = dir.File("Voice_10001_Chick.wav");
    auto lying = WavSaveLoadManager::Encode(*Clip({0.5f, 0.25f}, 1, 16000));
    lying[20] = 3;  // a float header
    ASSERT_TRUE(Files::WriteAtomic(path, std::span<const std::uint8_t>(lying)));
    EXPECT_EQ(WavSaveLoadManager::Load(path, "x"), nullptr);
    EXPECT_EQ(Files::ReadAllBytes(path), lying) << "left in place";

    WavSaveLoadManager::Save(*Clip({0.1f}, 1, 16000), path);
    EXPECT_EQ(Files::ReadAllBytes(path), WavSaveLoadManager::Encode(*Clip({0.1f}, 1, 16000)));
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        std::string name = e.path().filename().string();
        // A match at position 0 means the name starts with this text; what follows the dash is
        // left open.
        if (name.rfind("Voice_10001_Chick.wav.unreadable-", 0) == 0) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Files::ReadAllBytes(dir.File(aside[0])), lying);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Kept the unreadable voice file aside"));

    WavSaveLoadManager::Save(*Clip({0.2f}, 1, 16000), path);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    // The two are the current voice and the one set aside earlier; a second copy aside would make
    // three.
    EXPECT_EQ(files, 2u) << "a readable voice is replaced, not kept";
}

// No file is an ordinary state, unlike a damaged one, so not even an informational line is logged.
TEST_F(WavFileTest, AMissingFileGivesNoClipSilently) {
    EXPECT_EQ(WavSaveLoadManager::Load(dir.File("none.wav"), "x"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WavFileTest, AFailedWriteKeepsTheOldVoice) {
    const std::string path = dir.File("v.wav");
    WavSaveLoadManager::Save(*Clip({0.5f}, 1, 8000), path);
    auto before = Files::ReadAllBytes(path);
    // The hook is asked about each named step, and false makes that step fail; here just the write
    // does.
    Files::SetFaultHookForTests([](std::string_view step) { return step != "write"; });
    // The new clip has two samples against one, so a partly replaced file would differ in size as
    // well as content.
    EXPECT_THROW(WavSaveLoadManager::Save(*Clip({0.1f, 0.2f}, 1, 8000), path), std::runtime_error);
    Files::SetFaultHookForTests(nullptr);
    EXPECT_EQ(Files::ReadAllBytes(path), before);
}

}  // namespace
}  // namespace mc
