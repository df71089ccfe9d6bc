#include "platform/runtime/random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace mc {

namespace {
// One generator for the game, behind a lock so a draw from another thread cannot
// tear its state.
struct Generator {
    std::mutex Mutex;
    std::mt19937 Engine{std::random_device{}()};
};
Generator& Gen() {
    static Generator gen;
    return gen;
}
std::uint32_t DrawStep() {
    std::uniform_int_distribution<std::uint32_t> d(0, Random::GRID_STEPS);
    std::lock_guard<std::mutex> lock(Gen().Mutex);
    return d(Gen().Engine);
}
}  // namespace

float Random::RangeAt(float minInclusive, float maxInclusive, std::uint32_t step) {
    const double t = double(std::min(step, GRID_STEPS)) / double(GRID_STEPS);
    // In double, so min + (max - min) cannot overflow; lerp is exact at both ends, and
    // the clamp keeps the rounding to float from stepping outside the range.
    const float v = float(std::lerp(double(minInclusive), double(maxInclusive), t));
    return std::clamp(v, std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    return RangeAt(0.f, 1.f, DrawStep());
}

float Random::Range(float minInclusive, float maxInclusive) {
    return RangeAt(minInclusive, maxInclusive, DrawStep());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    std::lock_guard<std::mutex> lock(Gen().Mutex);
    return d(Gen().Engine);
}

void Random::Seed(std::uint32_t seed) {
    std::lock_guard<std::mutex> lock(Gen().Mutex);
    Gen().Engine.seed(seed);
}

}  // namespace mc
