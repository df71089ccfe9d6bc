/*
 * Plays small computed clips through audio sources on a null backend and checks the rendered
 * samples, the play state and the position. A typical test creates a source, gives it a clip and
 * settings, calls Play, renders a chosen number of frames and then looks; the position moves only
 * as frames are rendered. All sources of a test feed one interleaved stereo mix, so a source still
 * playing is heard in later renders too. Two tests advance the mix in another way: one through the
 * frame clock of AudioSystem::Update, one from a second thread.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "tests/support/null_audio.h"

namespace mc {
namespace {

// Clips made at this rate advance one clip frame per output frame at pitch 1, so a count of
// rendered frames is also a position in the clip.
constexpr int RATE = AudioSystem::OUTPUT_RATE;

// Every test starts on a fresh null backend and renders the mix itself.
class AudioSourceTest : public test::NullAudioTest {
  protected:
    // Samples are interleaved, and the frame count is their number divided by the channels: four
    // values with two channels make two frames. The size must be a multiple of the channel count.
    static AudioClipPtr Clip(const std::vector<float>& samples, int channels = 1,
                             int frequency = RATE) {
        auto clip = AudioClip::Create("test", int(samples.size()) / channels, channels, frequency);
        clip->SetData(samples, 0);
        return clip;
    }
    // Interpolating between equal values gives the same value, so the output level does not depend
    // on pitch or position and every frame played counts as sounding.
    static AudioClipPtr Constant(int frames, float value, int frequency = RATE) {
        return Clip(std::vector<float>(std::size_t(frames), value), 1, frequency);
    }
    static AudioClipPtr Sine(float hz, float seconds, float amplitude) {
        std::vector<float> s(std::size_t(seconds * RATE));
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] = amplitude * std::sin(2.f * std::numbers::pi_v<float> * hz * float(i) / RATE);
        }
        return Clip(s);
    }
    // Frames (of the left channel) whose output is not silent.
    static int SoundingFrames(const std::vector<float>& out) {
        int n = 0;
        // Stepping by two visits the left samples, and each comparison adds 0 or 1. A clip frame
        // that is itself zero would not be counted, so callers use clips without zeros.
        for (std::size_t i = 0; i < out.size(); i += 2) n += out[i] != 0.f;
        return n;
    }
};

// The expected length is clip frames × RATE / (clip rate × pitch). At half the rate and pitch 2
// the two cancel and 4800 frames stay 4800; at pitch 1.5 they become 3200.
TEST_F(AudioSourceTest, PitchAndClipRateSetHowLongAClipSounds) {
    struct Case {
        float Pitch;
        int ClipRate;
        int Frames;
    };
    // 4800 frames: 0.1 s at 48 kHz.
    const Case cases[] = {
        {1.f, RATE, 4800},     {2.f, RATE, 2400},     {0.5f, RATE, 9600},
        {1.f, RATE / 2, 9600}, {2.f, RATE / 2, 4800}, {1.5f, RATE, 3200},
    };
    for (const Case& c : cases) {
        auto src = AudioSystem::CreateSource();
        src->SetClip(Constant(4800, 0.5f, c.ClipRate));
        src->SetPitch(c.Pitch);
        src->Play();
        // Longer than the longest case (9600 frames), so each source ends inside the render and
        // leaves nothing in the next case's mix.
        auto out = Render(30000);
        EXPECT_EQ(SoundingFrames(out), c.Frames) << "pitch " << c.Pitch << " rate " << c.ClipRate;
        EXPECT_FALSE(src->IsPlaying());
    }
}

TEST_F(AudioSourceTest, PitchShiftsByOctaves) {
    // Count rising zero crossings of a 480 Hz tone over 0.25 s of output.
    for (float pitch : {0.5f, 1.f, 2.f}) {
        auto src = AudioSystem::CreateSource();
        src->SetClip(Sine(480.f, 1.f, 0.5f));
        src->SetPitch(pitch);
        src->Play();
        // At pitch 2 this quarter second uses half of the one-second clip, so the tone does not
        // run out while crossings are counted.
        auto out = Render(RATE / 4);
        int rising = 0;
        for (std::size_t i = 2; i < out.size(); i += 2) rising += out[i - 2] < 0.f && out[i] >= 0.f;
        // 480 Hz over 0.25 s is 120 cycles, times the pitch. The tone begins at zero with no
        // negative sample before it, so the first rise is not seen, hence the tolerance of one.
        EXPECT_NEAR(rising, 120 * pitch, 1) << "pitch " << pitch;
    }
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndKeepsPlaying) {
    auto src = AudioSystem::CreateSource();
    src->SetClip(Constant(1000, 0.25f));
    src->SetLoop(true);
    src->Play();
    // Five and a half passes over 1000 frames: a gap at any wrap would lower the sounding count,
    // and the position ends at 5500 - 5 × 1000 = 500.
    auto out = Render(5500);
    EXPECT_EQ(SoundingFrames(out), 5500);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(src->TimeSamples(), 500);
}

TEST_F(AudioSourceTest, StopsAtTheEndRewindsAndPlaysAgainFromTheStart) {
    std::vector<float> ramp(100);
    // Each frame has its own non-zero value, so an output sample tells which clip frame it came
    // from.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.001f * float(i + 1);
    auto src = AudioSystem::CreateSource();
    src->SetClip(Clip(ramp));
    src->Play();
    Render(150);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Time(), 0.f);

    src->Play();
    auto out = Render(3);
    EXPECT_FLOAT_EQ(out[0], 0.001f);
    // Index 4 is the left sample of the third output frame, which must be ramp[2].
    EXPECT_FLOAT_EQ(out[4], 0.003f);
}

TEST_F(AudioSourceTest, PositionControls) {
    auto src = AudioSystem::CreateSource();
    src->SetClip(Constant(4800, 0.5f));  // 0.1 s

    src->SetTime(0.05f);
    EXPECT_EQ(src->TimeSamples(), 2400);
    src->Play();
    // From 2400 only the second half of the clip is left. Reaching the end also rewinds the
    // source, so the next Play starts from 0.
    EXPECT_EQ(SoundingFrames(Render(10000)), 2400);

    // Pause keeps the position; Play continues from it.
    src->Play();
    Render(1000);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 1000.f / RATE, 1e-6f);
    src->Play();
    // 4800 - 1000 frames remain after the pause; a restart from 0 would give 4800.
    EXPECT_EQ(SoundingFrames(Render(10000)), 3800);

    // Play on a playing source restarts it; Stop rewinds.
    src->Play();
    Render(1000);
    src->Play();
    EXPECT_EQ(src->TimeSamples(), 0);
    Render(100);
    src->Stop();
    EXPECT_EQ(src->TimeSamples(), 0);
    EXPECT_EQ(SoundingFrames(Render(100)), 0);

    // Positions are clamped into the clip.
    src->SetTime(5.f);
    // The highest position is the last frame, 4799, not the length.
    EXPECT_EQ(src->TimeSamples(), 4799);
    src->SetTimeSamples(-3);
    EXPECT_EQ(src->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSourceAndPlayNeedsAClip) {
    auto src = AudioSystem::CreateSource();
    src->Play();
    EXPECT_FALSE(src->IsPlaying());

    auto first = Constant(4800, 0.5f);
    src->SetClip(first);
    src->Play();
    Render(100);
    src->SetClip(first);  // the same clip: nothing changes
    EXPECT_TRUE(src->IsPlaying());
    // A different clip stops the source and drops the 100 frames already played, so the position
    // is 0 again.
    src->SetClip(Constant(4800, 0.25f));
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleTheOutput) {
    struct Case {
        float Volume;
        bool Mute;
        float Expected;
    };
    // Volume is held to the range 0 to 1: 3 sounds like 1, and -1 is silent like 0.
    const Case cases[] = {{1.f, false, 0.5f}, {0.5f, false, 0.25f}, {0.f, false, 0.f},
                          {1.f, true, 0.f},   {3.f, false, 0.5f},   {-1.f, false, 0.f}};
    for (const Case& c : cases) {
        auto src = AudioSystem::CreateSource();
        src->SetClip(Constant(480, 0.5f));
        src->SetVolume(c.Volume);
        src->SetMute(c.Mute);
        src->Play();
        auto out = Render(100);
        // Samples 100 and 101 are the left and right of output frame 50.
        EXPECT_FLOAT_EQ(out[100], c.Expected) << c.Volume << (c.Mute ? " muted" : "");
        EXPECT_FLOAT_EQ(out[101], c.Expected);
        // A muted source goes on and ends at the clip's end as usual.
        Render(380);
        // 100 and 380 frames make exactly the clip's 480, so the source must stop in the block
        // that uses up the last frame, not in the one after.
        EXPECT_FALSE(src->IsPlaying());
    }
}

TEST_F(AudioSourceTest, StereoClipsKeepTheirChannelsAndMonoClipsFeedBoth) {
    auto stereo = AudioSystem::CreateSource();
    stereo->SetClip(Clip({0.1f, -0.2f, 0.1f, -0.2f}, 2));
    stereo->Play();
    auto out = Render(1);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
    // One of its two frames is still unplayed; without the stop it would be added to the mono
    // clip's output, giving 0.4 on the left instead of 0.3.
    stereo->Stop();

    auto mono = AudioSystem::CreateSource();
    mono->SetClip(Clip({0.3f, 0.3f}));
    mono->Play();
    out = Render(1);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], 0.3f);
}

TEST_F(AudioSourceTest, ResamplingInterpolatesBetweenFrames) {
    struct Case {
        const char* Name;
        std::vector<float> Samples;
        float Pitch;
        bool Loop;
        std::vector<float> Expected;  // left channel of the first output frames
    };
    // At pitch 0.5 the positions are 0, 0.5, 1, 1.5 and 2. For a clip of two frames, 1.5 lies
    // between the last frame and its follower: the first frame in a loop, (0.2 + 0.4) / 2 = 0.3,
    // or the last frame again without one, 0.2. Position 2 is the length, so the loop wraps to 0.4
    // and the other falls silent. At 0.75 the fourth position, 2.25, is past the last frame's
    // start and holds 0.4.
    const Case cases[] = {
        {"half speed lands between frames",
         {0.f, 0.1f, 0.2f},
         0.5f,
         false,
         {0.f, 0.05f, 0.1f, 0.15f, 0.2f}},
        {"a loop's last frame leads into its first",
         {0.4f, 0.2f},
         0.5f,
         true,
         {0.4f, 0.3f, 0.2f, 0.3f, 0.4f}},
        {"the end of a clip that does not loop is held",
         {0.4f, 0.2f},
         0.5f,
         false,
         {0.4f, 0.3f, 0.2f, 0.2f, 0.f}},
        {"a quarter step", {0.f, 0.2f, 0.4f}, 0.75f, false, {0.f, 0.15f, 0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto src = AudioSystem::CreateSource();
        src->SetClip(Clip(c.Samples));
        src->SetPitch(c.Pitch);
        src->SetLoop(c.Loop);
        src->Play();
        const auto out = Render(int(c.Expected.size()));
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            EXPECT_NEAR(out[2 * i], c.Expected[i], 1e-6f) << i;
        }
        src->Stop();
    }
}

TEST_F(AudioSourceTest, OutputDataHoldsTheMostRecentSamplesOfAChannel) {
    std::vector<float> interleaved;
    for (int i = 0; i < 1000; ++i) {
        // The value encodes the frame index and the sign encodes the channel, so a shifted or
        // swapped history shows up at once.
        interleaved.push_back(0.0001f * float(i));
        interleaved.push_back(-0.0001f * float(i));
    }
    auto src = AudioSystem::CreateSource();
    src->SetClip(Clip(interleaved, 2));
    src->SetVolume(0.5f);
    src->SetOutputGroup(AudioMixerGroup::Music);
    AudioSystem::Mixer().SetFloat("BGMVolume", -80.f);  // groups come after the meter
    src->Play();
    Render(600);

    std::vector<float> left(256), right(256);
    src->GetOutputData(left, 0);
    src->GetOutputData(right, 1);
    for (int k = 0; k < 256; ++k) {
        // The newest of 600 frames is 599, so the 256 entries run from frame 344 to frame 599,
        // oldest first. The factor 0.5 below is the source's own volume, which the history
        // includes.
        const float frame = float(600 - 256 + k);
        ASSERT_FLOAT_EQ(left[std::size_t(k)], 0.5f * 0.0001f * frame) << k;
        ASSERT_FLOAT_EQ(right[std::size_t(k)], -0.5f * 0.0001f * frame) << k;
    }

    // More than was played: the older part is silent. Other channels are silent.
    std::vector<float> longer(1000);
    src->GetOutputData(longer, 0);
    // The data is aligned to the end of the buffer: 600 played frames begin at entry 400, so 399
    // is the last silent one.
    EXPECT_EQ(longer[399], 0.f);
    EXPECT_FLOAT_EQ(longer[999], left[255]);
    // Filled with ones, so zeros afterwards prove that the call writes silence and does not just
    // leave the buffer alone.
    std::vector<float> third(16, 1.f);
    src->GetOutputData(third, 2);
    for (float v : third) EXPECT_EQ(v, 0.f);

    // Once the source stops, its output is silence.
    src->Stop();
    src->GetOutputData(left, 0);
    for (float v : left) EXPECT_EQ(v, 0.f);
}

TEST_F(AudioSourceTest, CopySettingsFromTakesEverythingButThePlayState) {
    auto templ = AudioSystem::CreateSource();
    templ->SetClip(Constant(480, 0.5f));
    templ->SetLoop(true);
    templ->SetPitch(1.5f);
    templ->SetVolume(0.3f);
    templ->SetMute(true);
    templ->SetOutputGroup(AudioMixerGroup::Effects);
    // The template is playing, so a copy that took over the play state would be caught below.
    templ->Play();

    auto copy = AudioSystem::CreateSource();
    copy->CopySettingsFrom(*templ);
    EXPECT_EQ(copy->Clip(), templ->Clip());
    EXPECT_TRUE(copy->Loop());
    EXPECT_FLOAT_EQ(copy->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.3f);
    EXPECT_TRUE(copy->Mute());
    EXPECT_EQ(copy->OutputGroup(), AudioMixerGroup::Effects);
    EXPECT_FALSE(copy->IsPlaying());
}

TEST_F(AudioSourceTest, NullBackendPlaysAsTheFrameClockAdvances) {
    auto src = AudioSystem::CreateSource();
    src->SetClip(Constant(RATE / 10, 0.5f));  // 0.1 s
    src->Play();
    AudioSystem::Update(0.05f);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.05f, 1e-4f);
    // A negative or NaN time step must leave the position where it was.
    AudioSystem::Update(-1.f);
    AudioSystem::Update(std::nanf(""));
    EXPECT_NEAR(src->Time(), 0.05f, 1e-4f);
    AudioSystem::Update(0.06f);
    EXPECT_FALSE(src->IsPlaying());

    // Sixty frames of 1/60 s play one second.
    src->SetClip(Constant(RATE, 0.5f));
    src->Play();
    for (int i = 0; i < 59; ++i) AudioSystem::Update(1.f / 60.f);
    EXPECT_TRUE(src->IsPlaying());
    // After 59 steps 800 frames remain. The extra 0.1 ms is nearly five frames, which covers
    // rounding in the sum of the float steps.
    AudioSystem::Update(1.f / 60.f + 1e-4f);
    EXPECT_FALSE(src->IsPlaying());

    // A long stall plays one second, not the hour.
    src->SetClip(Constant(10 * RATE, 0.5f));
    src->SetLoop(true);
    src->Play();
    AudioSystem::Update(3600.f);
    EXPECT_TRUE(src->IsPlaying());
    // The source loops, so playing on proves little; the position is the real check. A full hour
    // would be a whole number of passes over the ten-second clip and end near 0.
    EXPECT_NEAR(src->Time(), 1.f, 1e-4f);
}

// PlayTogether is Play for each source: a stopped one starts, a playing one starts again
// from 0, one without a clip stays stopped, a null entry is passed over.
TEST_F(AudioSourceTest, PlayTogetherPlaysEachSourceAsPlayDoes) {
    auto stopped = AudioSystem::CreateSource();
    stopped->SetClip(Constant(RATE, 0.1f));
    auto playing = AudioSystem::CreateSource();
    playing->SetClip(Constant(RATE, 0.1f));
    playing->Play();
    // Moves this source to 480 so that its restart from 0 can be seen.
    Render(480);
    auto silent = AudioSystem::CreateSource();
    const std::vector<AudioSource*> group = {stopped.get(), nullptr, playing.get(), silent.get()};
    AudioSource::PlayTogether(group);
    EXPECT_TRUE(stopped->IsPlaying());
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_EQ(playing->TimeSamples(), 0) << "started again from its start";
    EXPECT_FALSE(silent->IsPlaying());
    Render(480);
    EXPECT_EQ(stopped->TimeSamples(), 480);
    EXPECT_EQ(playing->TimeSamples(), 480);
}

// The mixing thread renders while the main thread starts a group: whenever it renders, it sees
// all of the group started or none, so every source stands at the same position. (Started one
// by one, the later ones would now and then begin a block behind.)
TEST_F(AudioSourceTest, PlayTogetherStartsAGroupAtTheSameFrameOfAMixRenderedMeanwhile) {
    constexpr int GROUP = 5;
    // The vector owns the sources; the group holds plain pointers to them and must not outlive it.
    std::vector<AudioSourcePtr> sources;
    std::vector<AudioSource*> group;
    for (int i = 0; i < GROUP; ++i) {
        sources.push_back(AudioSystem::CreateSource());
        sources.back()->SetClip(Constant(RATE, 0.01f));
        sources.back()->SetLoop(true);  // never ends and rewinds while the test looks
        group.push_back(sources.back().get());
    }
    // Whether a render falls into the middle of the start depends on thread timing, so the test
    // tries many times.
    for (int trial = 0; trial < 200; ++trial) {
        // Stop rewinds, so each trial begins with all positions at 0.
        for (const AudioSourcePtr& s : sources) s->Stop();
        std::atomic<int> renders = 0;
        std::atomic<bool> stop = false;
        std::thread mixer([&] {
            std::vector<float> out(2 * 16);
            while (!stop) {
                // Small blocks put many block boundaries in the way of the start. A source that
                // missed one block would stand 16 frames behind the others.
                AudioSystem::RenderForTests(out, 16);
                ++renders;
            }
        });
        while (renders == 0) std::this_thread::yield();
        AudioSource::PlayTogether(group);
        // A few blocks more, so every source has been mixed since.
        const int started = renders;
        while (renders < started + 3) std::this_thread::yield();
        stop = true;
        // The thread uses locals of this trial by reference and must end before they do. Joining
        // before the assertions also matters because a failed one returns at once, and destroying
        // a joinable thread ends the program.
        mixer.join();
        for (int i = 1; i < GROUP; ++i)
            ASSERT_EQ(sources[i]->TimeSamples(), sources[0]->TimeSamples())
                << "trial " << trial << ", source " << i;
    }
}

TEST_F(AudioSourceTest, DestroyedSourcesFallSilentAndShutdownStopsTheRest) {
    auto kept = AudioSystem::CreateSource();
    kept->SetClip(Constant(RATE, 0.25f));
    kept->Play();
    {
        auto dropped = AudioSystem::CreateSource();
        dropped->SetClip(Constant(RATE, 0.25f));
        dropped->Play();
        // Both sources are heard: 0.25 + 0.25. Leaving the scope then destroys one of them in the
        // middle of its clip.
        EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);
    }
    EXPECT_FLOAT_EQ(Render(1)[0], 0.25f);
    AudioSystem::Shutdown();
    // Only two of its RATE frames were rendered, so it was the shutdown that stopped it, not the
    // clip's end. The source object is still held here and can be asked after the shutdown.
    EXPECT_FALSE(kept->IsPlaying());
}

}  // namespace
}  // namespace mc
