#pragma once
// The game's audio mixer (the listener's volume is in audio_listener.h).
//
// Two groups, Music and Effects, each with a level in decibels exposed as a
// named parameter ("BGMVolume" for Music, "SFXVolume" for Effects): 0 dB is full
// level, -80 dB (or less) is silence, and a level above 0 dB amplifies; nothing
// clamps it. Sources routed to no group (AudioMixerGroup::None, the animals'
// voices) play at full level.
//
// Set from the main thread; read by the mixing thread (values are atomics).
#include <atomic>
#include <string_view>

namespace mc {

enum class AudioMixerGroup { None, Music, Effects };

class AudioMixer {
  public:
    static constexpr std::string_view BGM_VOLUME = "BGMVolume";
    static constexpr std::string_view SFX_VOLUME = "SFXVolume";
    static constexpr float SILENCE_DB = -80.f;

    // Sets an exposed parameter (decibels). False, and nothing changed, for an
    // unknown name or a value that is not a finite number.
    bool SetFloat(std::string_view name, float decibels);
    // Reads an exposed parameter. False (and *decibels untouched) for an unknown name.
    bool GetFloat(std::string_view name, float* decibels) const;

    // The level of a group in decibels (None is always 0 dB).
    float GroupLevelDb(AudioMixerGroup group) const;
    // The linear gain a group applies (0 at or below -80 dB).
    float GroupGain(AudioMixerGroup group) const;
    // Both groups back to 0 dB.
    void Reset();

    // 0 at or below -80 dB, otherwise 10^(dB/20) (capped at +120 dB so a huge
    // value cannot overflow the mix).
    static float DecibelsToGain(float decibels);

  private:
    std::atomic<float> _musicDb{0.f};
    std::atomic<float> _effectsDb{0.f};
};

}  // namespace mc
