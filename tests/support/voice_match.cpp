/*
 * Locates known voices in a recording by normalized cross-correlation, and makes and trims the
 * signals such checks need. FindVoice brings both signals to one reduced rate, correlates them
 * through the FFT, scores each possible start and thins out the neighbours. ChordsOf, HitsBetween
 * and Describe then work on the hits it returns.
 */
#include "tests/support/voice_match.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>

namespace mc::test {

namespace {

using Complex = std::complex<double>;

// In-place iterative radix-2 FFT; `inverse` without the 1/N.
void Fft(std::vector<Complex>& a, bool inverse) {
    // The length has to be a power of two, since the halving and doubling below depend on it.
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting as the mirror image of i. The i < j
    // test swaps each pair once; without it a second swap would undo the first. For n = 8, element
    // 1 (001) trades places with element 4 (100).
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * std::numbers::pi / double(len) * (inverse ? 1.0 : -1.0);
        const Complex step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            Complex w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::vector<double> BoxDecimate(const std::vector<float>& s, int factor) {
    // Samples left over after the last full group are dropped: 10 samples with factor 3 give 3
    // values.
    std::vector<double> out(s.size() / std::size_t(factor));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double sum = 0.0;
        for (int k = 0; k < factor; ++k) sum += s[i * std::size_t(factor) + std::size_t(k)];
        out[i] = sum / factor;
    }
    return out;
}

}  // namespace

std::vector<float> ChannelOf(const std::vector<float>& interleaved, int channels, int channel) {
    std::vector<float> out(interleaved.size() / std::size_t(channels));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = interleaved[i * std::size_t(channels) + std::size_t(channel)];
    }
    return out;
}

std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate) {
    if (samples.empty() || fromRate == toRate) return samples;
    const double step = double(fromRate) / double(toRate);
    // Counts the output positions that fall on or before the last input sample. Five samples from
    // 22050 to 44100 Hz have a step of 0.5, so 4 / 0.5 + 1 = 9 come out and the last lands exactly
    // on sample 4, where no right neighbour exists and `b` falls back to `a`.
    const std::size_t n = std::size_t(double(samples.size() - 1) / step) + 1;
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double pos = double(i) * step;
        const std::size_t k = std::size_t(pos);
        const double frac = pos - double(k);
        const float a = samples[k];
        const float b = k + 1 < samples.size() ? samples[k + 1] : a;
        out[i] = float(a + (b - a) * frac);
    }
    return out;
}

std::vector<VoiceHit> FindVoice(const std::vector<float>& recording, int recordingRate,
                                const std::vector<float>& voice, int voiceRate, float minScore,
                                double minGapSeconds) {
    // Whole-number reduction towards 12 kHz: 44100 gives factor 3 and 14700 Hz, 48000 gives 4 and
    // 12000 Hz. Rates under 12000 would divide to 0, so they stay at 1.
    const int factor = std::max(1, recordingRate / 12000);
    const double rate = double(recordingRate) / factor;
    const std::vector<double> h = BoxDecimate(recording, factor);
    const std::vector<double> v = BoxDecimate(Resample(voice, voiceRate, recordingRate), factor);
    // A voice longer than the recording cannot fit anywhere, and the unsigned subtraction for
    // `lags` further down would wrap.
    if (v.empty() || h.size() < v.size()) return {};

    // The FFT needs a power of two, and a length of at least both sizes together keeps the
    // circular correlation equal to the linear one. Sizes 14700 and 5000 give 32768.
    std::size_t n = 1;
    while (n < h.size() + v.size()) n <<= 1;
    std::vector<Complex> fh(n), fv(n);
    for (std::size_t i = 0; i < h.size(); ++i) fh[i] = h[i];
    for (std::size_t i = 0; i < v.size(); ++i) fv[i] = v[i];
    Fft(fh, false);
    Fft(fv, false);
    // Multiplying by the conjugate gives correlation rather than convolution, so after the inverse
    // transform fh[k] is the match of the voice starting at sample k.
    for (std::size_t i = 0; i < n; ++i) fh[i] *= std::conj(fv[i]);
    Fft(fh, true);

    double voiceEnergy = 0.0;
    for (double x : v) voiceEnergy += x * x;
    // Running sums of squares give the energy of any window by one subtraction instead of a new
    // loop for every start.
    std::vector<double> prefix(h.size() + 1, 0.0);
    for (std::size_t i = 0; i < h.size(); ++i) prefix[i + 1] = prefix[i] + h[i] * h[i];

    const std::size_t lags = h.size() - v.size() + 1;
    std::vector<float> score(lags, 0.f);
    for (std::size_t k = 0; k < lags; ++k) {
        const double windowEnergy = prefix[k + v.size()] - prefix[k];
        const double denominator = std::sqrt(voiceEnergy * windowEnergy);
        // Dividing by both energies removes the level: a voice at half volume correlates at 0.5 E
        // and its window holds 0.25 E, so the score is 0.5 E / sqrt(E x 0.25 E) = 1. The division
        // by n completes the inverse FFT, and windows with almost no energy score 0 instead of
        // dividing by nearly zero.
        score[k] = denominator > 1e-12 ? float(fh[k].real() / double(n) / denominator) : 0.f;
    }

    // Best first, keeping only hits far enough from the ones already kept.
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < lags; ++k) {
        if (score[k] >= minScore) order.push_back(k);
    }
    // Taking the best scores first means a weaker neighbour can never push out a stronger hit. The
    // kept starts are sorted back into time order afterwards.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return score[a] > score[b]; });
    const auto gap = std::size_t(minGapSeconds * rate);
    std::vector<std::size_t> kept;
    for (std::size_t k : order) {
        const bool near = std::any_of(kept.begin(), kept.end(),
                                      [&](std::size_t q) { return (k > q ? k - q : q - k) < gap; });
        if (!near) kept.push_back(k);
    }
    std::sort(kept.begin(), kept.end());
    std::vector<VoiceHit> hits;
    for (std::size_t k : kept) hits.push_back({double(k) / rate, score[k]});
    return hits;
}

}  // namespace mc::test

namespace mc::test {

std::vector<float> MadeUpWord(float baseHz, float seconds, int rate, float gain) {
    std::vector<float> s(std::size_t(seconds * float(rate)));
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(rate);
        const float f = baseHz * (1.f + 0.3f * std::sin(6.f * t));
        // The phase is summed sample by sample because the frequency keeps changing, between 0.7
        // and 1.3 times baseHz; a base of 200 Hz glides between 140 and 260 Hz.
        phase += 2.0 * std::numbers::pi * f / rate;
        const float env = std::sin(std::numbers::pi_v<float> * t / seconds);
        s[i] = gain * env *
               float(0.5 * std::sin(phase) + 0.25 * std::sin(2.7 * phase) +
                     0.12 * std::sin(4.1 * phase));
    }
    return s;
}

std::vector<double> ChordsOf(const std::vector<std::vector<VoiceHit>>& hits, double tolerance) {
    std::vector<double> chords;
    if (hits.empty()) return chords;
    for (const VoiceHit& h : hits[0]) {
        bool all = true;
        // Stops at the first voice without a close hit. With just one voice in `hits` the loop
        // never runs, so each of its hits counts as a chord.
        for (std::size_t v = 1; v < hits.size() && all; ++v) {
            all = std::any_of(hits[v].begin(), hits[v].end(), [&](const VoiceHit& o) {
                return std::abs(o.Seconds - h.Seconds) < tolerance;
            });
        }
        if (all) chords.push_back(h.Seconds);
    }
    return chords;
}

std::vector<VoiceHit> HitsBetween(const std::vector<VoiceHit>& hits, double from, double to) {
    std::vector<VoiceHit> out;
    for (const VoiceHit& h : hits) {
        if (h.Seconds >= from && h.Seconds < to) out.push_back(h);
    }
    return out;
}

std::string Describe(const std::vector<VoiceHit>& hits) {
    std::ostringstream out;
    for (const auto& h : hits) out << h.Seconds << "s (" << h.Score << ") ";
    return out.str();
}

std::vector<float> WithoutLongSilences(const std::vector<float>& in, int rate) {
    const std::size_t keep = std::size_t(rate / 10);
    std::vector<float> out;
    out.reserve(in.size());
    std::size_t quiet = 0;
    for (float v : in) {
        // A single louder sample resets the count, so only unbroken quiet is cut. At 44100 Hz
        // `keep` is 4410: of 10000 quiet samples in a row the first 4410 stay.
        quiet = std::fabs(v) < 1e-3f ? quiet + 1 : 0;
        if (quiet <= keep) out.push_back(v);
    }
    return out;
}

}  // namespace mc::test
