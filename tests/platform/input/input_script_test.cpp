/*
 * Checks input scripts from their text to their effect on a running engine. The parser tests
 * compare the events or the error message that ParseInputScript returns for literal text. The play
 * tests hand parsed events to InputScript::Play, advance the harness in steps of known length, and
 * then look at Input, Application, the scene or the captured log. Where they look matters, since a
 * key-down or button-down state lasts a single frame and has to be read right after the step that
 * brought it. Player and input state are static, so the play fixture resets them around each test.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include "platform/input/virtual_pad.h"
#include "platform/render/camera.h"
#include "platform/runtime/application.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_harness.h"
#include "tests/support/game_run.h"

namespace mc {
namespace {

// The end-to-end tests build their scripts with test::ScriptLine: each line reads back at its
// time, one event a line, in the order written.
TEST(ScriptParseTest, TheEndToEndTestsScriptLinesReadBack) {
    struct Case {
        double At;
        const char* What;
        ScriptEvent::Kind Kind;
    };
    using K = ScriptEvent::Kind;
    const std::vector<Case> cases = {
        {0.05, "press", K::Press},
        {2.0, "pointer-at GameUI/Hud/BottomBar/CampShop", K::PointerAt},
        {16.5, "key Escape", K::KeyTap},
        {41.25, "text Pip 小黄", K::Text},
        {7205.5, "screenshot play_10.png", K::Screenshot},
    };
    std::string script;
    // The lines are joined with nothing between them, so ScriptLine has to end each one itself.
    for (const Case& c : cases) script += test::ScriptLine(c.At, c.What);
    const ScriptParseResult r = ParseInputScript(script);
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Events.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].What);
        EXPECT_DOUBLE_EQ(r.Events[i].Time, cases[i].At);
        EXPECT_EQ(r.Events[i].Type, cases[i].Kind);
        EXPECT_EQ(r.Events[i].Line, int(i) + 1);
    }
}

TEST(ScriptParseTest, ReadsEveryCommandAndSortsByTime) {
    // Sixteen lines give fourteen events, as the comment line and the blank line make none. The
    // key-up at 2 is written before the axis lines at 1.0 and 1.5 but has to come out after them,
    // at index 3.
    const ScriptParseResult r = ParseInputScript(
        "# a walk to the right\n"
        "0.5 key-down Right\n"
        "\n"
        "2   key-up right   # comment after an event\n"
        "1.0 axis Vertical -1\n"
        "1.5 axis Vertical off\n"
        "3 pointer 640 360\n"
        "3.1 press\n"
        "3.2 release 10 20\n"
        "4 click 100 200\n"
        "4.5 wheel -1\n"
        "5 text Hello 世界 # kept\n"
        "6 screenshot shot.png\n"
        "6.5 focus off\n"
        "7 key Space\n"
        "9 quit\n");
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Events.size(), 14u);
    using K = ScriptEvent::Kind;
    const std::vector<K> kinds{K::KeyDown,    K::Axis,    K::AxisOff, K::KeyUp, K::Pointer,
                               K::Press,      K::Release, K::Click,   K::Wheel, K::Text,
                               K::Screenshot, K::Focus,   K::KeyTap,  K::Quit};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(r.Events[i].Type, kinds[i]) << i;
    EXPECT_EQ(r.Events[0].K, Key::RightArrow);
    EXPECT_EQ(r.Events[0].Line, 2);
    EXPECT_DOUBLE_EQ(r.Events[0].Time, 0.5);
    EXPECT_EQ(r.Events[1].Name, "Vertical");
    EXPECT_EQ(r.Events[1].Value, -1.f);
    // Written "right" here and "Right" above: key names are matched without regard to case.
    EXPECT_EQ(r.Events[3].K, Key::RightArrow);
    EXPECT_EQ(r.Events[4].Point, (Vector2{640.f, 360.f}));
    // A press may leave out its point, and HasPoint tells that apart from a point of 0, 0. The
    // release on the next line gives one.
    EXPECT_FALSE(r.Events[5].HasPoint);
    EXPECT_TRUE(r.Events[6].HasPoint);
    // The text command keeps everything up to the end of the line, '#' included, while after
    // key-up the same mark starts a comment.
    EXPECT_EQ(r.Events[9].Name, "Hello 世界 # kept");
    EXPECT_EQ(r.Events[10].Name, "shot.png");
    EXPECT_FALSE(r.Events[11].On);
    EXPECT_EQ(r.Events[12].K, Key::Space);
}

TEST(ScriptParseTest, ReadsTheVirtualPadAndPositionLines) {
    const ScriptParseResult r = ParseInputScript(
        "1 pad-axis leftx -0.5\n"
        "2 pad-button DpadRight down\n"
        "3 pad-button a up\n"
        "4 position Main  Camera\n");
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Events.size(), 4u);
    using K = ScriptEvent::Kind;
    EXPECT_EQ(r.Events[0].Type, K::PadAxis);
    // Pad holds an axis for one kind of event and a button for the other, so it means nothing
    // until Type is known. The names ignore case here too: "leftx" is LeftX and "a" is A.
    EXPECT_EQ(PadAxis(r.Events[0].Pad), PadAxis::LeftX);
    EXPECT_EQ(r.Events[0].Value, -0.5f);
    EXPECT_EQ(r.Events[1].Type, K::PadButton);
    EXPECT_EQ(PadButton(r.Events[1].Pad), PadButton::DpadRight);
    EXPECT_TRUE(r.Events[1].On);
    EXPECT_EQ(PadButton(r.Events[2].Pad), PadButton::A);
    EXPECT_FALSE(r.Events[2].On);
    EXPECT_EQ(r.Events[3].Type, K::Position);
    // The name was written with two spaces and comes back with one.
    EXPECT_EQ(r.Events[3].Name, "Main Camera");
}

struct BadLine {
    const char* Text;
    const char* Error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. Without it a failing case would be shown as the raw bytes of two pointers.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << '"' << b.Text << '"';
}

class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, NamesTheLineAndTheFault) {
    // A good line goes first, so the reported number must be 2. The empty event list then shows
    // that one bad line discards the whole script, the good event included.
    const ScriptParseResult r = ParseInputScript(std::string("0 key Space\n") + GetParam().Text);
    EXPECT_TRUE(r.Events.empty());
    EXPECT_EQ(r.Error, GetParam().Error);
}

// Messages are compared in full, so rewording one in the parser means changing its row here.
// Neighbouring rows tell separate checks apart: "pointer 10" fails on the number of arguments,
// while "pointer ten 10" has enough of them and fails on reading the numbers.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorTest,
    ::testing::Values(
        BadLine{"soon key Space", "line 2: the time 'soon' is not a number of seconds >= 0"},
        BadLine{"-1 key Space", "line 2: the time '-1' is not a number of seconds >= 0"},
        BadLine{"1", "line 2: a command is missing after the time"},
        BadLine{"1 jump", "line 2: unknown command 'jump'"},
        BadLine{"1 key-down Hyper", "line 2: unknown key 'Hyper'"},
        BadLine{"1 key-down", "line 2: 'key-down' takes 1 argument(s)"},
        BadLine{"1 axis Horizontal 2", "line 2: an axis value is -1..1 or 'off', not '2'"},
        BadLine{"1 axis Jump 1", "line 2: unknown axis 'Jump' (Horizontal or Vertical)"},
        BadLine{"1 pointer 10", "line 2: 'pointer' takes 2 argument(s)"},
        BadLine{"1 pointer ten 10", "line 2: 'ten 10' is not a point"},
        BadLine{"1 press 10", "line 2: 'press' takes no point or X Y"},
        BadLine{"1 text", "line 2: 'text' needs the text to type"},
        BadLine{"1 focus maybe", "line 2: 'focus' takes on or off"},
        BadLine{"1 quit now", "line 2: 'quit' takes 0 argument(s)"},
        BadLine{"1 pad-axis LeftZ 1",
                "line 2: unknown pad axis 'LeftZ' (LeftX, LeftY, RightX, RightY)"},
        BadLine{"1 pad-axis LeftX 1.5", "line 2: a pad axis value is -1..1, not '1.5'"},
        BadLine{"1 pad-button X down",
                "line 2: unknown pad button 'X' (A, B, Start, DpadUp, "
                "DpadDown, DpadLeft, DpadRight, LeftShoulder, RightShoulder)"},
        BadLine{"1 pad-button A pressed", "line 2: 'pad-button' takes down or up"},
        BadLine{"1 position", "line 2: 'position' needs the name of an object"},
        BadLine{"1 pointer-at", "line 2: 'pointer-at' takes a path and an optional offset X Y"},
        BadLine{"1 pointer-at A 1", "line 2: 'pointer-at' takes a path and an optional offset X Y"},
        BadLine{"1 pointer-at A one 1", "line 2: 'one 1' is not a point"}));

class ScriptPlayTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override {
        // A test can end with events still waiting, so the player is stopped before the input
        // state is reset.
        InputScript::Stop();
        Input::ResetForTests();
    }
    void Play(const char* script) {
        ScriptParseResult r = ParseInputScript(script);
        // A fatal assertion leaves only this helper. After a parse error the calling test runs on
        // with no script started, and its later failures follow from that.
        ASSERT_EQ(r.Error, "");
        InputScript::Play(std::move(r.Events));
    }
    test::EngineHarness harness;
};

TEST_F(ScriptPlayTest, EventsArriveInTheFrameWhoseClockReachesThem) {
    Play(
        "0.25 key-down Right\n"
        "0.5 key-up Right\n"
        "0.5 key Space\n"
        "0.75 axis Vertical 1\n"
        "1.0 quit\n");
    // Frames of 0.1 s: clocks 0.1, 0.2, 0.3 ...
    std::vector<int> downFrames, spaceFrames, spaceHeld;
    float horizontalAt04 = 0.f, verticalAt08 = 0.f;
    // The quit at 1.0 arrives in frame 10 and ends the loop. The limit of 12 only stops a run in
    // which it never comes.
    for (int f = 1; f <= 12 && !Application::QuitRequested(); ++f) {
        harness.Step(1, 0.1f);
        if (Input::GetKeyDown(Key::RightArrow)) downFrames.push_back(f);
        if (Input::GetKeyDown(Key::Space)) spaceFrames.push_back(f);
        if (Input::GetKey(Key::Space)) spaceHeld.push_back(f);
        // Frame 4 lies between the key-down, delivered in frame 3, and the key-up, due in frame 5,
        // so Right is held and the axis reads 1.
        if (f == 4) horizontalAt04 = Input::GetAxisRaw("Horizontal");
        // The axis line at 0.75 is first reached by clock 0.8, which is frame 8.
        if (f == 8) verticalAt08 = Input::GetAxisRaw("Vertical");
    }
    EXPECT_EQ(downFrames, std::vector<int>{3});  // clock 0.3 is the first >= 0.25
    EXPECT_EQ(horizontalAt04, 1.f);
    EXPECT_FALSE(Input::GetKey(Key::RightArrow));
    EXPECT_EQ(spaceFrames, std::vector<int>{5});  // clock 0.5 exactly
    EXPECT_EQ(spaceHeld, std::vector<int>{5});    // a tap lasts one frame
    EXPECT_EQ(verticalAt08, 1.f);
    EXPECT_TRUE(Application::QuitRequested());
    // Ten frames of 0.1 s; the tolerance covers the rounding of the added steps.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_FALSE(InputScript::Playing());
}

TEST_F(ScriptPlayTest, ClickPressesThenReleasesAndTextIsTyped) {
    // Even events at time 0 wait for a step, so the script still counts as playing on the next
    // line. Both then arrive in the same frame.
    Play("0 click 30 40\n0 text 你好\n");
    EXPECT_TRUE(InputScript::Playing());
    harness.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::MousePosition(), (Vector2{30.f, 40.f}));
    ASSERT_EQ(Input::TextEvents().size(), 1u);
    EXPECT_EQ(Input::TextEvents()[0].Text, "你好");
    // One click line takes two frames: the button goes down in the first and up in the second. The
    // touch count follows it from 1 to 0.
    harness.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(ScriptPlayTest, FocusLinesReachComponents) {
    struct FocusSpy : Component {
        std::vector<bool> Seen;
        void OnApplicationFocus(bool f) override { Seen.push_back(f); }
    };
    FocusSpy* spy = nullptr;
    harness.LoadScene(0, [&] { spy = GameObject::Create("Spy")->AddComponent<FocusSpy>(); });
    Play("0.1 focus off\n0.2 focus on\n");
    harness.Step(3, 0.1f);
    // Exactly two calls for three frames: the third frame brings none, and neither does the start
    // of the scene.
    EXPECT_EQ(spy->Seen, (std::vector<bool>{false, true}));
}

TEST_F(ScriptPlayTest, PositionLinesLogWhereAnObjectIs) {
    GameObject* walker = nullptr;
    harness.LoadScene(0, [&] {
        walker = GameObject::Create("Walker");
        walker->AddComponent<Component>();
        GameObject* hidden = GameObject::Create("Hidden");
        hidden->AddComponent<Component>();
        // Hidden exists but is inactive, and the script reports it as not found.
        hidden->SetActive(false);
    });
    walker->SetPosition({1.25f, -4.5f, 0.f});
    // The capture starts after the scene is built. The whole list of lines is compared below, so
    // any other message logged during the steps would fail the test.
    LogCapture log;
    Play("0.1 position Walker\n0.2 position Hidden\n");
    harness.Step(1, 0.1f);
    // This move must not show in the log. The first line was made at 0.1 from the position at that
    // moment, with three decimals and no z, and the second event asks about Hidden.
    walker->SetPosition({-2.f, 0.125f, 0.f});
    harness.Step(1, 0.1f);
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) lines.push_back(l.Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Script: Walker at 1.250 -4.500",
                                               "Script: no active object Hidden"}));
}

TEST_F(ScriptPlayTest, LabelLinesLogWhatALabelShows) {
    UIText* name = nullptr;
    harness.LoadScene(0, [&] {
        GameObject* figure = GameObject::Create("Figure");
        figure->AddComponent<Component>();
        // The inner Create runs first and puts Canvas under Figure, then Name goes under Canvas,
        // which gives the path Figure/Canvas/Name.
        name = GameObject::Create("Name", GameObject::Create("Canvas", figure))
                   ->AddComponent<UIText>();
        GameObject::Create("Plain")->AddComponent<Component>();
    });
    name->Text = "小黄 Pip";
    LogCapture log;
    // All four share one time and are logged in a single frame in the order written. The full path
    // and the bare name find the same label. Plain exists but has no UIText, and gets the same
    // answer as a path that leads nowhere.
    Play("0.1 label Figure/Canvas/Name\n0.1 label Name\n0.1 label Plain\n0.1 label Figure/Nope\n");
    harness.Step(1, 0.1f);
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) lines.push_back(l.Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Script: Figure/Canvas/Name shows \"小黄 Pip\"",
                                               "Script: Name shows \"小黄 Pip\"",
                                               "Script: no active label Plain",
                                               "Script: no active label Figure/Nope"}));
}

TEST_F(ScriptPlayTest, PointerAtPutsThePointerOnAnObjectAsSeenNow) {
    Camera* cam = nullptr;
    GameObject* target = nullptr;
    harness.LoadScene(0, [&] {
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetPosition({0.f, 0.f, -10.f});
        cam = camObj->AddComponent<Camera>();
        cam->SetOrthographicSize(5.f);
        cam->SetMain();
        GameObject* root = GameObject::Create("World");
        root->AddComponent<Component>();
        target = GameObject::Create("Island", root);
        target->SetPosition({2.f, 1.f, 0.f});
    });
    Play(
        "0.1 pointer-at World/Island\n0.2 pointer-at World/Island 0.5 -1\n0.3 pointer-at "
        "Nowhere\n");
    harness.Step(1, 0.1f);
    // The expected point comes from the same camera, which has not moved since the step, so the
    // test does not depend on the window size.
    const Vector2 at = cam->WorldToScreenPoint({2.f, 1.f, 0.f});
    EXPECT_NEAR(Input::MousePosition().x, at.x, 0.01f);
    EXPECT_NEAR(Input::MousePosition().y, at.y, 0.01f);
    // The camera moved since: the pointer goes where the object is seen now, offset.
    cam->Owner()->SetPosition({1.f, 0.f, -10.f});
    harness.Step(1, 0.1f);
    // The offset is in world units and is added before the projection: 2 + 0.5 = 2.5 and 1 - 1 =
    // 0.
    const Vector2 offset = cam->WorldToScreenPoint({2.5f, 0.f, 0.f});
    EXPECT_NEAR(Input::MousePosition().x, offset.x, 0.01f);
    EXPECT_NEAR(Input::MousePosition().y, offset.y, 0.01f);
    LogCapture log;
    harness.Step(1, 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Script: no active object Nowhere"));
}

TEST(ScriptLoadTest, MissingFileIsAnError) {
    std::string error;
    // The parent directory does not exist, so the read cannot succeed. Load returns false and puts
    // the reason, with the path as given, into the caller's string.
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.txt", &error));
    EXPECT_EQ(error, "cannot read the script /nonexistent/dir/script.txt");
}

}  // namespace
}  // namespace mc
