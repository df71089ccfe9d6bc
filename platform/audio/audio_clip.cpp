/*
 * Builds clips and reads or writes their samples, which sit either as floats in _data or, for a
 * mono 16-bit clip, in _pcm16. The factories turn bad input away with nullptr, so the constructors
 * can rely on valid values. GetData and CopyAll convert while reading and leave the 16-bit form in
 * place, whereas SetData and DataUnlocked switch the clip to floats for good through
 * WidenUnlocked. Methods ending in Unlocked take no lock and need the caller to hold _mutex; the
 * other sample accessors lock it themselves.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace mc {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthFrames, int channels,
                                             int frequency) {
    if (lengthFrames <= 0 || channels <= 0 || frequency <= 0) return nullptr;
    // Sample indexes are ints throughout the audio code; refuse anything larger.
    if (static_cast<long long>(lengthFrames) * channels > INT_MAX) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), lengthFrames, channels, frequency));
}

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : _name(std::move(name)),
      _frames(frames),
      _channels(channels),
      _frequency(frequency),
      _data(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.f) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  SampleBuffer samples) {
    if (channels <= 0 || frequency <= 0 || samples.empty()) return nullptr;
    // The channel check above keeps this modulo from dividing by zero. Seven samples on two
    // channels leave a remainder of 1 and are refused.
    if (samples.size() % std::size_t(channels) != 0 || samples.size() > std::size_t(INT_MAX))
        return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

// _frames is declared before _data and so is initialized first, reading the size before the move
// empties samples. 96000 samples on 2 channels give 48000 frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, SampleBuffer samples)
    : _name(std::move(name)),
      _frames(int(samples.size() / std::size_t(channels))),
      _channels(channels),
      _frequency(frequency),
      _data(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int frequency,
                                                Pcm16Buffer samples) {
    if (frequency <= 0 || samples.empty() || samples.size() > std::size_t(INT_MAX)) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), frequency, std::move(samples)));
}

AudioClip::AudioClip(std::string name, int frequency, Pcm16Buffer samples)
    : _name(std::move(name)),
      _frames(int(samples.size())),
      _channels(1),
      _frequency(frequency),
      _pcm16(std::move(samples)) {}

void AudioClip::WidenUnlocked() const {
    // Without this return, a call on a clip that already holds floats would replace _data with an
    // empty buffer.
    if (_pcm16.empty()) return;
    SampleBuffer widened(_pcm16.size());
    for (std::size_t i = 0; i < _pcm16.size(); ++i) widened[i] = float(_pcm16[i]) * PCM16_TO_FLOAT;
    _data = std::move(widened);
    // Assigning a new buffer drops the old storage, where clear() would keep its capacity. The
    // empty _pcm16 also marks the clip as float from here on.
    _pcm16 = Pcm16Buffer();
}

const SampleBuffer& AudioClip::DataUnlocked() const {
    WidenUnlocked();
    return _data;
}

bool AudioClip::GetData(std::span<float> out, int offsetFrames) const {
    std::lock_guard lock(_mutex);
    if (!_pcm16.empty()) {
        // Read as floats without turning the clip into them.
        if (offsetFrames < 0 || offsetFrames >= _frames) return false;
        std::size_t pos = std::size_t(offsetFrames);
        for (float& v : out) {
            v = float(_pcm16[pos]) * PCM16_TO_FLOAT;
            if (++pos == _pcm16.size()) pos = 0;  // wrap to the start, as a looping buffer would
        }
        return true;
    }
    if (_data.empty() || offsetFrames < 0 || offsetFrames >= _frames) return false;
    const std::size_t total = _data.size();
    std::size_t pos = static_cast<std::size_t>(offsetFrames) * static_cast<std::size_t>(_channels);
    std::size_t done = 0;
    // Copies in runs that stop at the clip's end. With 8 samples in total, pos 6 and 5 wanted, the
    // runs are 2 and then 3 from the start.
    while (done < out.size()) {
        const std::size_t n = std::min(out.size() - done, total - pos);
        std::copy_n(_data.begin() + static_cast<std::ptrdiff_t>(pos), n,
                    out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
        pos = 0;  // wrap to the start, as a looping buffer would
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetFrames) {
    std::lock_guard lock(_mutex);
    // Any float may be written: a clip of 16-bit samples keeps floats from now on.
    if (offsetFrames >= 0 && offsetFrames < _frames) WidenUnlocked();
    // A rejected offset has skipped the widening above, so a 16-bit clip keeps its form.
    if (_data.empty() || offsetFrames < 0 || offsetFrames >= _frames) return false;
    const std::size_t total = _data.size();
    std::size_t pos = static_cast<std::size_t>(offsetFrames) * static_cast<std::size_t>(_channels);
    std::size_t done = 0;
    // Data longer than the clip overwrites its own beginning: 10 samples written at frame 0 of an
    // 8-sample clip leave the last two at indexes 0 and 1.
    while (done < data.size()) {
        const std::size_t n = std::min(data.size() - done, total - pos);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), n,
                    _data.begin() + static_cast<std::ptrdiff_t>(pos));
        done += n;
        pos = 0;
    }
    return true;
}

std::vector<float> AudioClip::CopyAll() const {
    std::lock_guard lock(_mutex);
    if (!_pcm16.empty()) {
        std::vector<float> all(_pcm16.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = float(_pcm16[i]) * PCM16_TO_FLOAT;
        return all;
    }
    return std::vector<float>(_data.begin(), _data.end());
}

}  // namespace mc
