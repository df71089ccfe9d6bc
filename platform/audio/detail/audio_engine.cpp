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

namespace {

// Frames resampled together: positions inside a run are floats relative to its first
// frame's whole position (exact to about 1e-5 of a frame), and the loop tests (the clip's
// end, the loop point) are made once per run instead of once per frame.
constexpr int RUN = 128;

using V4 = float __attribute__((vector_size(16)));
using V4i = int __attribute__((vector_size(16)));

inline V4 Load4(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(float* p, V4 v) {
    std::memcpy(p, &v, sizeof v);
}

// Linear interpolation of `m` frames starting `rel0` frames after `src` (a clip's frame),
// `step` frames apart, into l (and r for two or more channels), times `gain`. Every frame
// read and the one after it lie inside the clip.
void ResampleRun(const float* src, int channels, float rel0, float step, float gain, int m,
                 float* l, float* r) {
    const V4 lanes{0.f, 1.f, 2.f, 3.f};
    int k = 0;
    for (; k + 4 <= m; k += 4) {
        const V4 pos = rel0 + (lanes + float(k)) * step;
        const V4i whole = __builtin_convertvector(pos, V4i);
        const V4 frac = pos - __builtin_convertvector(whole, V4);
        // The lanes are put together in registers (writing them one by one into memory
        // and reading the vector back would stall on every group of four).
        if (channels == 1) {
            const float* p0 = src + whole[0];
            const float* p1 = src + whole[1];
            const float* p2 = src + whole[2];
            const float* p3 = src + whole[3];
            const V4 a{p0[0], p1[0], p2[0], p3[0]};
            const V4 b{p0[1], p1[1], p2[1], p3[1]};
            Store4(l + k, (a + (b - a) * frac) * gain);
        } else {
            const float* p0 = src + std::ptrdiff_t(whole[0]) * channels;
            const float* p1 = src + std::ptrdiff_t(whole[1]) * channels;
            const float* p2 = src + std::ptrdiff_t(whole[2]) * channels;
            const float* p3 = src + std::ptrdiff_t(whole[3]) * channels;
            const int c = channels;
            const V4 a{p0[0], p1[0], p2[0], p3[0]};
            const V4 b{p0[c], p1[c], p2[c], p3[c]};
            const V4 e{p0[1], p1[1], p2[1], p3[1]};
            const V4 f{p0[c + 1], p1[c + 1], p2[c + 1], p3[c + 1]};
            Store4(l + k, (a + (b - a) * frac) * gain);
            Store4(r + k, (e + (f - e) * frac) * gain);
        }
    }
    for (; k < m; ++k) {
        const float pos = rel0 + float(k) * step;
        const int whole = int(pos);
        const float frac = pos - float(whole);
        const float* p = src + std::ptrdiff_t(whole) * channels;
        l[k] = (p[0] + (p[channels] - p[0]) * frac) * gain;
        if (channels > 1) r[k] = (p[1] + (p[channels + 1] - p[1]) * frac) * gain;
    }
}

// out (interleaved stereo) += (l, r) × groupGain, and the frames into the history ring.
void AddRun(const float* l, const float* r, int m, float groupGain, float* out, float* history,
            int& head) {
    int k = 0;
    for (; k + 4 <= m; k += 4) {
        const V4 lv = Load4(l + k), rv = Load4(r + k);
        const V4 lo = __builtin_shufflevector(lv, rv, 0, 4, 1, 5);
        const V4 hi = __builtin_shufflevector(lv, rv, 2, 6, 3, 7);
        float* o = out + 2 * k;
        Store4(o, Load4(o) + lo * groupGain);
        Store4(o + 4, Load4(o + 4) + hi * groupGain);
        if (head + 4 <= AudioSource::OUTPUT_HISTORY_FRAMES) {
            Store4(history + 2 * head, lo);
            Store4(history + 2 * head + 4, hi);
            head = head + 4 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 4 : 0;
        } else {
            for (int j = 0; j < 4; ++j) {
                history[2 * head] = l[k + j];
                history[2 * head + 1] = r[k + j];
                head = head + 1 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 1 : 0;
            }
        }
    }
    for (; k < m; ++k) {
        out[2 * k] += l[k] * groupGain;
        out[2 * k + 1] += r[k] * groupGain;
        history[2 * head] = l[k];
        history[2 * head + 1] = r[k];
        head = head + 1 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 1 : 0;
    }
}

// A mono run straight into the output: each frame is resampled once and added to both
// sides. Same arithmetic as ResampleRun then AddRun.
void MixMonoRun(const float* src, float rel0, float step, float gain, int m, float groupGain,
                float* out, float* history, int& head) {
    const V4 lanes{0.f, 1.f, 2.f, 3.f};
    int k = 0;
    for (; k + 4 <= m; k += 4) {
        const V4 pos = rel0 + (lanes + float(k)) * step;
        const V4i whole = __builtin_convertvector(pos, V4i);
        const V4 frac = pos - __builtin_convertvector(whole, V4);
        // Each lane's two neighbouring frames in one 8-byte load.
        using V2 = float __attribute__((vector_size(8)));
        // The indexes go through memory: four plain loads are cheaper than four lane
        // extractions.
        alignas(16) int at[4];
        std::memcpy(at, &whole, sizeof at);
        V2 q0, q1, q2, q3;
        std::memcpy(&q0, src + at[0], sizeof q0);
        std::memcpy(&q1, src + at[1], sizeof q1);
        std::memcpy(&q2, src + at[2], sizeof q2);
        std::memcpy(&q3, src + at[3], sizeof q3);
        const V4 x01 = __builtin_shufflevector(q0, q1, 0, 1, 2, 3);
        const V4 x23 = __builtin_shufflevector(q2, q3, 0, 1, 2, 3);
        const V4 a = __builtin_shufflevector(x01, x23, 0, 2, 4, 6);
        const V4 b = __builtin_shufflevector(x01, x23, 1, 3, 5, 7);
        const V4 v = (a + (b - a) * frac) * gain;
        const V4 lo = __builtin_shufflevector(v, v, 0, 0, 1, 1);
        const V4 hi = __builtin_shufflevector(v, v, 2, 2, 3, 3);
        float* o = out + 2 * k;
        Store4(o, Load4(o) + lo * groupGain);
        Store4(o + 4, Load4(o + 4) + hi * groupGain);
        if (head + 4 <= AudioSource::OUTPUT_HISTORY_FRAMES) {
            Store4(history + 2 * head, lo);
            Store4(history + 2 * head + 4, hi);
            head = head + 4 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 4 : 0;
        } else {
            for (int j = 0; j < 4; ++j) {
                history[2 * head] = history[2 * head + 1] = v[j];
                head = head + 1 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 1 : 0;
            }
        }
    }
    for (; k < m; ++k) {
        const float pos = rel0 + float(k) * step;
        const int whole = int(pos);
        const float frac = pos - float(whole);
        const float* p = src + whole;
        const float v = (p[0] + (p[1] - p[0]) * frac) * gain;
        out[2 * k] += v * groupGain;
        out[2 * k + 1] += v * groupGain;
        history[2 * head] = history[2 * head + 1] = v;
        head = head + 1 < AudioSource::OUTPUT_HISTORY_FRAMES ? head + 1 : 0;
    }
}

}  // namespace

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
    alignas(16) float runL[RUN];
    alignas(16) float runR[RUN];

    int i = 0;
    while (i < frames) {
        if (pos >= length) {
            if (!loop) {
                ended = true;
                break;
            }
            pos = std::fmod(pos, double(length));
        }
        // Frames whose pair of clip frames lies clear of the clip's last frame (one frame
        // to spare for the float positions): no end or loop test among them.
        const double room = double(length) - 2.0 - pos;
        int m = 0;
        if (room > 0.0) {
            const double fit = step > 0.0 ? std::floor(room / step) + 1.0 : double(RUN);
            m = int(std::min<double>({fit, double(RUN), double(frames - i)}));
        }
        if (m > 0) {
            const int whole = int(pos);
            if (channels == 1) {
                MixMonoRun(data + whole, float(pos - whole), float(step), gain, m, groupGain,
                           out + 2 * i, history, head);
            } else {
                ResampleRun(data + std::ptrdiff_t(whole) * channels, channels, float(pos - whole),
                            float(step), gain, m, runL, runR);
                AddRun(runL, runR, m, groupGain, out + 2 * i, history, head);
            }
            pos += double(m) * step;
            i += m;
            continue;
        }
        // Near the clip's end, one frame at a time: the frame after the last one is the
        // first when looping; otherwise the last frame is held for its final fraction.
        const int i0 = int(pos);
        const float frac = float(pos - i0);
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
        ++i;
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
