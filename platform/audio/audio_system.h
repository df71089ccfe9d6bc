#pragma once
// The audio system: output backend, sources, mixer and listener.
//
//   AudioSystem::Init(!headless);             // once at start-up
//   auto src = AudioSystem::CreateSource();   // owned by a game component
//   src->SetClip(clip); src->SetOutputGroup(AudioMixerGroup::Effects); src->Play();
//   AudioSystem::Mixer().SetFloat("SFXVolume", -6.f);
//   AudioListener::SetVolume(0.5f);
//   AudioSystem::Update(realDelta);           // once per frame, by the main loop
//   AudioSystem::Shutdown();                  // at exit
//
// Backends (one file each, behind detail/audio_output.h):
//   sdl/    an SDL audio device (float32 stereo, 48 kHz requested). The mix is
//           rendered in the device's callback on its own thread, under the
//           engine's lock; sources advance with the device's clock.
//   null/   no device (tests, --headless, or no sound card). Sources advance by
//           the real time that Update() is given, up to one second per call (a
//           stall does not make the game mix an hour of silence): a clip of 1 s
//           has stopped after Update has been given 1 s. RenderForTests renders
//           the mix directly.
// The game calls every audio function from the main thread only.
#include <span>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"

namespace mc {

class AudioSystem {
  public:
    static constexpr int OUTPUT_RATE = 48000;
    static constexpr int OUTPUT_CHANNELS = 2;

    // Opens the output device when `useDevice`; when that fails (no sound card,
    // no driver) logs a warning and goes on with the null backend. Resets the
    // mixer groups to 0 dB and the listener volume to 1. Calling it again shuts
    // the previous backend down first. Returns true when a device is open.
    static bool Init(bool useDevice);
    // Stops every source and closes the device. Sources stay valid objects.
    static void Shutdown();
    static bool HasDevice();
    // The SDL audio driver behind the open device ("pulseaudio", "disk", ...);
    // empty on the null backend.
    static std::string DriverName();
    // Output frames per second of the mix (the device's rate, or OUTPUT_RATE).
    static int SampleRate();

    // Once per frame from the main loop with the frame's real (unscaled) time.
    // On the null backend this plays that much audio, at most one second (sources
    // advance and stop at their end); on a device it notices a device that was lost and goes on
    // with the null backend. Also advances the microphone service (Microphone::Update).
    static void Update(float realDeltaSeconds);

    static AudioSourcePtr CreateSource();
    static AudioMixer& Mixer();

    // Null backend only: renders `frames` frames of the mix (interleaved stereo)
    // into `out`, advancing every source, exactly as the device would. Renders
    // fewer frames when `out` is too small. False (nothing rendered) while a
    // device is open.
    static bool RenderForTests(std::span<float> out, int frames);
};

}  // namespace mc
