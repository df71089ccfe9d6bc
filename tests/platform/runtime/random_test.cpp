/*
 * Checks the random generator for repeatable seeded sequences, a half-open integer range and a
 * closed float range. The generator's state is shared and static, so the tests that draw call Seed
 * first, and what they get depends on the order of the calls after it. The grid test needs no
 * seed: RangeAt turns a given step straight into a float, so the ends can be checked exactly,
 * while Range and Value are checked over many draws.
 */
#include "platform/runtime/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace mc {
namespace {

std::vector<float> Draws(std::uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::Range(0.f, 5.f));
        // An int below 1000 converts to float exactly, so comparing two lists loses nothing.
        out.push_back(float(Random::Range(0, 1000)));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(RandomTest, SeededSequencesRepeat) {
    EXPECT_EQ(Draws(123), Draws(123));
    EXPECT_NE(Draws(123), Draws(124));
}

TEST(RandomTest, IntRangeExcludesTheMaximum) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(5, 6), 5);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // A maximum below the minimum is not an error and does not swap the ends: the minimum comes
    // back.
    EXPECT_EQ(Random::Range(4, 1), 4);
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so a signed subtraction would
        // overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

// Each draw lands on one of GRID_STEPS + 1 evenly spaced points; the two outer points
// are exactly the ends, however the ends round, and no point falls outside them.
TEST(RandomTest, FloatGridReachesBothEndsExactly) {
    // The hard cases are ends that are not exact in binary, a width that overflows to infinity
    // (-FLT_MAX to FLT_MAX), reversed ends and two zeros that compare equal.
    const std::vector<std::pair<float, float>> ranges = {
        {0.f, 1.f},          {-3.3f, 7.9f},    {0.1f, 0.7f}, {1e-3f, 1e7f},
        {-FLT_MAX, FLT_MAX}, {100.3f, 100.7f}, {5.f, 2.f},   {-0.f, 0.f},
    };
    const std::uint32_t N = Random::GRID_STEPS;
    for (auto [lo, hi] : ranges) {
        SCOPED_TRACE(testing::Message() << lo << " .. " << hi);
        EXPECT_EQ(Random::RangeAt(lo, hi, 0), lo);
        EXPECT_EQ(Random::RangeAt(lo, hi, N), hi);
        float prev = lo;
        for (std::uint32_t step : {1u, 2u, N / 3, N / 2, N - 2, N - 1}) {
            const float v = Random::RangeAt(lo, hi, step);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, std::fmin(lo, hi));
            ASSERT_LE(v, std::fmax(lo, hi));
            if (lo < hi) {
                ASSERT_GE(v, prev) << "the grid runs from min to max";
            } else {
                ASSERT_LE(v, prev);
            }
            prev = v;
        }
    }
    EXPECT_EQ(Random::RangeAt(0.f, 1.f, N / 2), 0.5f);
    EXPECT_EQ(Random::RangeAt(0.f, 1.f, 1), 1.f / float(N)) << "the grid is as fine as a float";
}

TEST(RandomTest, FloatDrawsCoverTheClosedRange) {
    Random::Seed(1);
    // Two neighbouring floats: half the grid rounds to each, so both ends come out.
    const float lo = 1.f;
    const float hi = std::nextafter(1.f, 2.f);
    std::set<float> ends;
    for (int i = 0; i < 200; ++i) ends.insert(Random::Range(lo, hi));
    EXPECT_EQ(ends, (std::set<float>{lo, hi}));

    float least = 2.f;
    float most = 1.f;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::Range(1.f, 2.f);
        ASSERT_GE(v, 1.f);
        ASSERT_LE(v, 2.f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
        least = std::min(least, v);
        most = std::max(most, v);
    }
    // A draw falls in the lowest thousandth about once in 1000, so 100000 draws give about 100
    // there.
    EXPECT_LT(least, 1.001f);
    EXPECT_GT(most, 1.999f);
    EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
    const float swapped = Random::Range(5.f, 2.f);
    EXPECT_TRUE(swapped >= 2.f && swapped <= 5.f) << swapped;
}

}  // namespace
}  // namespace mc
