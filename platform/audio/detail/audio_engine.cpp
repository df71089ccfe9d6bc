#include "platform/audio/detail/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // In pieces of at most MIX_BLOCK frames, so that the mono bus is a buffer of fixed size
    // and the mixing thread never allocates; sources carry their positions across pieces.
    for (int done = 0; done < frames; done += MIX_BLOCK)
        RenderBlock(out + std::ptrdiff_t(done) * OUTPUT_CHANNELS,
                    std::min(MIX_BLOCK, frames - done));
}

void AudioEngine::RenderBlock(float* out, int frames) {
    std::fill(out, out + std::ptrdiff_t(frames) * OUTPUT_CHANNELS, 0.f);
    float* mono = _monoBus.data();
    std::fill(mono, mono + frames, 0.f);
    std::lock_guard lock(_mutex);
    const MixKernels::Isa isa = MixKernels::Best();
    for (AudioSource* s : _sources) {
        if (s->_playing && s->_clip)
            MixSource(*s, out, mono, frames, _mixer.GroupGain(s->_group), isa);
    }
    MixKernels::AddMonoBus(mono, frames, AudioListener::Volume(), out);
    _limiter.ProcessStereo(out, frames);
}

void AudioEngine::MixSource(AudioSource& s, float* out, float* mono, int frames, float groupGain,
                            MixKernels::Isa isa) {
    constexpr int HISTORY = AudioSource::OUTPUT_HISTORY_FRAMES;
    const AudioClip& clip = *s._clip;
    // The microphone writes into clips from the main thread; hold the clip still.
    std::lock_guard clipLock(clip.Mutex());
    ResampleRun run;
    // A voice of 16-bit samples is read as those (the kernels turn each into its float).
    const bool pcm16 = clip.IsPcm16Unlocked();
    if (pcm16) {
        run.Src16 = clip.Pcm16Unlocked().data();
    } else {
        run.Src = clip.DataUnlocked().data();
    }
    run.Length = clip.Samples();
    run.Channels = clip.Channels();
    run.Step = double(std::max(s._pitch, 0.f)) * clip.Frequency() / _sampleRate;
    run.Gain = s._mute ? 0.f : s._volume;
    run.GroupGain = groupGain;
    const int length = run.Length;
    const bool isMono = run.Channels == 1;
    const int width = HistoryWidth(s);  // floats per frame in the history
    const bool loop = s._loop;
    double pos = s._position;
    int head = s._historyHead;
    bool ended = false;

    int i = 0;
    while (i < frames) {
        if (pos >= length) {
            if (!loop) {
                ended = true;
                break;
            }
            pos = std::fmod(pos, double(length));
        }
        // A run: the frames whose pair of clip frames lies clear of the clip's last frame
        // (one frame to spare for rounding), and that fit the history ring without wrapping.
        const double room = double(length) - 2.0 - pos;
        int m = 0;
        if (room > 0.0) {
            const double fit = run.Step > 0.0 ? std::floor(room / run.Step) + 1.0 : double(frames);
            m = int(std::min<double>({fit, double(frames - i), double(HISTORY - head)}));
        }
        float* history = s._history.data() + std::ptrdiff_t(head) * width;
        if (m > 0) {
            run.Pos = pos;
            run.Frames = m;
            if (isMono)
                MixKernels::MixMono(run, mono + i, history, isa);
            else
                MixKernels::MixStereo(run, out + 2 * i, history);
            pos += double(m) * run.Step;
        } else {
            // Near the clip's end, one frame at a time: the frame after the last one is the
            // first when looping; otherwise the last frame is held for its final fraction.
            m = 1;
            const int i0 = int(pos);
            const float frac = float(pos - i0);
            const int i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
            // Sample `ch` of clip frame `f` (a 16-bit clip is mono).
            auto sample = [&](int f, int ch) {
                return pcm16 ? float(run.Src16[f]) * PCM16_TO_FLOAT
                             : run.Src[std::ptrdiff_t(f) * run.Channels + ch];
            };
            const float a0 = sample(i0, 0), b0 = sample(i1, 0);
            const float l = (a0 + (b0 - a0) * frac) * run.Gain;
            if (isMono) {
                history[0] = l;
                mono[i] += l * groupGain;
            } else {
                const float a1 = sample(i0, 1), b1 = sample(i1, 1);
                const float r = (a1 + (b1 - a1) * frac) * run.Gain;
                history[0] = l;
                history[1] = r;
                out[2 * i] += l * groupGain;
                out[2 * i + 1] += r * groupGain;
            }
            pos += run.Step;
        }
        i += m;
        head += m;
        if (head == HISTORY) head = 0;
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

int AudioEngine::HistoryWidth(const AudioSource& s) {
    return s._clip && s._clip->Channels() == 1 ? 1 : 2;
}

}  // namespace mc::detail
