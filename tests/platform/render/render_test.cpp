// Screen-space drawing (the UI's primitives) through an offscreen window.
#include "platform/render/render.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Opening the window is left to each test, because one of them checks drawing without any.
// TearDown therefore also runs when no window was opened.
class RenderTest : public ::testing::Test {
  protected:
    // A failed ASSERT_TRUE leaves only this helper, before either system is added; the calling
    // test goes on.
    void Open(bool drawOnlyCaptured = false) {
        WindowConfig wc;
        wc.Headless = true;
        wc.Width = 100;
        wc.Height = 100;
        wc.DrawOnlyCapturedFrames = drawOnlyCaptured;
        ASSERT_TRUE(Window::Open(wc));
        Engine::AddSystem(Window::System());
        Engine::AddSystem(&ui);
    }
    void TearDown() override {
        // The engine is shut down while the window and the ui object registered with it still
        // exist.
        Engine::Shutdown();
        Window::Close();
        Screen::ResetForTests();
    }
    // Draws one frame and returns its pixels. The capture has to be requested before the step,
    // since it is that step's frame that is read. The paint function stays installed, so later
    // steps run it again until another replaces it.
    PixelImage Frame(std::function<void()> draw) {
        ui.Paint = std::move(draw);
        Window::RequestCapture();
        harness.Step();
        return Window::LastCapture();
    }
    // Stands in for the game's UI: it runs the test's paint function and counts the frames in
    // which drawing was active. It is declared before the harness and so destroyed after it.
    struct Ui : EngineSystem {
        std::function<void()> Paint;
        int ActiveFrames = 0;
        void DrawUI() override {
            if (Draw::Active()) ++ActiveFrames;
            if (Paint) Paint();
        }
    } ui;
    test::EngineHarness harness;
};

TEST_F(RenderTest, NothingIsDrawnWithoutAWindow) {
    EXPECT_FALSE(Draw::Active());
    EXPECT_EQ(Draw::TargetSize(), Vector2{});
    Draw::FillRect({0.f, 0.f, 10.f, 10.f}, Color::Red());  // harmless
    Draw::PushClip({0.f, 0.f, 5.f, 5.f});
    Draw::PopClip();
}

TEST_F(RenderTest, RectanglesBlendAndClipsNest) {
    Open();
    EXPECT_EQ(Draw::TargetSize(), (Vector2{100.f, 100.f}));
    const PixelImage img = Frame([] {
        Draw::FillRect({0.f, 0.f, 100.f, 100.f}, Color::Black());
        Draw::FillRect({10.f, 10.f, 20.f, 20.f}, {1.f, 0.f, 0.f, 0.5f});
        Draw::PushClip({50.f, 50.f, 40.f, 40.f});
        Draw::PushClip({60.f, 0.f, 100.f, 100.f});  // intersects to 60..90 x 50..90
        Draw::FillRect({0.f, 0.f, 100.f, 100.f}, Color::White());
        Draw::PopClip();
        Draw::PopClip();
        Draw::RectOutline({0.f, 0.f, 100.f, 100.f}, {0.f, 0.f, 1.f, 1.f}, 2.f);
    });
    // Red at half alpha over black leaves 0.5 of red; x = 35 lies beyond the rectangle, which ends
    // at 30.
    EXPECT_NEAR(img.At(20, 20).r, 0.5f, 0.02f);
    EXPECT_NEAR(img.At(35, 20).r, 0.f, 0.02f);
    EXPECT_GT(img.At(70, 70).g, 0.95f);
    EXPECT_LT(img.At(55, 70).g, 0.05f);  // cut by the inner clip
    EXPECT_LT(img.At(70, 95).g, 0.05f);  // cut by the outer clip
    EXPECT_GT(img.At(0, 50).b, 0.95f);   // the outline, drawn after the clips ended
    // The outline is 2 pixels thick, so row 3 is already inside it and stays free of blue.
    EXPECT_LT(img.At(50, 3).b, 0.05f);
}

TEST_F(RenderTest, SpritePartsAndTrianglesFill) {
    Open();
    SpriteRef white = Sprites::Solid(10, 10);
    const PixelImage img = Frame([&] {
        Draw::FillRect({0.f, 0.f, 100.f, 100.f}, Color::Black());
        SpriteDrawOptions half;
        half.Uv = {0.f, 0.f, 0.5f, 1.f};  // a bar filled halfway
        Draw::DrawSprite(*white, {0.f, 0.f, 50.f, 20.f}, {0.f, 1.f, 0.f, 1.f}, half);
        const DrawVertex v[] = {{{0.f, 50.f}, Color::Red(), {0.f, 0.f}},
                                {{100.f, 50.f}, Color::Red(), {1.f, 0.f}},
                                {{0.f, 100.f}, Color::Red(), {0.f, 1.f}}};
        const int idx[] = {0, 1, 2};
        Draw::Triangles(white.get(), v, idx, {100.f, 100.f});
    });
    EXPECT_GT(img.At(25, 10).g, 0.95f);
    EXPECT_LT(img.At(60, 10).g, 0.05f);
    // The long edge runs from (100, 50) to (0, 100), so a point is inside while x / 100 + (y - 50)
    // / 50 is below 1. Here that is 0.1 + 0.2 = 0.3; for (90, 95) it is 1.8.
    EXPECT_GT(img.At(10, 60).r, 0.95f);  // inside the triangle
    EXPECT_LT(img.At(90, 95).r, 0.05f);  // beyond its long edge
}

TEST_F(RenderTest, HeadlessRunsDrawOnlyTheFramesThatAreRead) {
    Open(true);
    ui.Paint = [] { Draw::FillRect({0.f, 0.f, 100.f, 100.f}, Color::Red()); };
    harness.Step(3);
    EXPECT_EQ(ui.ActiveFrames, 0);
    // Frame takes its argument by value, so passing ui.Paint copies it before the copy is moved
    // back into the same member.
    const PixelImage img = Frame(ui.Paint);
    EXPECT_EQ(ui.ActiveFrames, 1);
    EXPECT_GT(img.At(50, 50).r, 0.95f);
    // A capture request covers a single frame: the next step draws nothing again and the count
    // stays at 1.
    harness.Step();
    EXPECT_EQ(ui.ActiveFrames, 1);
}

}  // namespace
}  // namespace mc
