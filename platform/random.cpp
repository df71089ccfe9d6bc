/*
 * Draws every number from one shared generator, seeded from the random device on first use and
 * restarted by Seed.
 */
#include "platform/random.h"

#include <random>

namespace mc {

namespace {
std::mt19937& Gen() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
constexpr std::uint32_t GRID = 1u << 24;  // the float's mantissa: every step is representable
}  // namespace

float Random::Value() {
    // Both bounds are included, so 0 and GRID can come up and Value() can return exactly 0 or 1.
    std::uniform_int_distribution<std::uint32_t> d(0, GRID);
    return float(d(Gen())) / float(GRID);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

void Random::Seed(std::uint32_t seed) {
    Gen().seed(seed);
}

}  // namespace mc
