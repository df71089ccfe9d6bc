/*
 * Turns WAV data into float clips. LoadDirectory lists a folder and hands each matching path to
 * LoadFile, which reads the whole file into memory and passes the bytes to Decode. Decode first
 * walks the chunks to find the format and the samples, then checks the format, and only then
 * converts sample by sample. A failure at any of these stages comes back as a null clip with a
 * short reason, which LoadDirectory logs before going on to the next file. Nothing is kept between
 * calls.
 */
#include "platform/audio/wav_loader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/runtime/log.h"

namespace mc::WavLoader {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_CHANNELS = 8;
// Also keeps the rate well inside int, which Decode casts it to.
constexpr std::uint32_t MAX_RATE = 1'000'000;
constexpr std::uintmax_t MAX_FILE_BYTES = 1ull << 31;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 0x34 0x12
// gives 0x1234.
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

AudioClipPtr Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return nullptr;
}

struct Format {
    std::uint16_t Tag = 0;
    int Channels = 0;
    std::uint32_t Rate = 0;
    int Bits = 0;
};

// Infinities and NaN are caught first, so the two range tests see finite values only. A 32-bit
// sample widened to double can't reach them; they matter for 64-bit input such as 1e300, which
// becomes 1.
float Finite(double v) {
    if (!std::isfinite(v)) return 0.f;
    // A double beyond the float range (converting it is undefined, and would give
    // an infinity that deafens the mix) plays at full scale.
    if (v > double(FLT_MAX)) return 1.f;
    if (v < -double(FLT_MAX)) return -1.f;
    return float(v);
}

// One sample of `bytes` bytes at `p`, as a float.
float DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.Tag == FORMAT_FLOAT) {
        if (f.Bits == 32) {
            const std::uint32_t u = U32(p);
            float v = 0.f;
            std::memcpy(&v, &u, sizeof v);
            return Finite(v);
        }
        // Decode lets only 32 and 64 bits through for float, so this is the 64-bit case.
        const std::uint64_t u = std::uint64_t(U32(p)) | (std::uint64_t(U32(p + 4)) << 32);
        double v = 0.0;
        std::memcpy(&v, &u, sizeof v);
        return Finite(v);
    }
    switch (f.Bits) {
        case 8:
            // 8-bit PCM is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return float(int(p[0]) - 128) / 128.f;
        case 16:
            return float(std::int16_t(U16(p))) / 32768.f;
        case 24: {
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                          (std::uint32_t(p[2]) << 16));
            // Bytes FF FF FF read as 16777215; less 16777216 that is -1.
            if (v & 0x800000) v -= 0x1000000;  // sign-extend
            return float(v) / 8388608.f;
        }
        default:
            return float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
}

}  // namespace

AudioClipPtr Decode(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    const std::uint8_t* b = bytes.data();
    const std::size_t size = bytes.size();
    // The length test must come first, as the comparisons read up to byte 11. The size stored in
    // the RIFF header is ignored.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    Format fmt;
    bool haveFmt = false;
    std::size_t dataOffset = 0;
    std::size_t dataBytes = 0;
    bool haveData = false;

    // Walk the chunks; every size is checked against what is left of the file.
    std::size_t at = 12;
    // Here at never exceeds size, so the unsigned subtraction can't wrap. Fewer than 8 bytes left
    // can't hold a chunk header and end the walk.
    while (size - at >= 8) {
        const std::uint8_t* id = b + at;
        const std::uint64_t declared = U32(b + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::size_t(std::min<std::uint64_t>(declared, size - body));
        // The first chunk of each kind counts; later ones are stepped over like unknown chunks.
        if (std::memcmp(id, "fmt ", 4) == 0 && !haveFmt) {
            if (available < 16) return Fail(error, "fmt chunk too short");
            const std::uint8_t* p = b + body;
            fmt.Tag = U16(p);
            fmt.Channels = U16(p + 2);
            fmt.Rate = U32(p + 4);
            fmt.Bits = U16(p + 14);
            if (fmt.Tag == FORMAT_EXTENSIBLE) {
                if (available < 40) return Fail(error, "extensible fmt chunk too short");
                fmt.Tag = U16(p + 24);  // the first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !haveData) {
            dataOffset = body;
            dataBytes = available;  // a data chunk longer than the file is read as far as it goes
            haveData = true;
        }
        // Either chunk may come first, since no sample is decoded until the walk is over.
        if (haveFmt && haveData) break;
        // Chunks start on even offsets: a 5-byte body at 20 puts the next header at 26. The 64-bit
        // sum can't wrap, even for the largest declared size.
        const std::uint64_t next = std::uint64_t(body) + declared + (declared & 1);  // pad byte
        if (next > size) break;
        at = std::size_t(next);
    }
    if (!haveFmt) return Fail(error, "no fmt chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (fmt.Tag != FORMAT_PCM && fmt.Tag != FORMAT_FLOAT) return Fail(error, "compressed audio");
    if (fmt.Tag == FORMAT_PCM && fmt.Bits != 8 && fmt.Bits != 16 && fmt.Bits != 24 &&
        fmt.Bits != 32) {
        return Fail(error, "unsupported PCM sample size");
    }
    if (fmt.Tag == FORMAT_FLOAT && fmt.Bits != 32 && fmt.Bits != 64) {
        return Fail(error, "unsupported float sample size");
    }
    if (fmt.Channels < 1 || fmt.Channels > MAX_CHANNELS) return Fail(error, "bad channel count");
    if (fmt.Rate == 0 || fmt.Rate > MAX_RATE) return Fail(error, "bad sample rate");

    // The frame size follows from the format; a header's block alignment that
    // disagrees with it is not trusted.
    const std::size_t sampleBytes = std::size_t(fmt.Bits / 8);
    // The checks above make this at least 1, so the division is sound. For 24-bit stereo it is 6:
    // 100 data bytes give 16 frames and the last 4 bytes are dropped.
    const std::size_t frameBytes = sampleBytes * std::size_t(fmt.Channels);
    const std::size_t frames = dataBytes / frameBytes;
    if (frames == 0) return Fail(error, "no audio frames");
    // Bounds the interleaved sample count, and with it the frame count cast to int below.
    if (frames * std::size_t(fmt.Channels) > std::size_t(INT_MAX)) return Fail(error, "too long");

    AudioClipPtr clip =
        AudioClip::Create(std::move(name), int(frames), fmt.Channels, int(fmt.Rate));
    if (!clip) return Fail(error, "too long");
    std::vector<float> samples(frames * std::size_t(fmt.Channels));
    const std::uint8_t* p = b + dataOffset;
    for (std::size_t i = 0; i < samples.size(); ++i, p += sampleBytes) {
        samples[i] = DecodeSample(p, fmt);
    }
    clip->SetData(samples, 0);
    return clip;
}

AudioClipPtr LoadFile(const std::string& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return Fail(error, "cannot open the file");
    // Tested before the buffer is allocated, so a huge file costs no memory.
    if (fileSize > MAX_FILE_BYTES) return Fail(error, "file too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // If fewer bytes arrive than the size promised, Decode must see only those read, not the zeros
    // behind them.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return Decode(bytes, std::filesystem::path(path).stem().string(), error);
}

std::vector<AudioClipPtr> LoadDirectory(const std::string& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // An error ends the listing without throwing; files found before it are still loaded.
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto& path = it->path();
        std::string ext = path.extension().string();
        // Lower-casing lets ".WAV" match too. The unsigned char parameter matters because tolower
        // is undefined for negative values other than EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".wav" && it->is_regular_file(ec)) files.push_back(path);
    }
    if (ec) Log::Warning(Fmt("Sounds: cannot list \"{0}\" ({1}).", directory, ec.message()));
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<AudioClipPtr> clips;
    for (const auto& file : files) {
        std::string error;
        if (AudioClipPtr clip = LoadFile(file.string(), &error)) {
            clips.push_back(std::move(clip));
        } else {
            Log::Warning(Fmt("Sounds: cannot read \"{0}\" ({1}).", file.string(), error));
        }
    }
    return clips;
}

}  // namespace mc::WavLoader
