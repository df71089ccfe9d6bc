#include "platform/audio/detail/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"

namespace mc::detail {

const std::shared_ptr<AudioEngine>& AudioEngine::Instance() {
    static const std::shared_ptr<AudioEngine> engine = std::make_shared<AudioEngine>();
    return engine;
}

std::shared_ptr<AudioSource> AudioEngine::CreateSource() {
    return std::make_shared<AudioSource>(AudioSource::Key{}, Instance());
}

void AudioEngine::Configure(int sampleRate) {
    std::lock_guard lock(_mutex);
    _sampleRate = std::max(sampleRate, 1);
    _limiter = SoftLimiter(_sampleRate);
}

void AudioEngine::Register(AudioSource* source) {
    std::lock_guard lock(_mutex);
    _sources.push_back(source);
}

void AudioEngine::Unregister(AudioSource* source) {
    std::lock_guard lock(_mutex);
    std::erase(_sources, source);
}

void AudioEngine::StopAll() {
    std::lock_guard lock(_mutex);
    for (AudioSource* s : _sources) {
        s->_playing = false;
        s->_position = 0.0;
        ClearHistory(*s);
    }
}

void AudioEngine::ClearHistory(AudioSource& s) {
    s._history.fill(0.f);
    s._historyHead = 0;
}

void AudioEngine::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * OUTPUT_CHANNELS, 0.f);
    std::lock_guard lock(_mutex);
    for (AudioSource* s : _sources) {
        if (s->_playing && s->_clip) MixSource(*s, out, frames, _mixer.GroupGain(s->_group));
    }
    const float master = AudioListener::Volume();
    if (master != 1.f) {
        for (int i = 0; i < frames * OUTPUT_CHANNELS; ++i) out[i] *= master;
    }
    _limiter.ProcessStereo(out, frames);
}

void AudioEngine::MixSource(AudioSource& s, float* out, int frames, float groupGain) {
    const AudioClip& clip = *s._clip;
    // The microphone writes into clips from the main thread; hold the clip still.
    std::lock_guard clipLock(clip.Mutex());
    const float* data = clip.DataUnlocked().data();
    const int channels = clip.Channels();
    const int length = clip.Samples();
    const double step = double(std::max(s._pitch, 0.f)) * clip.Frequency() / _sampleRate;
    const float gain = s._mute ? 0.f : s._volume;
    const bool loop = s._loop;
    double pos = s._position;
    float* history = s._history.data();
    int head = s._historyHead;
    bool ended = false;

    for (int i = 0; i < frames; ++i) {
        if (pos >= length) {
            if (!loop) {
                ended = true;
                break;
            }
            pos = std::fmod(pos, double(length));
        }
        const int i0 = int(pos);
        const float frac = float(pos - i0);
        // The frame after the last one is the first when looping; otherwise the
        // last frame is held for its final fraction.
        const int i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
        const float* a = data + static_cast<std::ptrdiff_t>(i0) * channels;
        const float* b = data + static_cast<std::ptrdiff_t>(i1) * channels;
        float l = a[0] + (b[0] - a[0]) * frac;
        float r = channels > 1 ? a[1] + (b[1] - a[1]) * frac : l;
        l *= gain;
        r *= gain;
        history[2 * head] = l;
        history[2 * head + 1] = r;
        head = head + 1 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 1 : 0;
        out[2 * i] += l * groupGain;
        out[2 * i + 1] += r * groupGain;
        pos += step;
    }
    // A clip that has just played its last frame has ended now, not at the next render.
    if (ended || (!loop && pos >= length)) {
        s._playing = false;
        s._position = 0.0;
        ClearHistory(s);
    } else {
        s._position = pos;
        s._historyHead = head;
    }
}

}  // namespace mc::detail
