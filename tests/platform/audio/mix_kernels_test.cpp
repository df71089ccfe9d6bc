// The mix's inner loops, each build of them (the plain one every processor runs, and the
// AVX2 one where the processor has it): runs of frames against the frame-by-frame formula,
// at steps across every width of the loop, with runs that end right at the last frame a
// run may read; nothing is written past the run.
#include "platform/audio/detail/mix_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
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
