#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/detail/audio_engine.h"
#include "platform/microphone/microphone.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

using detail::AudioEngine;

constexpr int DEVICE_BUFFER_FRAMES = 1024;  // about 21 ms at 48 kHz
constexpr int NULL_BLOCK_FRAMES = 1024;
// The null backend plays at most this much per frame: after a stall or a system
// sleep of an hour the game must not spend seconds mixing audio nobody hears (a
// real device does not play on through a sleep either).
constexpr double NULL_MAX_STEP_SECONDS = 1.0;

struct SystemState;
void CloseDevice(SystemState& st);

struct SystemState {
    // Kept here so that, at exit, the device (whose callback renders through the
    // engine) is closed before the engine can go.
    std::shared_ptr<AudioEngine> Engine = AudioEngine::Instance();
    ~SystemState() { CloseDevice(*this); }

    bool Initialized = false;
    bool SdlAudioInit = false;
    SDL_AudioDeviceID Device = 0;
    double PendingFrames = 0.0;  // null backend: time owed to the mix, in frames
    std::vector<float> Scratch;
};

SystemState& State() {
    static SystemState state;
    return state;
}

void DeviceCallback(void* userdata, Uint8* stream, int len) {
    auto* engine = static_cast<AudioEngine*>(userdata);
    const int frames = len / int(sizeof(float) * AudioEngine::OUTPUT_CHANNELS);
    engine->Render(reinterpret_cast<float*>(stream), frames);
}

void CloseDevice(SystemState& st) {
    if (st.Device != 0) {
        SDL_CloseAudioDevice(st.Device);  // waits for the callback to finish
        st.Device = 0;
    }
    if (st.SdlAudioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        st.SdlAudioInit = false;
    }
}

bool OpenDevice() {
    SystemState& st = State();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Fmt("Audio: no audio driver ({0}); the game plays silently.", SDL_GetError()));
        return false;
    }
    st.SdlAudioInit = true;
    SDL_AudioSpec want{};
    want.freq = AudioSystem::OUTPUT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = AudioSystem::OUTPUT_CHANNELS;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = DeviceCallback;
    want.userdata = AudioEngine::Instance().get();
    SDL_AudioSpec have{};
    // SDL converts format and channels for us; a different rate is taken as it is
    // and the mix is rendered at it.
    st.Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (st.Device == 0) {
        Log::Warning(
            Fmt("Audio: the output device could not be opened ({0}); the game plays silently.",
                SDL_GetError()));
        CloseDevice(st);
        return false;
    }
    AudioEngine::Instance()->Configure(have.freq);
    SDL_PauseAudioDevice(st.Device, 0);
    Log::Info(Fmt("Audio: output on \"{0}\" at {1} Hz.", SDL_GetCurrentAudioDriver(), have.freq));
    return true;
}

}  // namespace

bool AudioSystem::Init(bool useDevice) {
    if (State().Initialized) Shutdown();
    SystemState& st = State();
    const auto& engine = AudioEngine::Instance();
    engine->Mixer().Reset();
    AudioListener::SetVolume(1.f);
    engine->Configure(OUTPUT_RATE);
    st.PendingFrames = 0.0;
    st.Initialized = true;
    return useDevice && OpenDevice();
}

void AudioSystem::Shutdown() {
    SystemState& st = State();
    CloseDevice(st);
    AudioEngine::Instance()->StopAll();
    st.PendingFrames = 0.0;
    st.Initialized = false;
}

bool AudioSystem::HasDevice() {
    return State().Device != 0;
}

std::string AudioSystem::DriverName() {
    if (State().Device == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int AudioSystem::SampleRate() {
    return AudioEngine::Instance()->SampleRate();
}

void AudioSystem::Update(float realDeltaSeconds) {
    SystemState& st = State();
    if (st.Device != 0 && SDL_GetAudioDeviceStatus(st.Device) == SDL_AUDIO_STOPPED) {
        // The device was unplugged or its server went away: SDL disables it.
        Log::Warning("Audio: the output device was lost; the game goes on silently.");
        CloseDevice(st);
        AudioEngine::Instance()->Configure(OUTPUT_RATE);
        st.PendingFrames = 0.0;
    }
    if (st.Device == 0 && std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.f) {
        const auto& engine = AudioEngine::Instance();
        st.PendingFrames +=
            std::min(double(realDeltaSeconds), NULL_MAX_STEP_SECONDS) * engine->SampleRate();
        auto frames = static_cast<long long>(st.PendingFrames);
        st.PendingFrames -= double(frames);
        st.Scratch.resize(std::size_t(NULL_BLOCK_FRAMES) * OUTPUT_CHANNELS);
        while (frames > 0) {
            const int n = int(std::min<long long>(frames, NULL_BLOCK_FRAMES));
            engine->Render(st.Scratch.data(), n);
            frames -= n;
        }
    }
    Microphone::Update(realDeltaSeconds);
}

AudioSourcePtr AudioSystem::CreateSource() {
    return AudioEngine::Instance()->CreateSource();
}

AudioMixer& AudioSystem::Mixer() {
    return AudioEngine::Instance()->Mixer();
}

bool AudioSystem::RenderForTests(std::span<float> out, int frames) {
    if (State().Device != 0) return false;
    frames = int(std::min<long long>(frames, static_cast<long long>(out.size() / OUTPUT_CHANNELS)));
    if (frames > 0) AudioEngine::Instance()->Render(out.data(), frames);
    return true;
}

}  // namespace mc
