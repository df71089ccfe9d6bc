// SDL capture devices for the microphone service.
//
// SDL calls the capture callback on its own thread with each block the device
// delivers; the callback appends it to a buffer under a lock, and the main
// thread takes everything out once per frame (Read). A device that SDL reports
// as removed (SDL_AUDIODEVICEREMOVED) is disabled by SDL, so its status reads
// SDL_AUDIO_STOPPED: Read notices that and reports the device gone, without the
// game's event loop having to forward the event.
#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/runtime/log.h"
#include "platform/microphone/detail/microphone_backend.h"

namespace mc::detail {

namespace {

constexpr int CALLBACK_FRAMES = 512;  // about 12 ms at 44.1 kHz

class SdlMicrophoneBackend : public MicrophoneBackend {
  public:
    SdlMicrophoneBackend() {
        _sdlInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!_sdlInit) Log::Warning(Fmt("Microphone: no audio driver ({0}).", SDL_GetError()));
    }

    ~SdlMicrophoneBackend() override {
        Close();
        if (_sdlInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::vector<std::string> Devices() override {
        std::vector<std::string> names;
        if (!_sdlInit) return names;
        const int n = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < n; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 1);
            if (name) names.emplace_back(name);
        }
        return names;
    }

    std::string DriverName() override {
        const char* name = _sdlInit ? SDL_GetCurrentAudioDriver() : nullptr;
        return name ? name : "";
    }

    bool Open(const std::string& name, int frequency, int bufferFrames,
              std::string* error) override {
        Close();
        if (!_sdlInit) {
            *error = "no audio driver";
            return false;
        }
        {
            std::lock_guard lock(_mutex);
            _buffer.clear();
            _capacity = std::size_t(std::max(bufferFrames, CALLBACK_FRAMES));
        }
        SDL_AudioSpec want{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = CALLBACK_FRAMES;
        want.callback = &SdlMicrophoneBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts whatever the hardware gives to mono
        // float at the capture rate.
        _device = SDL_OpenAudioDevice(name.c_str(), 1, &want, &have, 0);
        if (_device == 0) {
            *error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }

    void Close() override {
        if (_device != 0) {
            SDL_CloseAudioDevice(_device);  // waits for the capture thread
            _device = 0;
        }
    }

    bool Read(double, std::vector<float>* out) override {
        if (_device == 0) return false;
        const bool alive = SDL_GetAudioDeviceStatus(_device) != SDL_AUDIO_STOPPED;
        std::lock_guard lock(_mutex);
        out->insert(out->end(), _buffer.begin(), _buffer.end());
        _buffer.clear();
        return alive;
    }

  private:
    static void Callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<SdlMicrophoneBackend*>(userdata);
        const auto* samples = reinterpret_cast<const float*>(stream);
        const std::size_t n = std::size_t(len) / sizeof(float);
        std::lock_guard lock(self->_mutex);
        const std::size_t room = self->_capacity - std::min(self->_capacity, self->_buffer.size());
        const std::size_t take = std::min(n, room);
        // Past the capacity the input is dropped: a take that is not looping has
        // room for its whole length, so only what lies beyond the clip is lost.
        self->_buffer.insert(self->_buffer.end(), samples, samples + take);
    }

    bool _sdlInit = false;
    SDL_AudioDeviceID _device = 0;
    std::mutex _mutex;
    std::vector<float> _buffer;  // guarded by _mutex
    std::size_t _capacity = 0;
};

}  // namespace

std::unique_ptr<MicrophoneBackend> MakeSdlMicrophoneBackend() {
    return std::make_unique<SdlMicrophoneBackend>();
}

}  // namespace mc::detail
