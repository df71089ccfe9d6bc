// The text input: its limit in stored characters, typing, IME composition and commits, keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"
#include "screens/ui_factory.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

TEST(Utf8Test, CountsCutsAndCleans) {
    struct Row {
        std::string Text;
        int CodePoints;
        // The most code points to keep. A number above the text's length keeps the whole text, as
        // the empty row with 3 shows.
        int PrefixOf;
        std::string Prefix;
    };
    const Row rows[] = {
        {"abc", 3, 2, "ab"},      {"小鸭子", 3, 2, "小鸭"},
        {"a😀b", 3, 2, "a😀"},  // a four-byte character counts once
        {"ñandú", 5, 5, "ñandú"}, {"", 0, 3, ""},
        {"강아지", 3, 1, "강"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Utf8::CodePointCount(r.Text), r.CodePoints) << r.Text;
        EXPECT_EQ(Utf8::Prefix(r.Text, r.PrefixOf), r.Prefix) << r.Text;
    }
    struct Clean {
        const char* What;
        std::string In;
        std::string Out;
    };
    // Malformed bytes and control characters are dropped without a replacement character, and the
    // text around them stays. C0 AF is a two-byte spelling of the slash, ED A0 80 encodes U+D800
    // and F4 90 80 80 encodes U+110000. The overlong literal is split because a following b would
    // be read as another hex digit of the escape.
    const Clean cleans[] = {
        {"line break and tab", "a\nb\tc\r", "abc"},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         "ab"},
        {"lone surrogate", "x\xED\xA0\x80y", "xy"},
        {"stray continuation", "\x80ok", "ok"},
        {"cut-off sequence at the end", "ok\xE5\xB0", "ok"},
        {"past U+10FFFF", "a\xF4\x90\x80\x80", "a"},
        {"delete and C1 controls", "a\x7F\xC2\x85z", "az"},
        {"valid text stays", "小鸭 Duck 😀", "小鸭 Duck 😀"},
    };
    for (const Clean& c : cleans) EXPECT_EQ(Utf8::Sanitize(c.In), c.Out) << c.What;
}

class UIInputFieldTest : public ::testing::Test {
  protected:
    UIInputFieldTest() {
        Input::ResetForTests();
        // No window is open in most of these tests, so the layout gets its screen size from here.
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        canvas = UI::CreateCanvas("Canvas");
        field = UI::CreateInputField("Name", canvas, "Name");
        sub = field->OnValueChanged.Subscribe([this](const std::string& v) { heard.push_back(v); });
        endSub = field->OnEndEdit.Subscribe([this](const std::string& v) { ended.push_back(v); });
    }
    ~UIInputFieldTest() override { Input::ResetForTests(); }

    void ClickAt(Vector2 p) {
        Input::SimulatePointerMove(p);
        Input::SimulatePointerDown();
        // Press and release get a frame each, so the field sees a whole click.
        harness.Step();
        Input::SimulatePointerUp();
        harness.Step();
    }
    void FocusByClick() {
        // A field may not have been laid out yet, and its rectangle is needed to aim the click.
        UI::LayoutNow();
        const Rect r = field->GetRect()->ScreenRect();
        ClickAt({r.x + r.w - 4.f, r.y + r.h * 0.5f});
    }
    // One typed or committed piece of text per frame, as SDL delivers them.
    void Type(const std::vector<std::string>& pieces) {
        for (const std::string& p : pieces) {
            Input::SimulateText(p);
            harness.Step();
        }
    }
    // The release comes after the step, so it belongs to the next frame. A modifier the caller
    // pressed before stays down throughout.
    void Key(Key k) {
        Input::SimulateKeyDown(k);
        harness.Step();
        Input::SimulateKeyUp(k);
    }

    // Declared first, so it is built before the constructor creates the canvas and destroyed after
    // the other members.
    test::EngineHarness harness;
    GameObject* canvas = nullptr;
    UIInputField* field = nullptr;
    std::vector<std::string> heard;
    std::vector<std::string> ended;
    // The subscriptions are declared after the lists their callbacks write to, so they are
    // destroyed before them.
    Subscription sub;
    Subscription endSub;
};

TEST_F(UIInputFieldTest, ClickFocusesAndTurnsOnTextInputAndClickingElsewhereEndsEditing) {
    Type({"x"});
    EXPECT_EQ(field->Text(), "") << "typing reaches only a focused field";
    FocusByClick();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::IsTextInputActive());
    Type({"Po"});
    ClickAt({10.f, 10.f});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::IsTextInputActive());
    // One entry shows that losing the focus ends the editing once, with the value typed so far.
    EXPECT_EQ(ended, (std::vector<std::string>{"Po"}));
}

TEST_F(UIInputFieldTest, LimitCountsStoredCharactersWhateverTheirByteLength) {
    // Each group of four characters below takes 1 + 2 + 3 + 4 = 10 bytes, so a limit counted in
    // bytes would stop after 7 characters instead of 16.
    constexpr int NAME_LENGTH_LIMIT = 16;
    field->SetCharacterLimit(NAME_LENGTH_LIMIT);
    FocusByClick();
    // Twenty characters of one, two, three and four bytes, typed one by one.
    const std::vector<std::string> chars = {"a",  "é", "小", "😀", "b",  "ñ", "鸭", "🐤", "c",  "ü",
                                            "子", "🌼", "d",  "ø", "猫", "🐈", "e",  "ß", "狗", "🐕"};
    Type(chars);
    std::string expected;
    for (int i = 0; i < NAME_LENGTH_LIMIT; ++i) expected += chars[std::size_t(i)];
    EXPECT_EQ(field->Text(), expected);
    EXPECT_EQ(Utf8::CodePointCount(field->Text()), NAME_LENGTH_LIMIT);
    EXPECT_EQ(heard.size(), std::size_t(NAME_LENGTH_LIMIT))
        << "every accepted character is announced, a refused one is not";
    EXPECT_EQ(heard.back(), expected);
}

TEST_F(UIInputFieldTest, OverLongCommitKeepsWhatFitsCutBetweenCharacters) {
    field->SetCharacterLimit(5);
    FocusByClick();
    Type({"ab"});
    Type({"çé漢字😀x"});  // an IME or a fast typist commits several at once
    // Two of five places are taken, so three characters of the commit fit. They arrive as one
    // change and are announced once.
    EXPECT_EQ(field->Text(), "abçé漢");
    EXPECT_EQ(heard, (std::vector<std::string>{"ab", "abçé漢"}));
    Type({"z"});
    EXPECT_EQ(heard.size(), 2u) << "full: nothing more is taken or announced";
}

TEST_F(UIInputFieldTest, ImeCompositionIsShownButOnlyTheCommitBecomesTheValue) {
    field->SetCharacterLimit(4);
    FocusByClick();
    Type({"小"});
    Input::SimulateComposition("ya", 2);
    harness.Step();
    EXPECT_EQ(field->Composition(), "ya");
    EXPECT_EQ(field->Text(), "小") << "composing text is not part of the value";
    Input::SimulateComposition("鸭子", 2);
    harness.Step();
    EXPECT_EQ(field->Composition(), "鸭子");
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "小") << "while composing the editing keys belong to the IME";
    Type({"鸭子"});  // the commit ends the composition
    EXPECT_EQ(field->Composition(), "");
    EXPECT_EQ(field->Text(), "小鸭子");
    Input::SimulateComposition("gougou", 6);
    harness.Step();
    Type({"狗狗"});  // only one character is left under the limit
    EXPECT_EQ(field->Text(), "小鸭子狗");
    // Three commits make three announcements: neither the composing text nor the Backspace during
    // it is heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"小", "小鸭子", "小鸭子狗"}));
}

// Ctrl+A selects everything, however quickly it is pressed: typing then replaces the whole
// value, Backspace clears it. Alt+Enter in the field does not end the editing (it belongs to
// the window).
TEST_F(UIInputFieldTest, CtrlASelectsAllEvenWhenPressedWithinOneFrame) {
    FocusByClick();
    Type({"Pip"});
    struct Way {
        const char* Name;
        bool OneFrame;
    };
    for (Way way : {Way{"held over frames", false}, Way{"down and up in one frame", true}}) {
        SCOPED_TRACE(way.Name);
        if (way.OneFrame) {
            // All four events come before the step, so Control is already up again when the field
            // handles the frame. Looking only at which keys are held at that moment would miss the
            // shortcut.
            Input::SimulateKeyDown(Key::LeftControl);
            Input::SimulateKeyDown(Key::A);
            Input::SimulateKeyUp(Key::A);
            Input::SimulateKeyUp(Key::LeftControl);
            harness.Step();
        } else {
            Input::SimulateKeyDown(Key::LeftControl);
            harness.Step();
            Key(Key::A);
            Input::SimulateKeyUp(Key::LeftControl);
            harness.Step();
        }
        // In the second round the field already holds "Mo", so a selection that failed would leave
        // a longer value such as "MoMo".
        Type({"Mo"});
        EXPECT_EQ(field->Text(), "Mo") << "the typing replaced the selected value";
    }
    // Compared as a count before and after, so earlier endings do not matter.
    const std::size_t endedBefore = ended.size();
    Input::SimulateKeyDown(Key::LeftAlt);
    Input::SimulateKeyDown(Key::Enter);
    Input::SimulateKeyUp(Key::Enter);
    Input::SimulateKeyUp(Key::LeftAlt);
    harness.Step();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(ended.size(), endedBefore) << "Alt+Enter is the window's";
}

TEST_F(UIInputFieldTest, CopyTakesTheValueAndPasteKeepsWhatFitsAtTheCaret) {
    // The clipboard belongs to SDL's video: an offscreen window provides it.
    WindowConfig wc;
    // The window has the size the fixture gave the headless screen.
    wc.Headless = true;
    wc.Width = 1920;
    wc.Height = 1080;
    ASSERT_TRUE(Window::Open(wc));
    // The type needs its namespace, because inside the fixture the plain name Key finds the
    // method. Before a :: functions are ignored, so Key::C still means the enum.
    auto ctrl = [this](mc::Key k) {
        Input::SimulateKeyDown(Key::LeftControl);
        Key(k);
        Input::SimulateKeyUp(Key::LeftControl);
    };
    FocusByClick();
    Type({"小鸭子Pip"});
    ctrl(Key::C);
    EXPECT_EQ(field->Text(), "小鸭子Pip") << "copying leaves the value alone";

    UIInputField* other = UI::CreateInputField("Other", canvas, "");
    other->GetRect()->Place({0.5f, 0.5f}, {500.f, 90.f}, {0.f, -200.f});
    other->SetCharacterLimit(5);
    std::vector<std::string> otherHeard;
    // The callback writes to a local list, so the subscription is declared after it and goes
    // first.
    auto otherSub =
        other->OnValueChanged.Subscribe([&](const std::string& v) { otherHeard.push_back(v); });
    other->Focus();  // in the frame it was made, before any layout, the pointer at rest
    Type({"ab"});
    ASSERT_EQ(other->Text(), "ab") << "a field focused as it is made takes typing at once";
    // The caret moves from 2 to 1, between the two letters.
    Key(Key::LeftArrow);
    ctrl(Key::V);
    // The clipboard holds six characters and three places are free, so only the first three go in
    // after the a. The caret moves behind them, from 1 to 4.
    EXPECT_EQ(other->Text(), "a小鸭子b") << "pasted at the caret, cut at the limit";
    EXPECT_EQ(other->CaretPosition(), 4);
    ctrl(Key::V);
    EXPECT_EQ(otherHeard, (std::vector<std::string>{"ab", "a小鸭子b"})) << "full: nothing pasted";
    // The fixture's destructor resets only the input, so the window and the screen size are put
    // back here.
    Window::Close();
    Screen::ResetForTests();
}

TEST_F(UIInputFieldTest, EditingKeysWorkInWholeCharacters) {
    FocusByClick();
    Type({"小", "鸭", "😀"});
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "小鸭");
    Key(Key::LeftArrow);
    // The caret counts characters, not bytes: it is at 1 although the first character takes three
    // bytes.
    EXPECT_EQ(field->CaretPosition(), 1);
    Type({"黄"});
    EXPECT_EQ(field->Text(), "小黄鸭");
    Key(Key::Home);
    Key(Key::Delete);
    // Home puts the caret at 0, and Delete removes the character after it.
    EXPECT_EQ(field->Text(), "黄鸭");
    Key(Key::End);
    Key(Key::Delete);  // nothing after the caret
    EXPECT_EQ(field->Text(), "黄鸭");
    Input::SimulateKeyDown(Key::LeftControl);
    Key(Key::A);
    Input::SimulateKeyUp(Key::LeftControl);
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(heard.back(), "");
}

TEST_F(UIInputFieldTest, EnterAndEscapeEndEditingAndStillReachTheScreen) {
    FocusByClick();
    Type({"Pip"});
    // Pressed without the Key helper, so that the key is still down while the checks run.
    Input::SimulateKeyDown(Key::Enter);
    harness.Step();
    EXPECT_FALSE(field->IsFocused());
    // The field ends its editing on the key but does not swallow it, so a screen can react in the
    // same frame.
    EXPECT_TRUE(UI::EnterDown());
    EXPECT_EQ(ended, (std::vector<std::string>{"Pip"}));
    Input::SimulateKeyUp(Key::Enter);
    FocusByClick();
    Input::SimulateKeyDown(Key::Escape);
    harness.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(UI::EscapeDown());
}

TEST_F(UIInputFieldTest, SetTextObeysTheSameRulesAndNotifiesOnlyWhenAsked) {
    field->SetCharacterLimit(3);
    field->SetTextWithoutNotify("小鸭子");
    EXPECT_TRUE(heard.empty());
    field->SetText("小鸭子");
    EXPECT_TRUE(heard.empty()) << "unchanged";
    field->SetText(
        "a\nb\xFF"
        "cdef");
    // The text is cleaned before it is cut: the line break and the invalid byte go first, leaving
    // six letters, of which three fit. Cutting first would leave only "ab".
    EXPECT_EQ(field->Text(), "abc");
    EXPECT_EQ(heard, (std::vector<std::string>{"abc"}));
    // Zero lifts the limit; under the earlier 3 the long text would have been cut to "a n".
    field->SetCharacterLimit(0);
    field->SetTextWithoutNotify("a name far longer than sixteen characters");
    field->SetCharacterLimit(6);
    EXPECT_EQ(field->Text(), "a name") << "a lower limit cuts the value, silently";
    EXPECT_EQ(heard.size(), 1u);

    field->Interactable = false;
    FocusByClick();
    EXPECT_FALSE(field->IsFocused()) << "a disabled field cannot be typed into";
}

}  // namespace
}  // namespace mc
