/*
 * Decides what drives the shared engine: the SDL device's callback while a device is open,
 * otherwise Update, which advances the null output by real time. Both work on the same engine, so
 * sources keep their state when one gives way to the other. Init sets levels and rate before
 * trying the device, and a second Init goes through Shutdown first.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/detail/audio_engine.h"
#include "platform/audio/detail/audio_output.h"
#include "platform/microphone/microphone.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

using detail::AudioEngine;

struct SystemState {
    // Kept here so that, at exit, the device (whose callback renders through the
    // engine) is closed before the engine can go.
    std::shared_ptr<AudioEngine> Engine = AudioEngine::Instance();
    bool Initialized = false;
    detail::SdlAudioOutput Device;
    detail::NullAudioOutput Null;
};

SystemState& State() {
    // Built on first use; members are destroyed in reverse order, so `Device` goes before
    // `Engine`.
    static SystemState state;
    return state;
}

}  // namespace

bool AudioSystem::Init(bool useDevice) {
    if (State().Initialized) Shutdown();
    SystemState& st = State();
    const auto& engine = AudioEngine::Instance();
    engine->Mixer().Reset();
    AudioListener::SetVolume(1.f);
    engine->Configure(OUTPUT_RATE);
    st.Null.Reset();
    st.Initialized = true;
    // With `useDevice` false, Open is not called and the null output runs at the rate configured
    // above.
    return useDevice && st.Device.Open(engine, OUTPUT_RATE, OUTPUT_CHANNELS);
}

void AudioSystem::Shutdown() {
    SystemState& st = State();
    st.Device.Close();
    AudioEngine::Instance()->StopAll();
    st.Null.Reset();
    st.Initialized = false;
}

bool AudioSystem::HasDevice() {
    return State().Device.IsOpen();
}

std::string AudioSystem::DriverName() {
    return State().Device.DriverName();
}

int AudioSystem::SampleRate() {
    return AudioEngine::Instance()->SampleRate();
}

void AudioSystem::Update(float realDeltaSeconds) {
    SystemState& st = State();
    if (st.Device.Lost()) {
        // The device was unplugged or its server went away: SDL disables it.
        Log::Warning("Audio: the output device was lost; the game goes on silently.");
        // Closing first makes the IsOpen test below fail in this same call, so the null output
        // takes over without skipping a frame. The rate is set again because the device's may have
        // differed; positions count clip frames and need no conversion.
        st.Device.Close();
        AudioEngine::Instance()->Configure(OUTPUT_RATE);
        st.Null.Reset();
    }
    if (!st.Device.IsOpen()) st.Null.Advance(*AudioEngine::Instance(), realDeltaSeconds);
    Microphone::Update(realDeltaSeconds);
}

AudioSourcePtr AudioSystem::CreateSource() {
    return AudioEngine::Instance()->CreateSource();
}

AudioMixer& AudioSystem::Mixer() {
    return AudioEngine::Instance()->Mixer();
}

bool AudioSystem::RenderForTests(std::span<float> out, int frames) {
    if (State().Device.IsOpen()) return false;
    // Compared as long long so that a large buffer size is not cut to int before the minimum is
    // taken. A span of 100 floats limits a request for 60 frames to 50; a zero or negative request
    // renders nothing and still returns true.
    frames = int(std::min<long long>(frames, static_cast<long long>(out.size() / OUTPUT_CHANNELS)));
    if (frames > 0) AudioEngine::Instance()->Render(out.data(), frames);
    return true;
}

}  // namespace mc
