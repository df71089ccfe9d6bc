#include "platform/audio/detail/audio_limiter.h"

#include <algorithm>
#include <cmath>

namespace mc {

namespace {
constexpr float RELEASE_SECONDS = 0.1f;
}

SoftLimiter::SoftLimiter(int sampleRate) {
    const float rate = float(std::max(sampleRate, 1));
    // The gain closes 1 - 1/e of its distance to 1 in RELEASE_SECONDS.
    _release = 1.f - std::exp(-1.f / (RELEASE_SECONDS * rate));
}

float SoftLimiter::SoftClip(float x) {
    if (!std::isfinite(x)) return std::isnan(x) ? 0.f : std::copysign(1.f - 1e-6f, x);
    const float a = std::fabs(x);
    if (a <= KNEE) return x;
    constexpr float ROOM = 1.f - KNEE;
    // The curve leaves the line with slope 1 and never reaches full scale; stay a
    // hair below it even where tanh rounds to 1 in single precision.
    const float y = std::min(KNEE + ROOM * std::tanh((a - KNEE) / ROOM), 1.f - 1e-6f);
    return std::copysign(y, x);
}

namespace {

// Samples are tested in blocks of this many: the inner loop has a fixed length, so the
// compiler turns it into vector comparisons whose masks are tested once per block.
constexpr int BLOCK = 32;

// True when every sample times `gain` is a number of magnitude at most `limit`.
bool AllWithin(const float* samples, int count, float gain, float limit) {
    int i = 0;
    for (; i + BLOCK <= count; i += BLOCK) {
        unsigned outside = 0;
        for (int k = 0; k < BLOCK; ++k)
            outside |= std::fabs(samples[i + k] * gain) <= limit ? 0u : ~0u;
        if (outside) return false;
    }
    for (; i < count; ++i)
        if (!(std::fabs(samples[i] * gain) <= limit)) return false;
    return true;
}

}  // namespace

void SoftLimiter::ProcessStereo(float* samples, int frames) {
    // The common case, quiet material at a gain that no longer moves (full gain, or where
    // the recovery towards it has run out of precision): every sample times the gain stays
    // below the knee, so the gain does not change and the knee passes each one as it is;
    // the loop below would give exactly this.
    if (frames > 0 && _gain + (1.f - _gain) * _release == _gain &&
        AllWithin(samples, 2 * frames, _gain, KNEE)) {
        if (_gain != 1.f) {
            for (int i = 0; i < 2 * frames; ++i) samples[i] *= _gain;
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        float& l = samples[2 * i];
        float& r = samples[2 * i + 1];
        if (std::isnan(l)) l = 0.f;
        if (std::isnan(r)) r = 0.f;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // Recover towards full gain, but never let this sample's peak pass the ceiling.
        _gain += (1.f - _gain) * _release;
        if (peak * _gain > CEILING) _gain = CEILING / peak;
        l = SoftClip(l * _gain);
        r = SoftClip(r * _gain);
    }
}

}  // namespace mc
