// The SDL output backend: an SDL audio device whose callback renders the engine's mix.
#include <SDL.h>

#include "platform/audio/detail/audio_output.h"
#include "platform/runtime/log.h"

namespace mc::detail {

namespace {

constexpr int DEVICE_BUFFER_FRAMES = 1024;  // about 21 ms at 48 kHz

void DeviceCallback(void* userdata, Uint8* stream, int len) {
    auto* engine = static_cast<AudioEngine*>(userdata);
    const int frames = len / int(sizeof(float) * AudioEngine::OUTPUT_CHANNELS);
    engine->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

bool SdlAudioOutput::Open(std::shared_ptr<AudioEngine> engine, int rate, int channels) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Fmt("Audio: no audio driver ({0}); the game plays silently.", SDL_GetError()));
        return false;
    }
    _sdlAudioInit = true;
    _engine = std::move(engine);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(channels);
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = DeviceCallback;
    want.userdata = _engine.get();
    SDL_AudioSpec have{};
    // SDL converts format and channels for us; a different rate is taken as it is
    // and the mix is rendered at it.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0) {
        Log::Warning(
            Fmt("Audio: the output device could not be opened ({0}); the game plays silently.",
                SDL_GetError()));
        Close();
        return false;
    }
    _engine->Configure(have.freq);
    SDL_PauseAudioDevice(_device, 0);
    Log::Info(Fmt("Audio: output on \"{0}\" at {1} Hz.", SDL_GetCurrentAudioDriver(), have.freq));
    return true;
}

void SdlAudioOutput::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for the callback to finish
        _device = 0;
    }
    if (_sdlAudioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioInit = false;
    }
    _engine.reset();
}

bool SdlAudioOutput::Lost() const {
    return _device != 0 && SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_STOPPED;
}

std::string SdlAudioOutput::DriverName() const {
    if (_device == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

}  // namespace mc::detail
