/*
 * Checks how routines started on a component wait, end and take turns from frame to frame. Runner
 * supplies small routines that append to its Log or count in Ticks; the tests start them with
 * StartCoroutine, advance time with harness.Step and compare what was recorded. A started routine
 * runs at once as far as its first co_await and then moves on as the harness steps, so expected
 * counts include that first run. RoutineScheduler::Count shows whether ended routines have also
 * left the scheduler.
 */
#include "platform/runtime/coroutine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class Runner : public Component {
  public:
    std::vector<std::string> Log;
    int Ticks = 0;

    Routine Co_GameTime(float s) {
        co_await WaitForSeconds(s);
        Log.push_back("game");
    }
    Routine Co_RealTime(float s) {
        co_await WaitForSecondsRealtime(s);
        Log.push_back("real");
    }
    // The count goes up before the wait, so the start itself gives 1 and each frame adds one:
    // after n frames Ticks is n + 1.
    Routine Co_Ticker() {
        while (true) {
            ++Ticks;
            co_await NextFrame{};
        }
    }
    Routine Co_ReusedWait() {
        // One wait object serves every pass of the loop, so it has to begin a new second at each
        // co_await. If it kept its first deadline, it would be over after one second and the loop
        // would log on each later frame.
        WaitForSecondsRealtime wait(1.f);
        while (true) {
            co_await wait;
            // Adding 0.5 before the cast rounds to the nearest second, so a wake-up one frame
            // late, at 1.1 s, still reads tick@1.
            Log.push_back("tick@" + std::to_string(int(Time::RealtimeSinceStartup() + 0.5)));
        }
    }
    Routine Co_Inner() {
        Log.push_back("inner start");
        co_await WaitForSeconds(0.5f);
        Log.push_back("inner end");
    }
    Routine Co_Outer() {
        Log.push_back("outer start");
        // Awaiting a Routine directly makes it an inner step: it gets its own place in the
        // scheduler, the outer one goes on when it ends, and stopping the outer one stops it too.
        co_await Co_Inner();
        Log.push_back("outer end");
    }
    Routine Co_WaitForHandle(Coroutine other) {
        // Unlike an awaited Routine, an awaited handle does not tie the two together: stopping the
        // waiter leaves the other routine running.
        co_await other;
        Log.push_back("other done");
    }
    bool Flag = false;
    Routine Co_Until() {
        // The lambda captures this and reads the member itself, not a copy, so a change of Flag
        // made between two steps is seen.
        co_await WaitUntil([this] { return Flag; });
        Log.push_back("until");
        co_await WaitWhile([this] { return Flag; });
        Log.push_back("while");
    }
    // A screen that closes itself in the middle of its routine.
    enum class AfterHide { Wait, AwaitInner };
    Routine Co_HidesItself(AfterHide then) {
        Log.push_back("shown");
        co_await NextFrame{};
        // Hiding the owner ends this routine while its own code is still running. The call returns
        // normally, so "hidden" is still logged, and the body goes no further than the next
        // co_await.
        Owner()->SetActive(false);
        Log.push_back("hidden");
        if (then == AfterHide::Wait) {
            co_await WaitForSeconds(0.f);
        } else {
            // Co_Inner logs as its first action, so an "inner start" in the Log would give away an
            // inner routine that began after the hide.
            co_await Co_Inner();
        }
        Log.push_back("went on");
    }
    Routine Co_InnerHides() {
        // The hide is followed by an immediate return with no wait between, so the end of the
        // inner step must not wake an outer routine that the hide has already ended.
        Owner()->SetActive(false);
        co_return;
    }
    Routine Co_OuterOfHiding() {
        co_await NextFrame{};
        co_await Co_InnerHides();
        Log.push_back("outer went on");
    }
    Routine Co_Zero(int kind) {
        if (kind == 0) co_await WaitForSeconds(0.f);
        if (kind == 1) co_await WaitForSecondsRealtime(0.f);
        if (kind == 2) co_await NextFrame{};
        // The frame number shows in which frame the wait ended, not merely that it ended.
        Log.push_back("zero@" + std::to_string(Time::FrameCount()));
    }
    Routine Co_Throws() {
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    }
    // A dialogue step: stops the running typing routine and starts the next one.
    Coroutine Typing;
    // The sentence is taken by value because the routine outlives the call that made it: the
    // coroutine keeps its own copy, where a reference would dangle once the temporary string is
    // gone.
    Routine Co_Typing(std::string sentence) {
        while (true) {
            Log.push_back(sentence);
            co_await NextFrame{};
        }
    }
    Routine Co_NextSentence() {
        // This wait gives the caller time to fill in Typing after starting this routine; without
        // it StopCoroutine would be handed an empty handle.
        co_await NextFrame{};
        StopCoroutine(Typing);
        Typing = StartCoroutine(Co_Typing("second"));
    }
    Coroutine Self;
    Routine Co_StopsItself() {
        // Self is assigned when StartCoroutine returns, which is after the body has reached its
        // first wait. Self may therefore be used only after this line.
        co_await NextFrame{};
        Log.push_back("before");
        // The body is not cut off here. It runs on to the next co_await and is not resumed from
        // there, so "after" stays out of the Log.
        StopCoroutine(Self);
        co_await NextFrame{};
        Log.push_back("after");
    }
};

class CoroutineTest : public ::testing::Test {
  protected:
    // Must stay above runner: members are initialised in order of declaration, and the harness has
    // to stand before an object is created.
    test::EngineHarness harness;
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(CoroutineTest, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeGoesOn) {
    runner->StartCoroutine(runner->Co_GameTime(1.f));
    runner->StartCoroutine(runner->Co_RealTime(1.f));
    Time::SetTimeScale(0.f);
    // 120 frames of 1/60 s make 2 s of real time but no game time at scale 0, so of the two 1 s
    // waits just the real-time one can end.
    harness.Step(120, 1.f / 60.f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.f);
    // One frame more than the 60 that make up a second, so that rounding in the sum of 1/60 steps
    // cannot leave the wait just short.
    harness.Step(61, 1.f / 60.f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, GameTimeWaitScalesWithTimeScale) {
    runner->StartCoroutine(runner->Co_GameTime(1.f));
    Time::SetTimeScale(2.f);
    // At scale 2 a frame adds 1/30 s of game time: 29 frames give about 0.97 s, still short of 1
    // s, and the 2 frames below bring it to about 1.03 s.
    harness.Step(29, 1.f / 60.f);
    EXPECT_TRUE(runner->Log.empty());
    harness.Step(2, 1.f / 60.f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"game"}));
}

TEST_F(CoroutineTest, RunsAtOnceToFirstWaitAndNeverTwiceInTheSameFrame) {
    runner->StartCoroutine(runner->Co_Ticker());
    EXPECT_EQ(runner->Ticks, 1);
    harness.Step(5);
    EXPECT_EQ(runner->Ticks, 6);
}

TEST_F(CoroutineTest, StoppedByHandleNeverResumes) {
    Coroutine c = runner->StartCoroutine(runner->Co_Ticker());
    harness.Step(2);
    EXPECT_TRUE(c.IsRunning());
    runner->StopCoroutine(c);
    EXPECT_FALSE(c.IsRunning());
    const int ticks = runner->Ticks;
    harness.Step(5);
    EXPECT_EQ(runner->Ticks, ticks);
    runner->StopCoroutine(c);  // stopping twice is harmless
}

TEST_F(CoroutineTest, DeactivatingTheObjectEndsItsRoutinesForGood) {
    Coroutine c = runner->StartCoroutine(runner->Co_Ticker());
    runner->StartCoroutine(runner->Co_GameTime(0.1f));
    runner->Owner()->SetActive(false);
    EXPECT_FALSE(c.IsRunning());
    // Showing the object again tells ended routines from paused ones: a paused ticker would count
    // on from 1 and the 0.1 s wait would log within the 30 frames.
    runner->Owner()->SetActive(true);
    harness.Step(30);
    EXPECT_EQ(runner->Ticks, 1);
    EXPECT_TRUE(runner->Log.empty());
}

TEST_F(CoroutineTest, DeactivatingAParentEndsRoutinesOfChildren) {
    GameObject* parent = GameObject::Create("parent");
    runner->Owner()->SetParent(parent);
    Coroutine c = runner->StartCoroutine(runner->Co_Ticker());
    parent->SetActive(false);
    // Checked without a step in between: the routine has ended by the time SetActive on the parent
    // returns.
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(CoroutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    runner->StartCoroutine(runner->Co_Ticker());
    runner->SetEnabled(false);
    harness.Step(3);
    // One tick from the start plus one for each of the 3 frames: a disabled component's routine
    // misses none.
    EXPECT_EQ(runner->Ticks, 4);
}

TEST_F(CoroutineTest, DestroyingTheObjectEndsItsRoutines) {
    Coroutine c = runner->StartCoroutine(runner->Co_Ticker());
    GameObject::Destroy(runner->Owner());
    harness.Step(3);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectDoesNothing) {
    runner->Owner()->SetActive(false);
    Coroutine c = runner->StartCoroutine(runner->Co_Ticker());
    // A refused start gives back an empty handle, and the body does not run even to its first
    // wait, which is why Ticks stays 0.
    EXPECT_FALSE(c);
    EXPECT_EQ(runner->Ticks, 0);
}

TEST_F(CoroutineTest, WaitsForAnotherRoutine) {
    runner->StartCoroutine(runner->Co_Outer());
    // The inner wait lasts 0.5 s. The default frame time has to keep 20 frames below that and
    // carry 40 frames past it, so changing the default would upset this check.
    harness.Step(20);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"outer start", "inner start"}));
    harness.Step(20);
    EXPECT_EQ(runner->Log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));

    runner->Log.clear();
    Coroutine other = runner->StartCoroutine(runner->Co_GameTime(0.2f));
    runner->StartCoroutine(runner->Co_WaitForHandle(other));
    runner->StopCoroutine(other);  // a stopped routine counts as ended
    harness.Step(2);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"other done"}));
}

TEST_F(CoroutineTest, StoppingARoutineEndsTheInnerStepItAwaitsButNotAnAwaitedHandle) {
    Coroutine outer = runner->StartCoroutine(runner->Co_Outer());
    harness.Step(5);
    // The outer routine and the inner step it awaits count as one entry each.
    ASSERT_EQ(RoutineScheduler::Count(), 2u);
    runner->StopCoroutine(outer);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    harness.Step(60);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"outer start", "inner start"}));

    runner->Log.clear();
    Coroutine other = runner->StartCoroutine(runner->Co_GameTime(0.2f));
    Coroutine waiter = runner->StartCoroutine(runner->Co_WaitForHandle(other));
    runner->StopCoroutine(waiter);
    // The waiter is gone but the routine it waited for is not: it still logs "game" after its 0.2
    // s, and "other done" never follows.
    harness.Step(30);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"game"}));
}

TEST_F(CoroutineTest, WaitUntilAndWhileFollowTheCondition) {
    runner->StartCoroutine(runner->Co_Until());
    harness.Step(3);
    EXPECT_TRUE(runner->Log.empty());
    runner->Flag = true;
    harness.Step();
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"until"}));
    // With Flag still true the routine now sits in WaitWhile, so these frames must add nothing to
    // the Log.
    harness.Step(3);
    runner->Flag = false;
    harness.Step();
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(CoroutineTest, AReusedRealTimeWaitRestartsEachTime) {
    runner->StartCoroutine(runner->Co_ReusedWait());
    // 35 frames of 0.1 s reach 3.5 s, room for three waits of a second even if each one wakes a
    // frame late.
    harness.Step(35, 0.1f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(CoroutineTest, ARoutineCanStopItself) {
    runner->Self = runner->StartCoroutine(runner->Co_StopsItself());
    harness.Step(3);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(runner->Self.IsRunning());
}

TEST_F(CoroutineTest, WaitsOfNothingResumeOnTheNextFrameEvenAtTimeScaleZero) {
    for (float scale : {1.f, 0.f}) {
        Time::SetTimeScale(scale);
        for (int kind : {0, 1, 2}) {
            runner->Log.clear();
            runner->StartCoroutine(runner->Co_Zero(kind));
            EXPECT_TRUE(runner->Log.empty()) << "kind " << kind << " resumed in its own frame";
            const std::int64_t next = Time::FrameCount() + 1;
            // Three frames are run though one should do: the frame number in the Log then tells a
            // wake-up in the very next frame from a later one.
            harness.Step(3);
            EXPECT_EQ(runner->Log, (std::vector<std::string>{"zero@" + std::to_string(next)}))
                << "kind " << kind << " at time scale " << scale;
        }
    }
}

TEST_F(CoroutineTest, AScreenThatHidesItselfMidRoutineGoesNoFurther) {
    for (auto then : {Runner::AfterHide::Wait, Runner::AfterHide::AwaitInner}) {
        runner->Log.clear();
        runner->Owner()->SetActive(true);
        Coroutine c = runner->StartCoroutine(runner->Co_HidesItself(then));
        harness.Step(5);
        EXPECT_FALSE(c.IsRunning());
        // The step that hid the screen runs to its wait; nothing after it runs, and an
        // inner routine awaited after the hide does not start.
        EXPECT_EQ(runner->Log, (std::vector<std::string>{"shown", "hidden"}));
        // A second showing must not revive the ended routine, so the Log stays as it was.
        runner->Owner()->SetActive(true);
        harness.Step(5);
        EXPECT_EQ(runner->Log, (std::vector<std::string>{"shown", "hidden"}));
    }
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(CoroutineTest, AnInnerRoutineThatHidesTheObjectEndsTheOuterToo) {
    Coroutine c = runner->StartCoroutine(runner->Co_OuterOfHiding());
    harness.Step(3);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(runner->Log.empty());
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(CoroutineTest, StaleAndEmptyHandlesStopNothing) {
    Coroutine finished = runner->StartCoroutine(runner->Co_GameTime(0.f));
    Coroutine refused;
    harness.Step(3);  // the finished routine has left the scheduler
    ASSERT_FALSE(finished.IsRunning());
    // Started after the first routine has left the scheduler, so a stale handle mistaken for the
    // newcomer would show up below as a stopped ticker.
    Coroutine ticker = runner->StartCoroutine(runner->Co_Ticker());
    runner->StopCoroutine(finished);
    runner->StopCoroutine(refused);
    harness.Step(2);
    EXPECT_TRUE(ticker.IsRunning());
    EXPECT_EQ(runner->Ticks, 3);
}

TEST_F(CoroutineTest, ARoutineCanReplaceAnotherInTheSameFrame) {
    runner->StartCoroutine(runner->Co_NextSentence());  // listed before the typing routine
    runner->Typing = runner->StartCoroutine(runner->Co_Typing("first"));
    // The start logs "first". In frame 1 Co_NextSentence stops that routine and starts the new
    // one, which logs "second" at once and is not resumed again in that frame; frames 2 and 3 add
    // one "second" each.
    harness.Step(3);
    // The replaced routine is not resumed in the frame in which it was stopped, though
    // it had not yet had its turn; the new one starts at once.
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"first", "second", "second", "second"}));
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
}

TEST_F(CoroutineTest, AnExceptionEndsOnlyItsOwnRoutineAndIsLogged) {
    LogCapture log;
    Coroutine broken = runner->StartCoroutine(runner->Co_Throws());
    runner->StartCoroutine(runner->Co_Ticker());
    harness.Step(3);
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine ended by an exception: broken step"));
    // The throw comes in frame 1, yet the ticker gets all 3 frames on top of its first run.
    EXPECT_EQ(runner->Ticks, 4);
}

// A pooled object or a screen that starts its routine each time it is shown.
class ShownRoutine : public Component {
  public:
    int Awakes = 0;
    int Shown = 0;
    int Steps = 0;
    void Awake() override {
        ++Awakes;
        StartCoroutine(Co_Steps());
    }
    void OnEnable() override {
        ++Shown;
        // Awake already starts the routine for the first showing, so the first OnEnable must not
        // start a second one. Whichever of the two runs first, Shown is 1 then and the condition
        // fails; from the second showing on it holds.
        if (Awakes > 0 && Shown > 1) StartCoroutine(Co_Steps());
    }
    Routine Co_Steps() {
        while (true) {
            co_await NextFrame{};
            ++Steps;
        }
    }
};

TEST_F(CoroutineTest, RoutinesStartedInAwakeAndOnEnableRunAndRestartWithEachShowing) {
    ShownRoutine* shown = nullptr;
    harness.LoadScene(1, [&] {
        shown = GameObject::Create("pooled")->AddComponent<ShownRoutine>();
        EXPECT_EQ(RoutineScheduler::Count(), 0u) << "woke inside the builder";
    });
    ASSERT_EQ(RoutineScheduler::Count(), 1u);  // started from Awake once the scene was built
    harness.Step(2);
    EXPECT_EQ(shown->Steps, 2);
    for (int showing = 0; showing < 3; ++showing) {
        shown->Owner()->SetActive(false);
        EXPECT_EQ(RoutineScheduler::Count(), 0u);
        // Frames run while the object is hidden add no Steps, and the routine of the earlier
        // showing must not come back beside the new one.
        harness.Step(2);
        shown->Owner()->SetActive(true);
        EXPECT_EQ(RoutineScheduler::Count(), 1u) << "exactly one routine per showing";
    }
    const int before = shown->Steps;
    harness.Step(4);
    EXPECT_EQ(shown->Steps, before + 4);
    EXPECT_EQ(shown->Awakes, 1);
}

}  // namespace
}  // namespace mc
