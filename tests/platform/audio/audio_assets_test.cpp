// The shipped sounds in assets/Sounds, made by tools/make_sounds.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/sound_types.h"
#include "platform/audio/wav_loader.h"

namespace mc {
namespace {

const std::string SOUNDS = std::string(MC_ASSET_DIR) + "/Sounds";

// Root mean square of `count` samples starting at `from`. Nothing is checked here: `count` must
// not be zero and the range must lie within `s`.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

TEST(AudioAssetsTest, ThereIsExactlyOneClipPerSoundMember) {
    std::set<std::string> expected;
    for (auto name : SFX_TYPE_NAMES) expected.emplace(name);
    for (auto name : BGM_TYPE_NAMES) expected.emplace(name);
    std::set<std::string> found;
    for (const auto& clip : WavLoader::LoadDirectory(SOUNDS)) {
        // A second clip of the same name fails here, since the set alone would hide the duplicate.
        EXPECT_TRUE(found.insert(clip->Name()).second) << clip->Name();
        EXPECT_EQ(clip->Channels(), 1) << clip->Name();
        EXPECT_TRUE(clip->Frequency() == 22050 || clip->Frequency() == 44100) << clip->Name();
    }
    // Comparing whole sets catches both a name without a file and a file without a name.
    EXPECT_EQ(found, expected);
}

TEST(AudioAssetsTest, EffectsRiseFromAndFallToSilenceWithHeadroom) {
    for (auto name : SFX_TYPE_NAMES) {
        auto clip = WavLoader::LoadFile(SOUNDS + "/" + std::string(name) + ".wav");
        // The assertion stops the test on a missing file, before the clip is dereferenced.
        ASSERT_TRUE(clip) << name;
        const auto s = clip->CopyAll();
        EXPECT_LT(clip->Length(), 3.f) << name;
        EXPECT_LT(std::fabs(s.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(s.back()), 0.01f) << name;
        float peak = 0.f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << name;
        // The peak limit of 0.71 is about 3 dB below full scale.
        EXPECT_LT(peak, 0.71f) << name;
    }
}

TEST(AudioAssetsTest, MusicLoopsWithoutASeam) {
    auto clip = WavLoader::LoadFile(SOUNDS + "/BGM_Main.wav");
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->Length(), 30.f);
    const auto s = clip->CopyAll();
    // Played in a loop, the last sample is followed by the first: that step must
    // be no larger than an ordinary step between neighbours.
    double meanStep = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) meanStep += std::fabs(s[i] - s[i - 1]);
    meanStep /= double(s.size() - 1);
    EXPECT_LT(std::fabs(s.front() - s.back()), 3.0 * meanStep);
    // The same loudness on both sides of the loop point.
    const std::size_t second = std::size_t(clip->Frequency());
    // The clip is mono, so Frequency() samples make one second. The 30 s minimum above keeps the
    // two windows well apart.
    const double head = Rms(s, 0, second), tail = Rms(s, s.size() - second, second);
    EXPECT_GT(head, 0.02);
    // Dividing the larger by the smaller tests both directions at once. A silent tail gives
    // infinity and fails too.
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0);
}

}  // namespace
}  // namespace mc
