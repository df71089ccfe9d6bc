/*
 * Steps the engine a frame at a time and checks what ran, in what order and how often. Components
 * and systems defined here append a string to one shared list when the engine calls them, and a
 * test compares that list with the frame it expects. Where a start or a change must settle first,
 * a test steps a frame, clears the list and then records the next one. Other tests read the
 * clocks, the scene loader and the quit request directly.
 */
#include "platform/runtime/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/window.h"
#include "platform/runtime/application.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// The log shared by the recorders below. The fixture empties it before each test, and tests clear
// it again to drop warm-up frames.
std::vector<std::string> g_order;

class Recorder : public Component {
  public:
    void FixedUpdate() override { g_order.push_back("fixed"); }
    void Update() override {
        g_order.push_back("update");
        // The routine is started once, from the first Update. It waits before its first write, so
        // "routine" entries come from a resume, not from the start itself.
        if (!_started) {
            _started = true;
            StartCoroutine(Co_Each());
        }
    }
    Routine Co_Each() {
        while (true) {
            co_await NextFrame{};
            g_order.push_back("routine");
        }
    }

  private:
    bool _started = false;
};

class RecordingSystem : public EngineSystem {
  public:
    void BeginFrame() override { g_order.push_back("input"); }
    void PhysicsStep(float dt) override {
        g_order.push_back("physics");
        LastStep = dt;
    }
    void Animate(float) override { g_order.push_back("animate"); }
    void DrawWorld() override { g_order.push_back("world"); }
    void DrawUI() override { g_order.push_back("ui"); }
    void Present() override { g_order.push_back("present"); }
    // Length of the latest physics step in seconds, kept so a test can check what the engine
    // passed.
    float LastStep = 0.f;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_order.clear(); }
    // GoogleTest builds a new fixture for each test, so no test steps a harness that another has
    // used.
    test::EngineHarness harness;
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
    RecordingSystem sys;
    Engine::AddSystem(&sys);
    GameObject::Create("r")->AddComponent<Recorder>();
    // 0.02 s is one fixed step, so each of these frames holds exactly one "fixed" and one
    // "physics".
    harness.Step(1, 0.02f);  // frame 1 starts the routine
    g_order.clear();
    harness.Step(1, 0.02f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"input", "fixed", "physics", "update", "routine",
                                                 "animate", "world", "ui", "present"}));
    EXPECT_FLOAT_EQ(sys.LastStep, 0.02f);
    // The system lives on this test's stack and was registered by address, so it has to be
    // unregistered before the test returns.
    Engine::RemoveSystem(&sys);
}

// A system in a chosen slot that writes "<name> <phase>" for each phase it takes part in.
class SlottedSystem : public EngineSystem {
  public:
    SlottedSystem(std::string name, SystemSlot slot) : _name(std::move(name)), _slot(slot) {}
    SystemSlot Slot() const override { return _slot; }
    void BeginFrame() override { g_order.push_back(_name + " begin"); }
    void PhysicsStep(float) override { g_order.push_back(_name + " physics"); }
    void Animate(float) override { g_order.push_back(_name + " animate"); }
    void DrawUI() override { g_order.push_back(_name + " ui"); }

  private:
    std::string _name;
    SystemSlot _slot;
};

// The frame order is the slots' order: any order of registration gives the same frame.
TEST_F(EngineTest, RegisteringInAnotherOrderGivesTheSameFrameOrder) {
    SlottedSystem input("input", SystemSlot::Input);
    SlottedSystem ui("ui", SystemSlot::UI);
    SlottedSystem tweens("tweens", SystemSlot::Tweens);
    SlottedSystem game1("game1", SystemSlot::Game);
    SlottedSystem game2("game2", SystemSlot::Game);
    // game1 comes before game2 in each row on purpose: they share a slot, where registration order
    // decides, so swapping them would change the expected frame.
    const std::vector<std::vector<EngineSystem*>> registrations = {
        {&input, &ui, &tweens, &game1, &game2},
        {&game1, &tweens, &ui, &game2, &input},
        {&tweens, &game1, &game2, &input, &ui},
        {&ui, &game1, &input, &game2, &tweens},
    };
    // Phases are the outer order and systems the inner one: all systems finish a phase before the
    // next phase begins.
    const std::vector<std::string> expected = {
        "input begin",   "ui begin",   "tweens begin",   "game1 begin",   "game2 begin",
        "input physics", "ui physics", "tweens physics", "game1 physics", "game2 physics",
        "input animate", "ui animate", "tweens animate", "game1 animate", "game2 animate",
        "input ui",      "ui ui",      "tweens ui",      "game1 ui",      "game2 ui",
    };
    for (std::size_t r = 0; r < registrations.size(); ++r) {
        for (EngineSystem* s : registrations[r]) Engine::AddSystem(s);
        // A second entry would show up as a doubled "ui begin", "ui physics" and so on.
        Engine::AddSystem(&ui);  // again: no second place
        g_order.clear();
        harness.Step(1, 0.02f);
        EXPECT_EQ(g_order, expected)
            << "registration " << r << " (a slot's systems keep their registration order)";
        // Leaves no test system registered, so the next row's order is decided by that row alone.
        // One removal is enough for ui, though it was added twice.
        for (EngineSystem* s : registrations[r]) Engine::RemoveSystem(s);
    }
}

// The engine's own systems, registered backwards, still run input first and the UI after
// the window, physics and the world.
TEST_F(EngineTest, TheEngineSystemsTakeTheirSlotsWhateverTheRegistration) {
    // No frame is stepped here; the order is read from the engine's list of systems.
    const std::vector<EngineSystem*> backwards = {Physics2D::System(), UI::System(),
                                                  Window::System(), Input::System()};
    for (EngineSystem* s : backwards) Engine::AddSystem(s);
    std::vector<SystemSlot> slots;
    for (const EngineSystem* s : Engine::Systems()) slots.push_back(s->Slot());
    EXPECT_EQ(slots, (std::vector<SystemSlot>{SystemSlot::Input, SystemSlot::Window, SystemSlot::UI,
                                              SystemSlot::Physics}));
    EXPECT_EQ(Engine::Systems().front(), Input::System());
    for (EngineSystem* s : backwards) Engine::RemoveSystem(s);
}

// Writes its name in each Update (and each FixedUpdate, prefixed), so the frames' passes
// can be read back in the order they called.
class Ticker : public Component {
  public:
    // Both hooks are overridden in every Ticker; `fixed` decides only whether FixedUpdate writes.
    explicit Ticker(std::string name, bool fixed = false) : _name(std::move(name)), _fixed(fixed) {}
    void Update() override { g_order.push_back(_name); }
    void FixedUpdate() override {
        if (_fixed) g_order.push_back("fixed " + _name);
    }

  private:
    std::string _name;
    bool _fixed;
};
// Overrides neither hook: the passes have nothing to call on it.
class Idle : public Component {};

// Every Update (and FixedUpdate) runs once a frame, in creation order, for every component
// that is active and enabled, while components come, go and switch on and off around it.
TEST_F(EngineTest, EveryUpdateRunsOnceAFrameInCreationOrderWhileComponentsComeAndGo) {
    std::vector<GameObject*> objs;
    // The Idle goes on first, so components with nothing to call lie between the tickers in
    // creation order. An object's index in objs is also the number in its name.
    auto make = [&](const std::string& name, bool fixed = false) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Idle>();
        go->AddComponent<Ticker>(name, fixed);
        objs.push_back(go);
    };
    for (int i = 0; i < 6; ++i) make("t" + std::to_string(i), i == 2);
    // Destroyed objects keep their entries in objs so that later indexes still match the names.
    // Indexes 1 and 4, and 0 after the last case, must not be looked up again.
    auto ticker = [&](int i) { return objs[std::size_t(i)]->GetComponent<Ticker>(); };
    struct Case {
        const char* What;
        std::function<void()> Do;
        std::vector<std::string> Frame;
    };
    // The cases build on each other and must run in this order: the third starts without t1 and
    // t4, so t6 follows t5 there.
    const std::vector<Case> cases = {
        {"all of them", [] {}, {"fixed t2", "t0", "t1", "t2", "t3", "t4", "t5"}},
        {"two destroyed",
         [&] {
             GameObject::Destroy(objs[1]);
             GameObject::Destroy(objs[4]);
         },
         {"fixed t2", "t0", "t2", "t3", "t5"}},
        {"two made after them",
         [&] {
             make("t6");
             make("t7", true);
         },
         {"fixed t2", "fixed t7", "t0", "t2", "t3", "t5", "t6", "t7"}},
        {"one switched off, one disabled",
         [&] {
             objs[2]->SetActive(false);
             ticker(5)->SetEnabled(false);
         },
         {"fixed t7", "t0", "t3", "t6", "t7"}},
        {"both back, in their old places",
         [&] {
             // t2 returns between t0 and t3, not at the end: switching off and on does not count
             // as a new creation.
             objs[2]->SetActive(true);
             ticker(5)->SetEnabled(true);
         },
         {"fixed t2", "fixed t7", "t0", "t2", "t3", "t5", "t6", "t7"}},
        {"the first destroyed, a second ticker on the last",
         [&] {
             GameObject::Destroy(objs[0]);
             objs[7]->AddComponent<Ticker>("t7b");
         },
         {"fixed t2", "fixed t7", "t2", "t3", "t5", "t6", "t7", "t7b"}},
    };
    for (const Case& c : cases) {
        c.Do();
        harness.Step(1, 0.02f);  // the change takes effect (destroys at the frame's end)
        g_order.clear();
        harness.Step(1, 0.02f);  // one fixed step, one frame
        EXPECT_EQ(g_order, c.Frame) << c.What;
    }
}

TEST_F(EngineTest, FixedStepsFollowAccumulatedGameTime) {
    GameObject::Create("r")->AddComponent<Recorder>();
    // Counts just the fixed steps, as Recorder also logs its updates and routine.
    auto fixedCount = [] { return std::count(g_order.begin(), g_order.end(), "fixed"); };
    harness.Step(1, 0.1f);
    // 0.1 s of game time holds five steps of 0.02 s.
    EXPECT_EQ(fixedCount(), 5);
    g_order.clear();
    // Three frames of 0.01 s make 0.03 s: one step of 0.02 s, with 0.01 s carried over.
    harness.Step(3, 0.01f);  // half steps accumulate
    EXPECT_EQ(fixedCount(), 1);
    g_order.clear();
    // At scale 0 game time stands still, so a full second of real time brings no step.
    Time::SetTimeScale(0.f);
    harness.Step(10, 0.1f);
    EXPECT_EQ(fixedCount(), 0);
    Time::SetTimeScale(1.f);
    g_order.clear();
    // 40 s would hold 2,000 steps of 0.02 s. The scale has to be back at 1 first, or there would
    // be no steps to cap.
    harness.Step(1, 40.f);  // a long stall is capped
    EXPECT_EQ(fixedCount(), Engine::MAX_FIXED_STEPS);
}

TEST_F(EngineTest, ClocksAdvanceByTheFrameTime) {
    // Ten frames of 0.1 s give 1 s of real time but 0.5 s of game time; the scaled delta is 0.05 s
    // and the unscaled one stays 0.1 s.
    Time::SetTimeScale(0.5f);
    harness.Step(10, 0.1f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 10);
    EXPECT_NEAR(Time::DeltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1f, 1e-6);
}

// Counts its frames in a routine; a button handler in its Update may reload the scene.
class Counter : public Component {
  public:
    std::string Tag;
    int Steps = 0;
    bool ReloadNow = false;
    void Awake() override { StartCoroutine(Co_Count()); }
    void Update() override {
        // The flag is cleared as it is read, so one click asks for one reload.
        if (std::exchange(ReloadNow, false)) SceneManager::ReloadActiveScene();
    }
    Routine Co_Count() {
        while (true) {
            co_await WaitForSeconds(0.f);
            ++Steps;
            // Tag is read at each write, after a wait, so it can be set once AddComponent has
            // returned.
            g_order.push_back(Tag);
        }
    }
};

TEST_F(EngineTest, AReloadFromAHandlerEndsTheSceneRoutinesButNotTheKeptOnes) {
    Counter* kept = nullptr;
    std::vector<Counter*> built;
    // Runs for the first load and again for the reload. The manager survives a reload, so it is
    // made only the first time; otherwise a second one would join it and the final counts would be
    // 3.
    harness.LoadScene(1, [&] {
        built.push_back(GameObject::Create("screen")->AddComponent<Counter>());
        built.back()->Tag = "screen" + std::to_string(built.size());
        if (!kept) {
            GameObject* manager = GameObject::Create("manager");
            kept = manager->AddComponent<Counter>();
            kept->Tag = "kept";
            GameObject::DontDestroyOnLoad(manager);
        }
    });
    harness.Step(2);
    // Turns false once its component is destroyed, which the raw pointer in built could not show.
    Weak<Counter> old = built.back();
    old->ReloadNow = true;
    g_order.clear();
    harness.Step();
    // The frame of the click runs to its end, routines included; then the scene is rebuilt.
    EXPECT_EQ(g_order, (std::vector<std::string>{"screen1", "kept"}));
    EXPECT_FALSE(old);
    ASSERT_EQ(built.size(), 2u);
    g_order.clear();
    harness.Step(2);
    // The kept routine now comes first because it is older than the one screen2 started after the
    // reload.
    EXPECT_EQ(g_order, (std::vector<std::string>{"kept", "screen2", "kept", "screen2"}))
        << "the kept object's routine runs on across the reload";
    // The kept routine and screen2's; the one of screen1 ended with its scene.
    EXPECT_EQ(RoutineScheduler::Count(), 2u);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 2u);
}

TEST_F(EngineTest, QuitIsRequestedNotImmediate) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(EngineTest, UnknownSceneIsRefused) {
    // This test sets up no scene 42, so the call must leave no load waiting for a later frame.
    SceneManager::LoadScene(42);
    EXPECT_FALSE(SceneManager::LoadPending());
}

}  // namespace
}  // namespace mc
