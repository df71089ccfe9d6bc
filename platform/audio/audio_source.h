#pragma once
// A playing voice in the mix: one clip, played with a pitch, a volume, mute,
// loop, and an output group of the mixer.
//
// Sources are plain objects made by AudioSystem::CreateSource() and held by
// std::shared_ptr; the game component that owns one plays it. A source that is
// destroyed falls silent at once. Call only from the main thread; the mixing
// thread reads the source's state under the audio system's lock.
//
// Play and position:
//   Play()   starts the clip from the current position (0 after Stop or after the
//            clip ended); a source that is already playing restarts from 0.
//   Pause()  keeps the position; Play() continues from it.
//   Stop()   stops and rewinds to 0.
//   A source that is not looping stops by itself (and rewinds) when the clip ends.
//   Setting a different clip stops the source and rewinds it.
//
// Pitch resamples: at pitch 2 the clip plays twice as fast and an octave higher,
// at 0.5 half as fast and an octave lower (linear interpolation). Pitch 0 holds
// the position; a negative pitch is taken as 0.
//
// A mono clip plays on both output channels; a stereo clip left and right; a
// clip with more channels plays its first two.
#include <array>
#include <memory>
#include <span>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace mc {

namespace detail {
class AudioEngine;
}

class AudioSource {
    struct Key {
        explicit Key() = default;
    };

  public:
    // How many of the most recent output frames GetOutputData can return.
    static constexpr int OUTPUT_HISTORY_FRAMES = 2048;

    explicit AudioSource(Key, std::shared_ptr<detail::AudioEngine> engine);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void Play();  // nothing happens without a clip
    // Play() for every source of `sources` (null entries skipped) under one hold of the
    // mixer's lock, so the mix starts them all at the same output frame: separate Play()
    // calls can fall on either side of a block the mixing thread renders in between.
    static void PlayTogether(std::span<AudioSource* const> sources);
    void Pause();
    void Stop();
    bool IsPlaying() const;

    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip);

    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    // A muted source goes on playing (and advancing) silently.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    AudioMixerGroup OutputGroup() const { return _group; }
    void SetOutputGroup(AudioMixerGroup group);

    // Play position in seconds of the clip and in clip frames. Setting it clamps
    // into the clip ([0, length)); without a clip it is 0.
    float Time() const;
    void SetTime(float seconds);
    int TimeSamples() const;
    void SetTimeSamples(int frames);

    // Fills `out` with the most recent output samples of one output channel (0
    // left, 1 right) after the source's volume and mute, before the mixer
    // groups: oldest first, the newest last. Positions older than the history
    // (or than the start of playback), and every sample of a channel other than
    // 0 or 1, are 0. A stopped source has silent output.
    void GetOutputData(std::span<float> out, int channel) const;

    // Copies clip, loop, pitch, volume, mute and group from a template source
    // (not its play state): the sound manager's pool copies its template this way.
    void CopySettingsFrom(const AudioSource& other);

  private:
    friend class detail::AudioEngine;

    void PlayLocked();  // Play() with the engine's lock held

    // Everything below is written by the main thread and by the mixer under the engine's lock.
    std::shared_ptr<detail::AudioEngine> _engine;
    AudioClipPtr _clip;
    bool _loop = false;
    float _pitch = 1.f;
    float _volume = 1.f;
    bool _mute = false;
    AudioMixerGroup _group = AudioMixerGroup::None;
    bool _playing = false;
    double _position = 0.0;  // in clip frames
    // The latest output frames, a ring: one value per frame for a mono clip, left and
    // right for the others.
    std::array<float, 2 * OUTPUT_HISTORY_FRAMES> _history{};
    int _historyHead = 0;  // next frame slot to write
};

using AudioSourcePtr = std::shared_ptr<AudioSource>;

}  // namespace mc
