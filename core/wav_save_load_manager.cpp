#include "core/wav_save_load_manager.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/files/files.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

// Low byte first whatever the machine's own byte order: 0x1234 goes out as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}
// The array type admits only four-letter literals; their terminating zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}
// Does no bounds check: the caller must know that at + 1 lies inside b.
std::uint16_t GetU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened before its shift, because a top byte of 0x80 or more would not fit a
    // signed int after moving up 24 bits.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A voice file that the reader refused was left where it was at start-up (a later
// version of the game may read it); before a new recording replaces it, it is kept
// under another name, so that nothing of the player's is overwritten unseen.
void KeepUnreadableAside(const std::string& path) {
    std::error_code ec;
    // A first recording has no file to keep and ends here.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const auto size = std::filesystem::file_size(path, ec);
    // An oversized file, or one whose size cannot be read, skips the trial decoding and is kept
    // aside unread.
    if (!ec && size <= WavSaveLoadManager::MAX_FILE_BYTES) {
        auto bytes = Files::ReadAllBytes(path);
        std::string error;
        if (bytes &&
            WavSaveLoadManager::Decode(std::span<const std::uint8_t>(*bytes), "check", &error)) {
            return;
        }
    }
    const std::string target = Files::FreeAsideName(path, ".unreadable-");
    std::string error;
    // The exception leaves Save before its write, so the old file is not replaced while no second
    // name holds it.
    if (!Files::LinkOrCopy(path, target, &error)) {
        throw std::runtime_error("the unreadable voice file " + path +
                                 " could not be kept aside: " + error);
    }
    Log::Warning("Kept the unreadable voice file aside as: " + target);
}

}  // namespace

std::int16_t WavSaveLoadManager::ToPcm16(float sample) {
    // NaN would pass through both comparisons of the clamp unchanged, and converting it to an
    // integer is undefined.
    if (std::isnan(sample)) return 0;
    float clamped = sample < -1.f ? -1.f : (sample > 1.f ? 1.f : sample);
    // The conversion truncates toward zero, so −1 gives −32767, never −32768.
    return static_cast<std::int16_t>(clamped * 32767.f);
}

float WavSaveLoadManager::FromPcm16(std::int16_t value) {
    // Divides by 32768 where ToPcm16 multiplies by 32767, so a round trip shrinks slightly: 1.0 is
    // stored as 32767 and returns as about 0.99997.
    return static_cast<float>(value) * 0.000030517578f;  // 2^-15
}

std::vector<std::uint8_t> WavSaveLoadManager::Encode(const AudioClip& clip) {
    std::vector<float> samples = clip.CopyAll();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.Frequency());

    std::vector<std::uint8_t> out;
    out.reserve(HEADER_BYTES + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and this field itself: 44 − 8 = 36 header bytes plus the
    // samples.
    PutU32(out, dataBytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // plain PCM
    PutU16(out, channels);
    PutU32(out, rate);
    // Mono at 44100 gives a byte rate of 88200 and a block alignment of 2; Decode recomputes both
    // and refuses a mismatch.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // The unsigned cast keeps the bit pattern: −1.0 becomes −32767, which is 0x8001 and is written
    // as 01 80.
    for (float s : samples) PutU16(out, static_cast<std::uint16_t>(ToPcm16(s)));
    return out;
}

void WavSaveLoadManager::Save(const AudioClip& clip, const std::string& filePath) {
    std::vector<std::uint8_t> bytes = Encode(clip);
    std::string error;
    // Has to precede the write, which replaces whatever is at this path.
    KeepUnreadableAside(filePath);
    if (!Files::WriteAtomic(filePath, std::span<const std::uint8_t>(bytes), &error)) {
        throw std::runtime_error("could not write " + filePath + ": " + error);
    }
}

AudioClipPtr WavSaveLoadManager::Decode(std::span<const std::uint8_t> bytes,
                                        const std::string& clipName, std::string* error) {
    auto fail = [&](const char* why) -> AudioClipPtr {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    auto tag = [&](std::size_t at, const char* text) {
        return std::memcmp(bytes.data() + at, text, 4) == 0;
    };
    if (bytes.size() < HEADER_BYTES) return fail("the file is shorter than a WAV header");
    if (bytes.size() > MAX_FILE_BYTES) return fail("the file is far too large for a voice");
    // Every voice file is written by Encode: anything its header says that Encode
    // would not have written means the file is damaged or not a voice, and its
    // bytes are not to be played as if they were.
    if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data")) {
        return fail("the file is not a WAV file of the game's layout");
    }
    if (GetU16(bytes, 20) != 1 || GetU16(bytes, 34) != 16) {
        return fail("the samples are not 16-bit PCM");
    }
    const int channels = static_cast<std::int16_t>(GetU16(bytes, 22));
    const auto rate = static_cast<std::int32_t>(GetU32(bytes, 24));
    if (channels <= 0) return fail("the channel count is not positive");
    if (channels > MAX_CHANNELS) return fail("the channel count is implausible");
    if (rate <= 0) return fail("the sample rate is not positive");
    if (rate < MIN_RATE || rate > MAX_RATE) return fail("the sample rate is implausible");
    if (GetU32(bytes, 28) != static_cast<std::uint32_t>(rate * channels * 2) ||
        GetU16(bytes, 32) != channels * 2) {
        return fail("the byte rate or block alignment disagrees with the format");
    }
    if (GetU32(bytes, 40) > bytes.size() - HEADER_BYTES) {
        return fail("the header claims more samples than the file holds");
    }
    const std::size_t sampleCount = (bytes.size() - HEADER_BYTES) / 2;
    if (sampleCount == 0) return fail("the file holds no samples");
    const std::size_t frames = sampleCount / static_cast<std::size_t>(channels);
    if (frames == 0) return fail("the file holds less than one frame");

    if (channels == 1) {
        // A voice keeps its samples as the file stores them: half the memory of floats, each
        // read as the float FromPcm16 above makes of it.
        Pcm16Buffer samples(frames);
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<std::int16_t>(GetU16(bytes, HEADER_BYTES + 2 * i));
        AudioClipPtr clip = AudioClip::FromPcm16(clipName, rate, std::move(samples));
        if (!clip) return fail("the audio clip could not be created");
        return clip;
    }
    AudioClipPtr clip = AudioClip::Create(clipName, static_cast<int>(frames), channels, rate);
    if (!clip) return fail("the audio clip could not be created");
    // Only whole frames fit the clip; a partial last frame is dropped.
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = FromPcm16(static_cast<std::int16_t>(GetU16(bytes, HEADER_BYTES + 2 * i)));
    }
    if (!clip->SetData(samples, 0)) return fail("the samples could not be set");
    return clip;
}

AudioClipPtr WavSaveLoadManager::Load(const std::string& filePath, const std::string& clipName) {
    if (!Files::Exists(filePath)) return nullptr;
    // Stays as the logged reason when no bytes come back; the size check and Decode replace it
    // with their own.
    std::string error = "the file cannot be read";
    AudioClipPtr clip;
    std::error_code ec;
    const auto size = std::filesystem::file_size(filePath, ec);
    if (!ec && size > MAX_FILE_BYTES) {
        // Refused before it is read: a damaged or foreign file of any size must not
        // be pulled into memory.
        error = "the file is far too large for a voice";
    } else if (auto bytes = Files::ReadAllBytes(filePath)) {
        clip = Decode(std::span<const std::uint8_t>(*bytes), clipName, &error);
    }
    if (!clip) Log::Error("Failed to load audio: " + error + " (" + filePath + ")");
    return clip;
}

}  // namespace mc
