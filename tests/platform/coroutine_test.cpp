/*
 * Runs small routines on one component, plays frames by hand, and reads a string log and a counter
 * to see which routines resumed. StartCoroutine runs a body straight away up to its first wait;
 * harness.Step then plays frames, in which a routine goes on once its wait has ended. Stopping a
 * routine, or deactivating or destroying its object, ends it, while disabling the component alone
 * does not.
 */
#include "platform/coroutine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/time.h"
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
    // Counts before it waits, so the start itself makes Ticks 1 and n further frames make it 1 +
    // n.
    Routine Co_Ticker() {
        while (true) {
            ++Ticks;
            co_await NextFrame{};
        }
    }
    Routine Co_ReusedWait() {
        // One wait object serves each turn of the loop. Every co_await has to measure a fresh
        // second from that moment; a deadline kept from the first turn would already have passed,
        // and the loop would log on each frame.
        WaitForSecondsRealtime wait(1.f);
        while (true) {
            co_await wait;
            // Adding 0.5 before the cut to int rounds to the nearest second, so a frame at 1.1 s
            // still logs tick@1.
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
        co_await Co_Inner();
        Log.push_back("outer end");
    }
    Routine Co_WaitForHandle(Coroutine other) {
        co_await other;
        Log.push_back("other done");
    }
    bool Flag = false;
    Routine Co_Until() {
        co_await WaitUntil([this] { return Flag; });
        Log.push_back("until");
        co_await WaitWhile([this] { return Flag; });
        Log.push_back("while");
    }
    Coroutine Self;
    Routine Co_StopsItself() {
        // StartCoroutine returns its handle only after the body has reached its first wait.
        // Without this wait, StopCoroutine would run while Self is still empty.
        co_await NextFrame{};
        Log.push_back("before");
        StopCoroutine(Self);
        // Stopping does not cut the body short: it runs on to this wait and is not resumed from
        // it.
        co_await NextFrame{};
        Log.push_back("after");
    }
};

class CoroutineTest : public ::testing::Test {
  protected:
    test::EngineHarness harness;
    // Members are built in order, so the harness has to stay above this line to be ready before
    // the object is created.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(CoroutineTest, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeGoesOn) {
    runner->StartCoroutine(runner->Co_GameTime(1.f));
    runner->StartCoroutine(runner->Co_RealTime(1.f));
    Time::SetTimeScale(0.f);
    // 120 frames of 1/60 s are 2 s of real time, double the real-time wait, while game time stands
    // still at scale 0.
    harness.Step(120, 1.f / 60.f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.f);
    // 61/60 s is just over the 1 s game wait; the one spare frame absorbs float rounding.
    harness.Step(61, 1.f / 60.f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, GameTimeWaitScalesWithTimeScale) {
    runner->StartCoroutine(runner->Co_GameTime(1.f));
    Time::SetTimeScale(2.f);
    // At scale 2 a frame adds 2/60 s of game time: 29 frames give about 0.97 s, short of the wait,
    // and 31 give about 1.03 s.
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
    runner->Owner()->SetActive(true);
    harness.Step(30);
    // The 1 dates from the start call; turning the object on again revives neither routine.
    EXPECT_EQ(runner->Ticks, 1);
    EXPECT_TRUE(runner->Log.empty());
}

TEST_F(CoroutineTest, DeactivatingAParentEndsRoutinesOfChildren) {
    GameObject* parent = GameObject::Create("parent");
    runner->Owner()->SetParent(parent);
    Coroutine c = runner->StartCoroutine(runner->Co_Ticker());
    parent->SetActive(false);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(CoroutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    runner->StartCoroutine(runner->Co_Ticker());
    runner->SetEnabled(false);
    harness.Step(3);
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
    // The handle is empty and the body has not run even to its first wait, or Ticks would be 1.
    EXPECT_FALSE(c);
    EXPECT_EQ(runner->Ticks, 0);
}

TEST_F(CoroutineTest, WaitsForAnotherRoutine) {
    runner->StartCoroutine(runner->Co_Outer());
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

TEST_F(CoroutineTest, WaitUntilAndWhileFollowTheCondition) {
    runner->StartCoroutine(runner->Co_Until());
    harness.Step(3);
    EXPECT_TRUE(runner->Log.empty());
    runner->Flag = true;
    harness.Step();
    // WaitWhile begins in the same resumption with Flag still true, so the three frames that
    // follow add nothing.
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"until"}));
    harness.Step(3);
    runner->Flag = false;
    harness.Step();
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(CoroutineTest, AReusedRealTimeWaitRestartsEachTime) {
    runner->StartCoroutine(runner->Co_ReusedWait());
    harness.Step(35, 0.1f);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(CoroutineTest, ARoutineCanStopItself) {
    runner->Self = runner->StartCoroutine(runner->Co_StopsItself());
    harness.Step(3);
    EXPECT_EQ(runner->Log, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(runner->Self.IsRunning());
}

}  // namespace
}  // namespace mc
