#pragma once
// Reads the game's shipped sounds (music and effects) from WAV files into float
// clips. Understands PCM of 8 (unsigned), 16, 24 and 32 bits and IEEE float of
// 32 and 64 bits, plain or in the extensible header, any channel count from 1 to
// 8 and any rate. Samples come out in [-1, 1) for PCM; float samples are kept as
// they are, except values that are not finite numbers, which become 0, and 64-bit
// values beyond the float range, which become full scale (±1).
//
// Untrusted input is safe: a truncated, oversized or garbage file is refused (or,
// for a data chunk longer than the file, read as far as the file goes) and is
// never read past its end. Voice recordings have their own reader and writer.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace mc::WavLoader {

// Decodes a whole WAV file held in memory into a clip named `name`. nullptr on
// failure, with the reason in `error` when given.
AudioClipPtr Decode(std::span<const std::uint8_t> bytes, std::string name,
                    std::string* error = nullptr);

// Reads and decodes a file; the clip is named after the file's stem
// ("Sounds/SFX_Buy.wav" -> "SFX_Buy").
AudioClipPtr LoadFile(const std::string& path, std::string* error = nullptr);

// Every "*.wav" file of a folder (not its subfolders), sorted by file name.
// A file that cannot be read is logged as a warning and left out.
std::vector<AudioClipPtr> LoadDirectory(const std::string& directory);

}  // namespace mc::WavLoader
