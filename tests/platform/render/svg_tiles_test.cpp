// Big pictures drawn as tiles of a raster at their exact drawn size, only the tiles on screen.
#include "platform/render/detail/svg_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "platform/render/detail/render_backend.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// 1200 x 300 user units from (10, 20): a sky gradient, a sun that crosses tile borders, a
// half-transparent band at the bottom and three coloured columns to tell places apart.
constexpr const char* WIDE_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"300\" "
    "viewBox=\"10 20 1200 300\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" "
    "y2=\"100%\"><stop offset=\"0\" stop-color=\"#3080ff\"/><stop offset=\"1\" "
    "stop-color=\"#ffe0a0\"/></linearGradient></defs>"
    "<rect x=\"10\" y=\"20\" width=\"1200\" height=\"300\" fill=\"url(#g)\"/>"
    "<circle cx=\"522\" cy=\"120\" r=\"77.3\" fill=\"#ffcc00\"/>"
    "<rect x=\"10\" y=\"20\" width=\"100\" height=\"300\" fill=\"#ff0000\"/>"
    "<rect x=\"610\" y=\"20\" width=\"100\" height=\"300\" fill=\"#00ff00\"/>"
    "<rect x=\"1110\" y=\"20\" width=\"100\" height=\"300\" fill=\"#0000ff\"/>"
    "</svg>";

int MaxDifference(const SDL_Surface& a, const SDL_Rect& inA, const SDL_Surface& b) {
    int worst = 0;
    for (int y = 0; y < inA.h; ++y) {
        for (int x = 0; x < inA.w; ++x) {
            const auto* p =
                static_cast<const Uint8*>(a.pixels) + (inA.y + y) * a.pitch + (inA.x + x) * 4;
            const auto* q = static_cast<const Uint8*>(b.pixels) + y * b.pitch + x * 4;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
        }
    }
    return worst;
}

TEST(SvgTilesTest, ARegionHasThePixelsOfTheSamePartOfTheWholeRaster) {
    const int w = 1800, h = 450;  // 1.5 x the picture's own size
    SDL_Surface* whole = detail::RasteriseSvgRegion(WIDE_SVG, w, h, {0, 0, w, h});
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->w, w);
    ASSERT_EQ(whole->h, h);
    // Regions across the sun's edge, at the right border, a single pixel, an odd size.
    const SDL_Rect regions[] = {
        {512, 0, 512, 450}, {1700, 100, 100, 350}, {777, 180, 1, 1}, {600, 77, 333, 211}};
    for (const SDL_Rect& r : regions) {
        SDL_Surface* part = detail::RasteriseSvgRegion(WIDE_SVG, w, h, r);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->w, r.w);
        EXPECT_EQ(part->h, r.h);
        // The gradient's colour steps may round a few levels apart; shapes line up exactly.
        EXPECT_LE(MaxDifference(*whole, r, *part), 4) << "region at " << r.x << ", " << r.y;
        SDL_FreeSurface(part);
    }
    SDL_FreeSurface(whole);
}

// A tile made in part (the pixels a view shows first) and then its rest: the two together
// hold the whole tile's pixels, every visible one exactly once, and the part made first is
// left as it was.
TEST(SvgTilesTest, ATileMadeInPartAndThenItsRestHoldTheWholeTile) {
    const int w = 1800, h = 450, tileW = 512, tileH = 200;
    SDL_Surface* whole = detail::RasteriseSvgRegion(WIDE_SVG, w, h, {0, 0, w, h});
    ASSERT_NE(whole, nullptr);
    const detail::PieceFormats formats = detail::PieceFormatsFor(SDL_PIXELFORMAT_RGB888);
    struct Case {
        const char* Name;
        detail::PixelPart First;  // the raster's pixels made first
    };
    const Case cases[] = {
        {"inside one tile", {600, 50, 800, 150}},
        {"a tile's corner", {0, 0, 100, 100}},
        {"across seams", {1000, 150, 1100, 250}},
        {"the short and narrow last tiles' ends", {1700, 420, 1800, 450}},
        {"whole tiles", {0, 0, 1024, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const detail::PixelPart& f = c.First;
        const int c0 = f.X0 / tileW, c1 = (f.X1 - 1) / tileW;
        const int r0 = f.Y0 / tileH, r1 = (f.Y1 - 1) / tileH;
        std::vector<detail::MadeTile> tiles =
            detail::RasteriseTiles(WIDE_SVG, w, h, tileW, tileH, c0, c1, r0, r1, formats, f);
        ASSERT_EQ(tiles.size(), std::size_t((c1 - c0 + 1) * (r1 - r0 + 1)));
        for (detail::MadeTile& tile : tiles) {
            const int tx = tile.Column * tileW, tw = std::min(tileW, w - tx);
            const int ty = tile.Row * tileH, th = std::min(tileH, h - ty);
            const detail::PixelPart made{std::max(f.X0, tx) - tx, std::max(f.Y0, ty) - ty,
                                         std::min(f.X1, tx + tw) - tx,
                                         std::min(f.Y1, ty + th) - ty};
            EXPECT_EQ(tile.Made, made);
            // The rest, made on its own afterwards.
            detail::MadeTile rest = detail::RasteriseTileRest(WIDE_SVG, w, h, tileW, tileH,
                                                              tile.Column, tile.Row, made, formats);
            EXPECT_EQ(rest.Made, (detail::PixelPart{0, 0, tw, th}));
            std::vector<int> covered(std::size_t(tw * th), 0);
            int worst = 0;
            auto check = [&](const detail::TilePiece& p, bool first) {
                ASSERT_NE(p.Pixels, nullptr);
                for (int y = 0; y < p.Rect.h; ++y) {
                    for (int x = 0; x < p.Rect.w; ++x) {
                        const int px = p.Rect.x + x, py = p.Rect.y + y;
                        ASSERT_TRUE(px >= 0 && px < tw && py >= 0 && py < th) << px << ", " << py;
                        // The part made first holds only its pixels; the rest only the others.
                        ASSERT_EQ(px >= made.X0 && px < made.X1 && py >= made.Y0 && py < made.Y1,
                                  first)
                            << px << ", " << py;
                        ++covered[std::size_t(py * tw + px)];
                        Uint8 got[4], want[4];
                        SDL_GetRGBA(*reinterpret_cast<const Uint32*>(
                                        static_cast<const Uint8*>(p.Pixels->pixels) +
                                        y * p.Pixels->pitch + x * 4),
                                    p.Pixels->format, &got[0], &got[1], &got[2], &got[3]);
                        SDL_GetRGBA(*reinterpret_cast<const Uint32*>(
                                        static_cast<const Uint8*>(whole->pixels) +
                                        (ty + py) * whole->pitch + (tx + px) * 4),
                                    whole->format, &want[0], &want[1], &want[2], &want[3]);
                        for (int k = 0; k < 4; ++k)
                            worst = std::max(worst, std::abs(int(got[k]) - int(want[k])));
                    }
                }
            };
            for (const detail::TilePiece& p : tile.Pieces) check(p, true);
            for (const detail::TilePiece& p : rest.Pieces) check(p, false);
            // The picture is opaque everywhere: every pixel once.
            EXPECT_EQ(std::count(covered.begin(), covered.end(), 1),
                      std::ptrdiff_t(covered.size()));
            // The gradient's colour steps may round a few levels apart, and so may the
            // smoothing of an edge that falls exactly on a pixel's border (a part starts
            // elsewhere in the picture's coordinates); nothing is misplaced.
            EXPECT_LE(worst, 8);
            if (made == (detail::PixelPart{0, 0, tw, th})) {
                EXPECT_TRUE(rest.Pieces.empty());
            }
            detail::FreePieces(tile.Pieces);
            detail::FreePieces(rest.Pieces);
        }
    }
    SDL_FreeSurface(whole);
}

TEST(SvgTilesTest, TextWithoutASizeIsRefused) {
    EXPECT_EQ(detail::SvgRegionText("<html></html>", 10, 10, {0, 0, 5, 5}), "");
    EXPECT_EQ(detail::SvgRegionText("<svg xmlns=\"x\"><rect/></svg>", 10, 10, {0, 0, 5, 5}), "");
    // width and height alone serve as the view box.
    const std::string t = detail::SvgRegionText("<svg width=\"100\" height=\"50\"><rect/></svg>",
                                                200, 100, {20, 10, 40, 30});
    EXPECT_NE(t.find("viewBox=\"10 5 20 15\""), std::string::npos) << t;
    EXPECT_NE(t.find("width=\"40\" height=\"30\""), std::string::npos) << t;
    EXPECT_EQ(detail::RasteriseSvgRegion("<svg/>", 10, 10, {0, 0, 5, 5}), nullptr);
}

// Pieces of a tile: together they hold every pixel that is not clear, exactly once and
// unchanged; opaque pieces only opaque pixels; clear rows left out.
TEST(SvgTilesTest, PiecesHoldEveryVisiblePixelOnceAndOpaqueOnesOnlyOpaquePixels) {
    struct Case {
        const char* Name;
        // Alpha of pixel (x, y) of a 300 x 200 picture.
        int (*Alpha)(int x, int y);
        std::size_t MaxPieces;
        bool AnyOpaque, AnyBlended;
    };
    const Case cases[] = {
        {"opaque", [](int, int) { return 255; }, 1, true, false},
        {"clear", [](int, int) { return 0; }, 0, false, false},
        {"translucent", [](int, int) { return 128; }, 1, false, true},
        {"ground under a clear sky", [](int, int y) { return y < 90 ? 0 : 255; }, 1, true, false},
        {"a hill's slope",
         [](int x, int y) { return y >= 40 + x / 3 ? 255 : (y > 30 + x / 3 ? 100 : 0); }, 30, true,
         true},
        {"a translucent band over opaque", [](int, int y) { return y < 150 ? 255 : 90; }, 2, true,
         true},
    };
    const detail::PieceFormats formats = detail::PieceFormatsFor(SDL_PIXELFORMAT_RGB888);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 220, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        // The tile is the part at (10, 10); colours vary so a misplaced pixel shows.
        const SDL_Rect part{10, 10, 300, 200};
        auto pixel = [&](int x, int y) {
            return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
        };
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                *pixel(x, y) = SDL_MapRGBA(s->format, Uint8(x), Uint8(y), Uint8(x + y),
                                           Uint8(c.Alpha(x - part.x, y - part.y)));
        std::vector<detail::TilePiece> pieces = detail::CutIntoPieces(*s, part, formats);
        EXPECT_LE(pieces.size(), c.MaxPieces);
        std::vector<int> covered(std::size_t(part.w * part.h), 0);
        bool anyOpaque = false, anyBlended = false;
        for (const detail::TilePiece& p : pieces) {
            ASSERT_NE(p.Pixels, nullptr);
            ASSERT_EQ(p.Pixels->w, p.Rect.w);
            ASSERT_EQ(p.Pixels->h, p.Rect.h);
            EXPECT_EQ(p.Pixels->format->format, p.Opaque ? formats.Opaque : formats.Blended);
            (p.Opaque ? anyOpaque : anyBlended) = true;
            for (int y = 0; y < p.Rect.h; ++y) {
                for (int x = 0; x < p.Rect.w; ++x) {
                    const int tx = p.Rect.x + x, ty = p.Rect.y + y;
                    ++covered[std::size_t(ty * part.w + tx)];
                    Uint8 r, g, b, a, wr, wg, wb, wa;
                    const Uint32 got = *reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(p.Pixels->pixels) + y * p.Pixels->pitch + x * 4);
                    SDL_GetRGBA(got, p.Pixels->format, &r, &g, &b, &a);
                    SDL_GetRGBA(*pixel(part.x + tx, part.y + ty), s->format, &wr, &wg, &wb, &wa);
                    ASSERT_EQ(std::tie(r, g, b), std::tie(wr, wg, wb)) << tx << ", " << ty;
                    if (p.Opaque) {
                        ASSERT_EQ(wa, 255) << tx << ", " << ty;
                    } else {
                        ASSERT_EQ(a, wa) << tx << ", " << ty;
                    }
                }
            }
        }
        EXPECT_EQ(anyOpaque, c.AnyOpaque);
        EXPECT_EQ(anyBlended, c.AnyBlended);
        for (int y = 0; y < part.h; ++y) {
            for (int x = 0; x < part.w; ++x) {
                const int n = covered[std::size_t(y * part.w + x)];
                ASSERT_LE(n, 1) << x << ", " << y;
                if (c.Alpha(x, y) > 0) {
                    ASSERT_EQ(n, 1) << x << ", " << y;
                }
            }
        }
        detail::FreePieces(pieces);
        SDL_FreeSurface(s);
    }
}

using RenderBackend::TILE_WIDTH;

// The tile columns over raster pixels x0..x1 - 1.
std::size_t Columns(int x0, int x1) {
    return std::size_t((x1 - 1) / TILE_WIDTH - x0 / TILE_WIDTH + 1);
}

class TiledDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("wide.svg", WIDE_SVG);
        // 400 x 200 pixels showing 4 x 2 world units: 100 pixels per unit, the picture's own.
        camera = test::OpenOffscreenView(400, 200, 1.f);
    }
    void TearDown() override {
        test::CloseOffscreenView();
        Sprites::ClearCache();
    }
    PixelImage Frame() { return test::CaptureFrame(harness); }
    test::EngineHarness harness;
    test::TempDir dir;
    Camera* camera = nullptr;
};

TEST_F(TiledDrawTest, OnlyTheTilesOnScreenAreMadeAndTheyLineUp) {
    SpriteRef s = Sprites::LoadFile(dir.File("wide.svg"), {0.f, 0.5f});
    GameObject* go = GameObject::Create("Sky");
    // Left edge at x = -2 (the screen's left), so screen pixel x is picture pixel x.
    go->SetPosition({-2.f, 0.f, 0.f});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    const std::size_t before = RenderBackend::CachedTileCount();
    PixelImage img = Frame();
    // 400 of 1200 pixels are on screen: only the columns of tiles over them.
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, Columns(0, 400));
    ASSERT_EQ(img.Width, 400);
    EXPECT_GT(img.At(50, 100).r, 0.95f);  // the red column
    EXPECT_LT(img.At(50, 100).g, 0.05f);
    EXPECT_GT(img.At(300, 10).b, 0.8f);  // the gradient's blue top
    // Moving right by 3 units shows picture pixels 300..700: both sides of the seam at 512.
    go->SetPosition({-5.f, 0.f, 0.f});
    img = Frame();
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, Columns(0, 700));
    EXPECT_GT(img.At(350, 100).g, 0.95f);  // the green column at picture x 600..700
    EXPECT_LT(img.At(350, 100).r, 0.05f);
    // The sun crosses the seam at picture x 512 (screen 212): no gap on either side.
    static_assert(512 % TILE_WIDTH == 0, "picture x 512 is a seam between tiles");
    for (int x : {210, 211, 212, 213}) {
        const Color c = img.At(x, 100);
        EXPECT_GT(c.r, 0.95f) << x;
        EXPECT_GT(c.g, 0.7f) << x;
        EXPECT_LT(c.b, 0.1f) << x;
    }
}

TEST_F(TiledDrawTest, AViewSeenFirstMakesWhatItShowsAndTheRestFollowsWithoutAChange) {
    SpriteRef s = Sprites::LoadFile(dir.File("wide.svg"), {0.f, 0.5f});
    GameObject* go = GameObject::Create("Sky");
    // Picture pixels 400..800 on screen; with the 64 pixels around them, 336..864 are made,
    // which ends inside a tile on both sides.
    constexpr int X0 = 400, X1 = 800, MADE0 = X0 - 64, MADE1 = X1 + 64;
    static_assert(MADE0 % TILE_WIDTH != 0 && MADE1 % TILE_WIDTH != 0);
    go->SetPosition({-6.f, 0.f, 0.f});
    go->AddComponent<SpriteRenderer>()->SetSprite(s);
    const std::size_t tiles = RenderBackend::CachedTileCount();
    const std::size_t bytes = RenderBackend::CachedTileBytes();
    const PixelImage first = Frame();
    // Every tile on screen, each only in the columns on screen and 64 pixels around them
    // (all of the picture's 300 rows are on screen), not in all of its columns.
    const std::size_t shown = Columns(X0, X1);
    EXPECT_EQ(RenderBackend::CachedTileCount() - tiles, shown);
    EXPECT_EQ(RenderBackend::CachedTileBytes() - bytes, std::size_t((MADE1 - MADE0) * 300 * 4));
    ASSERT_EQ(first.Width, 400);
    EXPECT_GT(first.At(250, 100).g, 0.95f);  // the green column at picture x 600..700
    // The rest comes from the rasteriser's thread; what is on screen stays as it was.
    RenderBackend::WaitForTilesAhead();
    const PixelImage second = Frame();
    EXPECT_EQ(second.Rgba, first.Rgba);
    EXPECT_GE(RenderBackend::CachedTileBytes() - bytes,
              std::size_t(shown) * std::size_t(TILE_WIDTH) * 300 * 4);
    // Moving back to picture pixels 300..700, within those tiles, finds them whole: nothing
    // made in a frame.
    static_assert(300 / TILE_WIDTH >= X0 / TILE_WIDTH && 699 / TILE_WIDTH <= (X1 - 1) / TILE_WIDTH);
    const std::size_t inFrames = RenderBackend::TilesMade().MadeInFrame;
    go->SetPosition({-5.f, 0.f, 0.f});
    const PixelImage moved = Frame();
    EXPECT_EQ(RenderBackend::TilesMade().MadeInFrame, inFrames);
    EXPECT_GT(moved.At(350, 100).g, 0.95f);  // the green column at picture x 600..700
    EXPECT_GT(moved.At(100, 10).b, 0.8f);    // the gradient's blue top
}

TEST_F(TiledDrawTest, TintAndHalfAlphaStillBlendOverWhatIsBehind) {
    SpriteRef s = Sprites::LoadFile(dir.File("wide.svg"), {0.f, 0.5f});
    GameObject* go = GameObject::Create("Sky");
    go->SetPosition({-2.f, 0.f, 0.f});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    r->SetColor({1.f, 1.f, 1.f, 0.5f});
    PixelImage img = Frame();
    EXPECT_NEAR(img.At(50, 100).r, 0.5f, 0.03f);  // red at half over the black background
    r->SetColor({0.f, 1.f, 1.f, 1.f});            // opaque again, red taken out by the tint
    img = Frame();
    EXPECT_LT(img.At(50, 100).r, 0.03f);
    EXPECT_GT(img.At(350, 100).g, 0.0f);
}

// 1200 x 300: clear above a wavy edge about 120 units down, opaque green below, and a
// translucent yellow band near the bottom.
constexpr const char* GROUND_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"300\" "
    "viewBox=\"0 0 1200 300\"><path d=\"M0 120 C300 60 600 180 900 110 L1200 130 L1200 300 "
    "L0 300 Z\" fill=\"#3a8a3a\"/><rect y=\"250\" width=\"1200\" height=\"20\" fill=\"#ffff00\" "
    "fill-opacity=\"0.5\"/></svg>";

TEST_F(TiledDrawTest, WhatALaterOpaquePictureHidesIsLeftOutAndThePictureIsTheSame) {
    dir.Write("ground.svg", GROUND_SVG);
    struct Case {
        const char* Name;
        Color GroundTint;
        bool SkyFlipped;
        bool FewerPixels;  // the sky behind the ground is left out
    };
    const Case cases[] = {
        {"opaque ground", Color::White(), false, true},
        {"translucent ground hides nothing", {1.f, 1.f, 1.f, 0.6f}, false, false},
        {"tinted ground", {0.5f, 1.f, 0.8f, 1.f}, false, true},
        {"a flipped sky is drawn whole", Color::White(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto add = [&](const char* file, Vector2 pivot, Vector3 at, int order) {
            GameObject* go = GameObject::Create(file);
            go->SetPosition(at);
            auto* r = go->AddComponent<SpriteRenderer>();
            r->SetSprite(Sprites::LoadFile(dir.File(file), pivot));
            r->SetSortingOrder(order);
            return r;
        };
        // The sky's left edge on the view's (its middle at x = 4 flips it in place).
        SpriteRenderer* sky = add("wide.svg", {0.5f, 0.5f}, {4.f, 0.f, 0.f}, 0);
        sky->SetFlipX(c.SkyFlipped);
        // A small picture between the two, half behind the ground's edge.
        SpriteRenderer* sun = add("wide.svg", {0.5f, 0.5f}, {0.f, 0.3f, 0.f}, 1);
        sun->Owner()->SetLocalScale({0.1f, 0.4f, 1.f});
        SpriteRenderer* ground = add("ground.svg", {0.f, 0.f}, {-2.5f, -2.f, 0.f}, 2);
        ground->SetColor(c.GroundTint);
        harness.Step(2);
        RenderBackend::SetTiledPlanning(false);
        const PixelImage whole = Frame();
        const std::size_t wholePixels = RenderBackend::TiledPixelsLastFrame();
        RenderBackend::SetTiledPlanning(true);
        const PixelImage planned = Frame();
        const std::size_t plannedPixels = RenderBackend::TiledPixelsLastFrame();
        ASSERT_EQ(whole.Width, 400);
        EXPECT_EQ(planned.Rgba, whole.Rgba);
        EXPECT_GT(plannedPixels, 0u);
        // The sky's blue (or, flipped, red) column at the left, above the ground.
        const Color left = planned.At(50, 10);
        EXPECT_GT(c.SkyFlipped ? left.b : left.r, 0.9f);
        if (c.FewerPixels) {
            // The ground's opaque part covers about half the view, and that much of the sky
            // is left out.
            EXPECT_LT(plannedPixels, wholePixels * 4 / 5) << plannedPixels << " of " << wholePixels;
        } else {
            EXPECT_EQ(plannedPixels, wholePixels);
        }
        for (SpriteRenderer* r : {sky, sun, ground}) GameObject::Destroy(r->Owner());
        harness.Step();
    }
}

TEST_F(TiledDrawTest, APictureHiddenWholeBehindAnOpaqueOneIsNotEvenRasterised) {
    dir.Write("ground.svg", GROUND_SVG);
    auto add = [&](const char* file, int order) {
        GameObject* go = GameObject::Create(file);
        go->SetPosition({-2.f, 0.f, 0.f});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Sprites::LoadFile(dir.File(file), {0.f, 0.5f}));
        r->SetSortingOrder(order);
        return r;
    };
    add("ground.svg", 0);  // behind
    add("wide.svg", 1);    // opaque over the whole view
    const std::size_t before = RenderBackend::CachedTileCount();
    const PixelImage planned = Frame();
    // Only the front picture's tiles on screen; those of the one behind it are not made.
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, Columns(0, 400));
    RenderBackend::SetTiledPlanning(false);
    const PixelImage whole = Frame();
    RenderBackend::SetTiledPlanning(true);
    EXPECT_EQ(RenderBackend::CachedTileCount() - before, 2 * Columns(0, 400));
    EXPECT_EQ(planned.Rgba, whole.Rgba);
}

}  // namespace
}  // namespace mc
