// The save loader and the voice reader take whatever is on the disk: truncated
// files, garbage, files far too large. Random mutations of good files must never
// crash or hang them; a file they accept must be one they can write back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Five animals with ids 10001 to 10005: the odd ids are collected, and x runs from -2 to 2 because
// 10003 is subtracted. Only 10002 has a name, in two scripts, so a mutation can also split a
// multi-byte character.
GameSaveData SomeGame() {
    GameSaveData d;
    for (int id = 10001; id <= 10005; ++id) {
        d.AnimalSaveDataDict.Add(id, {id, id % 2 == 1, id == 10002 ? "Kiki 키키" : ""});
        d.AnimalPosSaveDataDict.Add(id, {id, float(id - 10003), -0.5f, 0.f, id % 2});
    }
    d.CurrentGold = 98765;
    d.CostumeSaveData.CostumeBuyStateDict.Add(CostumeID::Cat, true);
    d.CostumeSaveData.EquippedCostumeID = CostumeID::Cat;
    return d;
}

// One random change: cut, flip, insert, repeat, or overwrite with noise.
Bytes Mutate(Bytes b, std::mt19937& rng) {
    // Gives an index below n, and 0 for n == 0, where the modulo would divide by zero.
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(rng() % n); };
    switch (rng() % 6) {
        case 0:
            // The + 1 lets the full length be drawn too, so a cut leaves anything from an empty
            // file to the whole one.
            b.resize(pick(b.size() + 1));
            break;
        case 1:
            // One to eight single-bit flips; two may hit the same bit and cancel out.
            for (int i = 0, n = 1 + int(rng() % 8); i < n && !b.empty(); ++i) {
                b[pick(b.size())] ^= std::uint8_t(1u << (rng() % 8));
            }
            break;
        case 2: {
            Bytes noise(1 + pick(64));
            for (auto& x : noise) x = std::uint8_t(rng());
            b.insert(b.begin() + long(pick(b.size() + 1)), noise.begin(), noise.end());
            break;
        }
        case 3: {
            if (b.empty()) break;
            std::size_t from = pick(b.size());
            // The length is bounded by what follows from, so the range stays inside the file: with
            // 10 bytes and from = 7, len is 1 to 3.
            std::size_t len = 1 + pick(b.size() - from);
            // Copied out first, because a vector must not insert a range of its own elements into
            // itself.
            Bytes chunk(b.begin() + long(from), b.begin() + long(from + len));
            b.insert(b.begin() + long(pick(b.size() + 1)), chunk.begin(), chunk.end());
            break;
        }
        case 4:
            for (auto& x : b)
                if (rng() % 16 == 0) x = std::uint8_t(rng());
            break;
        default:
            // Overwrites one byte with one of nine characters that matter to a JSON parser; % 9
            // stops short of the literal's closing NUL.
            if (!b.empty()) b[pick(b.size())] = std::uint8_t("{}[]\",:0\\"[rng() % 9]);
            break;
    }
    return b;
}

Bytes ToBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
std::string ToText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

class FuzzTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Files::SetPersistentDataPath(dir.Path());
        Log::SetQuiet(true);
    }
    void TearDown() override { Log::SetQuiet(false); }
    test::TempDir dir;
    // The fixed seed makes a failure repeatable. Each test gets a new fixture and so starts the
    // same sequence, whatever ran before it.
    std::mt19937 rng{12345u};
};

TEST_F(FuzzTest, TheSaveReaderSurvivesMutatedFiles) {
    const std::string plain = ToJsonText(SomeGame());
    const Bytes scrambled = ToBytes(SaveLoadSystem::EncryptAndDecrypt(plain));
    int accepted = 0;
    for (int i = 0; i < 10000; ++i) {
        Bytes file;
        // Even rounds damage the stored bytes, odd rounds the JSON beneath the scrambling.
        if (i % 2 == 0) {
            file = Mutate(scrambled, rng);  // the file on the disk damaged
        } else {
            // The text damaged before scrambling: still valid UTF-8 often, and
            // often still JSON, so the field checks are reached.
            Bytes text = Mutate(ToBytes(plain), rng);
            // Scrambling throws on text that is no longer valid UTF-8; such a text goes to the
            // reader as it is, so the round is not lost.
            try {
                file = ToBytes(SaveLoadSystem::EncryptAndDecrypt(ToText(text)));
            } catch (const std::runtime_error&) {
                file = text;
            }
        }
        std::string error;
        auto read = SaveLoadSystem::ReadBytes(file, &error);
        if (read) {
            ++accepted;
            // An accepted state must come back equal after being written as JSON and parsed again.
            EXPECT_EQ(GameSaveDataFromJson(ToJsonText(*read)), *read);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // Without this the test would also pass if the reader refused every file, and the round trip
    // above would never run.
    EXPECT_GT(accepted, 0) << "some mutations keep a readable file";
}

TEST_F(FuzzTest, TheLoaderMovesEveryBadFileAsideAndNeverThrows) {
    const Bytes scrambled = ToBytes(SaveLoadSystem::EncryptAndDecrypt(ToJsonText(SomeGame())));
    for (int i = 0; i < 200; ++i) {
        // Two mutations in a row, so that one may hide or worsen the damage of the other.
        Bytes file = Mutate(Mutate(scrambled, rng), rng);
        ASSERT_TRUE(
            Files::WriteAtomic(SaveLoadSystem::SavePath(), std::span<const std::uint8_t>(file)));
        std::optional<GameSaveData> loaded;
        // The assignment sits inside the macro, so loaded stays empty if LoadGame throws and the
        // check below still has a defined value.
        EXPECT_NO_THROW(loaded = SaveLoadSystem::LoadGame());
        // Either the file read, or it is no longer where the next save would write.
        EXPECT_TRUE(loaded.has_value() || !Files::Exists(SaveLoadSystem::SavePath()));
    }
}

TEST_F(FuzzTest, TheSaveReaderRefusesHugeAndDeeplyNestedFiles) {
    const std::string path = SaveLoadSystem::SavePath();
    // Brackets that match up 200000 levels deep: a parser that recursed once per level could run
    // out of stack.
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    ASSERT_TRUE(
        Files::WriteAtomic(path, std::string_view(SaveLoadSystem::EncryptAndDecrypt(deep))));
    EXPECT_FALSE(SaveLoadSystem::ReadFile(path, nullptr).has_value());
    // A sparse file: refused by its size, before anything is read.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string_view("{}")));
    // Grows the two-byte file to one byte past the limit, the smallest size that must be refused.
    std::filesystem::resize_file(path, SaveLoadSystem::MAX_SAVE_FILE_BYTES + 1);
    std::string error;
    EXPECT_FALSE(SaveLoadSystem::ReadFile(path, &error).has_value());
    // The reason is checked as well, since the padded text could be refused for its content
    // instead of its size.
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST_F(FuzzTest, TheVoiceReaderSurvivesMutatedFiles) {
    auto clip = AudioClip::Create("v", 300, 2, 22050);
    // 300 frames of 2 channels make the 600 samples.
    std::vector<float> samples(600);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 50) / 50.f - 0.5f;
    clip->SetData(samples, 0);
    const Bytes good = WavSaveLoadManager::Encode(*clip);
    for (int i = 0; i < 3000; ++i) {
        Bytes file = Mutate(good, rng);
        // Header fields at random, the ones the reader trusts included.
        if (i % 3 == 0 && file.size() >= 28) {
            for (std::size_t at = 22; at < 28; ++at) file[at] = std::uint8_t(rng());
        }
        std::string error;
        AudioClipPtr read =
            WavSaveLoadManager::Decode(std::span<const std::uint8_t>(file), "LoadedAudio", &error);
        if (read) {
            EXPECT_GT(read->Channels(), 0);
            EXPECT_GT(read->Frequency(), 0);
            // The clip may not claim more audio than the file holds: 300 frames of 2 channels at 2
            // bytes, plus a 44-byte header, need 1244 bytes. The casts come before the product so
            // that it is not computed in int.
            EXPECT_LE(std::size_t(read->Samples()) * std::size_t(read->Channels()) * 2 + 44,
                      file.size());
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST_F(FuzzTest, TheVoiceReaderRefusesAFileFarTooLarge) {
    const std::string path = dir.File("huge.wav");
    auto clip = AudioClip::Create("v", 10, 1, 8000);
    ASSERT_TRUE(
        Files::WriteAtomic(path, std::span<const std::uint8_t>(WavSaveLoadManager::Encode(*clip))));
    std::filesystem::resize_file(path, WavSaveLoadManager::MAX_FILE_BYTES + 2);
    LogCapture log;
    // Load reports a refusal by a null clip and an error line, without throwing.
    EXPECT_EQ(WavSaveLoadManager::Load(path, "x"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Failed to load audio: "));
}

}  // namespace
}  // namespace mc
