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

// The camp-song run's five words at their levels in the game's output: a word among k others
// of the same strength keeps about 1/sqrt(k + 1) of its score (0.45 among all five), so one
// floor below that finds it alone or in any crowd, while the other four words together never
// reach it where it is missing.
TEST(VoiceMatchTest, AWordIsFoundAmongOthersAtTheChordsFloorAndNotWhereItIsMissing) {
    constexpr float FLOOR = 0.25f;  // the camp-song run's floor for a voice in its chord
    const float hz[] = {210.f, 300.f, 430.f, 610.f, 870.f};
    std::vector<std::vector<float>> played;
    for (float f : hz) played.push_back(Resample(Word(f, 1.f), VOICE_RATE, OUT_RATE));
    // Word w sounds alone at 0.5 s; at 2 s with one other starting 0.3 s later; at 4 s with
    // two others and at 6 s with all four others, starting together. Then the other four
    // without it.
    struct Crowd {
        double At;
        int Others;
        double Apart;  // seconds between one start and the next
    };
    const Crowd crowds[] = {{0.5, 0, 0.0}, {2.0, 1, 0.3}, {4.0, 2, 0.0}, {6.0, 4, 0.0}};
    for (std::size_t w = 0; w < played.size(); ++w) {
        SCOPED_TRACE(hz[w]);
        std::vector<float> out(std::size_t(11 * OUT_RATE));
        auto mixIn = [&](std::size_t word, double at) {
            for (std::size_t i = 0; i < played[word].size(); ++i)
                out[std::size_t(at * OUT_RATE) + i] += 0.6f * played[word][i];
        };
        for (const Crowd& c : crowds) {
            mixIn(w, c.At);
            for (int k = 1; k <= c.Others; ++k)
                mixIn((w + std::size_t(k)) % played.size(), c.At + c.Apart * k);
        }
        for (std::size_t k = 1; k < played.size(); ++k) mixIn((w + k) % played.size(), 8.5);

        const auto hits = FindVoice(out, OUT_RATE, Word(hz[w], 1.f), VOICE_RATE, FLOOR, 0.3);
        ASSERT_EQ(hits.size(), 4u) << Describe(hits);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(hits[i].Seconds, crowds[i].At, 0.002) << i;
            // Below the floor that took only plays heard alone (0.6) once two others sound.
            if (crowds[i].Others >= 2) {
                EXPECT_LT(hits[i].Score, 0.6f) << i;
            }
        }
    }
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
