/*
 * Runs one microphone capture at a time, feeding an audio clip from a replaceable backend. Start
 * checks the request, picks a device, creates the clip and opens the backend; after that each
 * Update pulls in the samples that have arrived and writes them at the capture's position. A full
 * clip or a lost device stops the recording but keeps its position readable, while End forgets the
 * capture altogether. All of this works on one static state without a lock of its own, so the
 * calls belong on one thread.
 */
#include "platform/microphone/microphone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/audio/wav_loader.h"
#include "platform/microphone/detail/microphone_backend.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

using detail::FakeMicrophoneBackend;
using detail::MicrophoneBackend;

struct Capture {
    std::string Device;
    AudioClipPtr Clip;
    bool Loop = false;
    bool Recording = false;
    // The next frame to write: below the clip's length when looping, and equal to it once a
    // capture that does not loop is full.
    int Position = 0;
};

struct MicrophoneState {
    std::unique_ptr<MicrophoneBackend> Backend;
    FakeMicrophoneBackend* Fake = nullptr;  // Backend, when it is the fake one
    Capture Current;
    bool Active = false;  // a capture exists (recording, or stopped by itself but not ended)
    bool PermissionRequested = false;
    // Samples of the latest read, kept here so that its storage is reused from one Update to the
    // next.
    std::vector<float> Incoming;
};

MicrophoneState& State() {
    static MicrophoneState state;
    return state;
}

// Closes the backend only while recording, because a capture that stopped by itself has already
// closed it. Resetting Current lets go of the clip and returns the position to 0.
void EndCapture() {
    MicrophoneState& st = State();
    if (st.Active && st.Current.Recording && st.Backend) st.Backend->Close();
    st.Current = Capture{};
    st.Active = false;
}

void SetBackend(std::unique_ptr<MicrophoneBackend> backend, FakeMicrophoneBackend* fake) {
    // Must come before the swap, since the running capture has to be closed on the backend that
    // opened it.
    EndCapture();
    MicrophoneState& st = State();
    st.Backend = std::move(backend);
    st.Fake = fake;
}

// Does `name` (empty = the first device) refer to the running capture's device?
bool IsCurrent(const std::string& name) {
    // An empty name matches whichever device is capturing, without looking at the device list
    // again.
    const MicrophoneState& st = State();
    return st.Active && (name.empty() || name == st.Current.Device);
}

// Leaves Active, the clip and the position alone, unlike EndCapture, so GetPosition still answers
// afterwards.
void StopRecording() {
    MicrophoneState& st = State();
    if (st.Current.Recording && st.Backend) st.Backend->Close();
    st.Current.Recording = false;
}

}  // namespace

void Microphone::Init(bool useDevices) {
    SetBackend(useDevices ? detail::MakeSdlMicrophoneBackend() : nullptr, nullptr);
}

void Microphone::Shutdown() {
    SetBackend(nullptr, nullptr);
}

std::vector<std::string> Microphone::Devices() {
    MicrophoneState& st = State();
    return st.Backend ? st.Backend->Devices() : std::vector<std::string>{};
}

std::string Microphone::DriverName() {
    MicrophoneState& st = State();
    return st.Backend ? st.Backend->DriverName() : std::string();
}

AudioClipPtr Microphone::Start(const std::string& deviceName, bool loop, int lengthSec,
                               int frequency) {
    // Runs ahead of the checks, so a rejected request also ends the earlier capture.
    EndCapture();  // one capture at a time; the previous clip is let go
    MicrophoneState& st = State();
    if (lengthSec <= 0 || lengthSec > MAX_LENGTH_SECONDS || frequency <= 0) {
        Log::Warning(Fmt("Microphone: cannot capture {0} s at {1} Hz.", lengthSec, frequency));
        return nullptr;
    }
    const std::vector<std::string> devices = Devices();
    std::string name = deviceName;
    if (name.empty() && !devices.empty()) name = devices.front();
    // Without a backend the list is empty and the search fails here, which is why Backend can be
    // used below without a null check.
    if (std::find(devices.begin(), devices.end(), name) == devices.end()) {
        Log::Warning(Fmt("Microphone: no capture device \"{0}\".", deviceName));
        return nullptr;
    }
    // Counted in 64 bits: 3600 s at 1,000,000 Hz is 3,600,000,000 frames, too many for an int, and
    // then no clip is created.
    const long long frames = static_cast<long long>(lengthSec) * frequency;
    AudioClipPtr clip =
        frames <= INT32_MAX ? AudioClip::Create(CLIP_NAME, int(frames), 1, frequency) : nullptr;
    if (!clip) {
        Log::Warning(Fmt("Microphone: cannot capture {0} s at {1} Hz.", lengthSec, frequency));
        return nullptr;
    }
    // Room for the whole take (or two seconds of a looping one) between reads, so
    // a slow frame loses nothing.
    const int bufferFrames = loop ? int(std::min<long long>(frames, 2LL * frequency)) : int(frames);
    std::string error;
    if (!st.Backend->Open(name, frequency, bufferFrames, &error)) {
        Log::Warning(Fmt("Microphone: \"{0}\" could not be opened ({1}).", name, error));
        return nullptr;
    }
    // Set only after the device has opened, so a failed Start leaves no active capture behind.
    st.Current = Capture{name, clip, loop, true, 0};
    st.Active = true;
    return clip;
}

int Microphone::GetPosition(const std::string& deviceName) {
    return IsCurrent(deviceName) ? State().Current.Position : 0;
}

bool Microphone::IsRecording(const std::string& deviceName) {
    return IsCurrent(deviceName) && State().Current.Recording;
}

void Microphone::End(const std::string& deviceName) {
    if (IsCurrent(deviceName)) EndCapture();
}

void Microphone::RequestPermission() {
    State().PermissionRequested = true;
}

bool Microphone::HasPermission() {
    return true;
}

void Microphone::Update(float realDeltaSeconds) {
    MicrophoneState& st = State();
    if (!st.Active || !st.Current.Recording) return;
    Capture& cap = st.Current;
    st.Incoming.clear();
    // A delta that is not finite counts as no time, otherwise it would spoil the fake device's
    // running clock for good.
    const double elapsed = std::isfinite(realDeltaSeconds) ? double(realDeltaSeconds) : 0.0;
    // One read can both deliver samples and report the device gone, so the samples are stored
    // before `alive` is looked at.
    const bool alive = st.Backend->Read(elapsed, &st.Incoming);

    const int length = cap.Clip->Samples();
    std::size_t n = st.Incoming.size();
    // A capture that does not loop takes only what still fits; the surplus is dropped.
    if (!cap.Loop) n = std::min(n, std::size_t(length - cap.Position));
    if (n > 0) {
        // A looping capture keeps only the newest clip-length of a long burst.
        std::span<const float> data(st.Incoming.data(), n);
        int at = cap.Position;
        // Only a looping capture gets here. With length 10, position 4 and 13 new samples, the 3
        // oldest are skipped, writing starts at 7, and the position also ends at (4 + 13) % 10 =
        // 7.
        if (n > std::size_t(length)) {
            data = data.last(std::size_t(length));
            at = int((cap.Position + static_cast<long long>(n - std::size_t(length))) % length);
        }
        cap.Clip->SetData(data, at);
        if (cap.Loop) {
            cap.Position = int((cap.Position + static_cast<long long>(n)) % length);
        } else {
            cap.Position += int(n);
        }
    }
    if (!alive) {
        Log::Warning(
            Fmt("Microphone: \"{0}\" was disconnected; the capture ended after {1} frames.",
                cap.Device, cap.Position));
        StopRecording();
    } else if (!cap.Loop && cap.Position >= length) {
        StopRecording();  // full: the position stays at the clip's length
    }
}

void Microphone::UseFakeDevice(std::string name, std::vector<float> samples, int frequency) {
    auto fake =
        std::make_unique<FakeMicrophoneBackend>(std::move(name), std::move(samples), frequency);
    // Taken before the move, which empties `fake`.
    FakeMicrophoneBackend* raw = fake.get();
    SetBackend(std::move(fake), raw);
}

bool Microphone::UseFakeDeviceFromWav(const std::string& path, std::string name) {
    std::string error;
    AudioClipPtr clip = WavLoader::LoadFile(path, &error);
    if (!clip) {
        Log::Warning(
            Fmt("Microphone: cannot feed the fake device from \"{0}\" ({1}).", path, error));
        return false;
    }
    const std::vector<float> all = clip->CopyAll();
    const int channels = clip->Channels();
    std::vector<float> mono(std::size_t(clip->Samples()), 0.f);
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0.f;
        // Samples are interleaved by frame: in stereo, frame 2 is at indices 4 and 5, and their
        // average becomes the mono sample.
        for (int c = 0; c < channels; ++c) sum += all[f * std::size_t(channels) + std::size_t(c)];
        mono[f] = sum / float(channels);
    }
    UseFakeDevice(std::move(name), std::move(mono), clip->Frequency());
    return true;
}

void Microphone::DisconnectFakeDevice() {
    if (State().Fake) State().Fake->Disconnect();
}

}  // namespace mc
