#include "voice/sound_manager.h"

#include <cmath>
#include <string>
#include <thread>
#include <utility>

#include "platform/audio/audio_system.h"
#include "platform/audio/wav_loader.h"
#include "platform/files/resources.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

// 20 × log10(volume) in single precision; -80 dB (silence) at or below 0.
float VolumeToDecibels(float volume) {
    // The logarithm has no finite value at or below 0, hence the branch. Above it, 1 gives 0 dB
    // and 0.5 gives 20 × -0.301 = -6.02 dB.
    if (volume <= 0.f) return AudioMixer::SILENCE_DB;
    return 20.f * std::log10(volume);
}

// Name → member map shared by both enumerations.
template <class E, class Parse>
void BuildClipDict(const std::vector<AudioClipPtr>& list, std::map<E, AudioClipPtr>& dict,
                   Parse parse) {
    // The map is not cleared first: building again replaces the names it meets and keeps the other
    // entries.
    for (const AudioClipPtr& clip : list) {
        const std::string name = clip ? clip->Name() : std::string();
        // A null clip is never parsed; it falls to the log branch with an empty name.
        if (auto member = clip ? parse(name) : std::nullopt) {
            dict[*member] = clip;  // of two equal names the later wins
        } else {
            Log::Info(name + " 오디오클립 딕셔너리로 변환실패!");
        }
    }
}

std::string SoundPath(std::string_view memberName) {
    return Resources::FilePath("Sounds/" + std::string(memberName), ".wav");
}

// The default clips read ahead: each file's path, its clip (null when it could not be read)
// and why not.
struct ReadClip {
    std::string Path;
    AudioClipPtr Clip;
    std::string Error;
};
struct ClipsAhead {
    std::thread Thread;
    std::vector<ReadClip> Read;  // written by the thread, read once it is joined
    ~ClipsAhead() {
        if (Thread.joinable()) Thread.join();
    }
};
ClipsAhead& Ahead() {
    static ClipsAhead a;
    return a;
}

std::vector<std::string> DefaultClipPaths() {
    std::vector<std::string> paths;
    for (std::string_view name : BGM_TYPE_NAMES) paths.push_back(SoundPath(name));
    for (std::string_view name : SFX_TYPE_NAMES) paths.push_back(SoundPath(name));
    return paths;
}

AudioClipPtr LoadSound(std::string_view memberName) {
    const std::string path = SoundPath(memberName);
    std::string error;
    AudioClipPtr clip;
    // What was read ahead for the same file, taken once.
    for (ReadClip& r : Ahead().Read) {
        if (r.Path != path) continue;
        clip = std::move(r.Clip);
        error = std::move(r.Error);
        r.Path.clear();
        if (!clip) Log::Warning(Fmt("Sound \"{0}\" could not be loaded: {1}", path, error));
        return clip;
    }
    clip = WavLoader::LoadFile(path, &error);
    if (!clip) Log::Warning(Fmt("Sound \"{0}\" could not be loaded: {1}", path, error));
    return clip;
}

}  // namespace

void SoundManager::SetMixerGroups(AudioMixerGroup bgmGroup, AudioMixerGroup sfxGroup) {
    _bgmMixerGroup = bgmGroup;
    _sfxMixerGroup = sfxGroup;
}

void SoundManager::SetBGMSource(AudioSourcePtr source, bool playOnAwake) {
    _bgmSource = std::move(source);
    _bgmPlayOnAwake = playOnAwake;
}

void SoundManager::SetSFXSource(AudioSourcePtr templateSource) {
    _sfxSource = std::move(templateSource);
}

void SoundManager::SetClipLists(std::vector<AudioClipPtr> bgmClips,
                                std::vector<AudioClipPtr> sfxClips) {
    _bgmClipList = std::move(bgmClips);
    _sfxClipList = std::move(sfxClips);
}

void SoundManager::ReadDefaultClipsAhead() {
    ClipsAhead& a = Ahead();
    if (a.Thread.joinable() || !a.Read.empty()) return;
    a.Thread = std::thread([&a, paths = DefaultClipPaths()] {
        for (const std::string& path : paths) {
            ReadClip r;
            r.Path = path;
            r.Clip = WavLoader::LoadFile(path, &r.Error);
            a.Read.push_back(std::move(r));
        }
    });
}

void SoundManager::LoadDefaultClips() {
    _bgmClipList.clear();
    _sfxClipList.clear();
    if (Ahead().Thread.joinable()) Ahead().Thread.join();
    for (std::string_view name : BGM_TYPE_NAMES) {
        if (AudioClipPtr clip = LoadSound(name)) _bgmClipList.push_back(std::move(clip));
    }
    for (std::string_view name : SFX_TYPE_NAMES) {
        if (AudioClipPtr clip = LoadSound(name)) _sfxClipList.push_back(std::move(clip));
    }
    Ahead().Read.clear();  // read for another asset root, or not asked for
}

void SoundManager::UseDefaultMusicSource() {
    AudioSourcePtr source = AudioSystem::CreateSource();
    source->SetOutputGroup(_bgmMixerGroup);
    source->SetLoop(true);
    // Searches the list as it is now, so the clips must be loaded before this call. Without a
    // match the source has no clip, and Awake then does not play it.
    for (const AudioClipPtr& clip : _bgmClipList) {
        if (clip && clip->Name() == BGMTypeName(BGMType::BGM_Main)) source->SetClip(clip);
    }
    SetBGMSource(std::move(source), true);
}

void SoundManager::Awake() {
    if (!AwakeSingleton()) return;
    // Sources the scene did not give: a plain music source and an effects template.
    if (!_bgmSource) {
        _bgmSource = AudioSystem::CreateSource();
        _bgmSource->SetOutputGroup(_bgmMixerGroup);
    }
    if (!_sfxSource) {
        _sfxSource = AudioSystem::CreateSource();
        _sfxSource->SetOutputGroup(_sfxMixerGroup);
    }
    if (_bgmPlayOnAwake && _bgmSource->Clip()) _bgmSource->Play();
}

void SoundManager::OnDestroy() {
    // The music goes with the scene (the pooled sources go with their objects).
    if (_bgmSource) _bgmSource->Stop();
    MonoSingleton<SoundManager>::OnDestroy();
}

void SoundManager::Init() {
    Set_BGMClipDict();
    Set_SFXClipDict();
    // So that sources exist before the first effect; the one handed out is not used.
    Fill_SFXSourcePool();
}

void SoundManager::Set_BGMClipDict() {
    BuildClipDict(_bgmClipList, _bgmClipDict, ParseBGMType);
}

void SoundManager::Set_SFXClipDict() {
    BuildClipDict(_sfxClipList, _sfxClipDict, ParseSFXType);
}

PooledSFXSource* SoundManager::Fill_SFXSourcePool() {
    if (!_sfxSource) _sfxSource = AudioSystem::CreateSource();
    for (int i = 0; i < _poolCount; ++i) {
        AudioSourcePtr source = AudioSystem::CreateSource();
        source->CopySettingsFrom(*_sfxSource);
        // Set after the copy, so the manager's group replaces the one taken from the template.
        source->SetOutputGroup(_sfxMixerGroup);
        GameObject* object = GameObject::Create("SFXSource", PoolParent());
        auto* pooled = object->AddComponent<PooledSFXSource>(std::move(source));
        object->SetActive(false);
        _sfxSourcePool.push_back(pooled);
    }
    // How many sources the pool has made in all: a long run's log shows it stops growing.
    int made = 0;
    // Counted under the parent because sources that are out playing are missing from the queue.
    for (GameObject* child : PoolParent()->Children()) made += child->Name() == "SFXSource";
    Log::Info(Fmt("SoundManager: the effects pool holds {0}", made));
    // A pool count of 0 or less adds nothing; there is then nothing to hand out.
    if (_sfxSourcePool.empty()) return nullptr;
    // From an empty queue and a pool count of 20, this leaves 19 idle sources and hands out one.
    PooledSFXSource* front = _sfxSourcePool.front();
    _sfxSourcePool.pop_front();
    return front;
}

void SoundManager::PlaySFX(SFXType sfxType) {
    auto it = _sfxClipDict.find(sfxType);
    if (it == _sfxClipDict.end()) return;

    PooledSFXSource* pooled = nullptr;
    if (!_sfxSourcePool.empty()) {
        pooled = _sfxSourcePool.front();
        _sfxSourcePool.pop_front();
    } else {
        pooled = Fill_SFXSourcePool();
    }
    if (pooled == nullptr) return;

    AudioSource& source = pooled->Source();
    // Set at each play, so a source made before a change of group follows the new one.
    source.SetOutputGroup(_sfxMixerGroup);
    source.SetClip(it->second);
    pooled->Owner()->SetActive(true);
    source.Play();
    // The manager runs the routine, not the pooled object, because the routine deactivates that
    // object before queueing it.
    StartCoroutine(ReturnSFXAsync(pooled));
}

Routine SoundManager::ReturnSFXAsync(PooledSFXSource* sfxSource) {
    const AudioClipPtr& clip = sfxSource->Source().Clip();
    const float length = clip ? clip->Length() : 0.f;
    // The pooled object lives as long as this routine's owner: both go with the scene.
    Weak<PooledSFXSource> alive(sfxSource);
    co_await WaitForSeconds(length);
    if (!alive) co_return;
    // Deactivating runs the source's OnDisable, which stops it, so it is silent before PlaySFX can
    // take it again.
    sfxSource->Owner()->SetActive(false);
    _sfxSourcePool.push_back(sfxSource);
}

void SoundManager::PlayBGM(BGMType bgmType) {
    auto it = _bgmClipDict.find(bgmType);
    // An unmapped type returns before the source is touched, so the current track plays on.
    if (it == _bgmClipDict.end() || !_bgmSource) return;
    _bgmSource->SetOutputGroup(_bgmMixerGroup);
    _bgmSource->SetClip(it->second);
    _bgmSource->SetLoop(true);
    _bgmSource->Play();
}

void SoundManager::SetBGMVolume(float volume) {
    Mixer().SetFloat(AudioMixer::BGM_VOLUME, VolumeToDecibels(volume));
    _currentBGMVolume = volume;
}

void SoundManager::SetSFXVolume(float volume) {
    Mixer().SetFloat(AudioMixer::SFX_VOLUME, VolumeToDecibels(volume));
    _currentSFXVolume = volume;
}

void SoundManager::MuteBGM(bool mute) {
    if (mute) {
        // Goes straight to the mixer: SetBGMVolume(0) would also overwrite the stored volume that
        // unmuting needs.
        Mixer().SetFloat(AudioMixer::BGM_VOLUME, AudioMixer::SILENCE_DB);
    } else {
        SetBGMVolume(_currentBGMVolume);
    }
}

void SoundManager::MuteSFX(bool mute) {
    if (mute) {
        Mixer().SetFloat(AudioMixer::SFX_VOLUME, AudioMixer::SILENCE_DB);
    } else {
        // With a stored volume of 0.5, unmuting sends 0.5 through the conversion again and the
        // group returns to -6.02 dB.
        SetSFXVolume(_currentSFXVolume);
    }
}

AudioClipPtr SoundManager::BGMClip(BGMType type) const {
    auto it = _bgmClipDict.find(type);
    return it == _bgmClipDict.end() ? nullptr : it->second;
}

AudioClipPtr SoundManager::SFXClip(SFXType type) const {
    auto it = _sfxClipDict.find(type);
    return it == _sfxClipDict.end() ? nullptr : it->second;
}

AudioMixer& SoundManager::Mixer() const {
    // Resolved at each call, so a mixer set later receives the next volume change, not the earlier
    // ones.
    return _baseMixer != nullptr ? *_baseMixer : AudioSystem::Mixer();
}

GameObject* SoundManager::PoolParent() const {
    // Also looked up each time: a parent set after Init receives only later batches, and the
    // logged count covers only its children.
    return _sfxSourcePoolParent != nullptr ? _sfxSourcePoolParent : Owner();
}

}  // namespace mc
