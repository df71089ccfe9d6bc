// Slider, toggle and dropdown: who hears about a change, and the pointer and keys on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "screens/ui_factory.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Checks when sliders, toggles and dropdowns announce a new value, and how the pointer and the
// keys change it. A test subscribes to OnValueChanged, collects the values it hears in a list, and
// compares that list with the widget's current value after calls from code or simulated input. The
// input helpers step the harness, so a widget has handled the input when they return. Rectangles
// are read after UI::LayoutNow(), since clicks are aimed at positions on screen taken from them.
class UIWidgetsTest : public ::testing::Test {
  protected:
    UIWidgetsTest() {
        Input::ResetForTests();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        canvas = UI::CreateCanvas("Canvas");
    }
    ~UIWidgetsTest() override { Input::ResetForTests(); }

    void Press(Vector2 p) {
        Input::SimulatePointerMove(p);
        Input::SimulatePointerDown();
        harness.Step();
    }
    // Leaves the pointer button as it is, so between Press and Release this is a drag.
    void MoveTo(Vector2 p) {
        Input::SimulatePointerMove(p);
        harness.Step();
    }
    void Release(Vector2 p) {
        Input::SimulatePointerMove(p);
        Input::SimulatePointerUp();
        harness.Step();
    }
    void Click(Vector2 p) {
        Press(p);
        Release(p);
    }
    // No frame follows the key's release, so UI::EnterDown() and UI::EscapeDown() still answer for
    // the frame of the press.
    void Key(Key k) {
        Input::SimulateKeyDown(k);
        harness.Step();
        Input::SimulateKeyUp(k);
    }
    static Vector2 Centre(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

    test::EngineHarness harness;
    GameObject* canvas = nullptr;
};

TEST_F(UIWidgetsTest, SliderNotifiesOnChangesOnlyAndClampsToItsRange) {
    UISlider* s = UI::CreateSlider("Volume", canvas);
    std::vector<float> heard;
    // The subscription is kept in a variable so that it lasts for the test, and it is declared
    // after the list its handler writes to, so it goes first.
    auto sub = s->OnValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    struct Step {
        const char* What;
        bool Notify;
        float Set;
        float Value;
        std::vector<float> Heard;
    };
    // The steps run in order on one slider and Heard is the whole list so far. The silent step
    // changes the value to 0.8 and adds nothing; 7 is then clamped to 1, and the clamped value is
    // what gets announced.
    const Step steps[] = {
        {"set", true, 0.25f, 0.25f, {0.25f}},
        {"same value again", true, 0.25f, 0.25f, {0.25f}},
        {"silent", false, 0.8f, 0.8f, {0.25f}},
        {"above the range", true, 7.f, 1.f, {0.25f, 1.f}},
        {"below, silent", false, -3.f, 0.f, {0.25f, 1.f}},
    };
    for (const Step& st : steps) {
        if (st.Notify) {
            s->SetValue(st.Set);
        } else {
            s->SetValueWithoutNotify(st.Set);
        }
        EXPECT_FLOAT_EQ(s->Value(), st.Value) << st.What;
        EXPECT_EQ(heard, st.Heard) << st.What;
    }
    s->MinValue = 0.f;
    s->MaxValue = 10.f;
    s->WholeNumbers = true;
    // Rounded to a whole number, 3.4 becomes 3, and its share of the range 0 to 10 is 0.3.
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->Value(), 3.f);
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.3f);
}

TEST_F(UIWidgetsTest, SliderFollowsAPressAndADragAlongItsTrack) {
    UISlider* s = UI::CreateSlider("Volume", canvas);
    s->GetRect()->Place({0.5f, 0.5f}, {556.f, 56.f});  // a 500-pixel track between knob ends
    UI::LayoutNow();
    const Rect r = s->GetRect()->ScreenRect();
    // The knob's centre stops 28 short of either end, half the slider's height, so the track is
    // 556 - 56 = 500 long. A press 100 along it is 100 / 500 = 0.2.
    const float trackX = r.x + 28.f, y = r.y + 28.f;
    std::vector<float> heard;
    auto sub = s->OnValueChanged.Subscribe([&](float v) { heard.push_back(v); });

    Press({trackX + 100.f, y});
    EXPECT_NEAR(s->Value(), 0.2f, 1e-5f) << "the knob jumps under the press";
    MoveTo({trackX + 300.f, y + 40.f});  // off the slider vertically: the drag goes on
    EXPECT_NEAR(s->Value(), 0.6f, 1e-5f);
    // 900 along the track would be 1.8, so the value is clamped to 1.
    MoveTo({trackX + 900.f, y});
    EXPECT_FLOAT_EQ(s->Value(), 1.f);
    Release({trackX + 900.f, y});
    // One event for the press and one for each of the two moves; the release at the same place
    // changes nothing and adds none.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard.back(), 1.f);

    s->Interactable = false;
    Press({trackX, y});
    Release({trackX, y});
    EXPECT_FLOAT_EQ(s->Value(), 1.f) << "a disabled slider does not move";
}

// A button with the keyboard focus is pressed by Enter and by Space, as players expect.
TEST_F(UIWidgetsTest, AFocusedButtonIsPressedByEnterAndBySpace) {
    UIButton* button = UI::CreateButton("Ok", canvas, "Ok");
    int clicks = 0;
    Subscription s = button->OnClick.Subscribe([&] { ++clicks; });
    harness.Step();
    Key(Key::Space);
    EXPECT_EQ(clicks, 0) << "nothing has the focus";
    UI::SetFocus(button);
    // The same key did nothing before the focus was set, so the click here is due to the focus
    // alone.
    Key(Key::Space);
    EXPECT_EQ(clicks, 1);
    Key(Key::Enter);
    EXPECT_EQ(clicks, 2);
    button->Interactable = false;
    Key(Key::Space);
    EXPECT_EQ(clicks, 2) << "an unclickable button is not pressed";
}

TEST_F(UIWidgetsTest, ToggleFlipsOnClickAndNotifiesOnlyWhenAsked) {
    UIToggle* t = UI::CreateToggle("FullScreen", canvas, "Full screen");
    std::vector<bool> heard;
    auto sub = t->OnValueChanged.Subscribe([&](bool v) { heard.push_back(v); });
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(heard.empty());
    // The toggle is already on from the silent call, so this asks for the state it has.
    t->SetIsOn(true);
    EXPECT_TRUE(heard.empty()) << "no change, no event";
    t->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    UI::LayoutNow();
    Click(Centre(t->GetRect()->ScreenRect()));  // on the label: the whole toggle takes it
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(UIWidgetsTest, DropdownNotifyRulesAndOptions) {
    UIDropdown* d = UI::CreateDropdown("Resolution", canvas);
    std::vector<int> heard;
    auto sub = d->OnValueChanged.Subscribe([&](int v) { heard.push_back(v); });
    d->ClearOptions();
    d->AddOptions({"1280 x 720", "1600 x 900", "1920 x 1080"});
    d->SetValueWithoutNotify(2);
    EXPECT_EQ(d->Value(), 2);
    EXPECT_EQ(d->CaptionText(), "1920 x 1080");
    EXPECT_TRUE(heard.empty());
    d->SetValue(2);
    EXPECT_TRUE(heard.empty());
    d->SetValue(0);
    // With three options 9 becomes index 2. The value was 0 just before, so this is a real change
    // and is heard as 2, not 9.
    d->SetValue(9);  // clamped to the last option
    EXPECT_EQ(heard, (std::vector<int>{0, 2}));
    // The value goes from 2 to 0 here and still no event follows, which is why the list keeps its
    // two entries.
    d->ClearOptions();
    EXPECT_EQ(d->Value(), 0) << "clearing starts over, silently";
    EXPECT_EQ(d->CaptionText(), "");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UIWidgetsTest, DropdownListOpensOverEverythingAndAClickChoosesAnEntry) {
    int behind = 0;
    UIButton* under = UI::CreateButton("Behind", canvas, "behind");
    // Covers x 10 to 1910 and y 40 to 1040 on screen, so nearly any click the dropdown lets
    // through would be counted in `behind`.
    under->GetRect()->Place({0.5f, 0.5f}, {1900.f, 1000.f});
    under->OnClick.Subscribe([&] { ++behind; }).Release();
    UIDropdown* d = UI::CreateDropdown("Language", canvas);
    d->GetRect()->Place({0.5f, 0.5f}, {480.f, 80.f}, {0.f, 200.f});
    d->AddOptions({"English", "简体中文", "한국어"});
    std::vector<int> heard;
    auto sub = d->OnValueChanged.Subscribe([&](int v) { heard.push_back(v); });
    UI::LayoutNow();

    Click(Centre(d->GetRect()->ScreenRect()));
    ASSERT_TRUE(d->IsExpanded());
    auto items = d->ItemButtons();
    ASSERT_EQ(items.size(), 3u);
    // The list's rows exist only since the click, so they need a layout before their rectangles
    // can be aimed at.
    UI::LayoutNow();
    const Rect second = items[1]->GetRect()->ScreenRect();
    // Screen y points down, so the larger y is the lower one.
    EXPECT_GT(second.y, d->GetRect()->ScreenRect().y) << "the list opens below the field";
    Click(Centre(second));
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->Value(), 1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(behind, 0) << "the open list covered the button behind it";

    // A press outside the open list closes it without choosing and reaches nothing else.
    Click(Centre(d->GetRect()->ScreenRect()));
    ASSERT_TRUE(d->IsExpanded());
    // This point is far from the list but inside the large button, so it shows that the closing
    // click is used up. The same click is repeated below with the list closed and then does reach
    // the button.
    Click({30.f, 1030.f});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(behind, 0);
    Click({30.f, 1030.f});
    EXPECT_EQ(behind, 1) << "closed: the pointer reaches the screen again";
}

TEST_F(UIWidgetsTest, DropdownListTakesArrowsEnterAndEscapeBeforeTheScreen) {
    UIDropdown* d = UI::CreateDropdown("Resolution", canvas);
    d->AddOptions({"a", "b", "c", "d"});
    std::vector<int> heard;
    auto sub = d->OnValueChanged.Subscribe([&](int v) { heard.push_back(v); });
    d->Show();
    ASSERT_TRUE(d->IsExpanded());
    // The highlight starts from the current value 0, so two presses lead to item 2. Moving it
    // announces nothing; the single event comes with Enter.
    Key(Key::DownArrow);
    Key(Key::DownArrow);
    EXPECT_EQ(d->HighlightedItem(), 2);
    Key(Key::Enter);
    EXPECT_EQ(d->Value(), 2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_FALSE(UI::EnterDown()) << "Enter chose the entry";

    d->Show();
    Input::SimulateKeyDown(Key::Escape);
    harness.Step();
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_FALSE(UI::EscapeDown()) << "the list used Escape: the screen stays open";
    Input::SimulateKeyUp(Key::Escape);
    // A second press with the list already closed: nothing uses Escape first, so the screen gets
    // it.
    Key(Key::Escape);
    EXPECT_TRUE(UI::EscapeDown());

    d->Show();
    // No frame runs between hiding the field and the check, so the list must close at once.
    d->Owner()->SetActive(false);
    EXPECT_FALSE(d->IsExpanded()) << "hiding the field closes its list";
}

}  // namespace
}  // namespace mc
