// The mixer's block-wise resampling sounds as the frame-by-frame mix did: a fixed set of
// sources (mono and stereo, every pitch the game uses and the edges, loops, ends, mutes,
// clips shorter than a block) mixes within a hair of the reference, block after block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/audio_limiter.h"
#include "tests/support/null_audio.h"

namespace mc {
namespace {

// Well under what an ear tells apart (-100 dBFS), far above float rounding.
constexpr float TOLERANCE = 1e-5f;

struct Voice {
    int Frames, Channels, Rate;
    float Pitch, Volume;
    bool Loop, Mute;
    AudioMixerGroup Group;
    int StartFrame;
};

// The frame-by-frame mix: a double position advanced per frame, the loop tests per frame.
struct ReferenceVoice {
    Voice V;
    std::vector<float> Data;
    double Pos = 0.0;
    bool Playing = true;
    std::vector<float> History = std::vector<float>(2 * AudioSource::OUTPUT_HISTORY_FRAMES, 0.f);
    int Head = 0;

    void Mix(float* out, int frames, float groupGain, int outRate) {
        if (!Playing) return;
        const double step = double(std::max(V.Pitch, 0.f)) * V.Rate / outRate;
        const float gain = V.Mute ? 0.f : V.Volume;
        const int length = V.Frames, ch = V.Channels;
        bool ended = false;
        for (int i = 0; i < frames; ++i) {
            if (Pos >= length) {
                if (!V.Loop) {
                    ended = true;
                    break;
                }
                Pos = std::fmod(Pos, double(length));
            }
            const int i0 = int(Pos);
            const float frac = float(Pos - i0);
            const int i1 = i0 + 1 < length ? i0 + 1 : (V.Loop ? 0 : i0);
            const float* a = Data.data() + std::size_t(i0) * ch;
            const float* b = Data.data() + std::size_t(i1) * ch;
            float l = a[0] + (b[0] - a[0]) * frac;
            float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
            l *= gain;
            r *= gain;
            History[2 * Head] = l;
            History[2 * Head + 1] = r;
            Head = (Head + 1) % AudioSource::OUTPUT_HISTORY_FRAMES;
            out[2 * i] += l * groupGain;
            out[2 * i + 1] += r * groupGain;
            Pos += step;
        }
        if (ended || (!V.Loop && Pos >= length)) {
            Playing = false;
            Pos = 0.0;
            std::fill(History.begin(), History.end(), 0.f);
            Head = 0;
        }
    }
};

// A voice-like signal with overtones, different per voice and channel.
std::vector<float> Signal(const Voice& v, int seed) {
    std::vector<float> s(std::size_t(v.Frames) * std::size_t(v.Channels));
    for (int i = 0; i < v.Frames; ++i)
        for (int c = 0; c < v.Channels; ++c) {
            const float t = float(i) / float(v.Rate);
            const float hz = 150.f + 37.f * float(seed) + 11.f * float(c);
            s[std::size_t(i) * v.Channels + c] =
                0.4f * std::sin(6.2831853f * hz * t) + 0.2f * std::sin(6.2831853f * 3.1f * hz * t);
        }
    return s;
}

// A source playing `clip` as `v` says, from its start frame.
AudioSourcePtr Play(const Voice& v, const AudioClipPtr& clip) {
    AudioSourcePtr src = AudioSystem::CreateSource();
    src->SetClip(clip);
    src->SetLoop(v.Loop);
    src->SetPitch(v.Pitch);
    src->SetVolume(v.Volume);
    src->SetMute(v.Mute);
    src->SetOutputGroup(v.Group);
    src->SetTimeSamples(v.StartFrame);
    src->Play();
    return src;
}

class AudioMixReferenceTest : public test::NullAudioTest {
  protected:
    // Plays `voices` through the game's mix and the reference, block after block of the
    // given sizes, and compares the output, each source's play state and position, and
    // what each source's history holds.
    static void ExpectMixesAsTheReference(std::span<const Voice> voices,
                                          std::span<const int> blocks) {
        std::vector<AudioSourcePtr> sources;
        std::vector<ReferenceVoice> reference;
        int seed = 0;
        for (const Voice& v : voices) {
            ReferenceVoice ref{v, Signal(v, seed++)};
            auto clip = AudioClip::Create("voice", v.Frames, v.Channels, v.Rate);
            clip->SetData(ref.Data, 0);
            AudioSourcePtr src = Play(v, clip);
            ref.Pos = double(v.StartFrame);
            sources.push_back(src);
            reference.push_back(std::move(ref));
        }

        const int rate = AudioSystem::SampleRate();
        SoftLimiter limiter(rate);
        float worst = 0.f;
        int frameAt = 0;
        for (int frames : blocks) {
            SCOPED_TRACE(frameAt);
            const std::vector<float> got = Render(frames);
            std::vector<float> want(std::size_t(frames) * 2, 0.f);
            for (ReferenceVoice& r : reference)
                r.Mix(want.data(), frames, AudioSystem::Mixer().GroupGain(r.V.Group), rate);
            for (float& v : want) v *= AudioListener::Volume();
            limiter.ProcessStereo(want.data(), frames);
            for (std::size_t i = 0; i < want.size(); ++i) {
                worst = std::max(worst, std::abs(got[i] - want[i]));
                ASSERT_NEAR(got[i], want[i], TOLERANCE) << "sample " << i;
            }
            for (std::size_t s = 0; s < sources.size(); ++s) {
                SCOPED_TRACE(s);
                const ReferenceVoice& r = reference[s];
                ASSERT_EQ(sources[s]->IsPlaying(), r.Playing);
                EXPECT_EQ(sources[s]->TimeSamples(), int(r.Pos));
                // What the figures' mouths read: the source's latest output frames.
                for (int channel : {0, 1}) {
                    std::vector<float> history(AudioSource::OUTPUT_HISTORY_FRAMES);
                    sources[s]->GetOutputData(history, channel);
                    for (int j = 0; j < AudioSource::OUTPUT_HISTORY_FRAMES; ++j) {
                        const int slot = (r.Head + j) % AudioSource::OUTPUT_HISTORY_FRAMES;
                        ASSERT_NEAR(history[std::size_t(j)],
                                    r.History[2 * std::size_t(slot) + std::size_t(channel)],
                                    TOLERANCE)
                            << "history frame " << j << ", channel " << channel;
                    }
                }
            }
            frameAt += frames;
        }
        RecordProperty("worst_difference", std::to_string(worst));
    }
};

TEST_F(AudioMixReferenceTest, AFixedSetOfVoicesMixesAsTheFrameByFrameMixDid) {
    using G = AudioMixerGroup;
    const Voice voices[] = {
        {44100, 1, 44100, 1.37f, 0.5f, true, false, G::Effects, 0},
        {30000, 1, 22050, 0.73f, 0.8f, false, false, G::None, 12000},  // ends mid-block
        {48000, 2, 48000, 1.f, 0.3f, true, false, G::Music, 0},        // the music
        {100, 1, 44100, 2.f, 0.6f, true, false, G::Effects, 0},        // wraps within a block
        {5000, 1, 44100, 0.f, 0.7f, true, false, G::None, 2500},       // pitch 0 holds
        {6000, 2, 32000, 1.9f, 0.9f, false, false, G::Effects, 5200},  // stereo, near its end
        {44100, 1, 44100, 0.5f, 1.f, true, true, G::None, 0},          // muted, still moves
        {2, 1, 44100, 1.3f, 0.5f, true, false, G::None, 0},            // two frames, looping
        {1, 1, 44100, 1.f, 0.5f, true, false, G::None, 0},             // one frame
        {44100, 3, 44100, 1.11f, 0.4f, true, false, G::Music, 17},     // three channels
        {7000, 1, 44100, 0.5f, 0.6f, false, false, G::Effects, 6990},  // ends in one frame
    };
    AudioSystem::Mixer().SetFloat("SFXVolume", -6.f);
    AudioSystem::Mixer().SetFloat("BGMVolume", -3.f);
    AudioListener::SetVolume(0.8f);
    const int blocks[] = {1024, 1024, 7, 333, 2048, 1, 4096, 129, 1024};
    ExpectMixesAsTheReference(voices, blocks);
}

TEST_F(AudioMixReferenceTest, PitchedVoicesThatLoopAndEndInTheSameBlockMixAsTheFrameByFrameMix) {
    // Every voice wraps round or ends inside the first block, beside the others, at steps
    // (clip frames per output frame) below, around and above one and two, so that runs
    // break at loop points and clip ends mid-block and every width of the inner loop is
    // used: under 0.99, under 1.99, and above.
    using G = AudioMixerGroup;
    const Voice voices[] = {
        {3000, 1, 44100, 1.6f, 0.5f, true, false, G::None, 2500},      // step 1.47, wraps
        {3000, 1, 44100, 0.6f, 0.5f, true, false, G::Effects, 2800},   // step 0.55, wraps
        {3000, 1, 44100, 1.8f, 0.5f, false, false, G::None, 2200},     // step 1.65, ends
        {3000, 1, 44100, 0.7f, 0.5f, false, false, G::Music, 2600},    // step 0.64, ends
        {2000, 1, 48000, 2.2f, 0.4f, true, false, G::None, 1000},      // step 2.2, wraps
        {2000, 1, 48000, 2.5f, 0.4f, false, false, G::Effects, 500},   // step 2.5, ends
        {4000, 1, 44100, 1.0776f, 0.6f, true, false, G::None, 3700},   // step 0.990
        {4000, 1, 44100, 2.1659f, 0.6f, true, false, G::None, 3000},   // step 1.990
        {4000, 1, 48000, 1.f, 0.6f, false, false, G::None, 3500},      // step 1, ends
        {900, 1, 22050, 0.9f, 0.7f, true, false, G::Effects, 0},       // short, wraps twice
        {20, 1, 44100, 1.4f, 0.7f, true, false, G::None, 3},           // shorter than a window
        {5000, 2, 44100, 1.7f, 0.5f, true, false, G::Music, 4600},     // stereo, wraps
        {5000, 2, 44100, 0.8f, 0.5f, false, false, G::Effects, 4700},  // stereo, ends
    };
    AudioSystem::Mixer().SetFloat("SFXVolume", -4.f);
    const int blocks[] = {1024, 1024, 999, 1024, 4096};
    ExpectMixesAsTheReference(voices, blocks);
}

// Voices read from their 16-bit files keep those samples; they must sound exactly as the
// same values in floats did: every sample of the mix, each source's state and its history,
// bit for bit, through loops, ends, the frames near a clip's end and every inner loop.
TEST_F(AudioMixReferenceTest, SixteenBitVoicesMixBitForBitAsTheSameValuesInFloats) {
    using G = AudioMixerGroup;
    const Voice voices[] = {
        {3000, 1, 44100, 1.6f, 0.5f, true, false, G::None, 2500},     // step 1.47, wraps
        {3000, 1, 44100, 0.6f, 0.5f, true, false, G::Effects, 2800},  // step 0.55, wraps
        {3000, 1, 44100, 1.8f, 0.5f, false, false, G::None, 2200},    // step 1.65, ends
        {2000, 1, 48000, 2.5f, 0.4f, false, false, G::Effects, 500},  // step 2.5, ends
        {4000, 1, 48000, 1.f, 0.6f, false, false, G::None, 3500},     // step 1, ends
        {20, 1, 44100, 1.4f, 0.7f, true, false, G::None, 3},          // shorter than a window
        {5000, 1, 44100, 0.f, 0.7f, true, false, G::None, 2500},      // pitch 0 holds
        {2, 1, 44100, 1.3f, 0.5f, true, false, G::None, 0},           // two frames, looping
        {1, 1, 44100, 1.f, 0.5f, true, false, G::None, 0},            // one frame
        {44100, 1, 44100, 0.5f, 1.f, true, true, G::None, 0},         // muted, still moves
    };
    const int blocks[] = {1024, 7, 1024, 333, 4096};
    struct Heard {
        std::vector<float> Mix, Histories;
        std::vector<int> Positions;
        std::vector<bool> Playing;
    };
    auto play = [&](bool sixteen) {
        std::vector<AudioSourcePtr> sources;
        int seed = 0;
        for (const Voice& v : voices) {
            Pcm16Buffer pcm;
            for (float x : Signal(v, seed++)) pcm.push_back(std::int16_t(std::lround(x * 32767.f)));
            pcm[0] = -32768;  // the most negative value too
            AudioClipPtr clip;
            if (sixteen) {
                clip = AudioClip::FromPcm16("voice", v.Rate, pcm);
            } else {
                std::vector<float> f;
                for (std::int16_t x : pcm) f.push_back(float(x) / 32768.f);
                clip = AudioClip::Create("voice", v.Frames, 1, v.Rate);
                clip->SetData(f, 0);
            }
            AudioSourcePtr src = Play(v, clip);
            sources.push_back(src);
        }
        Heard h;
        for (int frames : blocks) {
            const std::vector<float> block = Render(frames);
            h.Mix.insert(h.Mix.end(), block.begin(), block.end());
            for (const AudioSourcePtr& src : sources) {
                h.Positions.push_back(src->TimeSamples());
                h.Playing.push_back(src->IsPlaying());
                std::vector<float> history(AudioSource::OUTPUT_HISTORY_FRAMES);
                src->GetOutputData(history, 0);
                h.Histories.insert(h.Histories.end(), history.begin(), history.end());
            }
        }
        return h;
    };
    const Heard floats = play(false);
    // A fresh mix (its limiter too) for the second hearing.
    AudioSystem::Shutdown();
    ASSERT_FALSE(AudioSystem::Init(false));
    const Heard sixteen = play(true);
    EXPECT_EQ(sixteen.Positions, floats.Positions);
    EXPECT_EQ(sixteen.Playing, floats.Playing);
    auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    };
    EXPECT_TRUE(same(sixteen.Mix, floats.Mix));
    EXPECT_TRUE(same(sixteen.Histories, floats.Histories));
    EXPECT_GT(*std::max_element(floats.Mix.begin(), floats.Mix.end()), 0.01f);  // heard at all
}

}  // namespace
}  // namespace mc
