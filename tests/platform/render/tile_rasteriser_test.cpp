// Tiles of big pictures made ahead of the view on the rasteriser's thread: the same pixels
// as tiles made in the frame that shows them, a jump still drawn right, the budget kept.
#include "platform/render/detail/tile_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// 1200 x 300 user units: a gradient, a sun over a tile seam, a translucent band at the
// bottom and eight coloured columns, each in its own colour, to tell places apart.
std::string StripedSvg() {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"300\" "
        "viewBox=\"0 0 1200 300\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" "
        "x2=\"0%\" y2=\"100%\"><stop offset=\"0\" stop-color=\"#3080ff\"/><stop offset=\"1\" "
        "stop-color=\"#ffe0a0\"/></linearGradient></defs>"
        "<rect width=\"1200\" height=\"260\" fill=\"url(#g)\"/>"
        "<circle cx=\"171\" cy=\"100\" r=\"60\" fill=\"#ffcc00\"/>"
        "<rect y=\"260\" width=\"1200\" height=\"40\" fill=\"#208020\" fill-opacity=\"0.5\"/>";
    const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00",
                             "#ff00ff", "#00ffff", "#ffffff", "#800000"};
    for (int i = 0; i < 8; ++i)
        svg += "<rect x=\"" + std::to_string(40 + 150 * i) + "\" y=\"150\" width=\"40\" " +
               "height=\"60\" fill=\"" + colours[i] + "\"/>";
    return svg + "</svg>";
}

TEST(TileRasteriserTest, AClaimedTileIsMadeOnceWhetherWaitingOrBegun) {
    auto svg = std::make_shared<const std::string>(StripedSvg());
    detail::TileRasteriser rasteriser;
    // Eight blocks of one column each; the last ones are still waiting when claimed, the
    // first may be under way or done.
    for (int col = 0; col < 8; ++col) {
        detail::TileJob job;
        job.SourceId = 7;
        job.W = 3600, job.H = 900;
        job.TileW = 512, job.TileH = 1024;
        job.C0 = job.C1 = col;
        job.R0 = job.R1 = 0;
        job.Svg = svg;
        rasteriser.Request(job);
    }
    std::vector<int> made(8, 0);
    auto count = [&](std::vector<detail::DoneJob> done) {
        for (auto& d : done) {
            ASSERT_EQ(d.Tiles.size(), 1u);
            ++made[std::size_t(d.Tiles[0].Column)];
            EXPECT_FALSE(d.Tiles[0].Pieces.empty());
            for (auto& t : d.Tiles) detail::FreePieces(t.Pieces);
        }
    };
    for (int col : {7, 0, 6}) {
        count(rasteriser.Claim(7, 3600, 900, col, 0));
        count(rasteriser.TakeDone());
        EXPECT_EQ(made[std::size_t(col)], 1) << "column " << col;
    }
    // Another size of the same picture is not the same tile.
    count(rasteriser.Claim(7, 1800, 450, 3, 0));
    rasteriser.WaitIdle();
    count(rasteriser.TakeDone());
    EXPECT_EQ(made, std::vector<int>(8, 1));
    EXPECT_EQ(rasteriser.Waiting(), 0u);
}

class TilesAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("striped.svg", StripedSvg());
        Open();
    }
    void TearDown() override {
        Close();
    }
    // 400 x 200 pixels showing 4 x 2 world units; the picture three times its own size
    // (3600 x 900 pixels, many columns of tiles), its left edge at world x = `left`.
    void Open() {
        harness = std::make_unique<test::EngineHarness>();
        test::OpenOffscreenView(400, 200, 1.f);
        SpriteRef s = Sprites::LoadFile(dir.File("striped.svg"), {0.f, 0.5f});
        picture = GameObject::Create("Sky");
        picture->SetLocalScale({3.f, 3.f, 1.f});
        picture->AddComponent<SpriteRenderer>()->SetSprite(s);
    }
    void Close() {
        RenderBackend::WaitForTilesAhead();
        test::CloseOffscreenView();
        harness.reset();
        Sprites::ClearCache();
    }
    void PlaceAt(float left, float y = 0.f) { picture->SetPosition({left, y, 0.f}); }
    PixelImage Frame() { return test::CaptureFrame(*harness); }
    std::unique_ptr<test::EngineHarness> harness;
    test::TempDir dir;
    GameObject* picture = nullptr;
};

TEST_F(TilesAheadTest, WalkingOnFindsTheTilesMadeAheadWithTheSamePixels) {
    // The view walks right over the picture, 50 pixels a frame, the rasteriser keeping up.
    float left = -2.f;
    PlaceAt(left);
    harness->Step();
    const auto first = RenderBackend::TilesMade();
    EXPECT_GE(first.MadeInFrame, 1u);  // what the first frame shows
    for (int i = 0; i < 60; ++i) {
        RenderBackend::WaitForTilesAhead();
        left -= 0.5f;
        PlaceAt(left);
        harness->Step();
    }
    const PixelImage walked = Frame();
    const auto after = RenderBackend::TilesMade();
    // 30 units walked: 3,000 pixels, every column of the picture, none made in a frame.
    EXPECT_EQ(after.MadeInFrame, first.MadeInFrame);
    EXPECT_GE(after.MadeAhead, 6u);

    // The same place reached by a jump in a new window: its tiles made in the frame.
    Close();
    Open();
    PlaceAt(left);
    const PixelImage jumped = Frame();
    EXPECT_GE(RenderBackend::TilesMade().MadeInFrame, 1u);
    EXPECT_EQ(RenderBackend::TilesMade().MadeAhead, 0u);
    ASSERT_EQ(walked.Width, 400);
    ASSERT_EQ(jumped.Width, 400);
    EXPECT_EQ(walked.Rgba, jumped.Rgba);
}

TEST_F(TilesAheadTest, APictureComingIntoViewHasItsFirstTilesMadeAhead) {
    // The picture's left edge starts 4.5 units (450 pixels) right of the view's right edge
    // and comes closer by 30 pixels a frame.
    float left = 6.5f;
    PlaceAt(left);
    harness->Step();
    EXPECT_EQ(RenderBackend::TilesMade().MadeInFrame, 0u);  // nothing of it on screen
    for (int i = 0; i < 40; ++i) {
        RenderBackend::WaitForTilesAhead();
        left -= 0.3f;
        PlaceAt(left);
        harness->Step();
    }
    // 7.5 units in: the first two columns on screen, both made before they showed.
    const PixelImage img = Frame();
    EXPECT_EQ(RenderBackend::TilesMade().MadeInFrame, 0u);
    EXPECT_GE(RenderBackend::TilesMade().MadeAhead, 2u);
    EXPECT_GT(img.At(390, 10).b, 0.5f);  // the sky's gradient, not the black background
}

TEST_F(TilesAheadTest, AJumpAheadOfTheRasteriserStillDrawsTheRightPixels) {
    // Column i's coloured block is at raster x 3 * (40 + 150 i) .. + 120 and rows
    // 450..630; its middle row (90 pixels under the picture's middle) on the view's middle
    // row puts the picture's middle 0.9 units up.
    struct Jump {
        int Column;
        float Red, Green, Blue;
    };
    const Jump jumps[] = {{0, 1, 0, 0},    {5, 0, 1, 1}, {2, 0, 0, 1},
                          {7, 0.5f, 0, 0}, {6, 1, 1, 1}, {1, 0, 1, 0}};
    for (const Jump& j : jumps) {
        SCOPED_TRACE(::testing::Message() << "column " << j.Column);
        // The block's middle on the view's middle column (x 200), then a frame.
        const float blockMiddle = 3.f * (40.f + 150.f * float(j.Column)) + 60.f;
        PlaceAt(-blockMiddle / 100.f, 0.9f);
        const PixelImage img = Frame();
        const Color c = img.At(200, 100);
        EXPECT_NEAR(c.r, j.Red, 0.05f);
        EXPECT_NEAR(c.g, j.Green, 0.05f);
        EXPECT_NEAR(c.b, j.Blue, 0.05f);
    }
}

TEST_F(TilesAheadTest, TilesBeyondTheBudgetAreFreed) {
    // The budget of a 400 x 200 window holds a few of the picture's tiles, fewer than the
    // walk makes.
    const std::size_t budget = RenderBackend::TileBudgetBytes();
    ASSERT_GT(budget, 0u);
    float left = -2.f;
    for (int i = 0; i < 70; ++i) {
        RenderBackend::WaitForTilesAhead();
        PlaceAt(left);
        harness->Step();
        left -= 0.45f;
    }
    // Standing at the far end until what was made ahead is no longer new.
    harness->Step(150);
    RenderBackend::WaitForTilesAhead();
    harness->Step();
    const auto made = RenderBackend::TilesMade();
    EXPECT_GE(made.MadeAhead + made.MadeInFrame, 7u);
    // What is kept: the tiles on screen, within the budget otherwise. The view's 400 x 200
    // pixels lie over the columns 400 pixels fill, one more where they do not start at a
    // seam, and over raster rows 350..550 (the picture's middle at the view's).
    using RenderBackend::TILE_HEIGHT;
    using RenderBackend::TILE_WIDTH;
    const int columns = 399 / TILE_WIDTH + 2, rows = 549 / TILE_HEIGHT - 350 / TILE_HEIGHT + 1;
    const int rowPixels =
        std::min(900, (549 / TILE_HEIGHT + 1) * TILE_HEIGHT) - 350 / TILE_HEIGHT * TILE_HEIGHT;
    EXPECT_LE(RenderBackend::CachedTileCount(), std::size_t(columns * rows));
    EXPECT_LE(RenderBackend::CachedTileBytes(),
              std::max<std::size_t>(budget, std::size_t(columns * TILE_WIDTH * rowPixels * 4)));
}

TEST_F(TilesAheadTest, APreviewCameraAtAnotherScaleKeepsBothDrawnFromTiles) {
    // The window's view first, alone.
    PlaceAt(-2.f);
    harness->Step(40);
    const PixelImage alone = Frame();
    // A preview camera over the same place at half the window's scale (the picture 1800 x
    // 450 pixels there): each target settles at its own size, so neither falls back to
    // whole-picture rasters, and the window's pixels stay those drawn without the preview.
    GameObject* previewObj = GameObject::Create("Preview Camera");
    previewObj->SetPosition({0.f, 0.f, -10.f});
    auto* preview = previewObj->AddComponent<Camera>();
    preview->SetOrthographicSize(1.f);
    preview->SetTargetTexture(RenderTexture::Create(200, 100));
    const auto before = RenderBackend::TilesMade();
    for (int i = 0; i < 60; ++i) {
        RenderBackend::WaitForTilesAhead();
        harness->Step();
    }
    const PixelImage both = Frame();
    EXPECT_EQ(RenderBackend::CachedTextureCount(), 0u);
    const auto after = RenderBackend::TilesMade();
    EXPECT_GT(after.MadeAhead + after.MadeInFrame, before.MadeAhead + before.MadeInFrame);
    // The tiles of both targets on screen (one or two columns each), within the budget
    // otherwise.
    EXPECT_LE(RenderBackend::CachedTileBytes(),
              std::max<std::size_t>(RenderBackend::TileBudgetBytes(), 4 * 512 * 900 * 4));
    ASSERT_EQ(alone.Width, 400);
    ASSERT_EQ(both.Width, 400);
    EXPECT_EQ(alone.Rgba, both.Rgba);
}

}  // namespace
}  // namespace mc
