#include "platform/audio/detail/mix_kernels.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MC_MIX_X86 1
#endif

namespace mc::detail {

namespace {

using V4 = float __attribute__((vector_size(16)));
using V4i = int __attribute__((vector_size(16)));
using V2 = float __attribute__((vector_size(8)));

inline V4 Load4(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(float* p, V4 v) {
    std::memcpy(p, &v, sizeof v);
}

// A clip sample as a float: a 16-bit one is value × 2^-15 (exact).
inline float Sample(const float* p, std::ptrdiff_t i) {
    return p[i];
}
inline float Sample(const std::int16_t* p, std::ptrdiff_t i) {
    return float(p[i]) * (1.f / 32768.f);
}
// The two neighbouring samples from p on.
inline V2 Pair(const float* p) {
    V2 q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
inline V2 Pair(const std::int16_t* p) {
    return V2{Sample(p, 0), Sample(p, 1)};
}

// Output frame k of a run by itself, as the frame-by-frame mix forms it: the position in
// double precision, the fraction between the two clip frames in single.
struct Frame {
    const float* P;  // the earlier clip frame; the later one is P + Channels
    float Frac;
};
inline Frame FrameAt(const ResampleRun& r, int k) {
    const double pos = r.Pos + double(k) * r.Step;
    const int whole = int(pos);
    return {r.Src + std::ptrdiff_t(whole) * r.Channels, float(pos - whole)};
}

// Four output frames from k on: lane j lies between clip frames Whole + At[j] and the one
// after, at fraction Frac[j].
struct Lanes4 {
    int Whole;
    alignas(16) int At[4];  // through memory: four plain loads beat four lane extractions
    V4 Frac;
};
inline Lanes4 LanesAt(const ResampleRun& r, int k, V4 laneOffsets) {
    const double pos = r.Pos + double(k) * r.Step;
    Lanes4 l;
    l.Whole = int(pos);
    const V4 p = float(pos - l.Whole) + laneOffsets;
    const V4i at = __builtin_convertvector(p, V4i);
    std::memcpy(l.At, &at, sizeof l.At);
    l.Frac = p - __builtin_convertvector(at, V4);
    return l;
}

// Four mono frames at clip positions s + rel + offsets (rel in [0, 1)), into history and bus.
template <class T>
inline void MonoLanes4(const T* s, float rel, V4 offsets, float gain, float groupGain, float* bus,
                       float* history) {
    const V4 p = rel + offsets;
    const V4i whole = __builtin_convertvector(p, V4i);
    const V4 frac = p - __builtin_convertvector(whole, V4);
    // The indexes go through memory (four plain loads beat four lane extractions), and
    // each lane's two neighbouring frames come in one load (8 bytes of floats).
    alignas(16) int at[4];
    std::memcpy(at, &whole, sizeof at);
    const V2 q0 = Pair(s + at[0]), q1 = Pair(s + at[1]), q2 = Pair(s + at[2]), q3 = Pair(s + at[3]);
    const V4 x01 = __builtin_shufflevector(q0, q1, 0, 1, 2, 3);
    const V4 x23 = __builtin_shufflevector(q2, q3, 0, 1, 2, 3);
    const V4 a = __builtin_shufflevector(x01, x23, 0, 2, 4, 6);
    const V4 b = __builtin_shufflevector(x01, x23, 1, 3, 5, 7);
    const V4 v = (a + (b - a) * frac) * gain;
    Store4(history, v);
    Store4(bus, Load4(bus) + v * groupGain);
}

// Mono frames [k, Frames) of a run: eight per position worked out in double precision, in
// two groups of four lanes.
template <class T>
void MixMonoPlain(const ResampleRun& r, const T* src, int k, float* bus, float* history) {
    const double start = r.Pos, step = r.Step;
    const int frames = r.Frames;
    const float gain = r.Gain, groupGain = r.GroupGain;
    const V4 low = V4{0.f, 1.f, 2.f, 3.f} * float(step);
    const V4 high = V4{4.f, 5.f, 6.f, 7.f} * float(step);
    for (; k + 8 <= frames; k += 8) {
        const double pos = start + double(k) * step;
        const int whole = int(pos);
        const float rel = float(pos - whole);
        MonoLanes4(src + whole, rel, low, gain, groupGain, bus + k, history + k);
        MonoLanes4(src + whole, rel, high, gain, groupGain, bus + k + 4, history + k + 4);
    }
    for (; k < frames; ++k) {
        const double pos = start + double(k) * step;
        const int whole = int(pos);
        const float frac = float(pos - whole);
        const float a = Sample(src, whole), b = Sample(src, whole + 1);
        const float v = (a + (b - a) * frac) * gain;
        history[k] = v;
        bus[k] += v * groupGain;
    }
}

#ifdef MC_MIX_X86
// How far ahead of a chunk the clip is fetched into the cache (a few cache lines).
constexpr int PREFETCH_FRAMES = 192;

// Eight clip samples from p on, as floats: 16-bit ones as their plain values, whose 2^-15
// (UNIT) the loop takes into the volume instead. That changes no bit of a frame: scaling by
// a power of two is exact, so every sum and product rounds just as with the scaled values
// (for any volume above 1e-33, where the scaled volume would lose bits).
__attribute__((target("avx2"))) inline __m256 Load8(const float* p) {
    return _mm256_loadu_ps(p);
}
__attribute__((target("avx2"))) inline __m256 Load8(const std::int16_t* p) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(s));
}
template <class T>
constexpr float UNIT = 1.f;
template <>
constexpr float UNIT<std::int16_t> = 1.f / 32768.f;

// Mono frames eight at a time, from a window of the clip loaded whole and permuted into the
// lanes (no gathering of single samples): WINDOW 8 serves steps below 0.99, where the eight
// frames and the ones after them lie within nine clip frames; WINDOW 16 steps below 1.99.
// Returns how many frames it formed; it stops where the window would reach past the clip.
template <int WINDOW, class T>
__attribute__((target("avx2"))) int MixMonoAvx2(const ResampleRun& r, const T* src, float* bus,
                                                float* history) {
    const double start = r.Pos, step = r.Step;
    const int frames = r.Frames, length = r.Length;
    const __m256 laneOffsets = _mm256_mul_ps(_mm256_setr_ps(0.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f),
                                             _mm256_set1_ps(float(step)));
    const __m256 gain = _mm256_set1_ps(r.Gain * UNIT<T>);
    const __m256 groupGain = _mm256_set1_ps(r.GroupGain);
    const __m256i seven = _mm256_set1_epi32(7);
    int k = 0;
    for (; k + 8 <= frames; k += 8) {
        const double pos = start + double(k) * step;
        const int whole = int(pos);
        if (whole + WINDOW >= length) break;  // the window reads clip frames up to whole + WINDOW
        const T* w = src + whole;
        // The clip is read front to back: ask for what the next chunks will read.
        _mm_prefetch(reinterpret_cast<const char*>(w + PREFETCH_FRAMES), _MM_HINT_T0);
        const __m256 p = _mm256_add_ps(_mm256_set1_ps(float(pos - whole)), laneOffsets);
        const __m256i at = _mm256_cvttps_epi32(p);
        const __m256 frac = _mm256_sub_ps(p, _mm256_cvtepi32_ps(at));
        __m256 a, b;
        if constexpr (WINDOW == 8) {
            a = _mm256_permutevar8x32_ps(Load8(w), at);
            b = _mm256_permutevar8x32_ps(Load8(w + 1), at);
        } else {
            // Lanes at 8 or more take theirs from the window's second half.
            const __m256 high = _mm256_castsi256_ps(_mm256_cmpgt_epi32(at, seven));
            a = _mm256_blendv_ps(_mm256_permutevar8x32_ps(Load8(w), at),
                                 _mm256_permutevar8x32_ps(Load8(w + 8), at), high);
            b = _mm256_blendv_ps(_mm256_permutevar8x32_ps(Load8(w + 1), at),
                                 _mm256_permutevar8x32_ps(Load8(w + 9), at), high);
        }
        const __m256 v =
            _mm256_mul_ps(_mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), frac)), gain);
        _mm256_storeu_ps(history + k, v);
        _mm256_storeu_ps(bus + k,
                         _mm256_add_ps(_mm256_loadu_ps(bus + k), _mm256_mul_ps(v, groupGain)));
    }
    return k;
}
#endif

}  // namespace

MixKernels::Isa MixKernels::Best() {
#ifdef MC_MIX_X86
    static const Isa best = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? Isa::Avx2 : Isa::Plain;
    }();
    return best;
#else
    return Isa::Plain;
#endif
}

namespace {

template <class T>
void MixMonoFrom(const ResampleRun& run, const T* src, float* bus, float* history,
                 MixKernels::Isa isa) {
    int k = 0;
#ifdef MC_MIX_X86
    if (isa == MixKernels::Isa::Avx2 && MixKernels::Best() == MixKernels::Isa::Avx2) {
        if (run.Step < 0.99)
            k = MixMonoAvx2<8>(run, src, bus, history);
        else if (run.Step < 1.99)
            k = MixMonoAvx2<16>(run, src, bus, history);
    }
#else
    (void)isa;
#endif
    MixMonoPlain(run, src, k, bus, history);
}

}  // namespace

void MixKernels::MixMono(const ResampleRun& run, float* bus, float* history, Isa isa) {
    if (run.Src16) {
        MixMonoFrom(run, run.Src16, bus, history, isa);
    } else {
        MixMonoFrom(run, run.Src, bus, history, isa);
    }
}

void MixKernels::MixStereo(const ResampleRun& r, float* out, float* history) {
    const int c = r.Channels;
    const V4 laneOffsets = V4{0.f, 1.f, 2.f, 3.f} * float(r.Step);
    int k = 0;
    for (; k + 4 <= r.Frames; k += 4) {
        const Lanes4 l = LanesAt(r, k, laneOffsets);
        const float* s = r.Src + std::ptrdiff_t(l.Whole) * c;
        const float* p0 = s + std::ptrdiff_t(l.At[0]) * c;
        const float* p1 = s + std::ptrdiff_t(l.At[1]) * c;
        const float* p2 = s + std::ptrdiff_t(l.At[2]) * c;
        const float* p3 = s + std::ptrdiff_t(l.At[3]) * c;
        const V4 a{p0[0], p1[0], p2[0], p3[0]};
        const V4 b{p0[c], p1[c], p2[c], p3[c]};
        const V4 e{p0[1], p1[1], p2[1], p3[1]};
        const V4 f{p0[c + 1], p1[c + 1], p2[c + 1], p3[c + 1]};
        const V4 left = (a + (b - a) * l.Frac) * r.Gain;
        const V4 right = (e + (f - e) * l.Frac) * r.Gain;
        const V4 lo = __builtin_shufflevector(left, right, 0, 4, 1, 5);
        const V4 hi = __builtin_shufflevector(left, right, 2, 6, 3, 7);
        float* h = history + 2 * k;
        float* o = out + 2 * k;
        Store4(h, lo);
        Store4(h + 4, hi);
        Store4(o, Load4(o) + lo * r.GroupGain);
        Store4(o + 4, Load4(o + 4) + hi * r.GroupGain);
    }
    for (; k < r.Frames; ++k) {
        const Frame fr = FrameAt(r, k);
        const float* p = fr.P;
        const float left = (p[0] + (p[c] - p[0]) * fr.Frac) * r.Gain;
        const float right = (p[1] + (p[c + 1] - p[1]) * fr.Frac) * r.Gain;
        history[2 * k] = left;
        history[2 * k + 1] = right;
        out[2 * k] += left * r.GroupGain;
        out[2 * k + 1] += right * r.GroupGain;
    }
}

void MixKernels::AddMonoBus(const float* bus, int frames, float volume, float* out) {
    int k = 0;
    for (; k + 4 <= frames; k += 4) {
        const V4 m = Load4(bus + k);
        float* o = out + 2 * k;
        Store4(o, (Load4(o) + __builtin_shufflevector(m, m, 0, 0, 1, 1)) * volume);
        Store4(o + 4, (Load4(o + 4) + __builtin_shufflevector(m, m, 2, 2, 3, 3)) * volume);
    }
    for (; k < frames; ++k) {
        out[2 * k] = (out[2 * k] + bus[k]) * volume;
        out[2 * k + 1] = (out[2 * k + 1] + bus[k]) * volume;
    }
}

}  // namespace mc::detail
