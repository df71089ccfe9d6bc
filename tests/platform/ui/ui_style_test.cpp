// The widgets' look: the neutral one of the engine, a look installed by the game, and the
// dropdown's list, which the widget builds itself in whatever look is installed.
#include "platform/ui/ui_style.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"

namespace mc {
namespace {

// Checks that widgets take their borders, colours and corner radius from the look passed to
// UIStyle::Install, by comparing what they hold, or one captured pixel, with that look's own
// values. The installed look is shared between tests, so the fixture puts the neutral one back
// before and after each of its tests. The drawing test does not use the fixture and restores the
// look itself at its end. Colour channels are compared with a small tolerance because they are
// floats.
bool Same(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
           std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
}

// A look nobody would choose, so every colour can be told from the neutral one's.
UIStyle OddLook() {
    UIStyle look;
    look.Surface = {0.1f, 0.9f, 0.2f, 1.f};
    look.Well = {0.9f, 0.2f, 0.6f, 1.f};
    look.Ink = {0.2f, 0.3f, 0.9f, 1.f};
    look.Chosen = {0.95f, 0.85f, 0.05f, 1.f};
    look.FieldRadius = 3.f;
    // The four sides differ, so a mix-up of sides shows: Left must come out as 1 and Bottom as 4.
    // Any path but UI/Frame gets an empty border.
    look.BorderFor = [](std::string_view path) {
        return path == "UI/Frame" ? SliceBorder{1.f, 2.f, 3.f, 4.f} : SliceBorder{};
    };
    return look;
}

class UIStyleTest : public ::testing::Test {
  protected:
    UIStyleTest() {
        Input::ResetForTests();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        UIStyle::Install(UIStyle{});
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<UIRect>();
        canvas->AddComponent<UICanvas>();
    }
    ~UIStyleTest() override {
        UIStyle::Install(UIStyle{});
        Input::ResetForTests();
    }
    UIDropdown* OpenDropdown() {
        GameObject* go = GameObject::Create("Dropdown", canvas);
        go->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {480.f, 80.f});
        go->AddComponent<UIImage>()->Color = Color::Clear();
        auto* d = go->AddComponent<UIDropdown>();
        d->AddOptions({"one", "two", "three"});
        // Set before Show, so the list is built with row 1 as the chosen one; the row checks count
        // on that index.
        d->SetValueWithoutNotify(1);
        d->Show();
        return d;
    }

    test::EngineHarness harness;
    GameObject* canvas = nullptr;
};

TEST_F(UIStyleTest, TheNeutralLookHasNoPicturesAndNoBorders) {
    const UIStyle& look = UIStyle::Current();
    EXPECT_EQ(look.Picture("InputField"), nullptr);
    EXPECT_TRUE(look.BorderOf("UI/Panel").IsZero());
    auto* img = GameObject::Create("Image", canvas)->AddComponent<UIImage>();
    img->SetSpritePath("UI/Panel");
    EXPECT_TRUE(img->Border.IsZero()) << "the engine knows no game's nine-slice borders";
}

TEST_F(UIStyleTest, AnInstalledLookGivesImagesTheirBorders) {
    UIStyle::Install(OddLook());
    auto* img = GameObject::Create("Image", canvas)->AddComponent<UIImage>();
    img->SetSpritePath("UI/Frame");
    EXPECT_FLOAT_EQ(img->Border.Left, 1.f);
    EXPECT_FLOAT_EQ(img->Border.Bottom, 4.f);
}

// The open list's rows: the chosen one in Chosen, the others in Surface, labels in Ink, the
// panel's corners FieldRadius; both for the neutral look and for one the game installs.
TEST_F(UIStyleTest, TheDropdownBuildsItsListInTheInstalledLook) {
    // The rows are compared with the very look installed in this pass, so a colour left over from
    // the pass before would fail.
    for (const UIStyle& look : {UIStyle{}, OddLook()}) {
        UIStyle::Install(look);
        UIDropdown* d = OpenDropdown();
        ASSERT_TRUE(d->IsExpanded());
        const auto items = d->ItemButtons();
        ASSERT_EQ(items.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            auto* bg = items[std::size_t(i)]->Owner()->GetComponent<UIImage>();
            EXPECT_TRUE(Same(bg->Color, i == 1 ? look.Chosen : look.Surface)) << i;
            auto* label = items[std::size_t(i)]->Owner()->Find("Label")->GetComponent<UIText>();
            EXPECT_TRUE(Same(label->Color, look.Ink)) << i;
            EXPECT_EQ(label->Bold, i == 1) << "the chosen option stands out";
        }
        // The panel is three parents up from a row's object. Its name is asserted first, so a
        // change in the nesting stops the test before the image is read.
        GameObject* panel = items[0]->Owner()->Parent()->Parent()->Parent();
        ASSERT_EQ(panel->Name(), "List");
        EXPECT_FLOAT_EQ(panel->GetComponent<UIImage>()->CornerRadius, look.FieldRadius);
        // Close this list and run a frame before the next look is installed and another dropdown
        // is opened on the same canvas.
        d->Hide();
        harness.Step();
    }
}

TEST(UIStyleDrawTest, AFieldIsDrawnInTheInstalledWellColour) {
    test::EngineHarness harness;
    UIStyle::Install(OddLook());
    test::OpenOffscreenView(480, 270);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UIRect>();
    canvas->AddComponent<UICanvas>();
    GameObject* go = GameObject::Create("Field", canvas);
    // In a 480 by 270 view the 1920 by 1080 reference shrinks to a quarter, so the field covers
    // 200 by 50 pixels around the point (240, 135) read below.
    go->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {800.f, 200.f});
    go->AddComponent<UIImage>()->Color = Color::Clear();
    go->AddComponent<UIInputField>();
    // The request comes before the step, because the frame drawn in that step is the one read.
    Window::RequestCapture();
    harness.Step();
    const Color c = Window::LastCapture().At(240, 135);  // the middle of the field
    EXPECT_NEAR(c.r, 0.9f, 0.02f);
    EXPECT_NEAR(c.g, 0.2f, 0.02f);
    EXPECT_NEAR(c.b, 0.6f, 0.02f);
    // No fatal assertion stands above, so this cleanup runs even when a colour check fails.
    UIStyle::Install(UIStyle{});
    test::CloseOffscreenView();
}

}  // namespace
}  // namespace mc
