// What the UI draws, read back from an offscreen window: order, fills, clips, fades, corners,
// and widgets on a canvas in the world.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/render/world_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "screens/ui_factory.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

constexpr Color RED{1.f, 0.f, 0.f, 1.f};
constexpr Color BLUE{0.f, 0.f, 1.f, 1.f};

// A 960 x 540 window: half the reference, so canvas units are half pixels.
class UIDrawTest : public ::testing::Test {
  protected:
    // The window must be open before its system joins the engine, and the canvas is made last,
    // when the screen has its size. The harness is a member, so it already exists when this runs.
    void SetUp() override {
        Input::ResetForTests();
        WindowConfig wc;
        wc.Headless = true;
        wc.Width = 960;
        wc.Height = 540;
        ASSERT_TRUE(Window::Open(wc));
        Engine::AddSystem(Window::System());
        GameObject* camObj = GameObject::Create("Camera");
        camObj->SetPosition({0.f, 0.f, -10.f});
        auto* cam = camObj->AddComponent<Camera>();
        // The size is half the visible height: 5.4 world units over 540 pixels.
        cam->SetOrthographicSize(2.7f);  // 100 pixels per world unit
        cam->SetBackgroundColor(Color::Black());
        canvas = UI::CreateCanvas("Canvas");
    }
    void TearDown() override {
        // The engine goes first, so that objects and systems are torn down while the window is
        // still open.
        Engine::Shutdown();
        Window::Close();
        Screen::ResetForTests();
        Input::ResetForTests();
    }
    PixelImage Frame() {
        // The capture has to be requested before the step, since it is that step's frame which is
        // read back.
        Window::RequestCapture();
        harness.Step();
        return Window::LastCapture();
    }
    // A plain square image in canvas units (centre, size), y up.
    UIImage* Square(GameObject* parent, Vector2 centre, Vector2 size, Color c) {
        UIImage* img = UI::CreateImage("Square", parent, nullptr, c);
        // The anchor is the parent's bottom-left corner and the pivot is the square's middle, so
        // the position is the centre measured from the canvas's bottom-left.
        img->GetRect()->Place({0.f, 0.f}, {0.5f, 0.5f}, size, centre);
        return img;
    }
    // The pixel at a canvas point (y up) on the half-size window.
    static Color At(const PixelImage& img, Vector2 canvasPoint) {
        // Image rows run downwards, so y is flipped before it is halved: canvas (400, 400) is
        // pixel (200, 340).
        return img.At(int(canvasPoint.x * 0.5f), int((1080.f - canvasPoint.y) * 0.5f));
    }
    // The tolerance is about 5 of 255 levels for each channel; alpha is not compared.
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
               std::abs(a.b - b.b) < 0.02f;
    }

    test::EngineHarness harness;
    GameObject* canvas = nullptr;
};

TEST_F(UIDrawTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Square(canvas, {400.f, 400.f}, {200.f, 200.f}, RED);
    Square(canvas, {500.f, 400.f}, {200.f, 200.f}, BLUE);
    GameObject* top = UI::CreateCanvas("Top", 3);
    GameObject* below = UI::CreateCanvas("Below", -1);  // made later, drawn first
    Square(top, {1000.f, 400.f}, {100.f, 100.f}, RED);
    Square(below, {1000.f, 400.f}, {300.f, 300.f}, BLUE);
    const PixelImage img = Frame();
    // The red square spans x 300 to 500 and the blue one 400 to 600, so 340 is red alone and 450
    // lies in the overlap.
    EXPECT_TRUE(Near(At(img, {340.f, 400.f}), RED));
    EXPECT_TRUE(Near(At(img, {450.f, 400.f}), BLUE)) << "the later sibling covers the overlap";
    EXPECT_TRUE(Near(At(img, {1000.f, 400.f}), RED)) << "sorting order 3 above -1";
    // The upper square ends at x 1050 and the lower one at 1150, so 1120 shows the lower one
    // alone.
    EXPECT_TRUE(Near(At(img, {1120.f, 400.f}), BLUE));
}

TEST_F(UIDrawTest, FilledImageShowsItsFillAmountFromItsOrigin) {
    struct Case {
        FillMethod Method;
        int Origin;
        Vector2 Painted, Empty;
    };
    // A 400 x 400 square at (960, 540), filled a quarter.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {780.f, 540.f}, {900.f, 540.f}},
        {FillMethod::Horizontal, 1, {1140.f, 540.f}, {1020.f, 540.f}},
        {FillMethod::Vertical, 0, {960.f, 360.f}, {960.f, 480.f}},
    };
    // The square spans x 760 to 1160 and y 340 to 740, and a quarter is 100 units. Horizontal
    // origin 0 paints x 760 to 860, origin 1 paints 1060 to 1160, and vertical origin 0 paints y
    // 340 to 440. Each case has one point inside its strip and one just beyond it.
    UIImage* bar = Square(canvas, {960.f, 540.f}, {400.f, 400.f}, RED);
    bar->Type = ImageType::Filled;
    bar->FillAmount = 0.25f;
    for (const Case& c : cases) {
        bar->Method = c.Method;
        bar->FillOrigin = c.Origin;
        const PixelImage img = Frame();
        EXPECT_TRUE(Near(At(img, c.Painted), RED)) << int(c.Method) << "/" << c.Origin;
        EXPECT_TRUE(Near(At(img, c.Empty), Color::Black())) << int(c.Method) << "/" << c.Origin;
    }
    bar->FillAmount = 0.f;
    EXPECT_TRUE(Near(At(Frame(), {780.f, 540.f}), Color::Black()));
}

TEST_F(UIDrawTest, RoundedPanelLeavesItsCornersAndCastsASoftShadow) {
    UIImage* panel = Square(canvas, {960.f, 540.f}, {600.f, 400.f}, RED);
    panel->CornerRadius = 80.f;
    panel->Shadow = true;
    const PixelImage img = Frame();
    EXPECT_TRUE(Near(At(img, {960.f, 540.f}), RED));
    // The panel's top-left corner is (660, 740) and its arc is centred on (740, 660). This point
    // is about 107 units from that centre, beyond the radius of 80, though it lies inside the
    // plain rectangle.
    EXPECT_TRUE(Near(At(img, {664.f, 736.f}), Color::Black())) << "the corner is cut round";
    EXPECT_TRUE(Near(At(img, {664.f, 540.f}), RED)) << "the straight edge is not";
    const Color shadow = At(img, {960.f, 334.f});  // just under the bottom edge
    // The bottom edge is at y 340 and the background is black, so any light 6 units below it comes
    // from the shadow.
    EXPECT_GT(shadow.r + shadow.g + shadow.b, 0.f) << "the soft shadow shows under the panel";
    EXPECT_FALSE(Near(shadow, RED));
}

TEST_F(UIDrawTest, CanvasGroupFadesAndScrollViewClipsItsRows) {
    UIRect* screen = UI::CreateRect("Screen", canvas);
    auto* group = screen->Owner()->AddComponent<UICanvasGroup>();
    Square(screen->Owner(), {300.f, 300.f}, {200.f, 200.f}, RED);
    group->Alpha = 0.5f;
    Color c = At(Frame(), {300.f, 300.f});
    // Opaque red at half the group's alpha over black leaves a red of 0.5, although the image's
    // own colour is unchanged.
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    group->Alpha = 0.f;
    EXPECT_TRUE(Near(At(Frame(), {300.f, 300.f}), Color::Black()));

    UIScrollView* view = UI::CreateScrollView("List", canvas, 0.f);
    view->ShowScrollbar = false;
    // Anchor and pivot are both bottom-left here, so the view spans x 1200 to 1600 and y 200 to
    // 400.
    view->GetRect()->Place({0.f, 0.f}, {0.f, 0.f}, {400.f, 200.f}, {1200.f, 200.f});
    // Without padding the first row starts exactly at the top edge: the rows lie at y 300 to 400,
    // 200 to 300, and from there on below the view.
    view->Content->Owner()->GetComponent<UIVerticalLayout>()->Pad = {};
    for (Color row : {RED, BLUE, RED, BLUE}) {
        UIImage* r = UI::CreateImage("Row", view->Content->Owner(), nullptr, row);
        r->GetRect()->SizeDelta = {400.f, 100.f};
    }
    PixelImage img = Frame();
    EXPECT_TRUE(Near(At(img, {1400.f, 350.f}), RED)) << "first row at the top";
    EXPECT_TRUE(Near(At(img, {1400.f, 250.f}), BLUE));
    EXPECT_TRUE(Near(At(img, {1400.f, 150.f}), Color::Black())) << "third row clipped away";
    // Zero is the bottom. Four rows make 400 units in a view of 200, so the content moves up by
    // 200 and the third and fourth rows fill the view.
    view->SetVerticalNormalizedPosition(0.f);
    img = Frame();
    EXPECT_TRUE(Near(At(img, {1400.f, 350.f}), RED)) << "scrolled to the bottom: third row";
    EXPECT_TRUE(Near(At(img, {1400.f, 250.f}), BLUE));
    // The second row now lies at y 400 to 500, so blue here would mean that clipping fails above
    // the view.
    EXPECT_TRUE(Near(At(img, {1400.f, 450.f}), Color::Black()));
}

// A label's rim fades with its letters: a nearly transparent text leaves no dark outline
// behind (a pop-up fading out by its colour).
TEST_F(UIDrawTest, ATextsOutlineFadesWithTheText) {
    UIText* label = UI::CreateText("Label", canvas, "HHHH", 120.f, {1.f, 1.f, 1.f, 1.f});
    label->GetRect()->Place({0.5f, 0.5f}, {900.f, 300.f});
    label->Outline = RED;
    struct Case {
        float TextAlpha;
        float MinRed;
        float MaxRed;
    };
    for (Case c : {Case{1.f, 0.5f, 1.f}, Case{0.05f, 0.f, 0.1f}}) {
        SCOPED_TRACE(c.TextAlpha);
        label->Color.a = c.TextAlpha;
        const PixelImage img = Frame();
        float red = 0.f;  // the strongest rim: red over green (the letters are white)
        // The label is 450 x 150 pixels around the window's centre (480, 270), and the scan covers
        // nearly all of it. White letters and the black background both give a difference of 0, so
        // only the rim counts.
        for (int y = 200; y < 340; ++y)
            for (int x = 250; x < 710; ++x) {
                const Color p = img.At(x, y);
                red = std::max(red, p.r - p.g);
            }
        EXPECT_GE(red, c.MinRed);
        EXPECT_LE(red, c.MaxRed);
    }
}

TEST_F(UIDrawTest, WidgetsOnAWorldCanvasDrawWhereTheCanvasStands) {
    GameObject* label = GameObject::Create("NameLabel");
    label->SetPosition({1.f, 1.f, 0.f});
    auto* wc = label->AddComponent<WorldCanvas>();
    wc->SetSize({1.f, 0.5f});
    // At 100 units per world unit the canvas is 100 x 50 units, and with this camera one unit is
    // one pixel.
    wc->SetUnitsPerWorldUnit(100.f);
    UIImage* back = UI::CreateImage("Back", label, nullptr, BLUE);
    back->GetRect()->Stretch();
    UIImage* dot = UI::CreateImage("Dot", label, nullptr, RED);
    dot->GetRect()->Place({1.f, 1.f}, {1.f, 1.f}, {20.f, 20.f}, {});
    const PixelImage img = Frame();
    // World (1, 1) is pixel (580, 170); the canvas spans 100 x 50 pixels around it.
    EXPECT_TRUE(Near(img.At(540, 180), BLUE));
    // The canvas covers pixels x 530 to 630 and y 145 to 195, and the dot its last 20 columns and
    // first 20 rows, so (625, 149) is inside the dot.
    EXPECT_TRUE(Near(img.At(625, 149), RED)) << "the dot sits in the canvas's top-right corner";
    EXPECT_TRUE(Near(img.At(480, 170), Color::Black()));
}

}  // namespace
}  // namespace mc
