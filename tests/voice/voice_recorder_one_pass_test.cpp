// The take's clean-up in one pass gives, bit for bit, what the recorder gave when it copied
// the capture, boosted the copy, then faded it in and out in separate passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/wav_loader.h"
#include "platform/files/resources.h"
#include "voice/voice_recorder.h"

namespace mc {
namespace {

// ---- The recorder's earlier clean-up, step by step, kept as the reference. ----

std::int64_t RefFadeSamples(float ms, int frequency, int channels, std::int64_t length) {
    const float frames = std::nearbyint(ms * 0.001f * float(frequency));
    if (!(frames > 0.f)) return 0;
    const double samples = double(frames) * double(channels);
    return samples >= double(length) ? length : std::int64_t(samples);
}

void RefFade(std::vector<float>& data, float inMs, float outMs, int frequency, int channels) {
    const std::int64_t length = std::int64_t(data.size());
    const std::int64_t nIn = RefFadeSamples(inMs, frequency, channels, length);
    const std::int64_t nOut = RefFadeSamples(outMs, frequency, channels, length);
    for (std::int64_t i = 0; i < nIn; ++i)
        data[std::size_t(i)] = (float(i) / float(nIn)) * data[std::size_t(i)];
    for (std::int64_t i = 0; i < nOut; ++i) {
        float& v = data[std::size_t(length - 1 - i)];
        v = (float(i) / float(nOut)) * v;
    }
}

// Returns the samples of the result (empty for no clip) and its name.
std::pair<std::vector<float>, std::string> RefTrim(const AudioClipPtr& src, int recordedFrames,
                                                   float threshold, float padSec) {
    const int channels = src->Channels();
    const int frequency = src->Frequency();
    recordedFrames = std::min(recordedFrames, src->Samples());
    const std::int64_t n = std::int64_t(recordedFrames) * channels;
    std::vector<float> data(static_cast<std::size_t>(n));
    src->GetData(data, 0);
    std::int64_t start = 0;
    while (start < n && !(std::fabs(data[std::size_t(start)]) >= threshold)) ++start;
    std::int64_t end = n - 1;
    while (end > start && std::fabs(data[std::size_t(end)]) < threshold) --end;
    if (end <= start) {
        const int keep = std::min(int(std::floor(float(frequency) * 0.2f)), recordedFrames);
        return {std::vector<float>(data.begin(), data.begin() + std::int64_t(keep) * channels),
                "Voice_Trimmed_Silent"};
    }
    const std::int64_t pad =
        std::int64_t(channels) *
        std::max<std::int64_t>(0, std::int64_t(std::floor(float(frequency) * padSec)));
    const std::int64_t from = std::max<std::int64_t>(0, start - pad);
    const std::int64_t to = std::min<std::int64_t>(n - 1, end + pad);
    std::vector<float> out(data.begin() + from, data.begin() + to + 1);
    for (float& v : out) v *= VoiceRecorder::VOLUME_BOOST;
    const int frames = int((to - from + 1) / channels);
    out.resize(std::size_t(frames) * std::size_t(channels));
    RefFade(out, 8.f, 8.f, frequency, channels);
    return {out, "Voice_Trimmed_faded"};
}

// ---- Takes ----

// A spoken-like take: room noise, a voiced stretch with a wavering pitch and a syllable
// envelope, noise again; interleaved channels differ slightly.
std::vector<float> SpokenTake(int frames, int channels, int rate, float loudFrom, float loudTo,
                              unsigned seed) {
    std::vector<float> s(std::size_t(frames) * std::size_t(channels));
    unsigned x = seed;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(rate);
        const bool voiced = t >= loudFrom && t < loudTo;
        const float pitch = 170.f + 30.f * std::sin(2.f * 3.14159265f * 1.7f * t);
        const float syllables = std::fabs(std::sin(3.14159265f * 4.f * (t - loudFrom)));
        for (int c = 0; c < channels; ++c) {
            x = x * 1664525u + 1013904223u;
            const float noise = (float(x >> 8) / float(1u << 24) - 0.5f) * 0.02f;
            const float voice =
                voiced ? 0.6f * syllables * std::sin(2.f * 3.14159265f * pitch * t + float(c))
                       : 0.f;
            s[std::size_t(i) * channels + c] = voice + noise;
        }
    }
    return s;
}

AudioClipPtr ClipOf(const std::vector<float>& samples, int channels, int rate) {
    auto clip = AudioClip::Create("Microphone", int(samples.size()) / channels, channels, rate);
    clip->SetData(samples, 0);
    return clip;
}

void ExpectSameAsReference(const AudioClipPtr& src, int recordedFrames, float padSec) {
    const float threshold = VoiceRecorder::SILENCE_THRESHOLD;
    const auto [want, name] = RefTrim(src, recordedFrames, threshold, padSec);
    const AudioClipPtr got = VoiceRecorder::TrimSilence(src, recordedFrames, threshold, padSec);
    if (want.empty()) {
        EXPECT_EQ(got, nullptr);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Name(), name);
    EXPECT_EQ(got->Channels(), src->Channels());
    EXPECT_EQ(got->Frequency(), src->Frequency());
    const std::vector<float> samples = got->CopyAll();
    ASSERT_EQ(samples.size(), want.size());
    // Bit for bit, signed zeros included.
    EXPECT_EQ(std::memcmp(samples.data(), want.data(), want.size() * sizeof(float)), 0);
}

TEST(VoiceRecorderOnePassTest, TakesComeOutBitForBitAsTheyDidStepByStep) {
    struct Take {
        const char* Name;
        int Frames, Channels, Rate, Recorded;
        float LoudFrom, LoudTo, Pad;
    };
    const Take takes[] = {
        {"a three-second take", 3 * 44100, 1, 44100, 3 * 44100, 0.5f, 2.5f, 0.1f},
        {"stopped early", 3 * 44100, 1, 44100, 2 * 44100, 0.4f, 2.9f, 0.1f},
        {"loud to both ends", 44100, 1, 44100, 44100, 0.f, 2.f, 0.1f},
        {"stereo at 48 kHz", 2 * 48000, 2, 48000, 2 * 48000, 0.3f, 1.2f, 0.1f},
        {"three channels at 22050 Hz", 22050, 3, 22050, 22050, 0.2f, 0.7f, 0.05f},
        {"shorter than both fades together", 44100, 1, 44100, 44100, 0.5f, 0.5003f, 0.f},
        {"silent", 44100, 1, 44100, 44100, 9.f, 9.f, 0.1f},
        {"silent and shorter than the kept start", 1000, 2, 44100, 1000, 9.f, 9.f, 0.1f},
        {"an 8 kHz phone line", 3 * 8000, 1, 8000, 3 * 8000, 1.f, 2.f, 0.1f},
    };
    for (const Take& t : takes) {
        SCOPED_TRACE(t.Name);
        const auto samples = SpokenTake(t.Frames, t.Channels, t.Rate, t.LoudFrom, t.LoudTo, 7u);
        ExpectSameAsReference(ClipOf(samples, t.Channels, t.Rate), t.Recorded, t.Pad);
    }
}

TEST(VoiceRecorderOnePassTest, ShippedRecordingsComeOutBitForBitAsTheyDidStepByStep) {
    // The game's own sound files, at their own rates and channel counts, as if recorded.
    const auto clips = WavLoader::LoadDirectory(Resources::FilePath("Sounds", ""));
    ASSERT_FALSE(clips.empty());
    for (const AudioClipPtr& clip : clips) {
        SCOPED_TRACE(clip->Name());
        ExpectSameAsReference(clip, clip->Samples(), VoiceRecorder::PAD_SECONDS);
        ExpectSameAsReference(clip, clip->Samples() / 3, VoiceRecorder::PAD_SECONDS);
    }
}

TEST(VoiceRecorderOnePassTest, EveryStartAndLengthOfTheKeptStretchAndOddSamplesComeOutBitForBit) {
    // The kept stretch starts and ends anywhere within a vector's width, so the write meets
    // the capture at every alignment and ends with every length of tail; inside it, samples
    // the voice file never makes (infinities, a NaN, zeros of both signs, the smallest
    // subnormal) come out as the step-by-step clean-up formed them.
    const float inf = std::numeric_limits<float>::infinity();
    const float odd[] = {inf,   -inf, std::numeric_limits<float>::quiet_NaN(),
                         0.f,   -0.f, std::numeric_limits<float>::denorm_min(),
                         -1e30f};
    for (int startShift = 0; startShift < 9; ++startShift) {
        for (int endShift = 0; endShift < 9; endShift += 4) {
            SCOPED_TRACE("start " + std::to_string(startShift) + ", end " +
                         std::to_string(endShift));
            std::vector<float> samples = SpokenTake(6000, 1, 44100, 9.f, 9.f, 5u);  // quiet
            const int from = 1000 + startShift, to = 5000 - endShift;
            for (int i = from; i < to; ++i) samples[std::size_t(i)] = 0.3f * std::sin(0.05f * i);
            samples[std::size_t(from)] = 0.5f;  // the first and the last loud sample
            samples[std::size_t(to - 1)] = -0.5f;
            for (std::size_t k = 0; k < std::size(odd); ++k)
                samples[std::size_t(from) + 900 + 13 * k] = odd[k];
            // Quiet odd samples inside both fades.
            samples[std::size_t(from) - 300] = -0.f;
            samples[std::size_t(from) - 299] = -std::numeric_limits<float>::denorm_min();
            samples[std::size_t(to) + 100] = -0.f;
            ExpectSameAsReference(ClipOf(samples, 1, 44100), 6000, 0.01f);
        }
    }
}

TEST(VoiceRecorderOnePassTest, FadesComeOutBitForBitAsTheyDidInPlace) {
    // A copy of the clip faded in place, the fade-in first, is the reference.
    struct Fade {
        const char* Name;
        int Frames, Channels, Rate;
        float InMs, OutMs;
    };
    const Fade fades[] = {
        {"the take's 8 ms fades", 3 * 44100, 1, 44100, 8.f, 8.f},
        {"a long fade-in, a short fade-out", 20000, 1, 44100, 120.f, 3.f},
        {"stereo, no fade-in", 9000, 2, 48000, 0.f, 25.f},
        {"three channels, no fade-out", 4000, 3, 22050, 30.f, 0.f},
        {"overlapping spans", 500, 1, 44100, 9.f, 7.f},
        {"both longer than the clip", 100, 2, 44100, 50.f, 50.f},
        {"a single frame", 1, 1, 44100, 8.f, 8.f},
    };
    for (const Fade& f : fades) {
        SCOPED_TRACE(f.Name);
        const auto samples = SpokenTake(f.Frames, f.Channels, f.Rate, 0.f, 99.f, 11u);
        const AudioClipPtr src = ClipOf(samples, f.Channels, f.Rate);
        src->SetName("Voice");
        std::vector<float> want = samples;
        RefFade(want, f.InMs, f.OutMs, f.Rate, f.Channels);
        const AudioClipPtr got = VoiceRecorder::ApplyFadeInOut(src, f.InMs, f.OutMs);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->Name(), "Voice_faded");
        EXPECT_EQ(got->Channels(), f.Channels);
        EXPECT_EQ(got->Frequency(), f.Rate);
        const std::vector<float> out = got->CopyAll();
        ASSERT_EQ(out.size(), want.size());
        EXPECT_EQ(std::memcmp(out.data(), want.data(), want.size() * sizeof(float)), 0);
        EXPECT_EQ(src->CopyAll(), samples);  // the source is left as it was
    }
}

}  // namespace
}  // namespace mc
