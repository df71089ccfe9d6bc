/*
 * Checks text measuring, caching, font sharing and drawing through the public Text calls. The
 * plain fixture empties the text cache around each test, so exact counts of renders, entries and
 * open fonts can be compared. The drawing fixture adds a headless 300 x 100 window and a small UI
 * system; a test hands it a string, rectangle and style, steps one frame and examines the captured
 * pixels. Glyph positions are judged by the bounds of the bright pixels, with a few pixels of
 * tolerance where alignment is tested.
 */
#include "platform/render/text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/detail/font_backend.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/font.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from SetUp at once and keeps the test body from running, but TearDown
        // still runs, so it has to work when nothing was set up.
        if (!Text::FontAvailable()) GTEST_SKIP() << "no font installed";
        Text::ClearCache();
    }
    void TearDown() override { Text::ClearCache(); }
};

TEST_F(TextTest, LongerStringsMeasureWiderAndWrappingMakesMoreLines) {
    const Vector2 one = Text::Measure("Gold", 24);
    const Vector2 two = Text::Measure("Gold Gold Gold", 24);
    EXPECT_GT(one.x, 10.f);
    // Three words and two spaces come to a little over three times one word; 2.5 leaves room for
    // rounding of glyph widths.
    EXPECT_GT(two.x, one.x * 2.5f);
    EXPECT_NEAR(two.y, one.y, 1.f);
    EXPECT_GT(Text::Measure("Gold", 48).x, one.x * 1.7f);

    // A limit of 1.6 words has room for one "Gold" but not for two, so the text must break at its
    // spaces. The checks allow one pixel of rounding.
    const Vector2 wrapped = Text::Measure("Gold Gold Gold", 24, one.x * 1.6f);
    EXPECT_GE(wrapped.y, 2.f * Text::LineHeight(24) - 1.f);
    EXPECT_LE(wrapped.x, one.x * 1.6f + 1.f);
    EXPECT_GE(Text::Measure("Gold\nGold", 24).y, 2.f * Text::LineHeight(24) - 1.f);

    // Empty text has no width but still takes up the height of one line.
    const Vector2 empty = Text::Measure("", 24);
    EXPECT_EQ(empty.x, 0.f);
    EXPECT_FLOAT_EQ(empty.y, Text::LineHeight(24));
}

TEST_F(TextTest, UnchangedTextIsServedFromTheCache) {
    Text::Measure("Meadow", 20);
    const Text::CacheStats first = Text::Stats();
    // The exact count relies on ClearCache in SetUp having put Renders back to zero.
    EXPECT_EQ(first.Renders, 1u);
    Text::Measure("Meadow", 20);
    Text::Measure("Meadow", 20);
    Text::CacheStats again = Text::Stats();
    EXPECT_EQ(again.Renders, 1u);
    EXPECT_EQ(again.Hits, first.Hits + 2);
    // A changed string and a changed pixel size each miss the cache: 1 + 2 = 3 renders, and the
    // first entry stays beside the two new ones.
    Text::Measure("Meadow!", 20);
    Text::Measure("Meadow", 21);
    EXPECT_EQ(Text::Stats().Renders, 3u);
    EXPECT_EQ(Text::Stats().Entries, 3u);
}

// The fitted texts step through many pixel sizes: they share one open font per style, set
// to each size in turn, and every size measures as a font opened fresh at that size.
TEST_F(TextTest, ManySizesShareOneFontPerStyleAndMeasureAsFreshlyOpened) {
    const auto face = Fonts::UiFace();
    ASSERT_TRUE(face.has_value());
    struct Fresh {
        int Size;
        bool Bold;
        float LineHeight;
        Vector2 Word;
    };
    std::vector<Fresh> fresh;
    // Only the first element names std::pair: the list's element type is deduced from it, and the
    // bare braces after it convert to that type.
    for (const auto& [size, bold] : {std::pair{12, false}, {20, false}, {31, true}, {48, true}}) {
        Fonts::SetFaceForTests(face);  // closes the open fonts
        Text::ClearCache();
        fresh.push_back(
            {size, bold, Text::LineHeight(size), Text::Measure("Meadow 草地", size, 0.f, bold)});
    }
    Fonts::SetFaceForTests(face);
    Text::ClearCache();
    // 27 steps, regular at the even sizes 60 to 8 and bold at the odd sizes 61 to 9. That is 54
    // different measurements, yet one font for each of the two styles.
    for (int size = 60; size >= 8; size -= 2) {
        Text::Measure("Meadow", size);
        Text::Measure("Meadow", size + 1, 0.f, true);
    }
    EXPECT_EQ(FontBackend::OpenFontCount(), 2);
    // This longer string has not been measured since the last ClearCache, so its sizes come from
    // the shared fonts after all that resizing and not from cached results.
    for (const Fresh& f : fresh) {
        EXPECT_FLOAT_EQ(Text::LineHeight(f.Size), f.LineHeight) << f.Size;
        const Vector2 word = Text::Measure("Meadow 草地", f.Size, 0.f, f.Bold);
        EXPECT_FLOAT_EQ(word.x, f.Word.x) << f.Size << (f.Bold ? " bold" : "");
        EXPECT_FLOAT_EQ(word.y, f.Word.y) << f.Size << (f.Bold ? " bold" : "");
    }
    EXPECT_EQ(FontBackend::OpenFontCount(), 2);
}

// Drawing through an offscreen window.
class TextDrawTest : public TextTest {
  protected:
    void SetUp() override {
        TextTest::SetUp();
        // GTEST_SKIP in the base SetUp leaves only that function; without this check the window
        // would be opened for a skipped test.
        if (IsSkipped()) return;
        WindowConfig wc;
        wc.Headless = true;
        wc.Width = 300;
        wc.Height = 100;
        ASSERT_TRUE(Window::Open(wc));
        Engine::AddSystem(Window::System());
        Engine::AddSystem(&ui);
    }
    void TearDown() override {
        // The engine stops first because it holds the address of the fixture's ui member. The
        // cached text, which gains textures when drawn, is dropped while the window is still open.
        Engine::Shutdown();
        TextTest::TearDown();
        Window::Close();
        Screen::ResetForTests();
    }
    // Draws the string in the UI pass of one frame and reads the window back.
    PixelImage DrawFrame(std::string text, Rect rect, TextStyle style) {
        ui.Str = std::move(text);
        ui.Area = rect;
        ui.Style = style;
        // The capture has to be requested before the step that draws the frame, and read after it.
        // The string, area and style stay in ui, so a further step would draw them again.
        Window::RequestCapture();
        harness.Step();
        return Window::LastCapture();
    }
    // The columns and rows (inclusive) that hold pixels brighter than the black background.
    static Rect InkBounds(const PixelImage& img) {
        // The bounds start inside out, so the first bright pixel sets all four. If none is found
        // x1 stays -1 and the result is an empty rectangle.
        int x0 = img.Width, y0 = img.Height, x1 = -1, y1 = -1;
        for (int y = 0; y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x)
                if (img.At(x, y).r + img.At(x, y).g + img.At(x, y).b > 0.6f) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        // Both ends are inclusive, hence the + 1: ink in columns 5 to 9 is 5 wide.
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
    struct Ui : EngineSystem {
        std::string Str;
        Rect Area;
        TextStyle Style;
        void DrawUI() override { Text::Draw(Str, Area, Style); }
    } ui;
    // Declared after ui, so it is destroyed before it.
    test::EngineHarness harness;
};

TEST_F(TextDrawTest, AlignmentPlacesTheInkInsideTheRectangle) {
    TextStyle style;
    style.PixelSize = 30;
    style.Tint = Color::White();
    style.Alignment = TextAlignment::MiddleLeft;
    auto ink = [&](TextAlignment a) {
        style.Alignment = a;
        PixelImage img = DrawFrame("Hello", {0.f, 0.f, 300.f, 100.f}, style);
        // Keep only the white glyph pixels: the background is green.
        for (std::size_t i = 0; i < img.Rgba.size(); i += 4) {
            // Green is left out of the test, since it cannot tell glyph from background. Smoothed
            // edge pixels with red or blue at 200 or less turn black too, so the bounds fit the
            // solid part of the glyphs.
            const bool white = img.Rgba[i] > 200 && img.Rgba[i + 2] > 200;
            if (!white) img.Rgba[i] = img.Rgba[i + 1] = img.Rgba[i + 2] = 0;
        }
        return InkBounds(img);
    };
    const Rect left = ink(TextAlignment::MiddleLeft);
    const Rect centre = ink(TextAlignment::MiddleCenter);
    const Rect right = ink(TextAlignment::LowerRight);
    ASSERT_GT(left.w, 20.f);
    EXPECT_LT(left.x, 10.f);
    // 150 is the middle of the 300 pixel rectangle.
    EXPECT_NEAR(centre.x + centre.w / 2.f, 150.f, 6.f);
    EXPECT_GT(right.x + right.w, 290.f);
    EXPECT_GT(right.y, left.y + 10.f);  // lower
    EXPECT_NEAR(left.w, centre.w, 2.f);
}

TEST_F(TextDrawTest, ChineseRendersWithTheCjkFace) {
    // The base fixture only makes sure that some font exists; this test also needs one that covers
    // Chinese.
    if (!Fonts::UiFace() || !Fonts::UiFace()->CoversChinese) GTEST_SKIP() << "no CJK font";
    TextStyle style;
    style.PixelSize = 40;
    style.Tint = Color::White();
    PixelImage img = DrawFrame("初始化完成", {10.f, 10.f, 280.f, 80.f}, style);
    int white = 0;
    for (std::size_t i = 0; i < img.Rgba.size(); i += 4)
        if (img.Rgba[i] > 200 && img.Rgba[i + 1] > 200 && img.Rgba[i + 2] > 200) ++white;
    EXPECT_GT(white, 300);  // five filled ideographs, not empty boxes
    // Five ideographs are about five ems wide.
    EXPECT_NEAR(Text::Measure("初始化完成", 40).x, 200.f, 20.f);
}

// A label fitted to its box measures itself at many sizes: only the size it is drawn at
// takes a texture, and it draws the same whether it was measured first or not.
TEST_F(TextDrawTest, MeasuringMakesNoTextureOnlyDrawingDoes) {
    struct Case {
        const char* What;
        bool MeasuredFirst;
    };
    const Case cases[] = {{"drawn straight away", false}, {"measured first", true}};
    TextStyle style;
    style.PixelSize = 24;
    style.Tint = Color::White();
    std::vector<Rect> inks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Text::ClearCache();
        // Counted after the cache is cleared, so textures released from the previous case cannot
        // hide the new one.
        const std::size_t before = RenderBackend::TrackedTextureCount();
        if (c.MeasuredFirst) {
            // The sizes 40 to 10 include 24, the size drawn below, so the drawing meets text that
            // was already measured but has no texture yet.
            for (int px = 40; px >= 10; --px) Text::Measure("Mochi sings", px);
            EXPECT_EQ(RenderBackend::TrackedTextureCount(), before);
        }
        const PixelImage img = DrawFrame("Mochi sings", {0.f, 0.f, 300.f, 100.f}, style);
        EXPECT_EQ(RenderBackend::TrackedTextureCount(), before + 1);
        EXPECT_GT(Text::Measure("Mochi sings", 24).x, 60.f);
        EXPECT_EQ(RenderBackend::TrackedTextureCount(), before + 1);
        inks.push_back(InkBounds(img));
    }
    ASSERT_EQ(inks.size(), 2u);
    EXPECT_GT(inks[0].w, 60.f);
    EXPECT_EQ(inks[0].x, inks[1].x);
    EXPECT_EQ(inks[0].y, inks[1].y);
    EXPECT_EQ(inks[0].w, inks[1].w);
    EXPECT_EQ(inks[0].h, inks[1].h);
}

TEST_F(TextDrawTest, AColourChangeReusesTheRenderedText) {
    TextStyle style;
    style.PixelSize = 24;
    style.Tint = Color::White();
    DrawFrame("+150", {0.f, 0.f, 300.f, 100.f}, style);
    const auto renders = Text::Stats().Renders;
    style.Tint = Color::Red();
    PixelImage img = DrawFrame("+150", {0.f, 0.f, 300.f, 100.f}, style);
    // The same string at the same size in another tint adds no render, so the colour must be
    // applied when drawing.
    EXPECT_EQ(Text::Stats().Renders, renders);
    bool red = false;
    // Green and blue must be low as well, because a pixel still white from the first tint would
    // also have high red.
    for (std::size_t i = 0; i < img.Rgba.size(); i += 4)
        red = red || (img.Rgba[i] > 200 && img.Rgba[i + 1] < 60 && img.Rgba[i + 2] < 60);
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace mc
