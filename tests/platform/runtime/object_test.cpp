/*
 * Checks when component hooks run and how objects are parented, found, destroyed and carried
 * through scene loads. Probe writes its hook calls to the shared log g_calls, the harness loads
 * scenes and steps frames, and the tests compare the log with the expected order. Waking, enabling
 * and disabling happen inside the call that causes them, or when a builder or factory ends, while
 * Start, the frame hooks and the teardown need a harness step. Smaller components act from inside
 * a hook, to change the hierarchy or throw while the engine is in the middle of a pass.
 */
#include "platform/runtime/object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/resources.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// One log for all probes, so that the order of hooks across different objects shows, not just the
// order within one object.
std::vector<std::string> g_calls;

// Logs "Tag.Hook" for the hooks it overrides. Tag is read when the hook runs, not when the probe
// is made, so a tag changed before Awake shows up in the log.
class Probe : public Component {
  public:
    explicit Probe(std::string tag) : Tag(std::move(tag)) {}
    std::string Tag;
    void Awake() override { g_calls.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(Tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(Tag + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(Tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Tag + ".OnDestroy"); }
    // One hook gets two names in the log, so that losing focus and regaining it can be told apart.
    void OnApplicationFocus(bool f) override {
        g_calls.push_back(Tag + (f ? ".Focus" : ".Unfocus"));
    }
};

class ObjectTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture, and with it a new harness, for each test, but g_calls is
    // global and would carry entries over from the test before.
    void SetUp() override { g_calls.clear(); }
    test::EngineHarness harness;
};

TEST_F(ObjectTest, LifecycleOrderCreationEnableStartThenPerFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    // Start is not part of AddComponent: it waits for the first frame and runs ahead of that
    // frame's FixedUpdate and Update.
    harness.Step(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update"}));
}

TEST_F(ObjectTest, SceneBuilderObjectsWakeAfterTheBuilderInCreationOrder) {
    Probe* second = nullptr;
    harness.LoadScene(1, [&] {
        GameObject::Create("one")->AddComponent<Probe>("one");
        EXPECT_TRUE(g_calls.empty()) << "woke before the builder finished";
        second = GameObject::Create("two")->AddComponent<Probe>("two");
        second->Tag = "two*";  // a builder sets values before Awake sees them
    });
    // Awake and OnEnable run as a pair for each object before the next one wakes, so the Awake of
    // "one" cannot count on "two" being awake already.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one.Awake", "one.OnEnable", "two*.Awake",
                                                 "two*.OnEnable"}));
}

TEST_F(ObjectTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>("p");
    EXPECT_TRUE(g_calls.empty());
    // The first activation gives Awake and OnEnable. Going off and on again adds only OnDisable
    // and OnEnable, because Awake runs once in a component's life.
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsParents) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    parent->SetActive(false);
    // The child's own flag is untouched by its parent; only the combined answer changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // This frame, with the parent off, adds nothing to the log. Start stays pending and comes in
    // the second frame, after the child is active again.
    harness.Step();
    parent->SetActive(true);
    harness.Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                        "c.Start", "c.FixedUpdate", "c.Update"}));
}

TEST_F(ObjectTest, DisabledComponentGetsNoFrames) {
    auto* p = GameObject::Create("a")->AddComponent<Probe>("p");
    // AddComponent has already run Awake and OnEnable, so OnDisable is logged at once. The three
    // frames that follow add nothing, not even Start.
    p->SetEnabled(false);
    harness.Step(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
}

TEST_F(ObjectTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    GameObject* child = GameObject::Create("child", go);
    child->AddComponent<Probe>("c");
    // The raw pointers dangle once the object is gone, so the checks after the second step must
    // ask the weak references instead.
    Weak<GameObject> weakGo = go;
    Weak<GameObject> weakChild = child;
    harness.Step();
    g_calls.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(weakGo) << "still there until the end of the frame";
    // Destroy named only the parent, yet the child reports it too: the mark covers everything
    // below the object at once, while the objects stay usable until the frame ends.
    EXPECT_TRUE(go->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    // The teardown goes over the subtree twice, parent first each time: OnDisable for both
    // objects, then OnDestroy for both. No OnDestroy runs while a part of the subtree is still
    // enabled.
    harness.Step();
    EXPECT_FALSE(weakGo);
    EXPECT_FALSE(weakChild);
    // This frame's Update still ran, then the teardown, children included.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.FixedUpdate", "c.FixedUpdate", "p.Update",
                                                 "c.Update", "p.OnDisable", "c.OnDisable",
                                                 "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

TEST_F(ObjectTest, ParentingMovesWithTheParentAndKeepsWorldPosition) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetPosition({10.f, 5.f});
    parent->SetLocalScale({2.f, 2.f, 1.f});
    GameObject* child = GameObject::Create("child");
    child->SetPosition({12.f, 5.f});
    child->SetParent(parent);
    // SetParent keeps the world position by default, so the local one is worked out: (12 - 10) / 2
    // = 1 in x and (5 - 5) / 2 = 0 in y.
    EXPECT_EQ(child->LocalPosition(), (Vector3{1.f, 0.f, 0.f}));
    parent->SetPosition({0.f, 0.f});
    // The local position (1, 0) stays and the parent's scale still applies: 0 + 1 * 2 = 2.
    EXPECT_EQ(child->Position(), (Vector3{2.f, 0.f, 0.f}));
    EXPECT_EQ(parent->Find("child"), child);
    // With false the local position is kept instead of the world one, so (1, 0) is now read as a
    // world position and the object jumps from x = 2 to x = 1.
    child->SetParent(nullptr, false);
    EXPECT_EQ(child->Position(), (Vector3{1.f, 0.f, 0.f}));
}

TEST_F(ObjectTest, SiblingIndexMovesOneChildAndKeepsTheOthersInOrder) {
    GameObject* parent = GameObject::Create("parent");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, parent);
    // Reads the children anew on each call, so one string shows the whole order after each move.
    auto names = [parent] {
        std::string s;
        for (GameObject* c : parent->Children()) s += c->Name();
        return s;
    };
    parent->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(names(), "cabd");
    // The index is the place after the move: without "c" the list is "abd", and putting it in at 2
    // gives "abcd".
    parent->Find("c")->SetSiblingIndex(2);
    EXPECT_EQ(names(), "abcd");
    parent->Find("a")->SetSiblingIndex(99);  // clamped: the last place
    EXPECT_EQ(names(), "bcda");
    EXPECT_EQ(parent->Find("a")->SiblingIndex(), 3);
    // A negative index is clamped to the first place, as one past the end is clamped to the last.
    parent->Find("d")->SetSiblingIndex(-5);
    EXPECT_EQ(names(), "dbca");
    parent->SetAsFirstSibling();  // a root keeps its place
    EXPECT_EQ(parent->Parent(), nullptr);
}

TEST_F(ObjectTest, PrefabCopiesWakeAfterTheFactoryUnderTheirParent) {
    Resources::RegisterPrefab("Prefabs/Thing", [](GameObject* parent) {
        // Compared with the count on entry, not with an empty log, because the second copy is made
        // when the first has already logged its two hooks.
        const std::size_t before = g_calls.size();
        GameObject* go = GameObject::Create("Thing", parent);
        go->AddComponent<Probe>("thing");
        EXPECT_EQ(g_calls.size(), before) << "woke inside the factory";
        return go;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* a = Resources::Instantiate("Prefabs/Thing", holder);
    GameObject* b = Resources::Instantiate("Prefabs/Thing", holder);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Parent(), holder);
    EXPECT_EQ(holder->ChildCount(), 2);
    // Two copies with Awake and OnEnable each, both logged by the time Instantiate has returned,
    // with no frame in between.
    EXPECT_EQ(g_calls.size(), 4u);
    // A path nobody registered gives null, so callers must check the result.
    EXPECT_EQ(Resources::Instantiate("Prefabs/Missing"), nullptr);
}

TEST_F(ObjectTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* hidden = GameObject::Create("hidden");
    auto* p = hidden->AddComponent<Probe>("p");
    // The probe has woken and still exists; it is the inactive object that hides it from the
    // default search.
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), p);
}

TEST_F(ObjectTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    Weak<GameObject> kept;
    Weak<GameObject> dropped;
    harness.LoadScene(0, [&] {
        kept = GameObject::Create("kept");
        GameObject::DontDestroyOnLoad(kept.Get());
        dropped = GameObject::Create("dropped");
    });
    SceneManager::Register(1, "game", [] { GameObject::Create("fresh"); });
    SceneManager::LoadScene(1);
    EXPECT_TRUE(dropped) << "loads wait for the end of the frame";
    // Both the register call and the load call above leave the running scene alone. Within this
    // step the unmarked object goes and the new scene becomes the active one.
    harness.Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "game");
}

TEST_F(ObjectTest, ReloadRebuildsTheActiveScene) {
    // Counted by reference, because the reload runs the same stored builder again: once for the
    // load and once for the reload makes 2.
    int builds = 0;
    harness.LoadScene(1, [&] {
        ++builds;
        GameObject::Create("x")->AddComponent<Probe>("x");
    });
    SceneManager::ReloadActiveScene();
    harness.Step();
    EXPECT_EQ(builds, 2);
    // One probe, not two: the objects of the first build are gone before the search, so a reload
    // does not pile up copies.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(ObjectTest, FocusReachesComponentsOfActiveObjectsOnly) {
    GameObject::Create("a")->AddComponent<Probe>("a");
    GameObject* off = GameObject::Create("b");
    off->AddComponent<Probe>("b");
    off->SetActive(false);
    GameObject::Create("c")->AddComponent<Probe>("c")->SetEnabled(false);
    // Drops the waking and disabling calls of the setup, so that only the focus calls are
    // compared.
    g_calls.clear();
    Engine::SetFocus(false);
    Engine::SetFocus(true);
    // A disabled component on an active object hears it too (a save on focus loss does
    // not depend on the saver being enabled); an inactive object does not.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Unfocus", "c.Unfocus", "a.Focus", "c.Focus"}));
}

TEST_F(ObjectTest, WeakReferenceSeesDestruction) {
    auto* p = GameObject::Create("a")->AddComponent<Probe>("p");
    Weak<Probe> w = p;
    EXPECT_EQ(w.Get(), p);
    // Destroying the owner takes its components along, so a weak reference to the component is
    // cleared as well.
    GameObject::Destroy(p->Owner());
    harness.Step();
    EXPECT_EQ(w.Get(), nullptr);
}

// Runs an action from its Update once, on the frame it is told to.
class Trigger : public Component {
  public:
    std::function<void()> Action;
    void Update() override {
        // The action is taken out of the field before it is called, so it runs once, and it could
        // set a new Action for a later frame without having it wiped afterwards.
        if (Action) std::exchange(Action, nullptr)();
    }
};

TEST_F(ObjectTest, ObjectsMadeDuringAFrameWakeAtOnceAndRunFromTheNextFrame) {
    auto* trigger = GameObject::Create("t")->AddComponent<Trigger>();
    // Lets the trigger have a plain first frame before it is given something to do.
    harness.Step();
    trigger->Action = [] {
        // This runs inside the trigger's Update, not in a scene builder, so the new object wakes
        // within AddComponent itself.
        GameObject::Create("made")->AddComponent<Probe>("m");
        EXPECT_EQ(g_calls, (std::vector<std::string>{"m.Awake", "m.OnEnable"}));
    };
    // The frame in progress does not take the new object in; its Start is held back so that it
    // comes right before its first FixedUpdate.
    harness.Step(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"m.Awake", "m.OnEnable"}))
        << "no Update in the frame in which it was made";
    harness.Step(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"m.Awake", "m.OnEnable", "m.Start",
                                                 "m.FixedUpdate", "m.Update"}));
}

TEST_F(ObjectTest, DeactivatingAnotherObjectMidFrameSkipsItsUpdateAtOnce) {
    auto* trigger = GameObject::Create("t")->AddComponent<Trigger>();
    // Made after the trigger, and so updated after it; in the other order its Update would already
    // have run when the trigger switches it off.
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Probe>("l");
    harness.Step();
    g_calls.clear();
    trigger->Action = [later] { later->SetActive(false); };
    harness.Step(1, 0.02f);
    // FixedUpdate had run for all objects before the Update pass began. OnDisable is logged from
    // within SetActive, and the Update that was still due is left out.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"l.FixedUpdate", "l.OnDisable"}));
}

// A duplicate that removes itself while the scene wakes (a second single-instance
// manager) never starts: no Start, physics step or frame before it is gone.
class SelfRemover : public Component {
  public:
    void Awake() override { GameObject::Destroy(Owner()); }
};

TEST_F(ObjectTest, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    // First case: the object removes itself while the scene wakes. Its other component and its
    // child must be held back too, not just the component that made the call.
    harness.LoadScene(1, [] {
        GameObject* dup = GameObject::Create("duplicate");
        dup->AddComponent<SelfRemover>();
        dup->AddComponent<Probe>("dup");
        GameObject::Create("dupChild", dup)->AddComponent<Probe>("child");
    });
    auto* trigger = GameObject::Create("t")->AddComponent<Trigger>();
    harness.Step();
    // Second case: the object is made and destroyed within one Update, so it exists for the rest
    // of that frame without ever being due a frame of its own.
    trigger->Action = [] {
        GameObject* brief = GameObject::Create("brief");
        brief->AddComponent<Probe>("brief");
        GameObject::Destroy(brief);
    };
    // Two frames, so that a Start put off to the following frame would be caught as well.
    harness.Step(2, 0.02f);
    for (const std::string& call : g_calls) {
        EXPECT_EQ(call.find("Start"), std::string::npos) << call;
        // Searching for "Update" also finds "FixedUpdate". Awake, OnEnable and the teardown hooks
        // are allowed in the log.
        EXPECT_EQ(call.find("Update"), std::string::npos) << call;
    }
    EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(ObjectTest, ParentingUnderAnInactiveParentDisablesAndEndsRoutines) {
    GameObject* pool = GameObject::Create("pool");
    pool->SetActive(false);
    GameObject* item = GameObject::Create("item");
    item->AddComponent<Probe>("i");
    // The lambda is a temporary that is gone after this statement while the routine lives on, so
    // it must not capture anything: the captures would dangle.
    Coroutine tick = item->GetComponent<Probe>()->StartCoroutine([]() -> Routine {
        while (true) co_await NextFrame{};
    }());
    ASSERT_TRUE(tick.IsRunning());
    // No frame is stepped before the checks, so the move itself has to disable the item and end
    // its routine, just as switching it off would.
    item->SetParent(pool);
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_FALSE(item->ActiveInHierarchy());
    EXPECT_FALSE(tick.IsRunning());
    // Made under the inactive pool: sleeps until it is taken out.
    GameObject* fresh = GameObject::Create("fresh", pool);
    // Logs nothing yet, since the object has been inactive in the hierarchy from the start.
    fresh->AddComponent<Probe>("f");
    // The item woke earlier and gets only OnEnable here, while "fresh" below is activated for the
    // first time and gets Awake before it.
    item->SetParent(nullptr);
    fresh->SetParent(nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"i.Awake", "i.OnEnable", "i.OnDisable",
                                                 "i.OnEnable", "f.Awake", "f.OnEnable"}));
}

// Hands its object's first child over to `Keeper` when it is torn down.
class HandOver : public Component {
  public:
    // Has to be set before the teardown: with null, the child would be made a root instead of
    // being handed over.
    GameObject* Keeper = nullptr;
    void OnDisable() override {
        if (Owner()->ChildCount() > 0) Owner()->Child(0)->SetParent(Keeper);
    }
};

TEST_F(ObjectTest, DestructionFollowsTheHierarchyAsItStandsAtTheEndOfTheFrame) {
    GameObject* pool = GameObject::Create("pool");
    GameObject* taken = GameObject::Create("taken", pool);
    taken->AddComponent<Probe>("taken");
    GameObject* doomed = GameObject::Create("doomed", pool);
    doomed->AddComponent<Probe>("doomed");
    GameObject* joiner = GameObject::Create("joiner");
    joiner->AddComponent<Probe>("joiner");
    Weak<GameObject> weakTaken = taken;
    Weak<GameObject> weakDoomed = doomed;
    Weak<GameObject> weakJoiner = joiner;
    harness.Step();

    // Two separate marks: one on the pool, which covers whatever is under it, and one on "doomed"
    // itself, which goes with it wherever it is moved.
    GameObject::Destroy(pool);
    GameObject::Destroy(doomed);
    taken->SetParent(nullptr);   // taken out before the end of the frame: lives on
    doomed->SetParent(nullptr);  // destroyed itself: goes anyway
    joiner->SetParent(pool);     // put under the destroyed pool: goes with it
    Weak<GameObject> late = GameObject::Create("late", pool);
    EXPECT_TRUE(late->IsDestroyed());
    // IsDestroyed answers for the parents an object has now. "taken" was covered while it was in
    // the pool and is not any more, while "joiner" and "late" became covered by coming under it.
    EXPECT_FALSE(taken->IsDestroyed());
    EXPECT_TRUE(doomed->IsDestroyed());
    EXPECT_TRUE(joiner->IsDestroyed());
    g_calls.clear();
    harness.Step();
    EXPECT_TRUE(weakTaken);
    EXPECT_FALSE(weakDoomed);
    EXPECT_FALSE(weakJoiner);
    EXPECT_FALSE(late);
    harness.Step();
    // One Update in the frame of the teardown and one in the frame after it: the object that was
    // taken out misses neither.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "taken.Update"), 2);
}

TEST_F(ObjectTest, AnObjectMovedOutDuringTheTeardownStillGoes) {
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* holder = GameObject::Create("holder");
    holder->AddComponent<HandOver>()->Keeper = keeper;
    GameObject* held = GameObject::Create("held", holder);
    held->AddComponent<Probe>("held");
    Weak<GameObject> weakHeld = held;
    // Unlike in the test above, the child is still under the destroyed object when the teardown
    // begins. What is to go is settled by then, so moving it from OnDisable no longer saves it.
    GameObject::Destroy(holder);
    g_calls.clear();
    harness.Step();
    EXPECT_FALSE(weakHeld) << "left behind half torn down";
    // The keeper took the child in during the teardown and must not be left holding an entry for
    // an object that is gone.
    EXPECT_EQ(keeper->ChildCount(), 0);
    // Exactly one: the move must neither skip the hook nor make it run a second time under the new
    // parent.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "held.OnDestroy"), 1);
    EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
}

// Fails in the hooks it is told to.
class Faulty : public Component {
  public:
    bool InAwake = false;
    bool InUpdate = false;
    int Updates = 0;
    void Awake() override {
        if (InAwake) throw std::runtime_error("no data");
    }
    void Update() override {
        // Counted before the throw, so that failing frames are counted too.
        ++Updates;
        if (InUpdate) throw std::runtime_error("bad frame");
    }
};

TEST_F(ObjectTest, AnExceptionInAHookIsLoggedAndTheGameGoesOn) {
    // Has to exist before the scene is loaded, because the first error is logged while the scene
    // wakes.
    LogCapture log;
    Faulty* broken = nullptr;
    harness.LoadScene(1, [&] {
        GameObject* go = GameObject::Create("Broken");
        broken = go->AddComponent<Faulty>();
        broken->InAwake = true;
        broken->InUpdate = true;
        GameObject::Create("after")->AddComponent<Probe>("after");
    });
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Awake of \"Broken\" ended by an exception: no data"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after.Awake", "after.OnEnable"}))
        << "the scene goes on waking";
    harness.Step(2, 0.02f);
    // The failed Awake does not shut the component out either: it still gets its Update in both
    // frames.
    EXPECT_EQ(broken->Updates, 2) << "a faulty frame does not end the component";
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "after.Update"), 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Update of \"Broken\" ended by an exception: bad frame"));
}

// Listens to an event for as long as its object lives.
class Listener : public Component {
  public:
    // Awake goes through this pointer, so it must be set before the component wakes.
    Event<>* Source = nullptr;
    int Heard = 0;
    std::function<void()> OnHeard;
    // Held as a field so that the subscription ends with the component; the handler captures this
    // and must not be called after that.
    Subscription Sub;
    void Awake() override {
        Sub = Source->Subscribe([this] {
            ++Heard;
            if (OnHeard) OnHeard();
        });
    }
};

TEST_F(ObjectTest, AnObjectDestroyedDuringARaiseHearsItToTheEndThenNoMore) {
    Event<> ev;
    Listener* first = nullptr;
    Listener* second = nullptr;
    {
        // Holds back Awake until the block closes, as a scene builder does. Without it
        // AddComponent would wake each listener at once, with Source still null.
        BuildScope scope;
        first = GameObject::Create("first")->AddComponent<Listener>();
        second = GameObject::Create("second")->AddComponent<Listener>();
        first->Source = second->Source = &ev;
    }
    Weak<Listener> weakSecond = second;
    // The first listener subscribed first and so hears the event first: the second is destroyed
    // before its own turn in the same raise.
    first->OnHeard = [&] { GameObject::Destroy(weakSecond->Owner()); };
    ev.Raise();
    EXPECT_EQ(second->Heard, 1) << "destruction waits for the end of the frame";
    harness.Step();
    EXPECT_FALSE(weakSecond);
    // The weak reference is null by now, and the old action would go through it to reach the
    // owner.
    first->OnHeard = nullptr;
    ev.Raise();
    EXPECT_EQ(first->Heard, 2);
    // Only the first listener's subscription is left; the second one's went with its component.
    EXPECT_EQ(ev.Count(), 1u);
}

}  // namespace
}  // namespace mc
