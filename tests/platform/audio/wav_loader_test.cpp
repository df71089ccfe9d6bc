/*
 * Builds WAV files in memory and checks what the loader makes of them. MakeWav writes a
 * well-formed file from a layout and raw sample bytes; the tests decode it as it is, or first cut
 * it, overwrite it or fill it with random bytes. A file must either give a clip with the right
 * channels, rate and samples or be refused with an error text. The last tests write real files to
 * a temporary folder to check clip names and the loading of whole folders.
 */
#include "platform/audio/wav_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV stores numbers, and drops anything above 16 bits; Put32 builds
// on this by sending its low half first.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}

// The tests fill this by position, as in {3, 2, 44100, 32, true}, so reordering the fields would
// silently change their cases. Tag 1 means integer samples and 3 means floating point.
struct WavLayout {
    std::uint16_t Tag = 1;
    int Channels = 1;
    std::uint32_t Rate = 22050;
    int Bits = 16;
    bool Extensible = false;
    bool JunkChunkFirst = false;  // an odd-sized chunk before fmt, with its pad byte
};

// A WAV file image with the given raw sample bytes.
Bytes MakeWav(const WavLayout& s, const Bytes& data) {
    Bytes b;
    b.reserve(96 + data.size());
    PutId(b, "RIFF");
    Put32(b, 0);  // patched below
    PutId(b, "WAVE");
    if (s.JunkChunkFirst) {
        PutId(b, "LIST");
        // The size says 3 although four bytes follow: a chunk's size leaves out its pad byte, so a
        // reader has to round up to find the next chunk.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    PutId(b, "fmt ");
    Put32(b, s.Extensible ? 40 : 16);
    Put16(b, s.Extensible ? 0xFFFE : s.Tag);
    Put16(b, std::uint32_t(s.Channels));
    Put32(b, s.Rate);
    Put32(b, s.Rate * std::uint32_t(s.Channels * s.Bits / 8));
    Put16(b, std::uint32_t(s.Channels * s.Bits / 8));
    Put16(b, std::uint32_t(s.Bits));
    if (s.Extensible) {
        // The extension takes 22 bytes: 2 for the valid bits, 4 for the channel mask and 16 for
        // the GUID, whose first two bytes hold the real tag. With the 16 basic bytes and this size
        // field it makes the 40 written above.
        Put16(b, 22);
        Put16(b, std::uint32_t(s.Bits));
        Put32(b, 0);
        Put16(b, s.Tag);  // sub-format GUID: tag, then the fixed tail
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
    }
    PutId(b, "data");
    Put32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
    // The RIFF size does not count the id and the size field itself, 8 bytes in all, but does
    // count a pad byte at the end.
    const std::uint32_t riff = std::uint32_t(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);  // the test machines are little-endian, like WAV
    return b;
}

struct FormatCase {
    const char* Name;
    WavLayout Layout;
    Bytes Data;
    std::vector<float> Expected;
};

// Copies the values as they lie in memory, which keeps even a NaN bit for bit and matches the
// file's byte order on little-endian machines.
Bytes FloatBytes(std::vector<float> v) {
    Bytes b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}
Bytes DoubleBytes(std::vector<double> v) {
    Bytes b(v.size() * 8);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

TEST(WavLoaderTest, DecodesEverySupportedSampleFormat) {
    const float nan = std::nanf("");
    // Integers are divided by half their range. 8-bit samples are unsigned around 128, so 192
    // becomes (192 - 128) / 128 = 0.5; the others are signed, so the 24-bit bytes 00 00 C0 are
    // -4194304 / 8388608 = -0.5. Float samples keep values beyond 1, such as -1.5, and a NaN
    // becomes 0.
    const FormatCase cases[] = {
        {"8-bit", {1, 1, 8000, 8}, {0, 128, 255, 192}, {-1.f, 0.f, 127.f / 128.f, 0.5f}},
        {"16-bit",
         {1, 1, 44100, 16},
         {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0x00},
         {-1.f, 32767.f / 32768.f, 0.5f, 0.f}},
        {"24-bit",
         {1, 1, 48000, 24},
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0},
         {-1.f, 8388607.f / 8388608.f, -0.5f}},
        {"32-bit",
         {1, 1, 96000, 32},
         {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40},
         {-1.f, 0.5f}},
        {"float", {3, 1, 22050, 32}, FloatBytes({0.25f, -1.5f, nan}), {0.25f, -1.5f, 0.f}},
        {"double", {3, 1, 22050, 64}, DoubleBytes({0.125, -0.75}), {0.125f, -0.75f}},
        // Beyond the float range: full scale, not an infinity.
        {"double beyond float",
         {3, 1, 22050, 64},
         DoubleBytes({1e300, -1e300, 1e39, 2.5}),
         {1.f, -1.f, 1.f, 2.5f}},
        {"stereo 16-bit", {1, 2, 11025, 16}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"extensible float",
         {3, 2, 44100, 32, true},
         FloatBytes({0.1f, 0.2f, 0.3f, 0.4f}),
         {0.1f, 0.2f, 0.3f, 0.4f}},
        {"extensible 24-bit", {1, 1, 44100, 24, true}, {0x00, 0x00, 0x40}, {0.5f}},
        {"chunk before fmt", {1, 1, 22050, 16, false, true}, {0x00, 0x40}, {0.5f}},
    };
    for (const FormatCase& c : cases) {
        std::string error;
        auto clip = WavLoader::Decode(MakeWav(c.Layout, c.Data), "clip", &error);
        ASSERT_TRUE(clip) << c.Name << ": " << error;
        EXPECT_EQ(clip->Channels(), c.Layout.Channels) << c.Name;
        EXPECT_EQ(clip->Frequency(), int(c.Layout.Rate)) << c.Name;
        // Samples() counts frames, so the number of values is that times the channels.
        EXPECT_EQ(clip->Samples() * c.Layout.Channels, int(c.Expected.size())) << c.Name;
        const auto got = clip->CopyAll();
        for (std::size_t i = 0; i < c.Expected.size() && i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i], c.Expected[i]) << c.Name << " sample " << i;
        }
    }
}

TEST(WavLoaderTest, RefusesWhatItCannotPlay) {
    const Bytes twoFrames = {0, 0, 0, 0};
    struct Case {
        const char* Name;
        Bytes File;
    };
    Bytes noData = MakeWav({}, twoFrames);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt make 36, so the cut falls right
    // before the data chunk.
    noData.resize(36);  // header and fmt only
    Bytes notWave = MakeWav({}, twoFrames);
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // Each bad file should fail for its own reason: nine channels come with 18 bytes, one whole
    // 16-bit frame, so that only the channel count is wrong. A 24-bit stereo frame takes 6 bytes,
    // so 3 bytes hold none.
    const Case cases[] = {
        {"empty", {}},
        {"riff only", {'R', 'I', 'F', 'F'}},
        {"not wave", notWave},
        {"no data chunk", noData},
        {"compressed", MakeWav({2, 1, 22050, 4}, twoFrames)},
        {"12-bit", MakeWav({1, 1, 22050, 12}, twoFrames)},
        {"16-bit float", MakeWav({3, 1, 22050, 16}, twoFrames)},
        {"no channels", MakeWav({1, 0, 22050, 16}, twoFrames)},
        {"nine channels", MakeWav({1, 9, 22050, 16}, Bytes(18, 0))},
        {"rate 0", MakeWav({1, 1, 0, 16}, twoFrames)},
        {"less than a frame", MakeWav({1, 2, 22050, 24}, {1, 2, 3})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavLoader::Decode(c.File, "x", &error)) << c.Name;
        EXPECT_FALSE(error.empty()) << c.Name;
    }
}

TEST(WavLoaderTest, DataLongerThanTheFileIsReadAsFarAsItGoes) {
    Bytes file = MakeWav({}, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20});
    // Five data bytes are left, two whole samples and half of a third, which must be dropped.
    file.resize(file.size() - 1);  // cut inside the third sample; the header still says 6 bytes
    auto clip = WavLoader::Decode(file, "cut");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->CopyAll(), (std::vector<float>{0.5f, -0.5f}));

    // Streaming writers leave the size at its maximum.
    Bytes streamed = MakeWav({}, {0x00, 0x40});
    // The size field is the four bytes just before the two data bytes; their even number means no
    // pad byte follows.
    const std::size_t sizeField = streamed.size() - 2 - 4;
    std::memset(streamed.data() + sizeField, 0xFF, 4);
    clip = WavLoader::Decode(streamed, "streamed");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 1);
}

TEST(WavLoaderTest, SurvivesRandomDamage) {
    // Truncations, flipped bytes and huge sizes: each damaged file must either
    // decode into a sane clip or be refused; the sanitizer builds catch any read
    // outside the buffer.
    std::vector<Bytes> seeds;
    // The seeds cover a plain header, the extensible one and one with a chunk before fmt; 120
    // bytes make whole frames in all three.
    for (const WavLayout& layout : {WavLayout{1, 2, 44100, 16}, WavLayout{3, 1, 22050, 32, true},
                                    WavLayout{1, 1, 8000, 24, false, true}}) {
        Bytes data(120);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7);
        seeds.push_back(MakeWav(layout, data));
    }
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes file = seeds[std::size_t(round) % seeds.size()];
        switch (rng() % 4) {
            case 0:
                file.resize(rng() % (file.size() + 1));
                break;
            case 1:
                for (int k = 0; k < 4; ++k) file[rng() % file.size()] = std::uint8_t(rng());
                break;
            case 2: {  // a chunk or header size field set to something huge
                // Picks a multiple of 4 from 4 up to size - 8 at most, so the four bytes written
                // below stay inside the file. In a plain header, offset 40 is the data size.
                const std::size_t at = 4 + 4 * (rng() % ((file.size() - 8) / 4));
                const std::uint32_t v = rng() % 2 ? 0xFFFFFFFFu : std::uint32_t(rng());
                std::memcpy(file.data() + at, &v, 4);
                break;
            }
            default:
                for (auto& byte : file) byte = std::uint8_t(rng());
                // The first 12 bytes are made valid again, or nearly all of these files would be
                // refused at the header and the chunk reading behind it would go untested.
                std::memcpy(file.data(), "RIFF\0\0\0\0WAVE", 12);
        }
        // A fresh allocation of exactly the damaged size, so any over-read is seen.
        const Bytes exact(file.begin(), file.end());
        std::string error;
        auto clip = WavLoader::Decode(exact, "fuzz", &error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++decoded;
        ASSERT_GE(clip->Channels(), 1);
        ASSERT_LE(clip->Channels(), 8);
        ASSERT_GT(clip->Frequency(), 0);
        // A sample takes at least one byte in the file, so a clip with more samples than the file
        // has bytes was sized from a false header.
        ASSERT_LE(std::size_t(clip->Samples()) * std::size_t(clip->Channels()) * 1, exact.size());
        for (float v : clip->CopyAll()) ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_GT(decoded, 100);  // the damage left many files readable
}

class WavFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mc_wav_XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the folder's real name is known only
        // after this call. The assertion keeps a test from running without its folder.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        _dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    void Write(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path _dir;
};

TEST_F(WavFilesTest, FilesAreNamedAfterTheirStemAndFoldersLoadInNameOrder) {
    // Written in reverse name order, so the sorted result cannot come from the order of creation.
    // The capital .WAV must be accepted, while the broken file, the text file and the folder named
    // like a sound are skipped.
    Write("SFX_Buy.wav", MakeWav({}, {0x00, 0x40}));
    Write("BGM_Main.WAV", MakeWav({}, {0x00, 0x40}));
    Write("broken.wav", {'R', 'I', 'F', 'F'});
    Write("notes.txt", {'h', 'i'});
    std::filesystem::create_directories(_dir / "sub.wav");

    auto clip = WavLoader::LoadFile((_dir / "SFX_Buy.wav").string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "SFX_Buy");

    std::string error;
    EXPECT_FALSE(WavLoader::LoadFile((_dir / "missing.wav").string(), &error));
    EXPECT_FALSE(error.empty());

    const auto clips = WavLoader::LoadDirectory(_dir.string());
    // The test stops here on a wrong count, because the lines below index both clips.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->Name(), "BGM_Main");
    EXPECT_EQ(clips[1]->Name(), "SFX_Buy");
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(WavLoader::LoadDirectory((_dir / "nowhere").string()).empty());
}

}  // namespace
}  // namespace mc
