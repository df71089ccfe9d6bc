#pragma once
// Uniform random numbers for the game; seedable so tests repeat.
#include <cstdint>

namespace mc {

class Random {
  public:
    // A float in [minInclusive, maxInclusive]: both ends can come out.
    static float Range(float minInclusive, float maxInclusive);
    // An int in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static float Value();  // [0, 1]
    static void Seed(std::uint32_t seed);
};

}  // namespace mc
