#pragma once
// Voice files: each recorded animal voice as a 16-bit PCM WAV file (44-byte
// header, then the interleaved samples, all little-endian) in the persistent data
// directory, under the name the animal's catalogue row gives.
//
// Writing maps a sample s to clamp(s, −1, 1) × 32767 truncated toward zero (NaN
// gives 0); reading maps v to v × 2^−15. Reading takes the channel count (offset
// 22) and the sample rate (offset 24) from the header and 16-bit samples from
// offset 44 to the end of the file. A header the writer would not have written
// (other tags, not 16-bit PCM, an implausible channel count or rate, a byte rate or
// block alignment that disagree, a data length beyond the file's end) is refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace mc {

namespace WavSaveLoadManager {

inline constexpr std::size_t HEADER_BYTES = 44;
// A voice is three seconds long; a file of this size (minutes of stereo audio) is
// not one of ours and is refused rather than read into memory.
inline constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
// Plausible formats of a voice: the recorder makes mono takes at one rate; a file
// beyond these bounds is damaged, whatever its header claims.
inline constexpr int MAX_CHANNELS = 8;
inline constexpr int MIN_RATE = 1000;
inline constexpr int MAX_RATE = 384000;

// The file's bytes for a clip: header with the clip's channel count and rate,
// then the samples.
std::vector<std::uint8_t> Encode(const AudioClip& clip);

// Writes the clip's file, replacing any existing one atomically (the old file stays
// whole until the new one is complete). An existing file that does not read as a
// voice is first kept as "<file>.unreadable-<date>". Throws std::runtime_error on
// failure.
void Save(const AudioClip& clip, const std::string& filePath);

// A new clip named clipName, or nullptr: silently when there is no file; with the
// error "Failed to load audio: <reason>" when the file cannot be read or holds no
// usable audio. A file that fails is left where it is.
AudioClipPtr Load(const std::string& filePath, const std::string& clipName);

// The clip from a file's bytes; nullptr with the reason in `error`.
AudioClipPtr Decode(std::span<const std::uint8_t> bytes, const std::string& clipName,
                    std::string* error);

// The sample scaling on its own.
std::int16_t ToPcm16(float sample);
float FromPcm16(std::int16_t value);

}  // namespace WavSaveLoadManager

}  // namespace mc
