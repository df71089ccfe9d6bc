// The fake capture device: delivers given samples, resampled to the capture rate, as the
// per-frame update's real-time clock advances, then silence.
#include <algorithm>

#include "platform/microphone/detail/microphone_backend.h"

namespace mc::detail {

FakeMicrophoneBackend::FakeMicrophoneBackend(std::string name, std::vector<float> samples,
                                             int frequency)
    : _name(std::move(name)), _samples(std::move(samples)), _frequency(std::max(frequency, 1)) {}

std::vector<std::string> FakeMicrophoneBackend::Devices() {
    if (!_connected) return {};
    return {_name};
}

bool FakeMicrophoneBackend::Open(const std::string& name, int frequency, int, std::string* error) {
    if (!_connected || name != _name) {
        *error = "no such device";
        return false;
    }
    _captureRate = frequency;
    _clock = 0.0;
    _delivered = 0;
    _open = true;
    return true;
}

bool FakeMicrophoneBackend::Read(double elapsed, std::vector<float>* out) {
    if (!_connected) return false;
    if (!_open || !(elapsed > 0.0)) return true;
    _clock += elapsed;
    const auto due = static_cast<long long>(_clock * _captureRate);
    // Each capture hears the samples from their start, resampled linearly.
    const double step = double(_frequency) / _captureRate;
    for (; _delivered < due; ++_delivered) {
        const double pos = double(_delivered) * step;
        const auto i0 = static_cast<std::size_t>(pos);
        float v = 0.f;
        if (i0 < _samples.size()) {
            const float a = _samples[i0];
            const float b = i0 + 1 < _samples.size() ? _samples[i0 + 1] : a;
            v = a + (b - a) * float(pos - double(i0));
        }
        out->push_back(v);
    }
    return true;
}

}  // namespace mc::detail
