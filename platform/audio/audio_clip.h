#pragma once
// A block of interleaved single-precision samples with a channel count, a
// frequency and a name. Voices, music and effects are all clips. Clips are
// shared (std::shared_ptr) between their owner and the sources playing them.
// A mono voice read from its 16-bit file keeps those 16-bit samples instead (half
// the memory of floats); each reads as the float the file's reader makes of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace mc {

// Allocates like std::allocator, but a sample that is made without a value is left as it
// is: a buffer about to be written from end to end is not first filled with zeros.
template <class T>
struct UninitializedAllocator {
    using value_type = T;
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>{}.deallocate(p, n); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const UninitializedAllocator&, const UninitializedAllocator&) {
        return true;
    }
};

// A clip's interleaved samples. `SampleBuffer b(n)` leaves its n samples unset (to be
// written); `SampleBuffer b(n, 0.f)` is silence.
using SampleBuffer = std::vector<float, UninitializedAllocator<float>>;
// A mono clip's 16-bit samples, as a 16-bit file stores them.
using Pcm16Buffer = std::vector<std::int16_t, UninitializedAllocator<std::int16_t>>;
// A 16-bit sample's value as a float: value × 2^-15, exact (every 16-bit value is a float).
constexpr float PCM16_TO_FLOAT = 1.f / 32768.f;

class AudioClip {
  public:
    // A silent clip of `lengthFrames` frames. Returns nullptr for a non-positive
    // length, channel count or frequency, and for a clip whose sample count
    // (frames × channels) would not fit an int.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthFrames, int channels,
                                             int frequency);

    // A clip that takes over `samples` (interleaved) without copying them. nullptr under the
    // same conditions as Create, and when there are none or they are not whole frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  SampleBuffer samples);
    // A mono clip that keeps 16-bit samples as they are (read as value × PCM16_TO_FLOAT).
    // nullptr when there are none, for a non-positive frequency, and for more than fit an
    // int.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int frequency,
                                                Pcm16Buffer samples);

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
    // Whether the clip keeps 16-bit samples (FromPcm16; until something asks for floats).
    bool IsPcm16Unlocked() const { return !_pcm16.empty(); }
    const Pcm16Buffer& Pcm16Unlocked() const { return _pcm16; }
    // The samples as floats, with Mutex() held. A clip keeping 16-bit samples turns them
    // into floats for good here (the same values): the mixer reads the 16-bit ones
    // itself, everything else that works on a clip's samples reads floats.
    const SampleBuffer& DataUnlocked() const;

  private:
    AudioClip(std::string name, int frames, int channels, int frequency);
    AudioClip(std::string name, int channels, int frequency, SampleBuffer samples);
    AudioClip(std::string name, int frequency, Pcm16Buffer samples);
    // Turns 16-bit samples into floats (Mutex() held).
    void WidenUnlocked() const;
    std::string _name;
    int _frames = 0;
    int _channels = 0;
    int _frequency = 0;
    // One of the two holds the samples: floats, or a mono clip's 16-bit samples.
    mutable SampleBuffer _data;
    mutable Pcm16Buffer _pcm16;
    mutable std::mutex _mutex;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace mc
