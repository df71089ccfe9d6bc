// The voice finder that the adoption road's end-to-end test reads the game's output with.
#include "tests/support/voice_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace mc::test {
namespace {

constexpr int VOICE_RATE = 44100;
constexpr int OUT_RATE = 48000;

// Clips are made at 44.1 kHz while the output runs at 48 kHz, so both mixing and finding have to
// convert between the two rates.
std::vector<float> Word(float baseHz, float seconds) {
    return MadeUpWord(baseHz, seconds, VOICE_RATE);
}

TEST(VoiceMatchTest, FindsEachPlayOfTheVoiceUnderMusicAndNothingElse) {
    const std::vector<float> voice = Word(220.f, 0.8f);
    const std::vector<float> other = Word(330.f, 0.8f);
    // Twelve seconds of "music": steady chords and a little noise.
    std::vector<float> out(std::size_t(12 * OUT_RATE));
    // The fixed seed gives the same noise on every run, so the scores do not vary.
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.f, 0.02f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / OUT_RATE;
        out[i] = 0.12f * std::sin(2.f * 3.14159265f * 262.f * t) +
                 0.1f * std::sin(2.f * 3.14159265f * 392.f * t) + noise(rng);
    }
    // Adds the clip on top of what is there, starting at `at` seconds. There is no bounds check,
    // so a clip must end inside the twelve seconds: the last one starts at 10.0 and ends near
    // 10.8.
    auto mixIn = [&](const std::vector<float>& clip, double at, float gain) {
        const std::vector<float> played = Resample(clip, VOICE_RATE, OUT_RATE);
        for (std::size_t i = 0; i < played.size(); ++i) {
            out[std::size_t(at * OUT_RATE) + i] += gain * played[i];
        }
    };
    for (double at : {1.0, 4.25, 7.5}) mixIn(voice, at, 0.8f);
    mixIn(other, 10.0, 0.8f);

    const auto hits = FindVoice(out, OUT_RATE, voice, VOICE_RATE, 0.5f, 1.0);
    ASSERT_EQ(hits.size(), 3u);
    const double expected[] = {1.0, 4.25, 7.5};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].Seconds, expected[i], 0.002) << i;
        EXPECT_GT(hits[i].Score, 0.8f) << i;
    }
    // A word that was never mixed in must give no hit, although music and other words are present.
    EXPECT_TRUE(FindVoice(out, OUT_RATE, Word(500.f, 0.8f), VOICE_RATE, 0.5f, 1.0).empty());
}

TEST(VoiceMatchTest, ChannelsAndResampling) {
    EXPECT_EQ(ChannelOf({1.f, 2.f, 3.f, 4.f, 5.f, 6.f}, 2, 1), (std::vector<float>{2.f, 4.f, 6.f}));
    // The new middle sample is the mean of its neighbours, and the result stops at the last input
    // sample: three values, not four.
    const std::vector<float> up = Resample({0.f, 1.f}, 1, 2);
    EXPECT_EQ(up, (std::vector<float>{0.f, 0.5f, 1.f}));
}

}  // namespace
}  // namespace mc::test
