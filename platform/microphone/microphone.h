#pragma once
// The microphone: capture from an input device into an audio clip.
//
//   auto names = Microphone::Devices();                  // may be empty: no microphone
//   AudioClipPtr clip = Microphone::Start(names[0], false, 3, 44100);
//   ... each frame: AudioSystem::Update(dt) (which calls Microphone::Update) ...
//   int written = Microphone::GetPosition(names[0]);     // frames captured so far
//   Microphone::End(names[0]);                           // the clip keeps what was written
//
// A capture clip is mono, `lengthSec` × `frequency` frames long, named
// "Microphone", and starts silent. It fills as audio arrives: a device pushes
// samples from its own thread into a buffer, and the main thread's per-frame
// Update copies them into the clip (so the clip is written only on the main
// thread, under the clip's own lock).
//
// Write position: frames written so far. A looping capture wraps round and the
// position wraps with it. A capture that is not looping stops by itself once the
// clip is full: IsRecording turns false and the position stays at the clip's
// length. A device that disappears mid-take ends the capture the same way with
// the position at what was written (logged). After End, or for a device that is
// not capturing, the position is 0.
//
// One capture runs at a time: Start ends any running capture first, and the
// service lets go of the previous capture clip (its owner may keep it).
//
// Backends: SDL capture devices (Init(true); with SDL_AUDIODRIVER=disk, SDL reads
// raw samples of the opened format, float32 mono at the capture rate, from
// SDL_DISKAUDIOFILEIN), none (Init(false), the default: no devices), or a fake
// device for tests that delivers given samples as Update advances its clock.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace mc {

class Microphone {
  public:
    static constexpr const char* CLIP_NAME = "Microphone";
    static constexpr int MAX_LENGTH_SECONDS = 3600;

    // Chooses the SDL capture devices (true) or none (false). Ends any capture.
    static void Init(bool useDevices);
    // Ends any capture and lets go of the backend (back to no devices).
    static void Shutdown();

    // Names of the capture devices, in the platform's order; empty without any.
    static std::vector<std::string> Devices();
    // The SDL audio driver behind the SDL backend ("pulseaudio", "disk", ...);
    // "fake" for the fake device, empty without a backend.
    static std::string DriverName();

    // Starts capturing mono audio at `frequency` Hz into a new clip of
    // `lengthSec` seconds. An empty name means the first device. Returns nullptr
    // (and logs a warning) when there is no such device, it cannot be opened, or
    // the length or frequency is out of range (1..MAX_LENGTH_SECONDS s, >0 Hz).
    static AudioClipPtr Start(const std::string& deviceName, bool loop, int lengthSec,
                              int frequency);
    static int GetPosition(const std::string& deviceName);
    static bool IsRecording(const std::string& deviceName);
    static void End(const std::string& deviceName);

    // Desktop systems grant the microphone without asking: the request is
    // recorded and HasPermission is always true.
    static void RequestPermission();
    static bool HasPermission();

    // Copies what the device delivered since the last frame into the capture
    // clip. Called once per frame (AudioSystem::Update does it).
    static void Update(float realDeltaSeconds);

    // Tests and automation: replaces the backend with one fake device `name`
    // that, from the start of each capture, delivers `samples` (mono, at
    // `frequency` Hz, resampled to the capture rate) as Update's clock advances,
    // then silence.
    static void UseFakeDevice(std::string name, std::vector<float> samples, int frequency);
    // The same, fed from a WAV file (channels mixed to mono). False (and the
    // backend unchanged) when the file cannot be read.
    static bool UseFakeDeviceFromWav(const std::string& path, std::string name = "Fake Microphone");
    // The fake device is unplugged: a running capture on it ends at its next
    // Update, and it leaves the device list.
    static void DisconnectFakeDevice();
};

}  // namespace mc
