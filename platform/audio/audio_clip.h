#pragma once
// A block of interleaved single-precision samples with a channel count, a
// frequency and a name. Voices, music and effects are all clips. Clips are
// shared (std::shared_ptr) between their owner and the sources playing them.
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace mc {

class AudioClip {
  public:
    // A silent clip of `lengthFrames` frames. Returns nullptr for a non-positive
    // length, channel count or frequency, and for a clip whose sample count
    // (frames × channels) would not fit an int.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthFrames, int channels,
                                             int frequency);

    // A clip that takes over `samples` (interleaved) without copying them. nullptr under the
    // same conditions as Create, and when the samples are not whole frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    int Samples() const { return _frames; }  // length in frames (samples per channel)
    float Length() const { return _frequency > 0 ? float(_frames) / float(_frequency) : 0.f; }

    // Copies interleaved samples starting at frame `offsetFrames` into `out`
    // (out.size() values, wrapping around the end like a looping buffer).
    // False when the clip is empty or the offset is out of range.
    bool GetData(std::span<float> out, int offsetFrames) const;
    // Writes interleaved samples starting at frame `offsetFrames`, wrapping around.
    // False (and nothing written) under the same conditions as GetData.
    bool SetData(std::span<const float> data, int offsetFrames);

    // All samples, interleaved. The lock guards against the audio device thread
    // reading while the main thread writes (microphone capture fills a clip live).
    std::vector<float> CopyAll() const;
    std::mutex& Mutex() const { return _mutex; }
    const std::vector<float>& DataUnlocked() const { return _data; }

  private:
    AudioClip(std::string name, int frames, int channels, int frequency);
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
    std::string _name;
    int _frames = 0;
    int _channels = 0;
    int _frequency = 0;
    std::vector<float> _data;
    mutable std::mutex _mutex;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace mc
