#pragma once
// The soft limiter at the end of the mix.
//
// Voices are boosted to twice their recorded level and five of them can sing at
// once in a camp, so the sum can reach many times full scale. Hard clipping that
// would sound harsh; instead:
//   1. a peak limiter (stereo-linked, instant attack, ~100 ms release) lowers the
//      gain so that no sample exceeds CEILING;
//   2. a soft knee bends what is left above KNEE (-3 dBFS) smoothly towards
//      full scale, so the output always stays strictly inside (-1, 1).
// Material that stays below -3 dBFS passes unchanged. Samples that are not
// numbers come out as 0.
namespace mc {

class SoftLimiter {
  public:
    static constexpr float KNEE = 0.70794578f;  // -3 dBFS
    static constexpr float CEILING = 0.9f;

    explicit SoftLimiter(int sampleRate = 48000);
    // Limits interleaved stereo frames in place.
    void ProcessStereo(float* samples, int frames);
    // Forgets the gain reduction (back to full gain).
    void Reset() { _gain = 1.f; }
    float CurrentGain() const { return _gain; }

    // The soft knee alone: identity up to KNEE, then a tanh curve that approaches
    // 1 without reaching it.
    static float SoftClip(float x);

  private:
    float _gain = 1.f;
    float _release = 0.f;  // per-sample recovery factor of the gain towards 1
};

}  // namespace mc
