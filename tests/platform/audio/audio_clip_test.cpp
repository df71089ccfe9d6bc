/*
 * Pins down the contract of AudioClip as a store of interleaved samples addressed by frame. Clips
 * come from three factories, which return null for input they refuse, and are then read and
 * written through GetData, SetData and CopyAll. Offsets count frames while buffers count single
 * samples, so the channel count links the two. The last test follows one clip through a change of
 * storage, from 16-bit samples to floats, and expects the same values on both sides of it.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <climits>
#include <mutex>
#include <vector>

namespace mc {
namespace {

TEST(AudioClipTest, CreateRefusesEmptyOrOversizedClips) {
    struct Case {
        int Frames, Channels, Frequency;
        bool Made;
    };
    // The last row has valid fields one by one, but 1,073,741,823 frames times 3 channels is
    // 3,221,225,469 samples, more than an int can count.
    const Case cases[] = {
        {10, 1, 44100, true},  {10, 2, 8000, true},        {0, 1, 44100, false},
        {-5, 1, 44100, false}, {10, 0, 44100, false},      {10, 1, 0, false},
        {10, 1, -1, false},    {INT_MAX / 2, 3, 1, false},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::Create("c", c.Frames, c.Channels, c.Frequency);
        EXPECT_EQ(clip != nullptr, c.Made)
            << c.Frames << " x " << c.Channels << " @ " << c.Frequency;
        // A refused row has no clip to look into. A new clip must hold silence, and its length
        // depends on frames alone: 10 stereo frames at 8000 last 0.00125 seconds.
        if (clip) {
            EXPECT_EQ(clip->Samples(), c.Frames);
            EXPECT_EQ(clip->Channels(), c.Channels);
            EXPECT_FLOAT_EQ(clip->Length(), float(c.Frames) / float(c.Frequency));
            for (float v : clip->CopyAll()) ASSERT_EQ(v, 0.f);
        }
    }
}

TEST(AudioClipTest, GetAndSetDataWorkFromAFrameOffsetAndWrapAround) {
    auto clip = AudioClip::Create("stereo", 4, 2, 100);
    ASSERT_TRUE(clip);
    const std::vector<float> all = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(clip->SetData(all, 0));

    // The size of the buffer sets how much is read: 4 floats over 2 channels make 2 frames, and
    // frame 1 begins at sample 2.
    std::vector<float> out(4);
    ASSERT_TRUE(clip->GetData(out, 1));  // frames 1 and 2
    EXPECT_EQ(out, (std::vector<float>{3, 4, 5, 6}));

    ASSERT_TRUE(clip->GetData(out, 3));  // frame 3, then round to frame 0
    EXPECT_EQ(out, (std::vector<float>{7, 8, 1, 2}));

    // Frame 3 takes -1 and -2 at samples 6 and 7, then frame 0 takes -3 and -4, leaving the frames
    // between untouched.
    const std::vector<float> patch = {-1, -2, -3, -4};
    ASSERT_TRUE(clip->SetData(patch, 3));  // also wraps
    EXPECT_EQ(clip->CopyAll(), (std::vector<float>{-3, -4, 3, 4, 5, 6, -1, -2}));
}

TEST(AudioClipTest, OffsetsOutsideTheClipAreRefusedAndChangeNothing) {
    auto clip = AudioClip::Create("mono", 3, 1, 100);
    ASSERT_TRUE(clip);
    std::vector<float> buf = {9, 9};
    // Offset 3 equals the frame count, so it is the first one refused. Only a run that starts
    // inside the clip may wrap; the offset itself is not wrapped.
    for (int offset : {-1, 3, 100}) {
        EXPECT_FALSE(clip->GetData(buf, offset)) << offset;
        EXPECT_FALSE(clip->SetData(buf, offset)) << offset;
    }
    EXPECT_EQ(buf, (std::vector<float>{9, 9}));
    EXPECT_EQ(clip->CopyAll(), (std::vector<float>{0, 0, 0}));
}

TEST(AudioClipTest, FromSamplesTakesTheSamplesOverWhenTheyAreWholeFrames) {
    struct Case {
        int Channels, Frequency;
        std::vector<float> Samples;
        bool Made;
    };
    const Case cases[] = {
        {1, 44100, {0.5f, -0.25f, 1.f}, true},
        {2, 48000, {1, 2, 3, 4}, true},
        {2, 48000, {1, 2, 3}, false},  // half a frame at the end
        {3, 8000, {}, false},
        {0, 44100, {1, 2}, false},
        {1, 0, {1, 2}, false},
        {1, -8000, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Channels << " x " << c.Samples.size());
        SampleBuffer samples(c.Samples.begin(), c.Samples.end());
        // Noted before the move, because the same address inside the clip afterwards is what
        // proves the buffer was taken over.
        const float* before = samples.data();
        auto clip = AudioClip::FromSamples("taken", c.Channels, c.Frequency, std::move(samples));
        ASSERT_EQ(clip != nullptr, c.Made);
        if (!clip) continue;
        EXPECT_EQ(clip->Name(), "taken");
        EXPECT_EQ(clip->Channels(), c.Channels);
        EXPECT_EQ(clip->Frequency(), c.Frequency);
        EXPECT_EQ(clip->Samples(), int(c.Samples.size()) / c.Channels);
        EXPECT_EQ(clip->DataUnlocked().data(), before);  // not copied
        EXPECT_EQ(clip->CopyAll(), c.Samples);
    }
}

// A mono clip of 16-bit samples (a voice as its file stores it) reads as the floats
// value × 2^-15 everywhere, keeps its 16-bit samples while only read, and keeps floats from
// the first write or the first look at its float samples, with every value as it was.
TEST(AudioClipTest, SixteenBitSamplesReadAsTheirFloatsUntilWrittenOrAskedForAsFloats) {
    // Both ends of the 16-bit range are here. Dividing by a power of two is exact in a float, so
    // the comparisons below need no tolerance.
    const Pcm16Buffer pcm = {-32768, -16384, 0, 1, 32767};
    const std::vector<float> floats = {-1.f, -0.5f, 0.f, 1.f / 32768.f, 32767.f / 32768.f};
    struct Case {
        const char* Name;
        bool Write, AskFloats;
    };
    const Case cases[] = {
        {"only read", false, false}, {"written", true, false}, {"asked for floats", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto clip = AudioClip::FromPcm16("voice", 44100, pcm);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Samples(), 5);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_EQ(clip->CopyAll(), floats);
        std::vector<float> out(4);
        ASSERT_TRUE(clip->GetData(out, 3));  // frames 3 and 4, then round to frames 0 and 1
        EXPECT_EQ(out, (std::vector<float>{floats[3], floats[4], floats[0], floats[1]}));
        EXPECT_FALSE(clip->GetData(out, 5));
        std::vector<float> want = floats;
        if (c.Write) {
            // A value no 16-bit sample holds is kept as written.
            const std::vector<float> patch = {0.1234567f, -0.7654321f};
            // Frame 4 is the last, so the second value wraps to frame 0.
            ASSERT_TRUE(clip->SetData(patch, 4));
            want[4] = patch[0], want[0] = patch[1];
        }
        if (c.AskFloats) {
            std::lock_guard lock(clip->Mutex());
            const SampleBuffer& data = clip->DataUnlocked();
            // Compares with the unpatched floats, which holds because no case both writes and asks
            // for floats.
            EXPECT_EQ(std::vector<float>(data.begin(), data.end()), floats);
        }
        {
            // The block releases the lock before the clip is read again below.
            std::lock_guard lock(clip->Mutex());
            EXPECT_EQ(clip->IsPcm16Unlocked(), !c.Write && !c.AskFloats);
        }
        EXPECT_EQ(clip->CopyAll(), want);
        ASSERT_TRUE(clip->GetData(out, 3));
        EXPECT_EQ(out, (std::vector<float>{want[3], want[4], want[0], want[1]}));
    }
    EXPECT_FALSE(AudioClip::FromPcm16("none", 44100, {}));
    EXPECT_FALSE(AudioClip::FromPcm16("no rate", 0, {1, 2}));
    EXPECT_FALSE(AudioClip::FromPcm16("bad rate", -8000, {1, 2}));
}

}  // namespace
}  // namespace mc
