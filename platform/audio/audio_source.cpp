/*
 * Controls one voice by changing its state under the engine's mutex, so a change never lands in
 * the middle of work done under that lock. The source registers with the engine for its whole life
 * and keeps it alive through _engine. Playback is described by _playing and a fractional _position
 * in clip frames, which Pause keeps and Stop or a new clip resets. GetOutputData reads back recent
 * output from the history ring.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/detail/audio_engine.h"

namespace mc {

using detail::AudioEngine;

AudioSource::AudioSource(Key, std::shared_ptr<AudioEngine> engine) : _engine(std::move(engine)) {
    _engine->Register(this);
}

// _engine is released only after this body has run, so the engine still exists for the call.
AudioSource::~AudioSource() {
    _engine->Unregister(this);
}

void AudioSource::Play() {
    std::lock_guard lock(_engine->Mutex());
    PlayLocked();
}

void AudioSource::PlayLocked() {
    if (!_clip) return;
    // Only a source that is still playing goes back to 0. Pause has cleared _playing, so a paused
    // source goes on from its kept position.
    if (_playing) _position = 0.0;
    _playing = true;
}

void AudioSource::PlayTogether(std::span<AudioSource* const> sources) {
    // Every source is made by the one engine (AudioSystem::CreateSource); one of another
    // engine would be started by itself after the rest.
    const std::shared_ptr<AudioEngine>& engine = AudioEngine::Instance();
    {
        std::lock_guard lock(engine->Mutex());
        for (AudioSource* s : sources)
            if (s != nullptr && s->_engine == engine) s->PlayLocked();
    }
    // Play takes the lock of the source's own engine, so these calls wait until the shared lock
    // has been released.
    for (AudioSource* s : sources)
        if (s != nullptr && s->_engine != engine) s->Play();
}

void AudioSource::Pause() {
    std::lock_guard lock(_engine->Mutex());
    _playing = false;
    AudioEngine::ClearHistory(*this);
}

void AudioSource::Stop() {
    std::lock_guard lock(_engine->Mutex());
    _playing = false;
    _position = 0.0;
    AudioEngine::ClearHistory(*this);
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(_engine->Mutex());
    return _playing;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    std::lock_guard lock(_engine->Mutex());
    // Setting the clip already held leaves a playing source undisturbed.
    if (clip == _clip) return;
    _clip = std::move(clip);
    _playing = false;
    _position = 0.0;
    AudioEngine::ClearHistory(*this);
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(_engine->Mutex());
    _loop = loop;
}

void AudioSource::SetPitch(float pitch) {
    // std::max returns its first argument when that is NaN, so the clamp below would let it
    // through.
    if (std::isnan(pitch)) return;
    std::lock_guard lock(_engine->Mutex());
    _pitch = std::max(pitch, 0.f);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    std::lock_guard lock(_engine->Mutex());
    _volume = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetMute(bool mute) {
    std::lock_guard lock(_engine->Mutex());
    _mute = mute;
}

void AudioSource::SetOutputGroup(AudioMixerGroup group) {
    std::lock_guard lock(_engine->Mutex());
    _group = group;
}

float AudioSource::Time() const {
    std::lock_guard lock(_engine->Mutex());
    return _clip ? float(_position / _clip->Frequency()) : 0.f;
}

int AudioSource::TimeSamples() const {
    std::lock_guard lock(_engine->Mutex());
    return _clip ? int(_position) : 0;
}

namespace {
// A position inside the clip: [0, length).
double ClampPosition(double frames, const AudioClip& clip) {
    if (!(frames > 0.0)) return 0.0;  // also catches NaN
    // The largest double below the length keeps the position inside the clip. Frame 60000 asked of
    // a 48000-frame clip lands just under 48000, and TimeSamples reads 47999.
    return std::min(frames, std::nextafter(double(clip.Samples()), 0.0));
}
}  // namespace

void AudioSource::SetTime(float seconds) {
    std::lock_guard lock(_engine->Mutex());
    if (_clip) _position = ClampPosition(double(seconds) * _clip->Frequency(), *_clip);
}

void AudioSource::SetTimeSamples(int frames) {
    std::lock_guard lock(_engine->Mutex());
    if (_clip) _position = ClampPosition(double(frames), *_clip);
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
    std::fill(out.begin(), out.end(), 0.f);
    if (channel < 0 || channel > 1) return;
    std::lock_guard lock(_engine->Mutex());
    // A longer out keeps zeros at its front: with 3000 values asked for, the first 952 stay 0.
    const std::size_t n = std::min(out.size(), std::size_t(OUTPUT_HISTORY_FRAMES));
    // A mono clip's history holds one value per frame, heard on both channels.
    const std::size_t width = std::size_t(AudioEngine::HistoryWidth(*this));
    // In a two-lane history the right channel of slot 5 is at index 2 * 5 + 1 = 11.
    const std::size_t lane = width == 1 ? 0 : std::size_t(channel);
    // Walk back from the newest frame; out ends with it.
    int slot = _historyHead;
    for (std::size_t j = 0; j < n; ++j) {
        // The head is the next slot to write, so the step back comes before the read; from head 0
        // it wraps to slot 2047.
        slot = slot > 0 ? slot - 1 : OUTPUT_HISTORY_FRAMES - 1;
        out[out.size() - 1 - j] = _history[width * std::size_t(slot) + lane];
    }
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    if (&other == this) return;
    // SetClip takes the engine's lock itself, so it has to run before the lock below is taken. It
    // stops this source only if the clip differs.
    SetClip(other._clip);
    std::lock_guard lock(_engine->Mutex());
    _loop = other._loop;
    _pitch = other._pitch;
    _volume = other._volume;
    _mute = other._mute;
    _group = other._group;
}

}  // namespace mc
