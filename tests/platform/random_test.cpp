/*
 * Checks that Random repeats its draws after the same seed and keeps to its range ends, with
 * integer ranges leaving out the maximum and float ranges allowed to reach it.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace mc {
namespace {

TEST(RandomTest, SeededSequencesRepeat) {
    Random::Seed(123);
    std::vector<float> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0.f, 5.f));
    Random::Seed(123);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0.f, 5.f), a[std::size_t(i)]);
}

TEST(RandomTest, IntRangeExcludesTheMaximum) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty or reversed integer range gives back its first argument, so both (4, 4) and (4, 1)
    // yield 4.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
}

TEST(RandomTest, FloatRangeSpansTheWholeClosedRange) {
    Random::Seed(1);
    // Both start at the opposite end of the range, so only real draws near each end can satisfy
    // the final checks.
    float lo = 2.f;
    float hi = 1.f;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Range(1.f, 2.f);
        ASSERT_GE(v, 1.f);
        ASSERT_LE(v, 2.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1.0001f);
    EXPECT_GT(hi, 1.9999f);
    EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

}  // namespace
}  // namespace mc
