/*
 * Drives a screen that hands its answer out as a task. The fixture builds the adoption interface
 * in a harness scene and keeps its mic guide; the tests open that, take a task from
 * WaitForEndMicGuideScreen and end it with OnEndMicGuideScreen. Each PlayShowAnim begins a new
 * answer, so a task must be taken after the opening it belongs to. The last test awaits such a
 * task in a coroutine, which gets one harness step after the end to go on.
 */
#include "screens/mic_guide_screen.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/runtime/log.h"
#include "scenes/game_adopt_ui.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class MicGuideScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        harness.LoadScene(1, [this] { guide = BuildAdoptUi(nullptr).MicGuide; });
        ASSERT_NE(guide, nullptr);
    }
    void TearDown() override { Log::SetQuiet(false); }
    test::EngineHarness harness;
    MicGuideScreen* guide = nullptr;
};

TEST_F(MicGuideScreenTest, ShowAnimOpensWithItsAnimationAndTheEndAnswersTrue) {
    EXPECT_FALSE(guide->Owner()->ActiveSelf()) << "built hidden";
    EXPECT_TRUE(guide->WaitForEndMicGuideScreen().IsCompleted()) << "nothing asked yet";

    guide->PlayShowAnim();
    EXPECT_TRUE(guide->Owner()->ActiveSelf());
    harness.Step(1);
    EXPECT_EQ(guide->Owner()->GetComponent<Animator>()->CurrentStateName(), "Show");
    const MicGuideTask task = guide->WaitForEndMicGuideScreen();
    // Before the first opening the task came back completed; PlayShowAnim is what makes it
    // pending.
    EXPECT_FALSE(task.IsCompleted());

    guide->OnEndMicGuideScreen();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_FALSE(guide->Owner()->ActiveSelf());
    guide->OnEndMicGuideScreen();  // again: nothing more happens
    EXPECT_TRUE(task.Result());

    guide->Show();
    EXPECT_TRUE(guide->Owner()->ActiveSelf());
    guide->Hide();
    EXPECT_FALSE(guide->Owner()->ActiveSelf());
}

// The second PlayShowAnim replaces the answer, so the single end call completes the newer task
// alone. A routine awaiting the older one would keep waiting.
TEST_F(MicGuideScreenTest, AnAnswerHandedOutBeforeALaterShowStaysPending) {
    guide->PlayShowAnim();
    const MicGuideTask older = guide->WaitForEndMicGuideScreen();
    guide->PlayShowAnim();
    const MicGuideTask newer = guide->WaitForEndMicGuideScreen();
    guide->OnEndMicGuideScreen();
    EXPECT_TRUE(newer.IsCompleted());
    EXPECT_FALSE(older.IsCompleted());
}

TEST_F(MicGuideScreenTest, ARoutineWaitingForTheAnswerGoesOnAfterIt) {
    struct Waiter : Component {
        bool Done = false;
        Routine Wait(MicGuideTask task) {
            co_await task.Wait();
            Done = task.Result();
        }
    };
    Waiter* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    harness.Step(1);
    guide->PlayShowAnim();
    waiter->StartCoroutine(waiter->Wait(guide->WaitForEndMicGuideScreen()));
    harness.Step(3);
    EXPECT_FALSE(waiter->Done);
    guide->OnEndMicGuideScreen();
    harness.Step(1);
    EXPECT_TRUE(waiter->Done);
}

}  // namespace
}  // namespace mc
