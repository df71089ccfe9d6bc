/*
 * Tests the rules of MonoSingleton through a small component that counts its starts. A global
 * instance stays through scene loads and makes later copies remove themselves; one that is not
 * global lives and dies with its scene and is found there by Instance(). Each test builds scenes
 * with the harness and asks Instance() which component is current. Nothing is created on demand:
 * without a component the answer is null.
 */
#include "core/mono_singleton.h"

#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class ProbeManager : public MonoSingleton<ProbeManager> {
  public:
    int Starts = 0;

  protected:
    // Counting here tells a component that only woke from one that also started, the difference
    // that the duplicate test depends on.
    void OnStart() override { ++Starts; }
};

ProbeManager* AddProbe(const char* name, bool global) {
    auto* probe = GameObject::Create(name)->AddComponent<ProbeManager>();
    probe->global = global;
    return probe;
}

class MonoSingletonTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    test::EngineHarness harness;
    LogCapture log;
};

TEST_F(MonoSingletonTest, ALaterDuplicateDestroysItselfWithoutStarting) {
    ProbeManager* first = nullptr;
    ProbeManager* second = nullptr;
    harness.LoadScene(0, [&] {
        first = AddProbe("First", true);
        second = AddProbe("Second", true);
    });
    // A Weak reference notices when the object is destroyed. The plain pointer second does not,
    // and must not be used after the Step below.
    Weak<GameObject> secondObject = second->Owner();
    EXPECT_EQ(first->Starts, 1);
    EXPECT_EQ(second->Starts, 0);
    // Awake is logged for both, with the instance id to tell them apart: the duplicate does wake,
    // and removes itself before its start.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "ProbeManager[" + std::to_string(first->InstanceId()) + "] Awake"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "ProbeManager[" + std::to_string(second->InstanceId()) + "] Awake"));
    EXPECT_EQ(ProbeManager::Instance(), first);
    // Destruction waits for the end of the frame, so one step is needed before the object is gone.
    harness.Step();
    EXPECT_FALSE(secondObject) << "destroyed at the end of the frame";
    EXPECT_EQ(ProbeManager::Instance(), first);
    // True while first is alive and Instance() still returns it, so this flag alone does not mean
    // that there is no instance.
    EXPECT_TRUE(ProbeManager::ApplicationIsQuitting());
}

TEST_F(MonoSingletonTest, AGlobalInstanceSurvivesSceneLoads) {
    ProbeManager* kept = nullptr;
    harness.LoadScene(0, [&] { kept = AddProbe("Kept", true); });
    // The second scene builds nothing, so whatever Instance() finds there must have come over from
    // the first.
    harness.LoadScene(
        1, [] {}, "other");
    EXPECT_EQ(ProbeManager::Instance(), kept);
    EXPECT_TRUE(kept->Owner()->SurvivesSceneLoads());
}

// Scene-bound managers register nothing: Instance() finds the one in the loaded
// scene, and after a reload the new scene's one.
TEST_F(MonoSingletonTest, ASceneBoundInstanceIsFoundAndReplacedOnReload) {
    ProbeManager* a = nullptr;
    harness.LoadScene(0, [&] { a = AddProbe("A", false); });
    EXPECT_EQ(a->Starts, 1);
    EXPECT_EQ(ProbeManager::Instance(), a);
    ProbeManager* b = nullptr;
    harness.LoadScene(
        1, [&] { b = AddProbe("B", false); }, "other");
    // After this load a belongs to the scene that was replaced, so only b may be looked at.
    EXPECT_EQ(ProbeManager::Instance(), b);
}

TEST_F(MonoSingletonTest, NoInstanceIsNoneAndNoneIsCreated) {
    harness.LoadScene(0, [] { GameObject::Create("Empty"); });
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(FindObjectOfType<ProbeManager>(), nullptr);
}

}  // namespace
}  // namespace mc
