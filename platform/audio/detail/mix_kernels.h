#pragma once
// Inside the audio system (platform/ only): the inner loops of the mix.
//
// A source's clip is resampled by linear interpolation, one run of output frames at a
// time: a run lies clear of the clip's end (no end or loop test inside it), so its frames
// are formed four or eight at once in vector registers. Each frame is the source's output
// after its volume (what GetOutputData returns later, written into the source's history)
// and goes into the mix times its mixer group's gain. Mono sources go into a mono bus that
// is added to both sides of the stereo mix once, after every source.
//
// Positions stay in double precision from chunk to chunk; only the offsets of the lanes
// inside a chunk (at most 16 frames) are single precision, so a sample differs from the
// frame-by-frame mix by well under 1e-6 of full scale.
#include <cstdint>

namespace mc::detail {

// One run of a source's output frames.
struct ResampleRun {
    const float* Src = nullptr;  // the clip's interleaved samples
    // Or, for a mono clip of 16-bit samples (Src null), those: each reads as value × 2^-15,
    // so the run's frames are exactly those of the same clip in floats.
    const std::int16_t* Src16 = nullptr;
    int Length = 0;  // the clip's frames
    int Channels = 1;
    // Clip position (in frames) of the run's first output frame, and clip frames per output
    // frame (>= 0). Every frame of the run lies at least two frames before the clip's end:
    // Pos + (Frames - 1) * Step <= Length - 2.
    double Pos = 0.0;
    double Step = 1.0;
    float Gain = 1.f;       // the source's volume (0 when muted)
    float GroupGain = 1.f;  // its mixer group's linear gain
    int Frames = 0;
};

class MixKernels {
  public:
    // Which instructions the mono loop may use: the plain build runs on any processor (SSE2
    // on x86-64); the AVX2 one forms eight frames at once from a window of the clip.
    enum class Isa { Plain, Avx2 };
    // The best the processor running the game has (asked once).
    static Isa Best();

    // A mono clip (floats or 16-bit samples): history[k] = frame k after the volume,
    // bus[k] += that × GroupGain. The AVX2 build runs only where the processor has it (else
    // the plain one).
    static void MixMono(const ResampleRun& run, float* bus, float* history, Isa isa);
    // Two or more channels, in floats (the first two are heard): history[2k], history[2k + 1] = the
    // frame's left and right after the volume; out[2k], out[2k + 1] += those × GroupGain.
    static void MixStereo(const ResampleRun& run, float* out, float* history);
    // out (interleaved stereo) = (out + the mono bus on both sides) × volume.
    static void AddMonoBus(const float* bus, int frames, float volume, float* out);
};

}  // namespace mc::detail
