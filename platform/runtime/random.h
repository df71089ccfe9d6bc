#pragma once
// Uniform random numbers for the game; seedable so tests repeat.
#include <cstdint>

namespace mc {

class Random {
  public:
    // Floats are drawn as one of GRID_STEPS + 1 evenly spaced points from min to max,
    // so both ends can come out (a float has 24 bits of mantissa).
    static constexpr std::uint32_t GRID_STEPS = 1u << 24;

    // A float in [minInclusive, maxInclusive]: both ends can come out. With the ends
    // swapped the value still lies between them.
    static float Range(float minInclusive, float maxInclusive);
    // An int in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static float Value();  // [0, 1]
    static void Seed(std::uint32_t seed);

    // The value Range(min, max) gives when the draw lands on grid point `step`
    // (0 gives exactly min, GRID_STEPS exactly max).
    static float RangeAt(float minInclusive, float maxInclusive, std::uint32_t step);
};

}  // namespace mc
