/*
 * Checks keyboard, pointer, text and wheel input as the game sees it frame by frame. Tests queue
 * raw events with the Simulate calls, and a harness step takes them in; after that the queries
 * answer for that one frame. The later tests follow a pointer press into the scene, where the UI
 * may claim it first and otherwise the topmost object under it gets OnPointerDown. Input and
 * Screen are shared state, so the fixtures reset them before and after each test.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        Screen::ResetForTests();
    }
    void TearDown() override {
        Input::ResetForTests();
        Screen::ResetForTests();
    }
    test::EngineHarness harness;
};

// Keys held together and the two raw axis values they must give.
struct AxisCase {
    std::vector<Key> Held;
    float Horizontal;
    float Vertical;
};

// Gives googletest a readable form of the parameter, such as "keys-" followed by the key names, in
// place of raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << "keys";
    for (Key k : c.Held) *os << '-' << KeyName(k);
}

// InputTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class InputAxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(InputAxisTest, RawAxesComeFromArrowsAndWasd) {
    const AxisCase& c = GetParam();
    for (Key k : c.Held) Input::SimulateKeyDown(k);
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.Horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.Vertical);
    // Releasing all keys must bring both axes back to zero, so no direction sticks after a
    // combination.
    for (Key k : c.Held) Input::SimulateKeyUp(k);
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

// An axis tells which sides are held, not how many keys: Left with A is still -1, and Left with D
// gives 0. In the case Up, S and A the vertical pair cancels while the horizontal -1 stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputAxisTest,
    ::testing::Values(AxisCase{{}, 0.f, 0.f}, AxisCase{{Key::RightArrow}, 1.f, 0.f},
                      AxisCase{{Key::D}, 1.f, 0.f}, AxisCase{{Key::LeftArrow}, -1.f, 0.f},
                      AxisCase{{Key::A}, -1.f, 0.f}, AxisCase{{Key::UpArrow}, 0.f, 1.f},
                      AxisCase{{Key::W}, 0.f, 1.f}, AxisCase{{Key::DownArrow}, 0.f, -1.f},
                      AxisCase{{Key::S}, 0.f, -1.f}, AxisCase{{Key::D, Key::W}, 1.f, 1.f},
                      AxisCase{{Key::LeftArrow, Key::A}, -1.f, 0.f},  // two keys, one side
                      AxisCase{{Key::LeftArrow, Key::D}, 0.f, 0.f},   // both sides cancel
                      AxisCase{{Key::UpArrow, Key::S, Key::A}, -1.f, 0.f},
                      AxisCase{{Key::Space, Key::Q}, 0.f, 0.f}));

TEST_F(InputTest, KeyDownHoldsForExactlyTheFrameItHappenedIn) {
    Input::SimulateKeyDown(Key::Space);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));  // taken in with the next frame
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::AnyKeyDown());
    harness.Step();
    // Down is true for one frame only, while GetKey stays true until the release has been taken
    // in.
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::SimulateKeyUp(Key::Space);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    harness.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, TypingIntoATextFieldDoesNotWalkOrSing) {
    // While a text field is active, movement and action keys are held back from the game. Escape
    // still gets through, and GetKeyRepeated still reports the keys to the field.
    Input::StartTextInput(Rect{0.f, 0.f, 10.f, 10.f});
    Input::SimulateKeyDown(Key::D);
    Input::SimulateKeyDown(Key::Space);
    Input::SimulateKeyDown(Key::Escape);
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "Escape still closes the screen";
    EXPECT_TRUE(Input::GetKeyRepeated(Key::Space)) << "the field itself still sees its keys";
    Input::StopTextInput();
    // No step lies between StopTextInput and this check. D is still held and counts at once, so
    // the keys are filtered when asked for and not when they are taken in.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
}

TEST_F(InputTest, ATapWithinOneFrameStillCountsAsDown) {
    Input::SimulateKeyDown(Key::Escape);
    // Down and up arrive in the same step. Both edges must be reported although the key is no
    // longer held, or a quick tap would be lost at a low frame rate.
    Input::SimulateKeyUp(Key::Escape);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, HeldLeftButtonIsOneTouchThatFollowsThePointer) {
    EXPECT_EQ(Input::TouchCount(), 0);
    // Move and press arrive in one step, and the touch begins at the new position.
    Input::SimulatePointerMove({100.f, 50.f});
    Input::SimulatePointerDown();
    harness.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Position, (Vector2{100.f, 50.f}));
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));

    Input::SimulatePointerMove({140.f, 60.f});
    harness.Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Position, (Vector2{140.f, 60.f}));
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    // The button is held but the pointer has not moved in this frame, so the phase falls back from
    // Moved to Stationary.
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);

    Input::SimulatePointerUp();
    harness.Step();
    // The touch is gone in the same frame that reports the button up; the pointer keeps its last
    // position.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(Input::MousePosition(), (Vector2{140.f, 60.f}));

    // The right button is no touch.
    Input::SimulatePointerDown(MouseButton::Right);
    harness.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
}

TEST_F(InputTest, OverridesReplaceAnAxisUntilCleared) {
    Input::SimulateKeyDown(Key::LeftArrow);
    harness.Step();
    // The override works at once, without a step, and wins over the held left arrow. Clearing it
    // brings back the -1 of that key, which was never released.
    Input::SetAxisForTests("Horizontal", 0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.3f);
    Input::ClearAxisOverride("Horizontal");
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
    // An unknown axis name reads as 0.
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.f);
}

TEST_F(InputTest, TextAndWheelBelongToTheirFrame) {
    std::vector<std::string> seen;
    Subscription sub =
        Input::OnTextInput().Subscribe([&](const TextInputEvent& e) { seen.push_back(e.Text); });
    // The composition is text still being put together, with its cursor at 2, and the commit is
    // the finished text. Both stay separate events in the order they came.
    Input::SimulateComposition("ni", 2);
    Input::SimulateText("你");
    Input::SimulateScroll({0.f, 1.f});
    Input::SimulateScroll({0.f, 2.f});
    harness.Step();
    ASSERT_EQ(Input::TextEvents().size(), 2u);
    EXPECT_EQ(Input::TextEvents()[0].Type, TextInputEvent::Kind::Composition);
    EXPECT_EQ(Input::TextEvents()[0].Cursor, 2);
    EXPECT_EQ(Input::TextEvents()[1].Type, TextInputEvent::Kind::Commit);
    EXPECT_EQ(Input::TextEvents()[1].Text, "你");
    // Several wheel events in one frame add up: 1 and 2 give 3.
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0.f, 3.f}));
    EXPECT_EQ(seen, (std::vector<std::string>{"ni", "你"}));
    // A step without new events empties both; nothing carries over into the next frame.
    harness.Step();
    EXPECT_TRUE(Input::TextEvents().empty());
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2{});
}

TEST_F(InputTest, KeyNamesReadBothWays) {
    // Names ignore case, and some keys have more than one: "Right" and "rightarrow" give the same
    // key, and "Return" gives Enter.
    EXPECT_EQ(KeyFromName("Right"), Key::RightArrow);
    EXPECT_EQ(KeyFromName("rightarrow"), Key::RightArrow);
    EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
    EXPECT_EQ(KeyFromName("Return"), Key::Enter);
    EXPECT_EQ(KeyFromName("7"), Key::Alpha7);
    EXPECT_EQ(KeyFromName("w"), Key::W);
    EXPECT_EQ(KeyFromName("Hyper"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
    // Every key from 1 up to Count must have a name that leads back to it. A new key with no name,
    // or with one that another key already uses, fails here.
    for (int k = 1; k < int(Key::Count); ++k) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k));
}

// ---- pointer presses on world objects ----

class PressRecorder : public Component {
  public:
    // Counts the presses delivered to its object, so a test can tell which of the overlapping
    // squares got one.
    void OnPointerDown() override { ++Presses; }
    int Presses = 0;
};

// Sets up presses on scene objects. It swaps out the two shared hooks, one asking whether the UI
// covers the pointer and one listing the objects at a world point, and puts the old ones back
// afterwards.
class WorldPressTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        // The hooks belong to the UI and the physics; start without them, put them back after.
        savedUi = Input::GetPointerOverUiQuery();
        savedWorld = Input::GetWorldPointQuery();
        Input::SetPointerOverUiQuery(nullptr);
        Input::SetWorldPointQuery(nullptr);
    }
    void TearDown() override {
        Input::SetPointerOverUiQuery(savedUi);
        Input::SetWorldPointQuery(savedWorld);
        InputTest::TearDown();
    }
    Input::PointerOverUiQuery savedUi;
    Input::WorldPointQuery savedWorld;
    // Two overlapping squares at the origin; `front` decides which sorting order is higher.
    void Build() {
        // The scene fills both pointers, so Build must run before a test uses low or high. The
        // camera is needed to turn the pointer's screen position into a world point.
        harness.LoadScene(0, [&] {
            GameObject::Create("Camera")->AddComponent<Camera>()->SetOrthographicSize(5.f);
            low = MakeSquare("low", 0);
            high = MakeSquare("high", 5);
        });
    }
    // The square stays at the default position, so the two overlap completely and only their
    // sorting order tells them apart.
    PressRecorder* MakeSquare(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Sprites::Solid(100, 100));
        r->SetSortingOrder(order);
        return go->AddComponent<PressRecorder>();
    }
    // Uses two frames: the press is taken in at p in the first, the release in the second. Without
    // the release a second call would find the button still held.
    void PressAt(Vector2 p) {
        Input::SimulatePointerMove(p);
        Input::SimulatePointerDown();
        harness.Step();
        Input::SimulatePointerUp();
        harness.Step();
    }
    PressRecorder* low = nullptr;
    PressRecorder* high = nullptr;
};

TEST_F(WorldPressTest, TheTopmostDrawnObjectGetsThePress) {
    Build();
    PressAt({640.f, 360.f});  // screen centre = world origin
    EXPECT_EQ(high->Presses, 1);
    EXPECT_EQ(low->Presses, 0);
    // This puts high at -1, below low at 0, so the same click now goes to the other square. The
    // order is read at the time of the press.
    high->Owner()->GetComponent<SpriteRenderer>()->SetSortingOrder(-1);
    PressAt({640.f, 360.f});
    EXPECT_EQ(low->Presses, 1);
    EXPECT_EQ(high->Presses, 1);
    PressAt({10.f, 10.f});  // nothing there
    // The two presses from before are still the total, so the click beside the squares reached
    // neither.
    EXPECT_EQ(low->Presses + high->Presses, 2);
}

TEST_F(WorldPressTest, UiCatchesThePointerBeforeTheWorld) {
    Build();
    // The pointer's x of 640 is above 600, so the UI claims the press and neither square is told.
    Input::SetPointerOverUiQuery([](Vector2 p) { return p.x > 600.f; });
    PressAt({640.f, 360.f});
    EXPECT_EQ(high->Presses, 0);
    EXPECT_EQ(low->Presses, 0);
}

TEST_F(WorldPressTest, TheWorldQueryDecidesTheCandidates) {
    Build();
    GameObject* lowObj = low->Owner();
    // The query lists only low, so low gets the press although high is drawn above it. It receives
    // world coordinates: the screen centre arrives with x near 0, while a raw 640 would miss the
    // range.
    Input::SetWorldPointQuery([lowObj](Vector2 world) {
        std::vector<GameObject*> hits;
        if (world.x > -0.1f && world.x < 0.1f) hits.push_back(lowObj);
        return hits;
    });
    PressAt({640.f, 360.f});
    EXPECT_EQ(low->Presses, 1);
    EXPECT_EQ(high->Presses, 0);
}

}  // namespace
}  // namespace mc
