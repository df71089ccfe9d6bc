#include "voice/animal_prefab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/animal.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/audio_system.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_canvas.h"

namespace mc {
namespace {

// A figure put together the way the templates do it: the figure's animator ("voiceSpeed",
// "voice"), its voice source, a label with its own animator ("ShowIncome") and a
// "FocusPivot". Payouts and pop-ups are counted.
class AnimalPrefabTest : public ::testing::Test {
  protected:
    // LogCapture has to receive lines even while logging is quiet, because the Init test reads its
    // steps from there.
    void SetUp() override {
        AudioSystem::Init(false);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        AudioSystem::Shutdown();
    }

    static std::shared_ptr<const AnimatorController> FigureController() {
        auto voice = std::make_shared<AnimationClip>("Voice", AnimalPrefab::BASE_ANIMATION_LENGTH);
        auto c = std::make_shared<AnimatorController>();
        c->AddFloat("voiceSpeed", 1.f).AddTrigger("voice");
        c->AddState("Idle");
        // The parameter scales the playback of this state, so the way back to Idle at the clip's
        // end comes sooner or later with voiceSpeed.
        c->AddState("Voice", voice).SpeedParameter = "voiceSpeed";
        // Starting from any state, and from Voice itself, lets a new trigger restart the song
        // before the old one has ended.
        c->AddTransition(std::string(AnimatorController::ANY_STATE), "Voice")
            .When(AnimatorCondition::IsSet("voice"))
            .AllowSelf();
        c->AddTransition("Voice", "Idle").AtExitTime(1.f);
        return c;
    }
    static std::shared_ptr<const AnimatorController> LabelController() {
        auto show = std::make_shared<AnimationClip>("Show", 1.f);
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger("ShowIncome");
        c->AddState("Hidden");
        c->AddState("Show", show);
        c->AddTransition(std::string(AnimatorController::ANY_STATE), "Show")
            .When(AnimatorCondition::IsSet("ShowIncome"))
            .AllowSelf();
        c->AddTransition("Show", "Hidden").AtExitTime(1.f);
        return c;
    }

    static AnimalData Row(std::int64_t income, int interval) {
        AnimalData d;
        d.ID = 10001;
        d.Income = income;
        d.IncomeInterval = interval;
        return d;
    }

    // Makes the figure and wires it to `animal`. `firstTimer` receives the random start of
    // the income timer that Init draws (the same seed draws it again).
    AnimalPrefab* MakeFigure(Animal& animal, float* firstTimer = nullptr, bool withPivot = true) {
        // One figure at a time: the previous one goes (its animal may go with its case).
        if (GameObject* previous = lastFigure.Get()) {
            GameObject::Destroy(previous);
            // A frame of zero length lets the destruction go through without moving any timer.
            harness.Step(1, 0.f);
        }
        GameObject* root = GameObject::Create("Chick");
        lastFigure = root;
        auto* figure = root->AddComponent<AnimalPrefab>();
        animator = root->AddComponent<Animator>();
        animator->SetController(FigureController());
        root->AddComponent<AudioSourceComponent>();
        if (withPivot) pivot = GameObject::Create("FocusPivot", root);
        GameObject* labelObj = GameObject::Create("Label", root);
        canvas = labelObj->AddComponent<WorldCanvas>();
        nameText = GameObject::Create("Name", labelObj)->AddComponent<UIText>();
        incomeText = GameObject::Create("Income", labelObj)->AddComponent<UIText>();
        labelAnimator = labelObj->AddComponent<Animator>();
        labelAnimator->SetController(LabelController());
        label = labelObj->AddComponent<AnimalCanvas>();
        label->SetReferences(nameText, incomeText, labelAnimator, canvas);

        // Seeds, draws one number from 0 to the interval, then seeds the same again, so Init
        // repeats the draw. This holds only while the timer start is the first random number Init
        // takes and its range is the same.
        Random::Seed(7);
        const float start = Random::Range(0.f, float(animal.GetIncomeInterval()));
        if (firstTimer) *firstTimer = start;
        Random::Seed(7);
        figure->Init(animal);
        // Counting starts from zero after Init, for this animal alone. The subscription is kept in
        // a field because it has to outlast this call.
        paid = 0;
        payouts.clear();
        income = animal.OnAddIncomePerSecond.Subscribe([this](std::int64_t g) {
            paid += g;
            payouts.push_back(g);
        });
        return figure;
    }

    static AudioClipPtr Clip(float seconds, std::string name = "Voice") {
        // At 1000 samples a second the sample count is the length in milliseconds, so 0.8 s makes
        // 800 samples. The clip holds no sound of its own, since only its length and identity
        // matter here.
        return AudioClip::Create(std::move(name), int(std::lround(seconds * 1000.f)), 1, 1000);
    }

    // Frames of `dt` until `seconds` have passed; counts the frames in which the label's
    // pop-up trigger was set and the figure's voice started.
    void Run(float seconds, float dt) {
        // Rounded, so that a quotient float error leaves just under a whole number does not lose a
        // frame: 3.98 s at 0.01 s is 398 frames.
        const int frames = int(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) harness.Step(1, dt);
    }

    // Declared first, so it is destroyed last, after the subscription and the handle to the
    // figure.
    test::EngineHarness harness;
    Weak<GameObject> lastFigure;
    // These point into the latest figure; the next MakeFigure destroys that one and sets them
    // anew.
    Animator* animator = nullptr;
    Animator* labelAnimator = nullptr;
    AnimalCanvas* label = nullptr;
    WorldCanvas* canvas = nullptr;
    UIText* nameText = nullptr;
    UIText* incomeText = nullptr;
    GameObject* pivot = nullptr;
    std::int64_t paid = 0;
    std::vector<std::int64_t> payouts;
    Subscription income;
};

TEST_F(AnimalPrefabTest, InitWiresTheFigureAndLogsEachStep) {
    // Capturing starts before the figure is made, since Init logs its steps during MakeFigure.
    LogCapture log;
    Animal animal(Row(150, 5), true, "Pip 小鸡");
    float start = 0.f;
    AnimalPrefab* figure = MakeFigure(animal, &start);
    EXPECT_EQ(figure->Animal(), &animal);
    EXPECT_EQ(figure->FocusPivot(), pivot);
    EXPECT_EQ(figure->GetAnimalCanvas(), label);
    ASSERT_NE(figure->GetAudioSource(), nullptr);
    EXPECT_FLOAT_EQ(figure->IncomeTimer(), start);
    EXPECT_GE(start, 0.f);
    EXPECT_LE(start, 5.f);
    std::vector<std::string> steps;
    for (const LogLine& l : log.Lines())
        if (l.Text.find("预制体初始化") != std::string::npos) steps.push_back(l.Text);
    // The label's line has to stand between steps 2 and 3, so the order of the wiring is pinned
    // along with the texts.
    EXPECT_EQ(steps, (std::vector<std::string>{"动物预制体初始化1", "动物预制体初始化2",
                                               "动物UI预制体初始化", "动物预制体初始化3",
                                               "动物预制体初始化4"}));
    // The label shows the name the animal already has, and follows every change.
    EXPECT_EQ(nameText->Text, "Pip 小鸡");
    // No frame is stepped before the check, so the label has to change within the call itself.
    animal.SetName("Pi");
    EXPECT_EQ(nameText->Text, "Pi");
    // No template voice: the animal's current voice is not copied; the next one is taken.
    EXPECT_EQ(figure->GetVoiceClip(), nullptr);
    AudioClipPtr voice = Clip(0.8f);
    animal.SetVoice(voice, true);
    EXPECT_EQ(figure->GetVoiceClip(), voice);
}

TEST_F(AnimalPrefabTest, WithoutAFocusPivotTheFigureHasNone) {
    Animal animal(Row(1, 3), true, "");
    AnimalPrefab* figure = MakeFigure(animal, nullptr, false);
    EXPECT_EQ(figure->FocusPivot(), nullptr);
}

TEST_F(AnimalPrefabTest, IncomeLabelIsPlusTheIncomeWithoutGrouping) {
    // 1500 and 1234567 would show a separator if the digits were grouped, while 150 covers an
    // amount too short for one.
    for (std::int64_t amount : {std::int64_t(1500), std::int64_t(150), std::int64_t(1234567)}) {
        Animal animal(Row(amount, 5), true, "");
        MakeFigure(animal);
        EXPECT_EQ(incomeText->Text, "+" + std::to_string(amount));
    }
    Animal big(Row(1500, 5), true, "");
    MakeFigure(big);
    EXPECT_EQ(incomeText->Text, "+1500");
}

// Interval 5 s: the period is interval ÷ pitch, the first payout after the random start.
TEST_F(AnimalPrefabTest, PeriodFollowsThePitch) {
    struct Case {
        float Pitch;
        float Period;
    };
    for (Case c : {Case{1.f, 5.f}, Case{2.f, 2.5f}, Case{0.5f, 10.f}}) {
        SCOPED_TRACE(c.Pitch);
        Animal animal(Row(3, 5), true, "");
        float start = 0.f;
        AnimalPrefab* figure = MakeFigure(animal, &start);
        figure->GetAudioSource()->SetPitch(c.Pitch);
        EXPECT_FLOAT_EQ(figure->Period(), c.Period);
        const float dt = 0.05f;
        // The first payout: once the timer has reached the period.
        const int firstFrames = int(std::ceil((c.Period - start) / dt - 1e-3f));
        // With a period of 5 s and a start of 1.02 s, 3.98 / 0.05 = 79.6 rounds up to 80: 79
        // frames pay nothing and the 80th pays. The 1e-3 taken off stops float error from adding a
        // frame to a whole quotient. At pitch 2 the start may already lie past the 2.5 s period,
        // and then there is no quiet stretch to check.
        if (firstFrames > 1) {
            harness.Step(firstFrames - 1, dt);
            EXPECT_EQ(payouts.size(), 0u);
        }
        harness.Step(1, dt);
        ASSERT_EQ(payouts.size(), 1u);
        // Then one payout per period: in 4 more periods, 4 more.
        Run(4.f * c.Period, dt);
        // The first payout and one for each of the four periods, at 3 gold each, make 15.
        EXPECT_EQ(payouts.size(), 5u);
        EXPECT_EQ(paid, 15);
    }
}

TEST_F(AnimalPrefabTest, ALongFramePaysOnceAndCarriesTheOvershoot) {
    Animal animal(Row(2, 5), true, "");
    float start = 0.f;
    AnimalPrefab* figure = MakeFigure(animal, &start);
    // The start lies between 0 and 5 s, so the timer reaches 7 to 12 s. Even when that spans two
    // periods the frame pays once, and only the remainder stays: from 4 s it reaches 11 s and
    // keeps 1 s.
    harness.Step(1, 7.f);
    EXPECT_EQ(payouts, (std::vector<std::int64_t>{2}));
    EXPECT_NEAR(figure->IncomeTimer(), std::fmod(start + 7.f, 5.f), 1e-4f);
    // From an empty timer a 7 s frame leaves exactly 2 s.
    harness.Step(1, 5.f - figure->IncomeTimer());  // the next payout empties it
    ASSERT_EQ(payouts.size(), 2u);
    EXPECT_NEAR(figure->IncomeTimer(), 0.f, 1e-4f);
    harness.Step(1, 7.f);
    EXPECT_EQ(payouts.size(), 3u);
    EXPECT_NEAR(figure->IncomeTimer(), 2.f, 1e-4f);
}

// A figure that crosses into or out of an area keeps the share of its period it has counted:
// 2.9 s of a 3 s period at pitch 1 are 1.45 s of the island's 1.5 s, so it pays 0.05 s later
// and then once per 1.5 s, never twice in a row for one period's worth of waiting.
TEST_F(AnimalPrefabTest, ACrossingKeepsTheShareOfThePeriodAlreadyCounted) {
    struct Case {
        const char* Where;
        float Before;
        float Counted;  // seconds of the period at `Before` when the pitch changes
        float After;
        float NextIn;  // seconds until the next payout at `After`
    };
    const Case cases[] = {{"onto the island, nearly due", 1.f, 2.9f, 2.f, 0.05f},
                          {"onto the island, just paid", 1.f, 0.2f, 2.f, 1.4f},
                          {"into the cave", 1.f, 1.5f, 0.5f, 3.f},
                          {"off the island", 2.f, 1.2f, 1.f, 0.6f},
                          {"out of the cave, nearly due", 0.5f, 5.7f, 1.f, 0.15f},
                          {"from the cave onto the island", 0.5f, 3.f, 2.f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        Animal animal(Row(1, 3), true, "");
        AnimalPrefab* figure = MakeFigure(animal);
        figure->SetPitch(c.Before);
        // A payout empties the timer (to 1 ms), then `Counted` of the next period passes.
        harness.Step(1, figure->Period() - figure->IncomeTimer() + 0.001f);
        ASSERT_EQ(payouts.size(), 1u);
        harness.Step(1, c.Counted - 0.001f);
        ASSERT_EQ(payouts.size(), 1u);
        figure->SetPitch(c.After);
        const float period = figure->Period();
        // Frames of 10 ms for one and a half periods past the next payout: two payouts, one
        // period apart.
        const float dt = 0.01f;
        std::vector<float> at;
        const int frames = int(std::lround((c.NextIn + 1.5f * period) / dt));
        for (int i = 1; i <= frames; ++i) {
            const std::size_t before = payouts.size();
            harness.Step(1, dt);
            if (payouts.size() > before) at.push_back(float(i) * dt);
        }
        EXPECT_EQ(at.size(), 2u) << "first at " << (at.empty() ? -1.f : at[0]);
        if (at.size() < 2u) continue;
        EXPECT_NEAR(at[0], c.NextIn, dt + 1e-3f);
        EXPECT_NEAR(at[1] - at[0], period, dt + 1e-3f);
    }
}

TEST_F(AnimalPrefabTest, VoiceSpeedStretchesTheSongToTheClipAtItsPitch) {
    struct Case {
        float Clip;
        float Pitch;
        float Speed;
    };
    // The expected speed is pitch divided by clip length: 2 / 0.5 = 4, 1 / 2 = 0.5 and 0.5 / 1 =
    // 0.5.
    for (Case c : {Case{0.5f, 2.f, 4.f}, Case{2.f, 1.f, 0.5f}, Case{1.f, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.Clip);
        // The long interval keeps payouts rare, as a payout would start the song afresh in the
        // middle of the measurement.
        Animal animal(Row(1, 60), true, "");
        AnimalPrefab* figure = MakeFigure(animal);
        animal.SetVoice(Clip(c.Clip), true);
        figure->GetAudioSource()->SetPitch(c.Pitch);
        figure->PlayVoice();
        EXPECT_FLOAT_EQ(animator->GetFloat("voiceSpeed"), c.Speed);
        EXPECT_TRUE(figure->GetAudioSource()->IsPlaying());
        EXPECT_EQ(figure->GetAudioSource()->Clip(), figure->GetVoiceClip());
        // The song lasts as long as the clip sounds at that pitch (clip ÷ pitch).
        const float sounds = c.Clip / c.Pitch;
        // Twenty frames cover the sound whatever its length. A clip of 0.5 s at pitch 2 sounds for
        // 0.25 s, so each frame is 0.0125 s.
        const float dt = sounds / 20.f;
        // PlayVoice only sets the trigger; the animator changes state when a frame is stepped.
        harness.Step(1, dt);
        EXPECT_TRUE(animator->IsInState("Voice"));
        harness.Step(18, dt);  // 19/20 of it
        EXPECT_TRUE(animator->IsInState("Voice"));
        harness.Step(2, dt);  // past its end, the next frame returns
        EXPECT_TRUE(animator->IsInState("Idle"));
    }
}

TEST_F(AnimalPrefabTest, GetVoiceSpeedMeasuresTheOwnVoiceEvenUnderACostume) {
    Animal animal(Row(1, 5), true, "");
    AnimalPrefab* figure = MakeFigure(animal);
    EXPECT_EQ(figure->GetVoiceSpeed(), 0.f) << "no voice: no plays";
    animal.SetVoice(Clip(0.5f), true);
    figure->SetCostumeVoice(Clip(2.f, "Costume"));
    figure->GetAudioSource()->SetPitch(2.f);
    // The own 0.5 s voice at pitch 2 gives 2 / 0.5 = 4. Measuring the 2 s costume clip instead
    // would give 1.
    EXPECT_FLOAT_EQ(figure->GetVoiceSpeed(), 4.f);
}

TEST_F(AnimalPrefabTest, APayoutSpeaksAndPopsUpTheIncome) {
    Animal animal(Row(4, 5), true, "");
    float start = 0.f;
    AnimalPrefab* figure = MakeFigure(animal, &start);
    AudioClipPtr voice = Clip(0.6f);
    animal.SetVoice(voice, true);
    // Stops 0.01 s short of the period, and the next 0.02 s crosses it, so the payout is known to
    // fall in that second frame.
    harness.Step(1, 5.f - start - 0.01f);
    EXPECT_TRUE(payouts.empty());
    harness.Step(1, 0.02f);
    ASSERT_EQ(payouts.size(), 1u);
    EXPECT_TRUE(figure->GetAudioSource()->IsPlaying());
    EXPECT_EQ(figure->GetAudioSource()->Clip(), voice);
    // No further frame is stepped after the payout, so both animators have to act on their
    // triggers within the frame that pays.
    EXPECT_TRUE(animator->IsInState("Voice"));
    EXPECT_TRUE(labelAnimator->IsInState("Show"));
}

TEST_F(AnimalPrefabTest, WithoutAVoiceTheFigureStillPaysOncePerPeriodSilently) {
    Animal animal(Row(7, 4), true, "");
    float start = 0.f;
    AnimalPrefab* figure = MakeFigure(animal, &start);
    harness.Step(1, 4.f - start - 0.01f);
    harness.Step(1, 0.02f);
    ASSERT_EQ(payouts, (std::vector<std::int64_t>{7}));
    EXPECT_NEAR(figure->IncomeTimer(), 0.01f, 1e-3f) << "the timer restarts";
    EXPECT_FALSE(figure->GetAudioSource()->IsPlaying());
    EXPECT_TRUE(labelAnimator->IsInState("Show")) << "the income still pops up";
    EXPECT_TRUE(animator->IsInState("Idle")) << "no song without a voice";
    // The timer stands at about 0.01 s, so 3.98 s more brings it to 3.99 s, just short of the 4 s
    // period. The next 0.02 s completes it, which shows that a silent figure keeps the full
    // period.
    Run(3.98f, 0.01f);
    EXPECT_EQ(payouts.size(), 1u);
    Run(0.02f, 0.01f);
    EXPECT_EQ(payouts.size(), 2u);
    // A costume voice in force but none lent either: still silent, still paying.
    figure->SetCostumeVoice(nullptr);
    // One more full period with the costume voice set to null has to add exactly one payout.
    Run(4.f, 0.01f);
    EXPECT_EQ(payouts.size(), 3u);
    EXPECT_FALSE(figure->GetAudioSource()->IsPlaying());
}

TEST_F(AnimalPrefabTest, OnTheAdoptionScreenItEarnsWithoutPopUpOrVoice) {
    Animal animal(Row(3, 5), true, "");
    float start = 0.f;
    AnimalPrefab* figure = MakeFigure(animal, &start);
    AudioClipPtr own = Clip(0.5f);
    animal.SetVoice(own, true);
    figure->SetCostumeVoice(Clip(1.f, "Costume"));
    figure->GetAudioSource()->SetPitch(2.f);
    animal.ChangeIsAdoptProcessing(true);
    EXPECT_TRUE(figure->IsAdoptProcessing());
    // Brings the timer to 2.5 s plus half its start, past the 2.5 s period that pitch 2 gives but
    // not past two of them. A start of 2 s steps 1.5 s and reaches 3.5 s, so exactly one payout
    // follows.
    harness.Step(1, 2.5f - start * 0.5f);
    EXPECT_EQ(payouts.size(), 1u);
    EXPECT_FALSE(figure->GetAudioSource()->IsPlaying());
    // One more frame gives a pop-up trigger, had one been set, the time to show.
    harness.Step(1, 0.01f);
    EXPECT_TRUE(labelAnimator->IsInState("Hidden"));
    // The preview button: the own voice, at pitch 1's animation speed.
    animal.PlayVoice();
    EXPECT_EQ(figure->GetAudioSource()->Clip(), own);
    // The 0.5 s clip at pitch 1 gives 1 / 0.5 = 2; counting the source's pitch of 2 would give 4.
    EXPECT_FLOAT_EQ(animator->GetFloat("voiceSpeed"), 2.f);
    EXPECT_FLOAT_EQ(figure->GetAudioSource()->Pitch(), 2.f) << "the pitch itself is kept";
    // The costume voice was set before the adoption began and was only passed over meanwhile, so
    // it takes effect again without another call. Resetting it brings the own voice back.
    animal.ChangeIsAdoptProcessing(false);
    figure->PlayVoice();
    EXPECT_EQ(figure->GetAudioSource()->Clip()->Name(), "Costume");
    figure->ResetCostumeVoice();
    figure->PlayVoice();
    EXPECT_EQ(figure->GetAudioSource()->Clip(), own);
}

TEST_F(AnimalPrefabTest, InACampTheTimerStandsStill) {
    Animal animal(Row(3, 5), true, "");
    float start = 0.f;
    AnimalPrefab* figure = MakeFigure(animal, &start);
    figure->SetIsInCamp(true);
    // Thirty seconds would be several periods for a figure outside a camp.
    harness.Step(3, 10.f);
    EXPECT_TRUE(payouts.empty());
    EXPECT_FLOAT_EQ(figure->IncomeTimer(), start);
    figure->SetIsInCamp(false);
    // A full interval on top of the kept start reaches the period whatever that start was, and
    // pays once.
    harness.Step(1, 5.f);
    EXPECT_EQ(payouts.size(), 1u);
    // A camp pays and sings through the figure directly.
    figure->AddIncome();
    // No frame was stepped in between, so AddIncome pays within the call.
    EXPECT_EQ(payouts.size(), 2u);
}

TEST_F(AnimalPrefabTest, ReleaseUnwiresTheFigure) {
    Animal animal(Row(3, 5), true, "Pip");
    AnimalPrefab* figure = MakeFigure(animal);
    figure->Release();
    EXPECT_EQ(figure->Animal(), nullptr);
    // The animal lives on after the release, so its changes would still reach the label and the
    // voice clip if a subscription were left.
    animal.SetName("Other");
    EXPECT_EQ(nameText->Text, "Pip");
    animal.SetVoice(Clip(0.5f), true);
    EXPECT_EQ(figure->GetVoiceClip(), nullptr);
    // Twenty seconds is four periods, and the fixture still listens to the animal, so any payout
    // would be counted.
    harness.Step(2, 10.f);
    EXPECT_TRUE(payouts.empty()) << "an unwired figure earns nothing";
}

TEST_F(AnimalPrefabTest, MuteTestPlayAndNameOrder) {
    Animal animal(Row(3, 5), true, "");
    AnimalPrefab* figure = MakeFigure(animal);
    figure->ChangeMuteState(true);
    EXPECT_TRUE(figure->GetAudioSource()->Mute());
    figure->ChangeMuteState(false);
    EXPECT_FALSE(figure->GetAudioSource()->Mute());
    AudioClipPtr own = Clip(0.5f);
    animal.SetVoice(own, true);
    // Set low first, so the check shows that PlayTest itself raises the volume to full.
    figure->GetAudioSource()->SetVolume(0.2f);
    figure->PlayTest();
    EXPECT_EQ(figure->GetAudioSource()->Volume(), 1.f);
    EXPECT_TRUE(figure->GetAudioSource()->IsPlaying());
    // The frame gives the animator a chance to act, so staying in Idle means the voice trigger was
    // never set.
    harness.Step(1, 0.01f);
    EXPECT_TRUE(animator->IsInState("Idle")) << "the test playback does not sing";
    figure->SetNameCanvasSortingOrder(1);
    EXPECT_EQ(canvas->SortingOrder(), 1);
    figure->SetPitch(0.5f);
    EXPECT_EQ(figure->GetAudioSource()->Pitch(), 0.5f);
}

}  // namespace
}  // namespace mc
