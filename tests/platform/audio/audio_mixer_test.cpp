/*
 * Plays sources of known level through the null audio backend and checks what the mixer groups,
 * the listener volume and the limiter make of them. The mixer tests set a level, render a few
 * frames and compare interleaved stereo samples with a sum worked out by hand. Group levels,
 * listener volume and limiter gain outlast a render, so the order of calls within a test matters.
 * The limiter is also tested by itself, last against a plain frame-by-frame version that must give
 * the same bits.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/audio_limiter.h"
#include "tests/support/null_audio.h"

namespace mc {
namespace {

constexpr int RATE = AudioSystem::OUTPUT_RATE;

class AudioMixerTest : public test::NullAudioTest {
  protected:
    // A source playing a constant level in a loop, routed to `group`.
    static AudioSourcePtr Playing(float level, AudioMixerGroup group) {
        // The clip holds 64 equal samples at the output rate and loops, so nothing is resampled
        // and a render of any length reads the same level in each frame.
        auto clip = AudioClip::Create("level", 64, 1, RATE);
        clip->SetData(std::vector<float>(64, level), 0);
        auto src = AudioSystem::CreateSource();
        src->SetClip(clip);
        src->SetLoop(true);
        src->SetOutputGroup(group);
        src->Play();
        return src;
    }
    // One second of tone that does not loop: a render longer than RATE frames would run into
    // silence. Callers must hold on to the returned pointer, since a source that is dropped stops
    // sounding.
    static AudioSourcePtr PlayingSine(float amplitude, float hz, float phase) {
        auto clip = AudioClip::Create("sine", RATE, 1, RATE);
        std::vector<float> s(RATE);
        for (int i = 0; i < RATE; ++i) {
            s[std::size_t(i)] =
                amplitude *
                std::sin(2.f * std::numbers::pi_v<float> * hz * float(i) / RATE + phase);
        }
        clip->SetData(s, 0);
        auto src = AudioSystem::CreateSource();
        src->SetClip(clip);
        src->Play();
        return src;
    }
};

TEST_F(AudioMixerTest, ExposedParametersReadBackAndUnknownNamesAreRefused) {
    AudioMixer& mixer = AudioSystem::Mixer();
    float db = 123.f;
    ASSERT_TRUE(mixer.GetFloat("BGMVolume", &db));
    EXPECT_EQ(db, 0.f);
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", 12.5f));  // no clamp
    ASSERT_TRUE(mixer.GetFloat("BGMVolume", &db));
    EXPECT_FLOAT_EQ(db, -6.0206f);
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", &db));
    EXPECT_FLOAT_EQ(db, 12.5f);

    // Names must match in case too, and a refused GetFloat leaves the caller's value alone: db is
    // 7 before and after.
    for (const char* name : {"bgmvolume", "MasterVolume", ""}) {
        EXPECT_FALSE(mixer.SetFloat(name, -3.f)) << name;
        db = 7.f;
        EXPECT_FALSE(mixer.GetFloat(name, &db)) << name;
        EXPECT_EQ(db, 7.f);
    }
    // A level that is no number would poison the whole mix.
    EXPECT_FALSE(mixer.SetFloat("SFXVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer.SetFloat("SFXVolume", std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", &db));
    EXPECT_FLOAT_EQ(db, 12.5f);

    // Init starts the groups again at full level.
    AudioSystem::Init(false);
    // The reference taken before Init is used again here, so Init has to reset the mixer in place,
    // not replace it.
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", &db));
    EXPECT_EQ(db, 0.f);
}

TEST_F(AudioMixerTest, GroupLevelsInDecibelsScaleOnlyTheirOwnSources) {
    struct Case {
        float Db;
        float Gain;
    };
    // The gain is 10^(dB / 20), so -20 dB gives 0.1. From -80 dB down it is exactly 0, while -79
    // dB still gives 0.0001122, which puts the cut-off between the two.
    const Case cases[] = {{0.f, 1.f},   {-6.0206f, 0.5f}, {-20.f, 0.1f},     {6.0206f, 2.f},
                          {-80.f, 0.f}, {-100.f, 0.f},    {-79.f, 1.122e-4f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.Db), c.Gain, c.Gain * 1e-3f) << c.Db;

        auto music = Playing(0.25f, AudioMixerGroup::Music);
        auto effects = Playing(0.125f, AudioMixerGroup::Effects);
        AudioSystem::Mixer().SetFloat("BGMVolume", c.Db);
        AudioSystem::Mixer().SetFloat("SFXVolume", 0.f);
        auto out = Render(8);
        // out[14] is the left side of frame 7 and out[15] its right side. The loudest case, 0.25 ×
        // 2 + 0.125 = 0.625, is still low enough for the limiter to leave the sum alone.
        EXPECT_NEAR(out[14], 0.25f * c.Gain + 0.125f, 1e-5f) << "BGMVolume " << c.Db;

        music->Stop();
        AudioSystem::Mixer().SetFloat("SFXVolume", c.Db);
        auto unrouted = Playing(0.0625f, AudioMixerGroup::None);  // voices: no group
        out = Render(8);
        EXPECT_NEAR(out[15], 0.125f * c.Gain + 0.0625f, 1e-5f) << "SFXVolume " << c.Db;
    }
}

TEST_F(AudioMixerTest, ListenerVolumeScalesEverythingAndIsClamped) {
    auto music = Playing(0.25f, AudioMixerGroup::Music);
    auto voice = Playing(0.25f, AudioMixerGroup::None);
    struct Case {
        float Set, Volume;
    };
    // The two sources add up to 0.5. Setting 2 reads back as 1 and leaves the output at 0.5;
    // setting -1 reads back as 0 and silences it.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.f, 0.f}, Case{2.f, 1.f}, Case{-1.f, 0.f}}) {
        AudioListener::SetVolume(c.Set);
        EXPECT_EQ(AudioListener::Volume(), c.Volume);
        EXPECT_FLOAT_EQ(Render(4)[6], 0.5f * c.Volume) << c.Set;
    }
    AudioListener::SetVolume(0.5f);
    AudioSystem::Init(false);
    EXPECT_EQ(AudioListener::Volume(), 1.f);
}

TEST_F(AudioMixerTest, MixBelowMinusThreeDecibelsPassesUntouched) {
    auto a = PlayingSine(0.4f, 440.f, 0.f);
    auto b = PlayingSine(0.3f, 660.f, 1.f);
    auto out = Render(RATE / 10);
    float peak = 0.f;
    for (int i = 0; i < RATE / 10; ++i) {
        const float expect =
            0.4f * std::sin(2.f * std::numbers::pi_v<float> * 440.f * float(i) / RATE) +
            0.3f * std::sin(2.f * std::numbers::pi_v<float> * 660.f * float(i) / RATE + 1.f);
        ASSERT_NEAR(out[2 * std::size_t(i)], expect, 1e-5f) << i;
        peak = std::max(peak, std::fabs(expect));
    }
    // The amplitudes 0.4 and 0.3 can add up to 0.7 at most, under the knee. The lower bound shows
    // that the tones really came near it, so a quiet mix cannot pass.
    EXPECT_LT(peak, SoftLimiter::KNEE);
    EXPECT_GT(peak, 0.6f);
}

TEST_F(AudioMixerTest, FiveBoostedVoicesStayInsideFullScale) {
    // Five takes boosted to twice their level, singing together, and an
    // effect group pushed far above 0 dB.
    std::vector<AudioSourcePtr> voices;
    for (int v = 0; v < 5; ++v)
        voices.push_back(PlayingSine(2.f, 200.f + 50.f * float(v), 0.3f * float(v)));
    auto loud = Playing(1.f, AudioMixerGroup::Effects);
    // 40 dB is a gain of 10^(40 / 20) = 100, so the constant level of 1 reaches the limiter as
    // 100.
    AudioSystem::Mixer().SetFloat("SFXVolume", 40.f);
    auto out = Render(RATE / 2);
    float peak = 0.f;
    for (float s : out) {
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_LT(std::fabs(s), 1.f);
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.8f);  // limited, not just turned down
}

TEST(SoftLimiterTest, KneeIsSmoothAndBounded) {
    EXPECT_EQ(SoftLimiter::SoftClip(0.5f), 0.5f);
    EXPECT_EQ(SoftLimiter::SoftClip(-SoftLimiter::KNEE), -SoftLimiter::KNEE);
    float last = 0.f;
    for (float x = 0.f; x < 50.f; x += 0.001f) {
        const float y = SoftLimiter::SoftClip(x);
        ASSERT_GE(y, last) << x;            // never turns back
        ASSERT_LE(y - last, 0.0011f) << x;  // no step anywhere
        ASSERT_LT(y, 1.f) << x;
        ASSERT_EQ(SoftLimiter::SoftClip(-x), -y);
        last = y;
    }
    EXPECT_EQ(SoftLimiter::SoftClip(std::numeric_limits<float>::quiet_NaN()), 0.f);
    EXPECT_LT(SoftLimiter::SoftClip(std::numeric_limits<float>::infinity()), 1.f);
}

TEST(SoftLimiterTest, PeaksAreHeldAtTheCeilingAndTheGainRecovers) {
    SoftLimiter limiter(RATE);
    std::vector<float> burst = {4.f, -4.f, 0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                                0.f};
    limiter.ProcessStereo(burst.data(), 3);
    // The first frame peaks at 4, so the gain falls to CEILING / 4 within that same frame, with no
    // attack time, and both sides land on the soft-clipped ceiling.
    EXPECT_FLOAT_EQ(burst[0], SoftLimiter::SoftClip(SoftLimiter::CEILING));
    EXPECT_FLOAT_EQ(burst[1], -SoftLimiter::SoftClip(SoftLimiter::CEILING));
    EXPECT_NEAR(burst[2], 0.5f * SoftLimiter::CEILING / 4.f, 1e-3f);  // still held down
    EXPECT_EQ(burst[4], 0.f);

    std::vector<float> quiet(std::size_t(RATE) * 2, 0.1f);  // one second later
    limiter.ProcessStereo(quiet.data(), RATE);
    EXPECT_NEAR(limiter.CurrentGain(), 1.f, 1e-3f);
}

// The limiter frame by frame, as it has always worked: the reference for the block-wise one.
struct ReferenceLimiter {
    float Gain = 1.f, Release;
    // The release time constant is 0.1 s: at 48000 frames per second each frame closes 1 - exp(-1
    // / 4800), about 0.0002, of the distance to 1.
    explicit ReferenceLimiter(int rate) : Release(1.f - std::exp(-1.f / (0.1f * float(rate)))) {}
    void Process(float* samples, int frames) {
        for (int i = 0; i < frames; ++i) {
            float& l = samples[2 * i];
            float& r = samples[2 * i + 1];
            // This must come before the peak: std::max returns its first argument when a
            // comparison with NaN fails, so a NaN on the left would hide a loud right sample.
            if (std::isnan(l)) l = 0.f;
            if (std::isnan(r)) r = 0.f;
            const float peak = std::max(std::fabs(l), std::fabs(r));
            // The gain recovers before the peak is checked. The other way round, the recovery step
            // would lift a gain just set to CEILING / peak and push the sample over the ceiling.
            Gain += (1.f - Gain) * Release;
            // An infinite peak sets the gain to 0. Infinity times 0 is then NaN, which SoftClip
            // turns into 0, and the gain climbs back from 0 in the frames after.
            if (peak * Gain > SoftLimiter::CEILING) Gain = SoftLimiter::CEILING / peak;
            l = SoftLimiter::SoftClip(l * Gain);
            r = SoftLimiter::SoftClip(r * Gain);
        }
    }
};

TEST(SoftLimiterTest, BlocksComeOutBitForBitAsFrameByFrame) {
    // Quiet blocks at full gain, a burst, the long recovery until the gain stops moving,
    // then quiet blocks at that gain again, with blocks that hold a NaN, an infinity, or one
    // sample just over the knee among quiet ones.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Block {
        const char* Name;
        int Frames;
        float Level;  // every sample, alternating in sign
        int Odd;      // the sample that differs, or -1
        float OddValue;
    };
    // Odd counts interleaved samples, not frames: 40 is the left side of frame 20, and 665 is the
    // right side of the last of 333 frames.
    const Block blocks[] = {
        {"quiet at full gain", 1024, 0.3f, -1, 0.f},
        {"a NaN among quiet", 77, 0.2f, 40, nan},
        {"just over the knee", 512, 0.1f, 301, 0.71f},
        {"a burst", 256, 3.f, -1, 0.f},
        {"recovering", 1024, 0.5f, -1, 0.f},
        {"an infinity", 64, 0.1f, 9, -inf},
        {"a second of quiet", RATE, 0.4f, -1, 0.f},
        {"a second more", RATE, 0.6f, -1, 0.f},
        {"quiet at the settled gain", 1024, 0.7f, -1, 0.f},
        {"odd length", 333, 0.05f, 665, 0.69f},
        {"a NaN at the settled gain", 100, 0.3f, 0, nan},
        {"one frame", 1, 0.2f, -1, 0.f},
    };
    SoftLimiter limiter(RATE);
    ReferenceLimiter reference(RATE);
    // Both limiters carry their gain from one block to the next, so the order of the table is part
    // of the test.
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.Name);
        std::vector<float> samples(2 * std::size_t(b.Frames));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? -b.Level : b.Level;
        if (b.Odd >= 0) samples[std::size_t(b.Odd)] = b.OddValue;
        std::vector<float> want = samples;
        limiter.ProcessStereo(samples.data(), b.Frames);
        reference.Process(want.data(), b.Frames);
        ASSERT_EQ(std::memcmp(samples.data(), want.data(), want.size() * sizeof(float)), 0);
        ASSERT_EQ(limiter.CurrentGain(), reference.Gain);
    }
    // Near 1 the step (1 - Gain) * Release becomes smaller than half the spacing of floats there,
    // about 6e-8, and adding it changes nothing. The gain therefore stops about 0.00014 short of
    // 1.
    EXPECT_LT(reference.Gain, 1.f);  // the gain settled short of 1: that path ran too
}

}  // namespace
}  // namespace mc
