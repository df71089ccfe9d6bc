/*
 * Drives small animation controllers through a real engine loop in fixed 1/8 s frames and checks
 * the pose, state, events and log that come out. Each test builds clips and a controller, gives
 * the controller to an animator on a new object, then alternates parameter changes with timed
 * runs. The figures expect a state's clip to advance already in the frame that enters the state,
 * so a 2 s clip ends exactly 2 s after its trigger. Two stub components receive colours, sprites
 * and layout positions in memory, while the last tests use the real sprite renderer and UI
 * widgets.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_canvas_group.h"
#include "screens/ui_factory.h"
#include "platform/ui/ui_image.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Frames of 1/8 s keep the time sums exact.
constexpr float STEP = 0.125f;

// A picture the clips can tint and re-sprite, standing in for whatever draws it.
class Swatch : public Component, public AnimatedGraphic {
  public:
    Color Tint = Color::White();
    std::string Sprite;
    Color AnimatedColor() const override { return Tint; }
    void SetAnimatedColor(Color c) override { Tint = c; }
    // Records the path without loading anything, so a test can key any name and compare it as
    // text.
    bool SetAnimatedSprite(const std::string& path) override {
        Sprite = path;
        return true;
    }
};

// A layout position, as a layout rectangle has one.
class Anchored : public Component, public AnimatedPosition {
  public:
    // Position keys land here instead of in the owner's transform, which lets a test tell the two
    // targets apart.
    Vector2 Pos;
    Vector2 AnimatedPositionValue() const override { return Pos; }
    void SetAnimatedPositionValue(Vector2 p) override { Pos = p; }
};

// Run rounds to the nearest whole frame: 0.3 s would be int(2.4 + 0.5) = 2 frames, or 0.25 s.
// Times passed to it should therefore be multiples of STEP, or the exact sums expected below no
// longer hold.
class AnimatorTest : public ::testing::Test {
  protected:
    test::EngineHarness harness;
    // Steps whole frames until `seconds` of game time have passed since the last call.
    void Run(float seconds) { harness.Step(int(seconds / STEP + 0.5f), STEP); }
};

// A toast: waits in "Idle" until "Show", plays its clip at the "speed" parameter, and the
// clip's last event destroys the toast.
std::shared_ptr<AnimatorController> ToastController() {
    auto clip = std::make_shared<AnimationClip>("ToastShow", 2.f);
    // The event sits exactly on the clip's end, so it is reached only if the final instant of a
    // clip that does not loop still counts as passed.
    clip->KeyAlpha(0.f, 0.f).KeyAlpha(0.5f, 1.f).AddEvent(2.f, "DestroyToast");
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("speed", 1.f).AddTrigger("Show");
    c->AddState("Idle");
    // The parameter multiplies the rate at which this state's clip time runs, so it moves the
    // events along with the keys.
    c->AddState("Show", clip).SpeedParameter = "speed";
    c->AddTransition("Idle", "Show").When(AnimatorCondition::IsSet("Show"));
    return c;
}

// The event lies at 2 s of clip time, so the wait is 2 divided by the speed: 2 s at speed 1, 1 s
// at speed 2 and 4 s at speed 0.5.
TEST_F(AnimatorTest, TriggerPlaysTheClipAndItsEventCallsTheOperationAtItsTimeScaledBySpeed) {
    struct Case {
        float Speed;
        float EventAfter;  // seconds of game time after the trigger
    };
    for (Case c : {Case{1.f, 2.f}, Case{2.f, 1.f}, Case{0.5f, 4.f}}) {
        SCOPED_TRACE(c.Speed);
        GameObject* toast = GameObject::Create("Toast");
        toast->AddComponent<Swatch>();
        auto* anim = toast->AddComponent<Animator>();
        anim->SetController(ToastController());
        int calls = 0;
        // After the event the raw pointers to the toast and its animator must not be used, so the
        // later checks rely on this weak reference and the counter alone.
        Weak<GameObject> alive(toast);
        // The handler destroys the object whose animator is calling it, so event delivery has to
        // survive losing its own owner.
        anim->BindEvent("DestroyToast", [&] {
            ++calls;
            GameObject::Destroy(toast);
        });
        Run(1.f);
        EXPECT_TRUE(anim->IsInState("Idle")) << "nothing plays before the trigger";

        anim->SetFloat("speed", c.Speed);
        anim->SetTrigger("Show");
        // Stops one frame short: at speed 1 that is 15 frames, or 1.875 s, and the next frame
        // brings the clip to exactly 2 s.
        Run(c.EventAfter - STEP);
        EXPECT_TRUE(anim->IsInState("Show"));
        EXPECT_FALSE(anim->IsTriggerSet("Show")) << "the transition consumed the trigger";
        EXPECT_EQ(calls, 0) << "one frame before the event's time";
        Run(STEP);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(alive) << "the event's operation destroyed the toast";
        // A further second shows that the event does not repeat once the clip is over.
        Run(1.f);
        EXPECT_EQ(calls, 1);
    }
}

// Keys without a target name act on the animator's own object, and those naming "Label" act on the
// child, so one clip drives both.
TEST_F(AnimatorTest, ClipKeysPositionScaleColourAlphaAndSpriteOverTime) {
    GameObject* root = GameObject::Create("Fx");
    GameObject* label = GameObject::Create("Label", root);
    auto* swatch = label->AddComponent<Swatch>();
    auto clip = std::make_shared<AnimationClip>("Pop", 1.f);
    clip->KeyPosition(0.f, {0.f, 0.f}).KeyPosition(1.f, {40.f, 80.f});
    // The interpolation given with a key shapes the stretch from that key to the next. Smoothstep,
    // 3t² - 2t³, gives 0.84375 at t = 0.75, hence the scale of 1.84375 in the third row.
    clip->KeyScale(0.f, 1.f, "", KeyInterp::Smooth).KeyScale(1.f, 2.f);
    clip->KeyColor(0.f, Color{1.f, 0.f, 0.f, 1.f}, "Label")
        .KeyColor(1.f, Color{0.f, 0.f, 1.f, 1.f}, "Label");
    // Alpha is keyed here and also through the colours above, and the rows expect both to feed one
    // course: 0 at 0.75 s from this key, then 1 from the colour key at 1 s.
    clip->KeyAlpha(0.f, 1.f, "Label", KeyInterp::Step).KeyAlpha(0.75f, 0.f, "Label");
    clip->KeySprite(0.f, "UI/A", "Label").KeySprite(0.5f, "UI/B", "Label");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Pop", clip);
    auto* anim = root->AddComponent<Animator>();
    anim->SetController(c);

    struct Row {
        float At;
        float X, Y, Scale, Red, Blue, Alpha;
        const char* Sprite;
    };
    // Smoothstep at 1/4 is 0.15625; the step key holds alpha 1 until 0.75 s.
    const Row rows[] = {
        {0.25f, 10.f, 20.f, 1.15625f, 0.75f, 0.25f, 1.f, "UI/A"},
        {0.5f, 20.f, 40.f, 1.5f, 0.5f, 0.5f, 1.f, "UI/B"},
        {0.75f, 30.f, 60.f, 1.84375f, 0.25f, 0.75f, 0.f, "UI/B"},
        {2.f, 40.f, 80.f, 2.f, 0.f, 1.f, 1.f, "UI/B"}};  // the colour key at 1 s has alpha 1
    float at = 0.f;
    for (const Row& r : rows) {
        // Rows hold absolute times and Run takes a duration, so the rows must stay in ascending
        // order. The last one runs 1 s past the clip's end and expects the final values to hold.
        Run(r.At - at);
        at = r.At;
        SCOPED_TRACE(r.At);
        EXPECT_FLOAT_EQ(root->LocalPosition().x, r.X);
        EXPECT_FLOAT_EQ(root->LocalPosition().y, r.Y);
        EXPECT_FLOAT_EQ(root->LocalScale().x, r.Scale);
        EXPECT_FLOAT_EQ(root->LocalScale().y, r.Scale);
        EXPECT_FLOAT_EQ(root->LocalScale().z, 1.f) << "only x and y are keyed";
        EXPECT_FLOAT_EQ(swatch->Tint.r, r.Red);
        EXPECT_FLOAT_EQ(swatch->Tint.b, r.Blue);
        EXPECT_FLOAT_EQ(swatch->Tint.a, r.Alpha);
        EXPECT_EQ(swatch->Sprite, r.Sprite);
    }
}

// A component offering a layout position takes the keys in place of the transform; writing both
// would move the object twice.
TEST_F(AnimatorTest, PositionKeysMoveALayoutPositionWhenTheObjectHasOne) {
    GameObject* go = GameObject::Create("Income");
    auto* anchored = go->AddComponent<Anchored>();
    auto clip = std::make_shared<AnimationClip>("Rise", 1.f);
    clip->KeyPosition(0.f, {5.f, 0.f}).KeyPosition(1.f, {5.f, 100.f});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Rise", clip);
    go->AddComponent<Animator>()->SetController(c);
    Run(0.5f);
    EXPECT_EQ(anchored->Pos, (Vector2{5.f, 50.f}));
    EXPECT_EQ(go->LocalPosition(), (Vector3{0.f, 0.f, 0.f})) << "the transform stays put";
}

TEST_F(AnimatorTest, RunClipLoopsCallingItsFrameAndStepEventsEveryLoop) {
    // The player's clips: "isRun" chooses between a standing and a walking cycle whose
    // events advance the frames and play the footsteps.
    auto idle = std::make_shared<AnimationClip>("Idle", 1.5f, true);
    idle->AddEvent(0.f, "IdleNext").AddEvent(0.5f, "IdleNext").AddEvent(1.f, "IdleNext");
    auto run = std::make_shared<AnimationClip>("Run", 0.75f, true);
    // One event per frame of 1/8 s, at 0 to 0.625 s; the loop end at 0.75 s coincides with the
    // next loop's event at 0.
    for (int i = 0; i < 6; ++i) run->AddEvent(0.125f * float(i), "RunNext");
    run->AddEvent(0.f, "PlayStepSound").AddEvent(0.375f, "PlayStepSound");
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isRun");
    c->AddState("Idle", idle);
    c->AddState("Run", run);
    c->AddTransition("Idle", "Run").When(AnimatorCondition::IsSet("isRun"));
    c->AddTransition("Run", "Idle").When(AnimatorCondition::IsNotSet("isRun"));

    GameObject* player = GameObject::Create("Player");
    auto* anim = player->AddComponent<Animator>();
    anim->SetController(c);
    int idleNext = 0, runNext = 0, steps = 0;
    anim->BindEvent("IdleNext", [&] { ++idleNext; });
    anim->BindEvent("RunNext", [&] { ++runNext; });
    anim->BindEvent("PlayStepSound", [&] { ++steps; });

    Run(1.f);  // events at 0, 0.5 and 1.0
    EXPECT_EQ(idleNext, 3);
    anim->SetBool("isRun", true);
    Run(1.5f);  // two whole loops of 0.75 s, then the start of the third
    // Two loops of six events plus the one opening the third make 13; footsteps likewise make 2 ×
    // 2 + 1 = 5.
    EXPECT_EQ(runNext, 13);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(idleNext, 3);

    // One long frame crossing several loop ends still calls every passed event once.
    anim->Advance(1.5f);
    // The clip stands at time 0 with that event already called. The 1.5 s then pass the other
    // five, the next loop's six and the 0 of the loop after: 12 more, so 25. Footsteps gain 0.375
    // and 0 twice, so 9.
    EXPECT_EQ(runNext, 25);
    EXPECT_EQ(steps, 9);

    anim->SetBool("isRun", false);
    Run(STEP);
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Idle was left at 1 s but starts over rather than resuming, so only its event at 0 falls
    // within this frame.
    EXPECT_EQ(idleNext, 4) << "entering the state fires its event at time 0";
}

// A frame takes at most one transition here: the exit to "Idle" uses one frame, and the trigger
// still waiting starts "Voice" in the next.
TEST_F(AnimatorTest, ExitTimeReturnsToIdleAndAnUnusedTriggerWaitsForItsTransition) {
    auto voice = std::make_shared<AnimationClip>("Voice", 1.f);
    voice->AddEvent(1.f, "VoiceEnd");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("voice").AddTrigger("ShowIncome");
    c->AddState("Idle");
    c->AddState("Voice", voice);
    c->AddTransition("Idle", "Voice").When(AnimatorCondition::IsSet("voice"));
    c->AddTransition("Voice", "Idle").AtExitTime(1.f);
    GameObject* go = GameObject::Create("Figure");
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(c);
    int ends = 0;
    anim->BindEvent("VoiceEnd", [&] { ++ends; });

    anim->SetTrigger("voice");
    Run(0.5f);
    anim->SetTrigger("voice");  // mid-clip: no transition from "Voice" tests it
    Run(0.5f);
    EXPECT_EQ(ends, 1);
    Run(STEP);
    EXPECT_TRUE(anim->IsInState("Idle")) << "left at exit time";
    Run(STEP);
    EXPECT_TRUE(anim->IsInState("Voice")) << "the waiting trigger was taken";
    // Leaves no trigger pending, so the second play is followed by "Idle" and not by a third play
    // within the 2 s.
    anim->ResetTrigger("voice");
    Run(2.f);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsTheClipOnlyWhenAllowed) {
    auto clip = std::make_shared<AnimationClip>("Voice", 1.f);
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("voice");
    c->AddState("Idle");
    c->AddState("Voice", clip);
    // Held by reference because AllowSelf is called later on this same transition, while the
    // animator is already using it. A copy would leave the running controller unchanged.
    auto& any = c->AddTransition(std::string(AnimatorController::ANY_STATE), "Voice")
                    .When(AnimatorCondition::IsSet("voice"));
    GameObject* go = GameObject::Create("Figure");
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(c);
    anim->SetTrigger("voice");
    Run(0.5f);
    anim->SetTrigger("voice");
    Run(STEP);
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.625f) << "no transition to the state already playing";

    // No new trigger is needed: the one set above was not consumed by the refused transition and
    // is taken as soon as self transitions are allowed.
    any.AllowSelf();
    Run(STEP);
    EXPECT_FLOAT_EQ(anim->StateTime(), STEP) << "restarted from the beginning";
}

TEST_F(AnimatorTest, PooledObjectReplaysFromTheStartWhenActivatedAgain) {
    // The income label: its clip plays on activation and its last event returns it to the pool.
    auto clip = std::make_shared<AnimationClip>("Income", 1.f);
    clip->KeyPosition(0.f, {0.f, 0.f}).KeyPosition(1.f, {0.f, 60.f}).AddEvent(1.f, "BackTrans");
    // Shares its time with the event before it, so it shows that a handler which disables the
    // object stops even the events due at the same instant.
    clip->AddEvent(1.f, "NeverAfterBackTrans");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Unused");
    c->AddState("Rise", clip);
    GameObject* label = GameObject::Create("IncomeFX");
    auto* anim = label->AddComponent<Animator>();
    anim->SetController(c);
    int back = 0, after = 0;
    anim->BindEvent("BackTrans", [&] {
        ++back;
        label->SetActive(false);
        // The clip's pose at 1 s has y = 60. Writing that pose after calling the handlers would
        // undo this reset and put the label back in the pool displaced.
        label->SetLocalPosition({});
    });
    anim->BindEvent("NeverAfterBackTrans", [&] { ++after; });

    Run(1.f);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(after, 0) << "events after a disabling handler are dropped";
    EXPECT_EQ(label->LocalPosition(), (Vector3{})) << "the handler's reset is not overwritten";

    // Set while the label is inactive, so the check below shows that activation discards what was
    // set in the meantime.
    anim->SetTrigger("Unused");
    label->SetActive(true);
    EXPECT_FALSE(anim->IsTriggerSet("Unused")) << "activation clears triggers";
    Run(0.5f);
    EXPECT_FLOAT_EQ(label->LocalPosition().y, 30.f) << "played again from time 0";
    Run(0.5f);
    EXPECT_EQ(back, 2);
}

TEST_F(AnimatorTest, UnknownParametersAndUnboundEventsAreLoggedAndIgnored) {
    auto clip = std::make_shared<AnimationClip>("Show", 0.25f);
    clip->AddEvent(0.f, "Nobody");
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("voiceSpeed", 1.f);
    c->AddState("Show", clip);
    GameObject* go = GameObject::Create("Thing");
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(c);
    LogCapture log;
    // The name exists but as another kind, so the lookup must match both name and kind; the float
    // keeps its value of 1.
    anim->SetTrigger("voiceSpeed");  // a float, not a trigger
    anim->SetBool("missing", true);
    Run(STEP);
    EXPECT_FLOAT_EQ(anim->GetFloat("voiceSpeed"), 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animator on 'Thing' has no parameter 'voiceSpeed' of that kind"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animator on 'Thing' has no parameter 'missing' of that kind"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Animation event 'Nobody' on 'Thing' has no handler"));
}

// Two animators on one object share a controller, yet each keeps its own clip time, speed and
// choice of clock.
TEST_F(AnimatorTest, TimeScaleSpeedAndUnscaledTime) {
    auto clip = std::make_shared<AnimationClip>("Long", 10.f);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Long", clip);
    GameObject* go = GameObject::Create("g");
    auto* scaled = go->AddComponent<Animator>();
    scaled->SetController(c);
    scaled->Speed = 2.f;
    auto* unscaled = go->AddComponent<Animator>();
    unscaled->SetController(c);
    unscaled->UseUnscaledTime = true;
    Time::SetTimeScale(0.5f);
    Run(1.f);
    // The time scale is global, so it is put back as soon as the measured second is over.
    Time::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(scaled->StateTime(), 1.f);  // 1 s × 0.5 time scale × speed 2
    EXPECT_FLOAT_EQ(unscaled->StateTime(), 1.f);
    go->SetActive(false);
    Run(1.f);
    go->SetActive(true);
    // No frame is stepped after activation, so the time is exactly 0 here.
    EXPECT_FLOAT_EQ(scaled->StateTime(), 0.f) << "restarted on activation";
}

TEST_F(AnimatorTest, WorldFigureKeepsItsFeetWhenAClipChangesItsPictureAndTint) {
    GameObject* duck = GameObject::Create("Duck");
    auto* sr = duck->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprites::Load("Sprites/Animals/Duck", Pivots::BOTTOM_CENTER));
    ASSERT_TRUE(sr->GetSprite());
    auto voice = std::make_shared<AnimationClip>("Voice", 1.f);
    // The keys carry only a path, so the new picture has to take over the pivot of the one it
    // replaces; otherwise the figure would shift off its feet.
    voice->KeySprite(0.f, "Sprites/Animals/Duck_Sing").KeySprite(0.75f, "Sprites/Animals/Duck");
    voice->KeyColor(0.f, Color{1.f, 0.8f, 0.8f, 1.f}).KeyColor(1.f, Color::White());
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Voice", voice);
    duck->AddComponent<Animator>()->SetController(c);
    Run(0.5f);
    EXPECT_EQ(sr->GetSprite()->Name(), "Duck_Sing");
    EXPECT_EQ(sr->GetSprite()->Pivot(), Pivots::BOTTOM_CENTER);
    // Green is halfway from 0.8 to 1 at 0.5 s, hence 0.9.
    EXPECT_FLOAT_EQ(sr->GetColor().g, 0.9f);
    Run(0.5f);
    EXPECT_EQ(sr->GetSprite()->Name(), "Duck");
    EXPECT_EQ(sr->GetColor(), Color::White());
}

// The toast's object has both a group and a panel image that could take the alpha keys; the group
// takes them, so the icon inside fades along with the panel.
TEST_F(AnimatorTest, ToastClipFadesItsGroupMovesItsRectangleAndSwapsItsIcon) {
    GameObject* canvas = UI::CreateCanvas("Canvas");
    UIImage* toast = UI::CreatePanel("Toast", canvas, PanelStyle::Plain);
    auto* group = toast->Owner()->AddComponent<UICanvasGroup>();
    UIImage* icon = UI::CreateImage("Icon", toast->Owner());
    auto clip = std::make_shared<AnimationClip>("Toast", 1.f);
    clip->KeyAlpha(0.f, 0.f).KeyAlpha(0.5f, 1.f);
    clip->KeyPosition(0.f, {0.f, -100.f}).KeyPosition(1.f, {0.f, 0.f});
    clip->KeySprite(0.5f, "UI/Icon_Check", "Icon");
    clip->KeyColor(0.f, Color::Black(), "Icon").KeyColor(1.f, Color::White(), "Icon");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Show", clip);
    toast->Owner()->AddComponent<Animator>()->SetController(c);
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f) << "the group fades, not the panel's own colour";
    EXPECT_FLOAT_EQ(toast->Color.a, 1.f);
    // A quarter of the way from -100 to 0 is -75, while alpha, keyed over half a second, is
    // already at 0.5.
    EXPECT_FLOAT_EQ(toast->GetRect()->AnchoredPosition.y, -75.f);
    Run(0.25f);
    // Asserted rather than expected, because the next line dereferences the sprite.
    ASSERT_TRUE(icon->Sprite);
    EXPECT_EQ(icon->Sprite->Name(), "Icon_Check");
    EXPECT_FLOAT_EQ(icon->Color.r, 0.5f);
}

}  // namespace
}  // namespace mc
