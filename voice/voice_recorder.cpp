#include "voice/voice_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <span>

#include "platform/microphone/microphone.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "voice/microphone_choice.h"

// Versions of the scans and of the trim's write for processors with AVX2 and for the rest
// (x86-64 only; the loader picks one when the game starts).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MC_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MC_AVX2_CLONES
#endif

namespace mc {

namespace {

// The silent fallback keeps this much of the capture; every normal take gets
// fades of this length at both ends.
constexpr float SILENT_KEEP_SECONDS = 0.2f;
constexpr float FADE_MS = 8.f;

// Interleaved sample count of a fade: C × R(ms × 0.001 × F), the product formed in
// single precision left to right and rounded to the nearest integer, ties to even
// (the default rounding mode), then clamped to [0, length].
std::int64_t FadeSamples(float ms, int frequency, int channels, std::int64_t length) {
    const float frames = std::nearbyint(ms * 0.001f * float(frequency));
    if (!(frames > 0.f)) return 0;  // also a NaN
    const double samples = double(frames) * double(channels);
    return samples >= double(length) ? length : std::int64_t(samples);
}

// Samples are written in blocks of this many, and scanned in blocks of SCAN: the inner
// loops have a fixed length, so the compiler turns them into vector instructions. A scan
// block only ORs the lanes' comparison masks and tests them once at its end, so a quiet
// stretch costs a load, a mask, a comparison and an OR per vector and no branch per sample.
constexpr std::int64_t BLOCK = 16;
constexpr std::int64_t SCAN = 64;

// The first sample from the start whose magnitude reaches `threshold` (not a NaN), or n.
// The scans are built twice, for AVX2 and for any x86-64, and the one the processor runs
// is chosen at start-up.
MC_AVX2_CLONES std::int64_t FirstLoud(const float* d, std::int64_t n, float threshold) {
    std::int64_t i = 0;
    for (; i + SCAN <= n; i += SCAN) {
        unsigned loud = 0;
        for (std::int64_t k = 0; k < SCAN; ++k) loud |= std::fabs(d[i + k]) >= threshold ? ~0u : 0u;
        if (loud) break;
    }
    while (i < n && !(std::fabs(d[i]) >= threshold)) ++i;
    return i;
}

// The last sample after `start` whose magnitude is not below `threshold` (a NaN counts),
// or `start`.
MC_AVX2_CLONES std::int64_t LastLoud(const float* d, std::int64_t n, std::int64_t start,
                                     float threshold) {
    std::int64_t e = n;  // samples [start + 1, e) are still to look at
    for (; e - SCAN > start; e -= SCAN) {
        unsigned loud = 0;
        const float* b = d + (e - SCAN);
        for (std::int64_t k = 0; k < SCAN; ++k) loud |= std::fabs(b[k]) < threshold ? 0u : ~0u;
        if (loud) break;
    }
    std::int64_t end = e - 1;
    while (end > start && std::fabs(d[end]) < threshold) --end;
    return end;
}

// o[i] = sample(i, in[i]) for i in [from, to), in blocks of fixed length that the compiler
// turns into vector instructions (the indexes are ints so that they convert to floats in
// vector registers too).
template <class Sample>
[[gnu::always_inline]] inline void WriteSamples(const float* __restrict in, float* __restrict o,
                                                int from, int to, Sample sample) {
    int i = from;
    for (; i + int(BLOCK) <= to; i += int(BLOCK))
        for (int k = 0; k < int(BLOCK); ++k) o[i + k] = sample(i + k, in[i + k]);
    for (; i < to; ++i) o[i] = sample(i, in[i]);
}

// o[i] = plain(in[i]) faded, for i in [0, total): times i / nIn over the first nIn samples
// (the fade-in), then times (total - 1 - i) / nOut over the last nOut (the fade-out), both
// where the two overlap, each factor formed and applied in single precision in that order.
// Every sample is read once and written once.
template <class Plain>
[[gnu::always_inline]] inline void FadedCopy(const float* in, float* o, int total, int nIn,
                                             int nOut, Plain plain) {
    const int last = total - 1;
    const int outFrom = total - nOut;  // first sample of the fade-out
    const float inSpan = float(nIn), outSpan = float(nOut);
    const auto unfaded = [=](int, float v) { return plain(v); };
    const auto fadedIn = [=](int i, float v) { return (float(i) / inSpan) * plain(v); };
    const auto fadedOut = [=](int i, float v) { return (float(last - i) / outSpan) * plain(v); };
    if (nIn <= outFrom) {
        WriteSamples(in, o, 0, nIn, fadedIn);
        WriteSamples(in, o, nIn, outFrom, unfaded);
        WriteSamples(in, o, outFrom, total, fadedOut);
    } else {
        // Shorter than both fades: in the middle both factors apply.
        WriteSamples(in, o, 0, outFrom, fadedIn);
        WriteSamples(in, o, outFrom, nIn,
                     [=](int i, float v) { return (float(last - i) / outSpan) * fadedIn(i, v); });
        WriteSamples(in, o, nIn, total, fadedOut);
    }
}

// The trim's write: FadedCopy of the kept stretch, doubled, built for AVX2 too like the scans
// (without FMA, so every sample comes out exactly as in the plain build). In 16-byte vectors
// this loop forms samples only about 0.4 times as fast as memcpy moves them between cached
// buffers: it keeps up with one copy of the take only while both wait on memory, and in some
// runs beside heavy compiling it took two to three times as long as the copy. In 32-byte
// vectors it forms them as fast as memcpy moves them and keeps pace with the copy in every run.
MC_AVX2_CLONES void BoostedFadedCopy(const float* in, float* o, int total, int nIn, int nOut) {
    FadedCopy(in, o, total, nIn, nOut, [](float v) { return v * VoiceRecorder::VOLUME_BOOST; });
}

}  // namespace

bool VoiceRecorder::StartRecording() {
    // On desktop the request cannot fail; a platform whose request throws must not
    // keep the player from recording, so the error only goes to the console.
    try {
        Microphone::RequestPermission();
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }

    if (_isRecording) return true;

    const std::vector<std::string> devices = Microphone::Devices();
    if (devices.empty()) {
        Log::Warning("마이크 장치가 없습니다.");
        return false;
    }
    // The player's microphone, or the system default when it is gone (with a toast).
    _deviceName = MicrophoneChoice::DeviceForTake(devices);
    _recordedClip = Microphone::Start(_deviceName, false, int(MAX_RECORD_SECOND), SAMPLE_RATE_HZ);
    if (!_recordedClip) {
        Log::Info("녹음을 시작할 수 없습니다.");
        return false;
    }

    std::fill(_meterBuffer.begin(), _meterBuffer.end(), 0.f);
    _meterLevel = 0.f;
    _isRecording = true;
    Log::Info("녹음이 시작되었습니다.");

    StartCoroutine(AutoStopRecording());
    StartCoroutine(MeterRoutine());
    return true;
}

Routine VoiceRecorder::AutoStopRecording() {
    co_await WaitForSeconds(MAX_RECORD_SECOND);
    if (_isRecording) EndRecording();
}

Routine VoiceRecorder::MeterRoutine() {
    while (_isRecording && _recordedClip) {
        const int channels = _recordedClip->Channels();
        const int position = Microphone::GetPosition(_deviceName);
        const int window = _meterWindowFrames;
        if (position > window) {
            const std::size_t n = std::size_t(window) * std::size_t(channels);
            // Allocated only when the window or the channel count changes.
            if (_meterBuffer.size() != n) _meterBuffer.assign(n, 0.f);
            _recordedClip->GetData(_meterBuffer, position - window);

            double sum = 0.0;
            for (float v : _meterBuffer) {
                const float square = v * v;
                sum += square;
            }
            const float mean = float(sum / double(n));
            const float rms = std::sqrt(mean);
            const float target = std::clamp(rms * _meterGain, 0.f, 1.f);
            const float t = std::clamp(Time::DeltaTime() * _meterSmooth, 0.f, 1.f);
            _meterLevel = _meterLevel + (target - _meterLevel) * t;
            OnLevelChanged.Raise(_meterLevel);
        }
        co_await NextFrame{};
    }
}

void VoiceRecorder::EndRecording() {
    // Read before the capture ends: afterwards the service reports 0.
    const int recordedFrames = std::max(0, Microphone::GetPosition(_deviceName));
    Microphone::End(_deviceName);
    _isRecording = false;
    Log::Info("녹음이 종료되었습니다.");

    AudioClipPtr clip = TrimSilence(_recordedClip, recordedFrames, SILENCE_THRESHOLD, PAD_SECONDS);
    OnRecordingEnd.Raise(clip);

    _meterLevel = 0.f;
    OnLevelChanged.Raise(0.f);
}

void VoiceRecorder::OnDisable() {
    // Disabling only this component leaves its routines running, so the take
    // still ends normally; an inactive or destroyed object has lost them, and
    // without this the recorder would stay "recording" for ever.
    GameObject* owner = Owner();
    if (_isRecording && (!owner->ActiveInHierarchy() || owner->IsDestroyed())) AbandonTake();
}

void VoiceRecorder::AbandonTake() {
    Microphone::End(_deviceName);
    _isRecording = false;
    _meterLevel = 0.f;
}

bool VoiceRecorder::HeardSomething(const AudioClipPtr& take) {
    return take && take->Samples() > 0 && take->Name() == TRIMMED_CLIP_NAME;
}

AudioClipPtr VoiceRecorder::TrimSilence(const AudioClipPtr& src, int recordedFrames,
                                        float threshold, float padSec) {
    if (recordedFrames <= 0 || !src) return src;

    const int channels = src->Channels();
    const int frequency = src->Frequency();
    // A position past the clip's end would make the read wrap round to its start.
    recordedFrames = std::min(recordedFrames, src->Samples());
    const std::int64_t n = std::int64_t(recordedFrames) * channels;

    // The capture is read in place (under its lock) and the kept stretch is written once,
    // boosted and faded in the same pass, into the samples the new clip takes over.
    std::lock_guard lock(src->Mutex());
    const float* data = src->DataUnlocked().data();

    const std::int64_t start = FirstLoud(data, n, threshold);
    const std::int64_t end = n > 0 ? LastLoud(data, n, start, threshold) : -1;

    if (end <= start) {
        // No loud stretch (at most one loud sample): keep the start of the take as it is.
        const int keep =
            std::min(int(std::floor(float(frequency) * SILENT_KEEP_SECONDS)), recordedFrames);
        if (keep <= 0) return nullptr;
        SampleBuffer kept(std::size_t(keep) * std::size_t(channels));
        std::memcpy(kept.data(), data, kept.size() * sizeof(float));
        return AudioClip::FromSamples(SILENT_CLIP_NAME, channels, frequency, std::move(kept));
    }

    const std::int64_t pad =
        std::int64_t(channels) *
        std::max<std::int64_t>(0, std::int64_t(std::floor(float(frequency) * padSec)));
    const std::int64_t from = std::max<std::int64_t>(0, start - pad);
    const std::int64_t to = std::min<std::int64_t>(n - 1, end + pad);
    // Whole frames only: a ragged last sample would wrap round onto the first.
    const std::int64_t frames = (to - from + 1) / channels;
    const std::int64_t len = frames * channels;
    if (len <= 0) return nullptr;

    // The same samples as boosting, then fading in, then fading out, one after another:
    // doubled and not clamped (the voice file clamps when it stores the take), then
    // multiplied by the fade-in's and the fade-out's factors in that order. Each sample
    // is read once from the capture and written once into the new clip's buffer, which
    // is not filled with anything first.
    const int nIn = int(FadeSamples(FADE_MS, frequency, channels, len));
    const int nOut = int(FadeSamples(FADE_MS, frequency, channels, len));
    SampleBuffer out(static_cast<std::size_t>(len));
    BoostedFadedCopy(data + from, out.data(), int(len), nIn, nOut);
    return AudioClip::FromSamples(TRIMMED_CLIP_NAME, channels, frequency, std::move(out));
}

AudioClipPtr VoiceRecorder::ApplyFadeInOut(const AudioClipPtr& src, float fadeInMs,
                                           float fadeOutMs) {
    if (!src) return nullptr;
    const int channels = src->Channels();
    const int frequency = src->Frequency();
    std::lock_guard lock(src->Mutex());
    const SampleBuffer& data = src->DataUnlocked();
    const std::int64_t length = std::int64_t(data.size());
    const int nIn = int(FadeSamples(fadeInMs, frequency, channels, length));
    const int nOut = int(FadeSamples(fadeOutMs, frequency, channels, length));
    SampleBuffer out(data.size());
    FadedCopy(data.data(), out.data(), int(length), nIn, nOut, [](float v) { return v; });
    return AudioClip::FromSamples(src->Name() + "_faded", channels, frequency, std::move(out));
}

}  // namespace mc
