#pragma once
// SoundManager: the background music, the interface sound effects, and the two
// volume settings turned into the levels of the mixer's music and effect groups.
//
// Effects play through a pool of reusable sources, so several can sound at once:
// each source is a child object (PooledSFXSource) of the pool parent, made from
// the effects template in batches of the pool count. A source taken for an effect
// is active and playing; its return routine puts it back, deactivated, at the
// rear of the queue once its clip's length of game time has passed. The pool
// grows by a batch whenever it runs dry and never shrinks. Animal voices do not
// go through here: every figure and the adoption screen have their own sources.
//
// Clips are matched to the sound members by name, exactly as the member is
// spelled ("SFX_Buy" for SFXType::SFX_Buy); a clip whose name is no member is
// logged as "<name> 오디오클립 딕셔너리로 변환실패!" and never played.
//
// Volumes are linear, 0 to 1 by the settings screen but not clamped: the level is
// 20 × log10(volume) dB (-80 dB at or below 0), so 2 gives +6.02 dB. Muting sets a
// group to -80 dB and keeps the stored volume; unmuting restores its level.
//
// Scene set-up (the scene builder, before the object wakes):
//   auto* sound = go->AddComponent<SoundManager>();
//   sound->global = false;                    // scene-bound, like every manager holding references
//   sound->LoadDefaultClips();                // clip lists from assets/Sounds by member name
//   sound->UseDefaultMusicSource();           // loops BGM_Main on the music group from wake-up
//   sound->SetSFXSourcePoolParent(poolObject);
// GameManager then calls Init() (clip maps, first batch of sources).
#include <deque>
#include <map>
#include <vector>

#include "core/mono_singleton.h"
#include "core/sound_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/object.h"

namespace mc {

// One pooled effect source on its own scene object. Deactivating the object
// silences the source, as an engine's audio source component would.
class PooledSFXSource : public Component {
  public:
    explicit PooledSFXSource(AudioSourcePtr source) : _source(std::move(source)) {}
    AudioSource& Source() const { return *_source; }
    void OnDisable() override { _source->Stop(); }

  private:
    AudioSourcePtr _source;
};

class SoundManager : public MonoSingleton<SoundManager> {
  public:
    static constexpr int DEFAULT_POOL_COUNT = 20;

    // --- Scene settings (set by the scene builder before Init) ----------------
    // The mixer with the "BGMVolume" and "SFXVolume" parameters; defaults to the
    // audio system's mixer.
    void SetMixer(AudioMixer* mixer) { _baseMixer = mixer; }
    void SetMixerGroups(AudioMixerGroup bgmGroup, AudioMixerGroup sfxGroup);
    // The music source. With playOnAwake it starts playing (with its own clip,
    // loop and group settings) when the manager wakes.
    void SetBGMSource(AudioSourcePtr source, bool playOnAwake);
    // The template from which the pooled effect sources are copied.
    void SetSFXSource(AudioSourcePtr templateSource);
    // Where the pooled sources are created; the manager's own object when unset.
    void SetSFXSourcePoolParent(GameObject* parent) { _sfxSourcePoolParent = parent; }
    void SetPoolCount(int count) { _poolCount = count; }
    void SetClipLists(std::vector<AudioClipPtr> bgmClips, std::vector<AudioClipPtr> sfxClips);
    // Fills both clip lists with the game's sounds, "<asset root>/Sounds/<member>.wav"
    // for every member of BGMType and SFXType; a missing file is logged as a warning.
    void LoadDefaultClips();
    // Starts reading and decoding those files on a thread of their own (at the start, beside
    // the window's opening); the first LoadDefaultClips takes what it read.
    static void ReadDefaultClipsAhead();
    // A music source on the music group that loops the BGM_Main clip of the list
    // from wake-up (the track the game plays; nothing calls PlayBGM).
    void UseDefaultMusicSource();

    // --- Operations ------------------------------------------------------------
    // Builds both clip maps, then fills the pool once. GameManager calls it at every
    // start of the game scene.
    void Init();
    // Plays a music track in a loop on the music source (nothing when it has no clip).
    void PlayBGM(BGMType bgmType);
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);
    void MuteBGM(bool mute);
    void MuteSFX(bool mute);
    // Plays one effect on a pooled source (nothing when the member has no clip).
    void PlaySFX(SFXType sfxType);
    // The clip maps, from the lists in list order (the later of two equal names wins).
    void Set_BGMClipDict();
    void Set_SFXClipDict();
    // Adds a batch of pool-count sources (deactivated, at the rear of the queue),
    // then takes the front source out of the queue and returns it.
    PooledSFXSource* Fill_SFXSourcePool();

    float CurrentBGMVolume() const { return _currentBGMVolume; }
    float CurrentSFXVolume() const { return _currentSFXVolume; }

    // --- Read-only views (screens and tests) -----------------------------------
    AudioClipPtr BGMClip(BGMType type) const;
    AudioClipPtr SFXClip(SFXType type) const;
    const std::vector<AudioClipPtr>& BGMClipList() const { return _bgmClipList; }
    const std::vector<AudioClipPtr>& SFXClipList() const { return _sfxClipList; }
    // Idle sources, front first.
    const std::deque<PooledSFXSource*>& SFXSourcePool() const { return _sfxSourcePool; }
    const AudioSourcePtr& BGMSource() const { return _bgmSource; }
    int PoolCount() const { return _poolCount; }

    void Awake() override;
    void OnDestroy() override;

  private:
    // Waits the clip's length (read now) in game time, then puts the source back.
    Routine ReturnSFXAsync(PooledSFXSource* sfxSource);
    AudioMixer& Mixer() const;
    GameObject* PoolParent() const;

    AudioMixer* _baseMixer = nullptr;
    AudioMixerGroup _bgmMixerGroup = AudioMixerGroup::Music;
    AudioSourcePtr _bgmSource;
    bool _bgmPlayOnAwake = false;
    std::vector<AudioClipPtr> _bgmClipList;
    std::map<BGMType, AudioClipPtr> _bgmClipDict;
    AudioMixerGroup _sfxMixerGroup = AudioMixerGroup::Effects;
    AudioSourcePtr _sfxSource;
    std::vector<AudioClipPtr> _sfxClipList;
    GameObject* _sfxSourcePoolParent = nullptr;
    int _poolCount = DEFAULT_POOL_COUNT;
    std::deque<PooledSFXSource*> _sfxSourcePool;
    std::map<SFXType, AudioClipPtr> _sfxClipDict;
    float _currentBGMVolume = 1.f;
    float _currentSFXVolume = 1.f;
};

}  // namespace mc
