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

// SDL capture devices (sdl/microphone_sdl.cpp).
std::unique_ptr<MicrophoneBackend> MakeSdlMicrophoneBackend();

// A device that plays back fixed samples in real time, for tests and automation
// (fake/microphone_fake.cpp).
class FakeMicrophoneBackend : public MicrophoneBackend {
  public:
    FakeMicrophoneBackend(std::string name, std::vector<float> samples, int frequency);

    std::vector<std::string> Devices() override;
    std::string DriverName() override { return "fake"; }
    bool Open(const std::string& name, int frequency, int bufferFrames,
              std::string* error) override;
    void Close() override { _open = false; }
    bool Read(double elapsed, std::vector<float>* out) override;

    // Unplugged: a capture on it ends at its next read, and it leaves the device list.
    void Disconnect() { _connected = false; }

  private:
    std::string _name;
    std::vector<float> _samples;
    int _frequency = 1;
    int _captureRate = 1;
    bool _connected = true;
    bool _open = false;
    double _clock = 0.0;
    long long _delivered = 0;
};

}  // namespace mc::detail
