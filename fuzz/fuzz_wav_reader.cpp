// The voice reader and the sound-file reader over any bytes: never a crash, a hang
// or a leak; a voice they accept has a plausible format, no more samples than the
// file holds, and samples the mixer can play (finite, and in [-1, 1) for a voice).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/wav_save_load_manager.h"
#include "platform/audio/wav_loader.h"
#include "platform/runtime/log.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mc::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    if (mc::AudioClipPtr voice = mc::WavSaveLoadManager::Decode(bytes, "LoadedAudio", &error)) {
        Check(voice->Channels() >= 1 && voice->Channels() <= mc::WavSaveLoadManager::MAX_CHANNELS);
        Check(voice->Frequency() >= mc::WavSaveLoadManager::MIN_RATE &&
              voice->Frequency() <= mc::WavSaveLoadManager::MAX_RATE);
        Check(std::size_t(voice->Samples()) * std::size_t(voice->Channels()) * 2 + 44 <= size);
        for (float s : voice->CopyAll()) Check(s >= -1.f && s < 1.f);
        // Written again it reads again, with the same format.
        auto again = mc::WavSaveLoadManager::Encode(*voice);
        mc::AudioClipPtr back = mc::WavSaveLoadManager::Decode(again, "again", &error);
        Check(back && back->Channels() == voice->Channels() &&
              back->Frequency() == voice->Frequency() && back->Samples() == voice->Samples());
    } else {
        Check(!error.empty());
    }
    error.clear();
    if (mc::AudioClipPtr sound = mc::WavLoader::Decode(bytes, "sound", &error)) {
        for (float s : sound->CopyAll()) Check(std::isfinite(s));
    }
    return 0;
}
