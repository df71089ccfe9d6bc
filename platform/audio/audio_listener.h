#pragma once
// The listener: its volume (0..1) scales everything the player hears, after the mixer's
// groups, before the final limiter. Set from the main thread; read by the mixing thread.
#include <atomic>

namespace mc {

// The overall volume of everything the player hears (the one stored setting "volume").
class AudioListener {
  public:
    static float Volume() { return _volume.load(std::memory_order_relaxed); }
    // Clamped to [0, 1]; a value that is not a number is ignored.
    static void SetVolume(float volume);

  private:
    static inline std::atomic<float> _volume{1.f};
};

}  // namespace mc
