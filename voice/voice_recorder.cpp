#include "voice/voice_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <mutex>
#include <span>

#include "platform/microphone/microphone.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "voice/microphone_choice.h"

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

// The linear fades of ApplyFadeInOut, on interleaved samples in place: the
// fade-in first, then the fade-out, so where the spans overlap a sample gets both.
void FadeInPlace(std::vector<float>& data, float fadeInMs, float fadeOutMs, int frequency,
                 int channels) {
    const std::int64_t length = std::int64_t(data.size());
    const std::int64_t nIn = FadeSamples(fadeInMs, frequency, channels, length);
    const std::int64_t nOut = FadeSamples(fadeOutMs, frequency, channels, length);
    for (std::int64_t i = 0; i < nIn; ++i) {
        data[std::size_t(i)] = (float(i) / float(nIn)) * data[std::size_t(i)];
    }
    for (std::int64_t i = 0; i < nOut; ++i) {
        float& v = data[std::size_t(length - 1 - i)];
        v = (float(i) / float(nOut)) * v;
    }
}

// Samples are scanned and written in blocks of this many: the inner loops have a fixed
// length, so the compiler turns them into vector instructions.
constexpr std::int64_t BLOCK = 16;

// The first sample from the start whose magnitude reaches `threshold` (not a NaN), or n.
std::int64_t FirstLoud(const float* d, std::int64_t n, float threshold) {
    std::int64_t i = 0;
    for (; i + BLOCK <= n; i += BLOCK) {
        int loud = 0;
        for (std::int64_t k = 0; k < BLOCK; ++k) loud |= int(std::fabs(d[i + k]) >= threshold);
        if (loud) break;
    }
    while (i < n && !(std::fabs(d[i]) >= threshold)) ++i;
    return i;
}

// The last sample after `start` whose magnitude is not below `threshold` (a NaN counts),
// or `start`.
std::int64_t LastLoud(const float* d, std::int64_t n, std::int64_t start, float threshold) {
    std::int64_t e = n;  // samples [start + 1, e) are still to look at
    for (; e - BLOCK > start; e -= BLOCK) {
        int loud = 0;
        for (std::int64_t k = 1; k <= BLOCK; ++k) loud |= int(!(std::fabs(d[e - k]) < threshold));
        if (loud) break;
    }
    std::int64_t end = e - 1;
    while (end > start && std::fabs(d[end]) < threshold) --end;
    return end;
}

// v[i] ×= gain for i in [from, to).
void Boost(float* v, std::int64_t from, std::int64_t to, float gain) {
    std::int64_t i = from;
    for (; i + BLOCK <= to; i += BLOCK)
        for (std::int64_t k = 0; k < BLOCK; ++k) v[i + k] *= gain;
    for (; i < to; ++i) v[i] *= gain;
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
        return AudioClip::FromSamples(
            SILENT_CLIP_NAME, channels, frequency,
            std::vector<float>(data, data + std::int64_t(keep) * channels));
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
    // multiplied by the fade-in's and the fade-out's factors in that order.
    const std::int64_t nIn = FadeSamples(FADE_MS, frequency, channels, len);
    const std::int64_t nOut = FadeSamples(FADE_MS, frequency, channels, len);
    const float* in = data + from;
    // Made as a copy of the stretch (no zero-filling first), then worked on in place.
    std::vector<float> out(in, in + len);
    float* o = out.data();
    const std::int64_t outFrom = len - nOut;  // first sample of the fade-out
    const std::int64_t plainTo = std::min(outFrom, len);
    Boost(o, nIn, plainTo, VOLUME_BOOST);
    for (std::int64_t i = 0; i < nIn; ++i) {
        float v = (float(i) / float(nIn)) * (in[i] * VOLUME_BOOST);
        if (i >= outFrom) v = (float(len - 1 - i) / float(nOut)) * v;
        o[i] = v;
    }
    for (std::int64_t i = std::max(outFrom, nIn); i < len; ++i)
        o[i] = (float(len - 1 - i) / float(nOut)) * (in[i] * VOLUME_BOOST);
    return AudioClip::FromSamples(TRIMMED_CLIP_NAME, channels, frequency, std::move(out));
}

AudioClipPtr VoiceRecorder::ApplyFadeInOut(const AudioClipPtr& src, float fadeInMs,
                                           float fadeOutMs) {
    if (!src) return nullptr;
    const int channels = src->Channels();
    const int frequency = src->Frequency();
    std::vector<float> data = src->CopyAll();
    FadeInPlace(data, fadeInMs, fadeOutMs, frequency, channels);

    AudioClipPtr faded =
        AudioClip::Create(src->Name() + "_faded", src->Samples(), channels, frequency);
    if (faded) faded->SetData(data, 0);
    return faded;
}

}  // namespace mc
