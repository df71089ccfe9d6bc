#pragma once
// Inside the audio system (platform/ only): the state the mixing thread shares
// with the main thread, and the mixing itself.
//
// One engine lives for the whole run (sources keep it alive through a
// shared_ptr). Every source registers itself here; Render() walks them under
// `Mutex`. The lock order is engine lock, then a clip's own lock: the main
// thread never holds a clip's lock while calling into a source.
#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/detail/audio_limiter.h"
#include "platform/audio/detail/mix_kernels.h"

namespace mc::detail {

class AudioEngine {
  public:
    static constexpr int OUTPUT_CHANNELS = 2;

    static const std::shared_ptr<AudioEngine>& Instance();

    std::shared_ptr<AudioSource> CreateSource();

    // Mixes `frames` frames of interleaved stereo into `out` (overwritten):
    // every playing source, its group, the listener volume, the limiter.
    // Takes the lock itself.
    void Render(float* out, int frames);

    // Sets the output rate (the device's, or the null backend's) and clears the
    // limiter. Takes the lock.
    void Configure(int sampleRate);
    int SampleRate() const { return _sampleRate; }

    AudioMixer& Mixer() { return _mixer; }
    std::mutex& Mutex() { return _mutex; }

    // Called by AudioSource's constructor and destructor (they take the lock).
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // Stops every source (Shutdown).
    void StopAll();

    // Static helpers on a source's state, used by AudioSource under the lock.
    static void ClearHistory(AudioSource& s);
    // Floats per frame in a source's output history: 1 for a mono clip (both channels
    // heard the same), 2 (left, right) otherwise.
    static int HistoryWidth(const AudioSource& s);

  private:
    // Frames mixed in one piece (Render splits longer requests).
    static constexpr int MIX_BLOCK = 1024;

    void RenderBlock(float* out, int frames);
    // Adds the source's frames: a mono clip into `mono`, the rest into `out`.
    void MixSource(AudioSource& s, float* out, float* mono, int frames, float groupGain,
                   MixKernels::Isa isa);

    std::mutex _mutex;
    std::vector<AudioSource*> _sources;
    AudioMixer _mixer;
    SoftLimiter _limiter;
    std::array<float, MIX_BLOCK> _monoBus{};  // the mono sources' sum, added to both sides
    int _sampleRate = 48000;
};

}  // namespace mc::detail
