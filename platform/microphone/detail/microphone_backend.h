#pragma once
// Inside the microphone service (platform/ only): what a capture backend does.
#include <memory>
#include <string>
#include <vector>

namespace mc::detail {

class MicrophoneBackend {
  public:
    virtual ~MicrophoneBackend() = default;
    virtual std::vector<std::string> Devices() = 0;
    virtual std::string DriverName() = 0;
    // Opens `name` for mono float capture at `frequency` Hz, keeping up to
    // `bufferFrames` frames between two reads. False, with `error` set, on failure.
    virtual bool Open(const std::string& name, int frequency, int bufferFrames,
                      std::string* error) = 0;
    virtual void Close() = 0;
    // Appends to `out` the samples that arrived since the last read (`elapsed`
    // seconds of real time ago). False once the device has gone away.
    virtual bool Read(double elapsed, std::vector<float>* out) = 0;
};

// SDL capture devices (microphone_sdl.cpp).
std::unique_ptr<MicrophoneBackend> MakeSdlMicrophoneBackend();

}  // namespace mc::detail
