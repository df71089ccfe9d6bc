/*
 * Checks how a SoundManager turns volumes into decibels, finds clips by name and lends out pooled
 * sources. Build places a manager with its own mixer, clip lists and pool parent in a fresh scene
 * but does not call Init, so tests that need clips or the pool call it themselves. Volumes and
 * muting work without it. Pool tests compare the queue of free sources with the children of the
 * pool parent, and game time is stepped through the harness until sources come back.
 */
#include "voice/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

constexpr int RATE = AudioSystem::OUTPUT_RATE;

// A steady tone clip of `seconds`, named like the member it stands for.
AudioClipPtr Tone(const std::string& name, float seconds) {
    auto clip = AudioClip::Create(name, int(seconds * RATE), 1, RATE);
    // With a constant level of 0.25, a rendered sample shows the gain directly, wherever in the
    // clip it is taken.
    clip->SetData(std::vector<float>(std::size_t(clip->Samples()), 0.25f), 0);
    return clip;
}

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_FALSE(AudioSystem::Init(false));
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        Log::SetQuiet(false);
    }

    // A scene with the manager (pool of `poolCount`, its own mixer) under test.
    void Build(std::vector<AudioClipPtr> bgm, std::vector<AudioClipPtr> sfx, int poolCount = 3) {
        // The builder fills in sound and poolParent before LoadScene returns. It captures the clip
        // lists by reference and moves them on, so they are spent afterwards.
        harness.LoadScene(1, [&] {
            GameObject* go = GameObject::Create("SoundManager");
            sound = go->AddComponent<SoundManager>();
            sound->global = false;
            // With the fixture's own mixer, Db reads just what this manager has set.
            sound->SetMixer(&mixer);
            sound->SetClipLists(std::move(bgm), std::move(sfx));
            sound->SetPoolCount(poolCount);
            poolParent = GameObject::Create("SFXSourcePool", go);
            sound->SetSFXSourcePoolParent(poolParent);
        });
    }
    float Db(std::string_view parameter) const {
        // A value no volume in these tests produces, so a read that leaves it untouched fails the
        // comparison too.
        float db = 12345.f;
        EXPECT_TRUE(mixer.GetFloat(parameter, &db));
        return db;
    }
    // Children keep the order in which they were made, which gives the sources fixed names while
    // the queue changes around them.
    PooledSFXSource* PoolChild(int i) const {
        return poolParent->Child(i)->GetComponent<PooledSFXSource>();
    }
    // A copy from front to rear. The front is the source that plays next.
    std::vector<PooledSFXSource*> Queue() const {
        return {sound->SFXSourcePool().begin(), sound->SFXSourcePool().end()};
    }

    test::EngineHarness harness;
    AudioMixer mixer;
    SoundManager* sound = nullptr;
    GameObject* poolParent = nullptr;
};

// The two volume channels, so that each rule is checked on both.
struct Channel {
    const char* Parameter;
    bool Music;
    void Set(SoundManager& s, float v) const { Music ? s.SetBGMVolume(v) : s.SetSFXVolume(v); }
    void Mute(SoundManager& s, bool m) const { Music ? s.MuteBGM(m) : s.MuteSFX(m); }
    float Current(const SoundManager& s) const {
        return Music ? s.CurrentBGMVolume() : s.CurrentSFXVolume();
    }
};
const Channel CHANNELS[] = {{"BGMVolume", true}, {"SFXVolume", false}};

TEST_F(SoundManagerTest, VolumesBecomeDecibelsWithoutAClamp) {
    Build({}, {});
    struct Case {
        float Volume;
        float Db;
    };
    // The decibels are 20 × log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. The -80 is no
    // floor, since 0.00001 goes down to -100. It stands in for zero and negative volumes, which
    // have no logarithm.
    const Case cases[] = {
        {1.f, 0.f},         {0.5f, -6.0206f}, {0.1f, -20.f}, {0.0001f, -80.f},
        {0.00001f, -100.f}, {2.f, 6.0206f},   {0.f, -80.f},  {-0.5f, -80.f},
    };
    for (const Channel& ch : CHANNELS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ch.Parameter << " " << c.Volume);
            ch.Set(*sound, c.Volume);
            EXPECT_NEAR(Db(ch.Parameter), c.Db, 1e-3f);
            // The getter returns the number as it was set, even a negative one or one above 1.
            EXPECT_EQ(ch.Current(*sound), c.Volume);  // the linear value, as given
        }
    }
    // Each setting moves only its own group.
    sound->SetBGMVolume(0.5f);
    sound->SetSFXVolume(1.f);
    EXPECT_NEAR(Db("BGMVolume"), -6.0206f, 1e-3f);
    EXPECT_EQ(Db("SFXVolume"), 0.f);
}

TEST_F(SoundManagerTest, MutingKeepsTheStoredVolumeAndUnmutingRestoresIt) {
    Build({}, {});
    for (const Channel& ch : CHANNELS) {
        SCOPED_TRACE(ch.Parameter);
        ch.Set(*sound, 0.5f);
        ch.Mute(*sound, true);
        EXPECT_EQ(Db(ch.Parameter), -80.f);
        // Muting touches the mixer only. The stored 0.5 is what the unmute below turns back into
        // decibels.
        EXPECT_EQ(ch.Current(*sound), 0.5f);
        ch.Mute(*sound, false);
        EXPECT_NEAR(Db(ch.Parameter), -6.0206f, 1e-3f);

        // Zero stays silent after an unmute.
        ch.Set(*sound, 0.f);
        // Unmuting without a mute before it must also go by the stored volume. A zero has to end
        // at -80 and not at full level.
        ch.Mute(*sound, false);
        EXPECT_EQ(Db(ch.Parameter), -80.f);
        EXPECT_EQ(ch.Current(*sound), 0.f);

        // Setting a volume while muted takes the group out of mute at once.
        ch.Set(*sound, 1.f);
        ch.Mute(*sound, true);
        ch.Set(*sound, 0.1f);
        EXPECT_NEAR(Db(ch.Parameter), -20.f, 1e-3f);
    }
}

TEST_F(SoundManagerTest, ClipsAreMappedByTheirExactMemberName) {
    // The two clips share a name but are separate objects, so the pointer comparison below shows
    // which of them was kept.
    AudioClipPtr buyFirst = Tone("SFX_Buy", 0.1f), buyLater = Tone("SFX_Buy", 0.2f);
    AudioClipPtr music = Tone("BGM_Main", 0.5f);
    // SFX_Buy in the music list matches no music member, so it is reported there even though the
    // effects list accepts the same name.
    Build({music, Tone("SFX_Buy", 0.1f)},
          {buyFirst, Tone("sfx_paperShow", 0.1f), Tone("Fanfare", 0.1f), buyLater,
           Tone("SFX_PlayerStep", 0.1f)});
    // The capture must be in place before Init, which is where the unmatched names are logged.
    LogCapture log;
    sound->Init();
    EXPECT_EQ(sound->SFXClip(SFXType::SFX_Buy), buyLater);  // the later of two equal names
    EXPECT_TRUE(sound->SFXClip(SFXType::SFX_PlayerStep));
    // The clip given is spelled sfx_paperShow, and the match is case-sensitive, so the member
    // stays without a clip.
    EXPECT_EQ(sound->SFXClip(SFXType::SFX_PaperShow), nullptr);
    EXPECT_EQ(sound->BGMClip(BGMType::BGM_Main), music);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "sfx_paperShow 오디오클립 딕셔너리로 변환실패!"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Fanfare 오디오클립 딕셔너리로 변환실패!"));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "SFX_Buy 오디오클립 딕셔너리로 변환실패!"));  // in the music list

    // A member without a clip plays nothing and takes no source.
    const auto before = Queue();
    // The queue is compared before and after, since a source taken for a missing clip would have
    // nothing to play.
    sound->PlaySFX(SFXType::SFX_PaperShow);
    EXPECT_EQ(Queue(), before);
    sound->PlayBGM(BGMType::BGM_Main);
    EXPECT_EQ(sound->BGMSource()->Clip(), music);
}

TEST_F(SoundManagerTest, ThePoolGrowsByItsCountWhenItRunsDry) {
    Build({}, {Tone("SFX_Buy", 1.f)}, 3);
    sound->Init();
    // One batch; the source that the first filling hands out stays unused.
    ASSERT_EQ(poolParent->ChildCount(), 3);
    // A filling takes one source out for its caller. During Init nothing plays on it, so child 0
    // stays out of the queue and a pool of 3 starts with 2 free.
    EXPECT_EQ(Queue(), (std::vector{PoolChild(1), PoolChild(2)}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(poolParent->Child(i)->ActiveSelf());

    sound->PlaySFX(SFXType::SFX_Buy);
    sound->PlaySFX(SFXType::SFX_Buy);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(poolParent->ChildCount(), 3);
    // Dry: the next effect fills another three and plays on the first of them.
    sound->PlaySFX(SFXType::SFX_Buy);
    ASSERT_EQ(poolParent->ChildCount(), 6);
    // The second batch is children 3 to 5. Child 3 went straight to the effect that found the
    // queue empty, which leaves 4 and 5.
    EXPECT_EQ(Queue(), (std::vector{PoolChild(4), PoolChild(5)}));
    // Children 1 and 2 come from the first batch and child 3 from the second, and all three must
    // be set up alike.
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        AudioSource& source = PoolChild(i)->Source();
        EXPECT_TRUE(PoolChild(i)->Owner()->ActiveSelf());
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(source.Clip(), sound->SFXClip(SFXType::SFX_Buy));
        EXPECT_EQ(source.OutputGroup(), AudioMixerGroup::Effects);
    }
    EXPECT_FALSE(PoolChild(0)->Owner()->ActiveSelf());

    // A repeated Init (a manager that outlived a reload) adds one more batch.
    sound->Init();
    // The six children stay and three more are added.
    EXPECT_EQ(poolParent->ChildCount(), 9);
}

TEST_F(SoundManagerTest, ASourceComesBackAtTheRearAfterItsWholeClip) {
    Build({}, {Tone("SFX_AdoptComplete", 1.f), Tone("SFX_BTNCommon_Up", 0.25f)}, 4);
    sound->Init();
    ASSERT_EQ(Queue(), (std::vector{PoolChild(1), PoolChild(2), PoolChild(3)}));
    const double start = Time::TimeSinceStart();
    sound->PlaySFX(SFXType::SFX_AdoptComplete);  // on child 1, for 1 s
    sound->PlaySFX(SFXType::SFX_BTNCommon_Up);   // on child 2, for 0.25 s
    EXPECT_EQ(Queue(), (std::vector{PoolChild(3)}));

    ASSERT_TRUE(harness.StepUntil([&] { return Queue().size() == 2; }, 200));
    EXPECT_GE(Time::TimeSinceStart() - start, 0.25);
    // The return may lag the clip's end by up to one and a half frames, so the short effect must
    // be back before 0.275 s.
    EXPECT_LT(Time::TimeSinceStart() - start, 0.25 + 1.5 / 60.0);
    // Child 2 went out after child 1 but is back first, because sources rejoin in the order their
    // clips end.
    EXPECT_EQ(Queue(), (std::vector{PoolChild(3), PoolChild(2)}));
    EXPECT_FALSE(PoolChild(2)->Owner()->ActiveSelf());
    EXPECT_FALSE(PoolChild(2)->Source().IsPlaying());
    EXPECT_TRUE(PoolChild(1)->Owner()->ActiveSelf());

    ASSERT_TRUE(harness.StepUntil([&] { return Queue().size() == 3; }, 200));
    EXPECT_GE(Time::TimeSinceStart() - start, 1.0);
    EXPECT_LT(Time::TimeSinceStart() - start, 1.0 + 1.5 / 60.0);
    EXPECT_EQ(Queue(), (std::vector{PoolChild(3), PoolChild(2), PoolChild(1)}));

    // The front goes out next.
    sound->PlaySFX(SFXType::SFX_BTNCommon_Up);
    EXPECT_TRUE(PoolChild(3)->Source().IsPlaying());
    EXPECT_EQ(Queue(), (std::vector{PoolChild(2), PoolChild(1)}));
}

TEST_F(SoundManagerTest, PooledSourcesCopyTheTemplateAndPlayOnTheEffectsGroup) {
    Build({}, {Tone("SFX_Buy", 0.5f)}, 2);
    auto templ = AudioSystem::CreateSource();
    templ->SetVolume(0.5f);
    // The template's group is deliberately a different one: the volume must be copied from it, but
    // the group must still become Effects.
    templ->SetOutputGroup(AudioMixerGroup::None);
    sound->SetSFXSource(templ);
    sound->SetMixer(nullptr);  // the audio system's own mixer, so the render hears it
    sound->Init();
    sound->PlaySFX(SFXType::SFX_Buy);
    AudioSource& source = PoolChild(1)->Source();
    EXPECT_EQ(source.Volume(), 0.5f);
    EXPECT_EQ(source.OutputGroup(), AudioMixerGroup::Effects);

    // Room for 256 frames of two channels. The tone is constant, so index 200 serves as well as
    // another sample.
    std::vector<float> out(2 * 256);
    ASSERT_TRUE(AudioSystem::RenderForTests(out, 256));
    EXPECT_NEAR(out[200], 0.125f, 0.01f);  // 0.25 × 0.5, at 0 dB
    sound->SetSFXVolume(0.5f);
    ASSERT_TRUE(AudioSystem::RenderForTests(out, 256));
    // Volume 0.5 halves the signal once more: 0.25 × 0.5 × 0.5 = 0.0625.
    EXPECT_NEAR(out[200], 0.0625f, 0.01f);
    sound->MuteSFX(true);
    ASSERT_TRUE(AudioSystem::RenderForTests(out, 256));
    // Exactly zero is asked for. Plain -80 dB would still leave 0.125 × 0.0001 = 0.0000125, so a
    // muted group has to render as true silence.
    EXPECT_EQ(out[200], 0.f);
}

TEST_F(SoundManagerTest, TheGameSoundsCoverEveryMemberAndTheMusicLoops) {
    // Does without Build, so that the manager falls back on its own clips, music source, pool
    // parent and pool size.
    harness.LoadScene(1, [&] {
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->global = false;
        sound->LoadDefaultClips();
        sound->UseDefaultMusicSource();
    });
    sound->Init();
    for (std::size_t i = 0; i < SFX_TYPE_NAMES.size(); ++i) {
        // The cast relies on the names being listed in the order of the enum's values, counted
        // from 0 without gaps.
        const auto type = static_cast<SFXType>(i);
        SCOPED_TRACE(SFX_TYPE_NAMES[i]);
        AudioClipPtr clip = sound->SFXClip(type);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), SFX_TYPE_NAMES[i]);
        EXPECT_GT(clip->Length(), 0.f);
    }
    // This pointer is held by the test, so the source can still be asked after its manager has
    // been destroyed.
    const AudioSourcePtr music = sound->BGMSource();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Clip(), sound->BGMClip(BGMType::BGM_Main));
    ASSERT_TRUE(music->Clip());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(music->OutputGroup(), AudioMixerGroup::Music);
    // The pool sits under the manager when the scene names no parent.
    EXPECT_EQ(sound->Owner()->ChildCount(), SoundManager::DEFAULT_POOL_COUNT);

    // The music stops with the scene.
    GameObject::Destroy(sound->Owner());
    // One frame is stepped after Destroy before the music is expected to have stopped.
    harness.Step();
    EXPECT_FALSE(music->IsPlaying());
}

}  // namespace
}  // namespace mc
