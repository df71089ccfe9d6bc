// Big pictures under a loading cover: no frame rasterises their tiles, the rasteriser's
// thread does, and once all are in they show what one rasterisation of the whole shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/detail/render_backend.h"
#include "platform/render/detail/svg_tiles.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// 1200 x 300: a gradient, shapes in tile columns of their own and a sun across the seam at
// x 512.
constexpr const char* WIDE_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"300\" "
    "viewBox=\"0 0 1200 300\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" "
    "y2=\"100%\"><stop offset=\"0\" stop-color=\"#3080ff\"/><stop offset=\"1\" "
    "stop-color=\"#ffe0a0\"/></linearGradient></defs>"
    "<rect x=\"0\" y=\"0\" width=\"1200\" height=\"300\" fill=\"url(#g)\"/>"
    "<circle cx=\"512\" cy=\"120\" r=\"77.3\" fill=\"#ffcc00\"/>"
    "<rect x=\"100\" y=\"150\" width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
    "<ellipse cx=\"800\" cy=\"200\" rx=\"60\" ry=\"30\" fill=\"#00ff00\"/>"
    "<path d=\"M1100 50 L1150 250 L1050 250 Z\" fill=\"#0000ff\"/>"
    "</svg>";

// The tiles of the 1200 x 300 picture: one row of columns.
constexpr std::size_t TILES = (1200 + RenderBackend::TILE_WIDTH - 1) / RenderBackend::TILE_WIDTH;
static_assert(300 <= RenderBackend::TILE_HEIGHT);

// The captured frame against one rasterisation of the whole picture.
void ExpectTheWholePicture(const PixelImage& img) {
    ASSERT_EQ(img.Width, 1200);
    ASSERT_EQ(img.Height, 300);
    SDL_Surface* whole = detail::RasteriseSvgRegion(WIDE_SVG, 1200, 300, {0, 0, 1200, 300});
    ASSERT_NE(whole, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(whole);
    ASSERT_NE(rgba, nullptr);
    int worst = 0;
    for (int y = 0; y < 300; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < 1200; ++x) {
            const Color c = img.At(x, y);
            const float got[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k)
                worst =
                    std::max(worst, std::abs(int(std::lround(got[k] * 255.f)) - row[x * 4 + k]));
        }
    }
    // The gradient's colour steps may round a few levels apart; shapes line up exactly.
    EXPECT_LE(worst, 4);
    SDL_FreeSurface(rgba);
}

class CoveredTilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("wide.svg", WIDE_SVG);
        // The whole picture at its own size: 1200 x 300 pixels show 12 x 3 world units.
        test::OpenOffscreenView(1200, 300, 1.5f);
        SpriteRef s = Sprites::LoadFile(dir.File("wide.svg"), {0.f, 0.5f});
        GameObject* go = GameObject::Create("Sky");
        go->SetPosition({-6.f, 0.f, 0.f});
        go->AddComponent<SpriteRenderer>()->SetSprite(s);
    }
    void TearDown() override {
        Draw::SetFramesCovered(false);
        RenderBackend::SetRasterBudget(0.0);
        test::CloseOffscreenView();
        Sprites::ClearCache();
    }
    test::EngineHarness harness;
    test::TempDir dir;
};

TEST_F(CoveredTilesTest, UnderACoverTheTilesComeFromTheOtherThreadAndMatchTheWholePicture) {
    RenderBackend::SetRasterBudget(1e-9);
    Draw::SetFramesCovered(true);
    const std::size_t before = RenderBackend::CachedTileCount();
    const std::size_t inFrame = RenderBackend::TilesMade().MadeInFrame;
    harness.Step();
    EXPECT_EQ(Draw::PicturesPostponed(), 1) << "the picture waits for its tiles";
    RenderBackend::WaitForTilesAhead();
    harness.Step();
    EXPECT_EQ(Draw::PicturesPostponed(), 0) << "and is drawn whole once they are back";
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, TILES);
    EXPECT_EQ(RenderBackend::TilesMade().MadeInFrame, inFrame) << "no frame made one itself";
    Draw::SetFramesCovered(false);
    Window::RequestCapture();
    harness.Step();
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, TILES) << "nothing left to make";
    ExpectTheWholePicture(Window::LastCapture());
}

// A frame read back (a screenshot) is whole even under a cover.
TEST_F(CoveredTilesTest, ACapturedFrameUnderACoverIsWhole) {
    RenderBackend::SetRasterBudget(1e-9);
    Draw::SetFramesCovered(true);
    Window::RequestCapture();
    harness.Step();
    EXPECT_EQ(Draw::PicturesPostponed(), 0);
    ExpectTheWholePicture(Window::LastCapture());
}

// Uncovered, a picture on screen is made in the frame that shows it (its columns rasterised
// side by side on the cores there are).
TEST_F(CoveredTilesTest, UncoveredFramesMakeEveryTileOnScreenAtOnce) {
    RenderBackend::SetRasterBudget(1e-9);
    const std::size_t before = RenderBackend::CachedTileCount();
    harness.Step();
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, TILES);
    EXPECT_EQ(Draw::PicturesPostponed(), 0);
    Window::RequestCapture();
    harness.Step();
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, TILES);
    ExpectTheWholePicture(Window::LastCapture());
}

}  // namespace
}  // namespace mc
