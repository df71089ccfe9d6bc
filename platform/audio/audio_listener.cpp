/*
 * Stores the gain of the whole mix; NaN is dropped first because comparisons with it are false and
 * the clamp would not catch it.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

namespace mc {

void AudioListener::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    _volume.store(std::clamp(volume, 0.f, 1.f), std::memory_order_relaxed);
}

}  // namespace mc
