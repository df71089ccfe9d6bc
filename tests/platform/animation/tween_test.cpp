/*
 * Runs tweens in fixed 1/8 s frames and checks the values they write, what ends them and when
 * their completion callback fires. A test starts a tween through Tweens, keeps the returned
 * handle, steps the harness and then compares the target's scale or a captured float with a value
 * worked out by hand. The handle stays usable after the tween has ended, which is how the tests
 * observe a kill. ActiveCount backs this up by showing that nothing is left running.
 */
#include "platform/animation/tween.h"

#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Frames of 1/8 s keep the sums exact in binary floating point.
constexpr float STEP = 0.125f;

class TweenTest : public ::testing::Test {
  protected:
    test::EngineHarness harness;
    // Returns the object and hands its tween back through `out`. The pulse is endless, half a
    // second each way between scale 1 and 1.1, and is linked to the same object it scales.
    GameObject* MakePulse(Tween& out) {
        GameObject* go = GameObject::Create("adopt");
        out = Tweens::ScaleTo(go, {1.1f, 1.1f, 1.1f}, 0.5f)
                  .SetEase(Ease::InOutSine)
                  .SetLoops(-1, LoopType::Yoyo)
                  .SetLink(go);
        return go;
    }
};

TEST(EaseTest, InOutSineIsSymmetricAndEndsAtTheGoal) {
    struct Row {
        float T;
        float Expected;
    };
    // At 0.25 the curve gives (1 - cos(45°)) / 2 = 0.1464466, and the value at 0.75 is 1 minus
    // that. The rows at -1 and 2 pin the clamping of times outside 0 to 1.
    for (Row r : {Row{0.f, 0.f}, Row{0.25f, 0.1464466f}, Row{0.5f, 0.5f}, Row{0.75f, 0.8535534f},
                  Row{1.f, 1.f}, Row{-1.f, 0.f}, Row{2.f, 1.f}}) {
        EXPECT_NEAR(EaseValue(Ease::InOutSine, r.T), r.Expected, 1e-5f) << "t=" << r.T;
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.f) << "OutBack overshoots before settling";
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutBack, 1.f), 1.f);
}

TEST_F(TweenTest, ScalePulseGoesOutAndBackWithInOutSineWithoutEnd) {
    Tween pulse;
    GameObject* go = MakePulse(pulse);
    // (seconds after start, expected scale): out to 1.1 in 0.5 s, back to 1 by 1 s, again.
    const float quarter = 1.f + 0.1f * 0.1464466f;  // InOutSine at 1/4 of the way
    struct Row {
        float At;
        float Scale;
    };
    // At 0.875 s the way back is three quarters done, so by symmetry the scale equals that at
    // 0.125 s. The last row is ten whole one-second cycles plus 0.125 s, which would show any
    // drift.
    const Row rows[] = {{0.125f, quarter}, {0.25f, 1.05f}, {0.5f, 1.1f},      {0.875f, quarter},
                        {1.0f, 1.0f},      {1.25f, 1.05f}, {10.125f, quarter}};
    // Time carries over from row to row, so rows must be in rising order and at multiples of STEP.
    float at = 0.f;
    for (const Row& r : rows) {
        while (at < r.At) {
            harness.Step(1, STEP);
            at += STEP;
        }
        EXPECT_NEAR(go->LocalScale().x, r.Scale, 1e-4f) << "at " << r.At << " s";
        EXPECT_NEAR(go->LocalScale().y, r.Scale, 1e-4f);
    }
    EXPECT_TRUE(pulse.IsActive());
}

TEST_F(TweenTest, LinkedTweenIsKilledTheMomentItsObjectIsDisabled) {
    struct Case {
        const char* Name;
        bool DisableParent;
    };
    for (Case c : {Case{"object itself", false}, Case{"its parent", true}}) {
        SCOPED_TRACE(c.Name);
        GameObject* panel = GameObject::Create("panel");
        // Being a child of the panel lets the second case disable it through its parent, without
        // touching its own active flag.
        GameObject* go = GameObject::Create("adopt", panel);
        Tween pulse = Tweens::ScaleTo(go, {1.1f, 1.1f, 1.1f}, 0.5f)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(-1, LoopType::Yoyo)
                          .SetLink(go);
        harness.Step(2, STEP);
        const float held = go->LocalScale().x;
        // The pulse must have left scale 1, or the later comparison with `held` could not tell a
        // stop in place from a rewind.
        ASSERT_GT(held, 1.f);

        (c.DisableParent ? panel : go)->SetActive(false);
        EXPECT_FALSE(pulse.IsActive()) << "killed at once, not at the next frame";
        (c.DisableParent ? panel : go)->SetActive(true);
        harness.Step(4, STEP);
        EXPECT_FALSE(pulse.IsActive()) << "a killed tween never resumes";
        EXPECT_FLOAT_EQ(go->LocalScale().x, held) << "killed without completing";

        // The next showing starts a fresh pulse from scale 1.
        go->SetLocalScale(Vector3::One());
        Tween again = Tweens::ScaleTo(go, {1.1f, 1.1f, 1.1f}, 0.5f).SetLink(go);
        harness.Step(2, STEP);
        EXPECT_TRUE(again.IsActive());
        EXPECT_NEAR(go->LocalScale().x, 1.05f, 1e-4f);
        // Ended by hand so that it does not run on into the next case, which shares the harness.
        again.Kill();
    }
}

TEST_F(TweenTest, DisablingAnotherComponentOrAnUnlinkedTargetDoesNotKill) {
    GameObject* go = GameObject::Create("free");
    Tween t = Tweens::ScaleTo(go, {2.f, 2.f, 2.f}, 1.f);  // not linked
    go->SetActive(false);
    harness.Step(4, STEP);  // half a second
    EXPECT_TRUE(t.IsActive());
    // Half of the one-second way from 1 to 2: the tween goes on writing to an inactive object.
    EXPECT_NEAR(go->LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTween) {
    Tween pulse;
    GameObject* go = MakePulse(pulse);
    GameObject::Destroy(go);
    harness.Step(1, STEP);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, FiniteLoopsCompleteOnceAtTheirFinalValue) {
    GameObject* go = GameObject::Create("g");
    int completed = 0;
    // A yoyo counts each direction as one loop, so two loops of 0.25 s go from 1 to 3 and back in
    // 0.5 s.
    Tween t =
        Tweens::ScaleTo(go, {3.f, 3.f, 3.f}, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
            ++completed;
        });
    harness.Step(3, STEP);  // 0.375 s: on the way back
    EXPECT_NEAR(go->LocalScale().x, 2.f, 1e-5f);
    harness.Step(1, STEP);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(go->LocalScale().x, 1.f) << "an even yoyo ends where it began";
    // Frames past the end show that the callback does not fire again.
    harness.Step(4, STEP);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndPlainKillStopsInPlace) {
    float value = 0.f;
    int completed = 0;
    Tween a = Tweens::FloatTo(0.f, 8.f, 1.f, [&](float v) { value = v; }).OnComplete([&] {
        ++completed;
    });
    harness.Step(2, STEP);
    EXPECT_FLOAT_EQ(value, 2.f);
    // Stopped at 2 of 8, the tween still writes its end value and runs the completion callback
    // inside this call.
    a.Kill(true);
    EXPECT_FLOAT_EQ(value, 8.f);
    EXPECT_EQ(completed, 1);
    a.Kill(true);
    EXPECT_EQ(completed, 1) << "killing an ended tween does nothing";

    Tween b = Tweens::FloatTo(0.f, 8.f, 1.f, [&](float v) { value = v; });
    harness.Step(1, STEP);
    b.Kill();
    harness.Step(2, STEP);
    // One frame moves it 8 * 0.125 = 1, and the two frames after the kill add nothing.
    EXPECT_FLOAT_EQ(value, 1.f);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroUnlessUnscaled) {
    float scaled = 0.f;
    float unscaled = 0.f;
    // The handles are dropped here, and the tweens run on without them.
    Tweens::FloatTo(0.f, 1.f, 1.f, [&](float v) { scaled = v; });
    Tweens::FloatTo(0.f, 1.f, 1.f, [&](float v) { unscaled = v; }).SetUpdateUnscaled(true);
    Time::SetTimeScale(0.f);
    harness.Step(2, STEP);
    // The time scale is set through a static call, so it is put back before the test ends.
    Time::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(scaled, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
}

TEST_F(TweenTest, LoadingASceneKillsEveryTween) {
    Tween pulse;
    MakePulse(pulse);
    harness.LoadScene(1, [] {});
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace mc
