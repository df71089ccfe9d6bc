#pragma once
// Music and interface sounds, and the two volume settings. Clips, the effect pool
// and the mixer come with the sound manager's own code; the start-up calls Init,
// the save reads the two volumes and the restore sets them.
#include "core/mono_singleton.h"
#include "core/sound_types.h"

namespace mc {

class SoundManager : public MonoSingleton<SoundManager> {
  public:
    void Init() {}
    void PlaySFX(SFXType /*sfxType*/) {}

    float CurrentBGMVolume() const { return _currentBGMVolume; }
    float CurrentSFXVolume() const { return _currentSFXVolume; }
    void SetBGMVolume(float volume) { _currentBGMVolume = volume; }
    void SetSFXVolume(float volume) { _currentSFXVolume = volume; }

  private:
    float _currentBGMVolume = 1.f;
    float _currentSFXVolume = 1.f;
};

}  // namespace mc
