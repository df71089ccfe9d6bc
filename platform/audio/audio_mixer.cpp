/*
 * Holds a decibel level for each of two groups and turns it into a linear gain at mixing time.
 * SetFloat and GetFloat reach the levels by name, while the engine asks GroupGain by enum for each
 * playing source in a block. The two atomics are independent, so no order between them is
 * promised.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace mc {

namespace {
constexpr float MAX_DB = 120.f;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (!std::isfinite(decibels)) return false;
    if (name == BGM_VOLUME) {
        _musicDb.store(decibels, std::memory_order_relaxed);
        return true;
    }
    if (name == SFX_VOLUME) {
        _effectsDb.store(decibels, std::memory_order_relaxed);
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float* decibels) const {
    if (name != BGM_VOLUME && name != SFX_VOLUME) return false;
    if (decibels) {
        *decibels = name == BGM_VOLUME ? _musicDb.load(std::memory_order_relaxed)
                                       : _effectsDb.load(std::memory_order_relaxed);
    }
    return true;
}

float AudioMixer::GroupLevelDb(AudioMixerGroup group) const {
    switch (group) {
        case AudioMixerGroup::Music:
            return _musicDb.load(std::memory_order_relaxed);
        case AudioMixerGroup::Effects:
            return _effectsDb.load(std::memory_order_relaxed);
        case AudioMixerGroup::None:
            break;
    }
    return 0.f;
}

float AudioMixer::GroupGain(AudioMixerGroup group) const {
    return DecibelsToGain(GroupLevelDb(group));
}

void AudioMixer::Reset() {
    _musicDb.store(0.f);
    _effectsDb.store(0.f);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test sends NaN to 0 as well. At exactly -80 the result is 0, not the 0.0001 of
    // the formula; -20 gives 0.1 and 20 gives 10.
    if (!(decibels > SILENCE_DB)) return 0.f;
    return std::pow(10.f, std::min(decibels, MAX_DB) / 20.f);
}

}  // namespace mc
