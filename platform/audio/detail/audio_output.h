#pragma once
// Inside the audio system (platform/ only): the two output backends the audio system
// chooses between. Both render through the one AudioEngine.
//
//   SdlAudioOutput   an SDL audio device (sdl/audio_output_sdl.cpp). The mix is rendered in
//                    the device's callback on its own thread, under the engine's lock.
//   NullAudioOutput  no device (null/audio_output_null.cpp): the main thread renders the mix
//                    by the real time each frame is given, so sources advance and stop as
//                    they would on a device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/detail/audio_engine.h"

namespace mc::detail {

class SdlAudioOutput {
  public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    // Closes the device (waiting for its callback) before the engine it renders can go.
    ~SdlAudioOutput() { Close(); }

    // Opens the default output device for `channels` float channels at about `rate` Hz and
    // starts it; the engine is configured for the rate the device gives. False (logged as a
    // warning) without a driver or device.
    bool Open(std::shared_ptr<AudioEngine> engine, int rate, int channels);
    void Close();
    bool IsOpen() const { return _device != 0; }
    // True once SDL has stopped an open device (unplugged, its server gone).
    bool Lost() const;
    // The SDL audio driver behind the open device; empty when none is open.
    std::string DriverName() const;

  private:
    std::shared_ptr<AudioEngine> _engine;  // kept alive while its callback may run
    bool _sdlAudioInit = false;
    std::uint32_t _device = 0;
};

class NullAudioOutput {
  public:
    // Forgets the time owed to the mix.
    void Reset() { _pendingFrames = 0.0; }
    // Renders (and drops) the mix for `realDeltaSeconds` of real time, at most one second.
    void Advance(AudioEngine& engine, float realDeltaSeconds);

  private:
    double _pendingFrames = 0.0;  // time owed to the mix, in frames
    std::vector<float> _scratch;
};

}  // namespace mc::detail
