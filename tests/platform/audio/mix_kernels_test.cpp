// The mix's inner loops, each build of them (the plain one every processor runs, and the
// AVX2 one where the processor has it): runs of frames against the frame-by-frame formula,
// at steps across every width of the loop, with runs that end right at the last frame a
// run may read; nothing is written past the run.
#include "platform/audio/detail/mix_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mc::detail {
namespace {

constexpr float TOLERANCE = 1e-6f;
constexpr float UNTOUCHED = 12345.f;  // fills what a run must not write

std::vector<float> Signal(int frames, int channels) {
    std::vector<float> s(std::size_t(frames) * std::size_t(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(0.37f * float(i)) + 0.3f * std::sin(2.9f * float(i) + 1.f);
    return s;
}

// The frame-by-frame formula for channel c of output frame k.
float Expected(const ResampleRun& r, const std::vector<float>& clip, int k, int c) {
    const double pos = r.Pos + double(k) * r.Step;
    const int i0 = int(pos);
    const float frac = float(pos - i0);
    const float a = clip[std::size_t(i0) * r.Channels + c];
    const float b = clip[std::size_t(i0 + 1) * r.Channels + c];
    return (a + (b - a) * frac) * r.Gain;
}

std::vector<MixKernels::Isa> Builds() {
    std::vector<MixKernels::Isa> isas{MixKernels::Isa::Plain};
    if (MixKernels::Best() != MixKernels::Isa::Plain) isas.push_back(MixKernels::Best());
    return isas;
}

struct Case {
    double Step, Pos;
    int Frames;
};
// Runs that end as close to the clip's end as a run may: Pos + (Frames - 1) × Step reaches
// Length - 2 for the longest of them.
constexpr int LENGTH = 2000;
const Case CASES[] = {
    {0.0, 17.25, 300},                           // pitch 0: one position throughout
    {0.25, 0.0, 1000},                           // far below one
    {0.459375, 3.7, 1024},                       // a 22050 Hz sound at pitch 1
    {0.98999, 10.5, 1001},                       // the widest step of the narrow window
    {0.99, 0.0, 1013},                           // the narrowest of the wide one
    {1.0, 1.0, 1998},                            // to the last frame a run may read
    {1.4703125, 999.9, 679},                     // a 44100 Hz voice at pitch 1.6
    {1.98999, 0.01, 1004},                       // the widest of the wide window
    {1.99, 2.0, 1003},                           // beyond it: the plain loop only
    {3.3, 1.0, 605},                             // far above
    {1.3, double(LENGTH) - 2.0 - 1.3 * 9, 10},   // a run shorter than a chunk at the end
    {0.7, double(LENGTH) - 2.0 - 0.7 * 30, 31},  // a run that ends at Length - 2
};

TEST(MixKernelsTest, MonoRunsMatchTheFrameByFrameFormula) {
    const std::vector<float> clip = Signal(LENGTH, 1);
    for (MixKernels::Isa isa : Builds()) {
        for (const Case& c : CASES) {
            SCOPED_TRACE(testing::Message() << "isa " << int(isa) << ", step " << c.Step << ", pos "
                                            << c.Pos << ", frames " << c.Frames);
            ResampleRun run;
            run.Src = clip.data();
            run.Length = LENGTH;
            run.Channels = 1;
            run.Pos = c.Pos;
            run.Step = c.Step;
            run.Gain = 0.8f;
            run.GroupGain = 0.5f;
            run.Frames = c.Frames;
            ASSERT_LE(c.Pos + (c.Frames - 1) * c.Step, LENGTH - 2.0 + 1e-9);
            std::vector<float> bus(std::size_t(c.Frames) + 8, 0.25f);
            std::vector<float> history(std::size_t(c.Frames) + 8, UNTOUCHED);
            bus[std::size_t(c.Frames)] = UNTOUCHED;
            MixKernels::MixMono(run, bus.data(), history.data(), isa);
            for (int k = 0; k < c.Frames; ++k) {
                const float want = Expected(run, clip, k, 0);
                ASSERT_NEAR(history[std::size_t(k)], want, TOLERANCE) << "frame " << k;
                ASSERT_NEAR(bus[std::size_t(k)], 0.25f + want * 0.5f, TOLERANCE) << "frame " << k;
            }
            EXPECT_EQ(history[std::size_t(c.Frames)], UNTOUCHED);
            EXPECT_EQ(bus[std::size_t(c.Frames)], UNTOUCHED);
        }
    }
}

// A voice kept in 16-bit samples is heard exactly as the same samples in floats (each
// value × 2^-15): every build, every case, bit for bit, and nothing past the run.
TEST(MixKernelsTest, SixteenBitMonoRunsGiveTheFloatRunsBitForBit) {
    std::vector<std::int16_t> pcm(LENGTH);
    std::vector<float> clip(LENGTH);
    for (int i = 0; i < LENGTH; ++i) {
        // Full scale at both ends among the values.
        const float v = std::sin(0.37f * float(i)) * 0.9f + (i % 97 == 0 ? 0.2f : 0.f);
        pcm[std::size_t(i)] = std::int16_t(i == 5   ? -32768
                                           : i == 6 ? 32767
                                                    : std::lround(v * 32767.f));
        clip[std::size_t(i)] = float(pcm[std::size_t(i)]) / 32768.f;
    }
    for (MixKernels::Isa isa : Builds()) {
        for (const Case& c : CASES) {
            for (float gain : {0.8f, 1.f, 0.f}) {
                SCOPED_TRACE(testing::Message() << "isa " << int(isa) << ", step " << c.Step
                                                << ", pos " << c.Pos << ", gain " << gain);
                ResampleRun run;
                run.Length = LENGTH;
                run.Channels = 1;
                run.Pos = c.Pos;
                run.Step = c.Step;
                run.Gain = gain;
                run.GroupGain = 0.5f;
                run.Frames = c.Frames;
                auto mix = [&](const float* src, const std::int16_t* src16) {
                    run.Src = src;
                    run.Src16 = src16;
                    std::vector<float> out(2 * (std::size_t(c.Frames) + 8), UNTOUCHED);
                    for (int k = 0; k < c.Frames; ++k) out[std::size_t(k)] = 0.25f;  // the bus
                    float* bus = out.data();
                    float* history = out.data() + c.Frames + 8;
                    MixKernels::MixMono(run, bus, history, isa);
                    return out;
                };
                const std::vector<float> floats = mix(clip.data(), nullptr);
                const std::vector<float> sixteen = mix(nullptr, pcm.data());
                ASSERT_EQ(floats.size(), sixteen.size());
                for (std::size_t i = 0; i < floats.size(); ++i)
                    ASSERT_EQ(std::memcmp(&floats[i], &sixteen[i], sizeof(float)), 0)
                        << "value " << i << ": " << floats[i] << " against " << sixteen[i];
                EXPECT_EQ(sixteen[std::size_t(c.Frames)], UNTOUCHED);
            }
        }
    }
}

TEST(MixKernelsTest, StereoRunsMatchTheFrameByFrameFormula) {
    for (int channels : {2, 3}) {
        const std::vector<float> clip = Signal(LENGTH, channels);
        for (const Case& c : CASES) {
            SCOPED_TRACE(testing::Message() << channels << " channels, step " << c.Step << ", pos "
                                            << c.Pos << ", frames " << c.Frames);
            ResampleRun run;
            run.Src = clip.data();
            run.Length = LENGTH;
            run.Channels = channels;
            run.Pos = c.Pos;
            run.Step = c.Step;
            run.Gain = 0.6f;
            run.GroupGain = 0.7f;
            run.Frames = c.Frames;
            std::vector<float> out(2 * std::size_t(c.Frames) + 8, -0.125f);
            std::vector<float> history(2 * std::size_t(c.Frames) + 8, UNTOUCHED);
            out[2 * std::size_t(c.Frames)] = UNTOUCHED;
            MixKernels::MixStereo(run, out.data(), history.data());
            for (int k = 0; k < c.Frames; ++k) {
                for (int side : {0, 1}) {
                    const std::size_t at = 2 * std::size_t(k) + std::size_t(side);
                    const float want = Expected(run, clip, k, side);
                    ASSERT_NEAR(history[at], want, TOLERANCE) << "frame " << k << ", " << side;
                    ASSERT_NEAR(out[at], -0.125f + want * 0.7f, TOLERANCE)
                        << "frame " << k << ", " << side;
                }
            }
            EXPECT_EQ(history[2 * std::size_t(c.Frames)], UNTOUCHED);
            EXPECT_EQ(out[2 * std::size_t(c.Frames)], UNTOUCHED);
        }
    }
}

TEST(MixKernelsTest, TheMonoBusGoesToBothSidesAtTheListenersVolume) {
    for (int frames : {1, 3, 4, 7, 64, 1023}) {
        SCOPED_TRACE(frames);
        std::vector<float> bus(std::size_t(frames), 0.f);
        std::vector<float> out(2 * std::size_t(frames) + 2, UNTOUCHED);
        for (int k = 0; k < frames; ++k) {
            bus[std::size_t(k)] = 0.01f * float(k) - 0.3f;
            out[2 * std::size_t(k)] = 0.2f;
            out[2 * std::size_t(k) + 1] = -0.1f;
        }
        MixKernels::AddMonoBus(bus.data(), frames, 0.5f, out.data());
        for (int k = 0; k < frames; ++k) {
            ASSERT_FLOAT_EQ(out[2 * std::size_t(k)], (0.2f + bus[std::size_t(k)]) * 0.5f) << k;
            ASSERT_FLOAT_EQ(out[2 * std::size_t(k) + 1], (-0.1f + bus[std::size_t(k)]) * 0.5f) << k;
        }
        EXPECT_EQ(out[2 * std::size_t(frames)], UNTOUCHED);
    }
}

}  // namespace
}  // namespace mc::detail
