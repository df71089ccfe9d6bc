// The null output backend: no device. The main thread renders the mix by the frame's real
// time and drops it, so sources play, advance and stop exactly as on a device.
#include <algorithm>
#include <cmath>

#include "platform/audio/detail/audio_output.h"

namespace mc::detail {

namespace {

constexpr int NULL_BLOCK_FRAMES = 1024;
// At most this much is played per frame: after a stall or a system sleep of an hour the game
// must not spend seconds mixing audio nobody hears (a real device does not play on through a
// sleep either).
constexpr double NULL_MAX_STEP_SECONDS = 1.0;

}  // namespace

void NullAudioOutput::Advance(AudioEngine& engine, float realDeltaSeconds) {
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds <= 0.f) return;
    _pendingFrames +=
        std::min(double(realDeltaSeconds), NULL_MAX_STEP_SECONDS) * engine.SampleRate();
    auto frames = static_cast<long long>(_pendingFrames);
    _pendingFrames -= double(frames);
    _scratch.resize(std::size_t(NULL_BLOCK_FRAMES) * AudioEngine::OUTPUT_CHANNELS);
    while (frames > 0) {
        const int n = int(std::min<long long>(frames, NULL_BLOCK_FRAMES));
        engine.Render(_scratch.data(), n);
        frames -= n;
    }
}

}  // namespace mc::detail
