// Pictures a frame is about to draw, rasterised on a thread beside it: each made once
// whichever thread gets to it, the frame's pixels the same as without, what the frame did
// not take kept for the next, nothing left behind when the window closes.
#include "platform/render/detail/sprite_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// 120 x 80 user units, not symmetric either way (a mirrored picture differs): a red block at
// the top left, a blue disc at the bottom right, a half-clear green band across the middle.
constexpr const char* LOPSIDED_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\" "
    "viewBox=\"0 0 120 80\"><rect x=\"4\" y=\"4\" width=\"40\" height=\"24\" "
    "fill=\"#ff0000\"/><circle cx=\"96\" cy=\"60\" r=\"16\" fill=\"#0000ff\"/>"
    "<rect y=\"34\" width=\"120\" height=\"12\" fill=\"#00ff00\" fill-opacity=\"0.5\"/></svg>";

// The top-left pixel's red and the whole raster's size: enough to tell sizes and mirrorings.
struct Look {
    int W = 0, H = 0;
    Uint8 TopLeftRed = 0, BottomRightBlue = 0;
};
Look LookOf(SDL_Surface* s) {
    Look l{s->w, s->h, 0, 0};
    auto at = [s](int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                     y * s->pitch + x * 4),
                    s->format, &r, &g, &b, &a);
        return std::array<Uint8, 3>{r, g, b};
    };
    l.TopLeftRed = at(s->w / 8, s->h / 8)[0];
    l.BottomRightBlue = at(s->w * 4 / 5, s->h * 3 / 4)[2];
    return l;
}

TEST(SpriteRasteriserTest, EachPictureIsMadeOnceWhetherWaitingBegunOrMade) {
    detail::SpriteRasteriser rasteriser;
    // Eight sizes of one picture, then the first again (not queued twice).
    for (int i = 0; i < 8; ++i) {
        const int w = 60 + 30 * i, h = 40 + 20 * i;
        rasteriser.Request({detail::RasterKey{1, w, h, 0}, LOPSIDED_SVG, w, h, 0});
    }
    rasteriser.Request({detail::RasterKey{1, 60, 40, 0}, LOPSIDED_SVG, 60, 40, 0});
    std::vector<int> taken(8, 0);
    // The first asked for is the thread's last; the last its first; one in the middle.
    for (int i : {0, 7, 3}) {
        const int w = 60 + 30 * i, h = 40 + 20 * i;
        SDL_Surface* pixels = nullptr;
        ASSERT_TRUE(rasteriser.Take(detail::RasterKey{1, w, h, 0}, pixels)) << i;
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->w, w);
        EXPECT_EQ(pixels->h, h);
        ++taken[std::size_t(i)];
        SDL_FreeSurface(pixels);
        // Taken: no longer held, and not handed out again.
        EXPECT_FALSE(rasteriser.Holds(detail::RasterKey{1, w, h, 0}));
        EXPECT_FALSE(rasteriser.Take(detail::RasterKey{1, w, h, 0}, pixels));
    }
    // Never asked for (another mirroring of a size that was).
    SDL_Surface* none = nullptr;
    EXPECT_FALSE(rasteriser.Take(detail::RasterKey{1, 90, 60, 1}, none));
    rasteriser.WaitIdle();
    for (auto& [key, pixels] : rasteriser.TakeMade()) {
        ASSERT_NE(pixels, nullptr);
        const int i = (std::get<1>(key) - 60) / 30;
        EXPECT_EQ(std::get<2>(key), 40 + 20 * i);
        ++taken[std::size_t(i)];
        SDL_FreeSurface(pixels);
    }
    EXPECT_EQ(taken, std::vector<int>(8, 1));
    EXPECT_TRUE(rasteriser.TakeMade().empty());
}

TEST(SpriteRasteriserTest, MirroredRastersAreTheUnmirroredOnesTurned) {
    const struct {
        int Mirror;
        bool RedAtTopLeft, BlueAtBottomRight;
    } cases[] = {
        {RenderBackend::MIRROR_NONE, true, true},
        {RenderBackend::MIRROR_X, false, false},
        {RenderBackend::MIRROR_Y, false, false},
        {RenderBackend::MIRROR_X | RenderBackend::MIRROR_Y, false, false},
    };
    for (const auto& c : cases) {
        SDL_Surface* s = detail::RasteriseSvgSurface(LOPSIDED_SVG, 240, 160, c.Mirror);
        ASSERT_NE(s, nullptr);
        const Look l = LookOf(s);
        EXPECT_EQ(l.W, 240);
        EXPECT_EQ(l.H, 160);
        EXPECT_EQ(l.TopLeftRed > 200, c.RedAtTopLeft) << "mirror " << c.Mirror;
        EXPECT_EQ(l.BottomRightBlue > 200, c.BlueAtBottomRight) << "mirror " << c.Mirror;
        SDL_FreeSurface(s);
    }
}

class SpritePrefetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("lopsided.svg", LOPSIDED_SVG);
    }
    void TearDown() override {
        RenderBackend::SetPrefetching(true);
        RenderBackend::SetRasterBudget(0.0);
        if (Window::IsOpen()) test::CloseOffscreenView();
        Sprites::ClearCache();
    }
    // A 400 x 200 view at 100 pixels per unit with the picture four times: at its own size,
    // twice its size, mirrored each way, and at a size shared with one of the others.
    void Build() {
        test::OpenOffscreenView(400, 200, 1.f);
        SpriteRef s = Sprites::LoadFile(dir.File("lopsided.svg"));
        const struct {
            Vector3 At;
            float Scale;
            bool FlipX, FlipY;
        } placed[] = {{{-1.4f, 0.5f, 0.f}, 1.f, false, false},
                      {{0.2f, -0.3f, 0.f}, 2.f, true, false},
                      {{1.3f, 0.6f, 0.f}, 1.f, false, true},
                      {{-1.2f, -0.6f, 0.f}, 1.f, false, false}};
        int order = 0;
        for (const auto& p : placed) {
            SpriteRenderer* r = test::AddSprite("Picture", s, p.At, order++);
            r->Owner()->SetLocalScale({p.Scale, p.Scale, 1.f});
            r->SetFlipX(p.FlipX);
            r->SetFlipY(p.FlipY);
        }
    }
    PixelImage Frame() { return test::CaptureFrame(harness); }
    test::EngineHarness harness;
    test::TempDir dir;
};

TEST_F(SpritePrefetchTest, AFrameDrawsTheSamePixelsWithPicturesMadeAheadOrNot) {
    RenderBackend::SetPrefetching(false);
    Build();
    const PixelImage without = Frame();
    EXPECT_EQ(RenderBackend::PicturesMadeAhead(), 0u);
    test::CloseOffscreenView();
    Sprites::ClearCache();

    RenderBackend::SetPrefetching(true);
    Build();
    // What the frame will ask for, asked ahead and made before it starts: the picture at
    // its own size (twice: the fourth is the same raster), at twice that mirrored
    // sideways, at its own size upside down.
    SpriteRef s = Sprites::LoadFile(dir.File("lopsided.svg"));
    RenderBackend::Prefetch(*s->Source(), 120.f, 80.f);
    RenderBackend::Prefetch(*s->Source(), 120.f, 80.f);
    RenderBackend::Prefetch(*s->Source(), 240.f, 160.f, RenderBackend::MIRROR_X);
    RenderBackend::Prefetch(*s->Source(), 120.f, 80.f, RenderBackend::MIRROR_Y);
    RenderBackend::WaitForPicturesAhead();
    const PixelImage with = Frame();
    // The frame drew from those three and rasterised none of its own.
    EXPECT_EQ(RenderBackend::PicturesMadeAhead(), 3u);
    EXPECT_EQ(RenderBackend::CachedTextureCount(), 3u);
    ASSERT_EQ(with.Width, without.Width);
    ASSERT_EQ(with.Height, without.Height);
    EXPECT_EQ(with.Rgba, without.Rgba);
    // Something was drawn at all: the view is not its black background everywhere.
    EXPECT_GT(std::count_if(with.Rgba.begin(), with.Rgba.end(), [](std::uint8_t v) { return v > 200; }),
              1000);
}

// Past the frame's rasterising budget a picture waits for a later frame; one asked for
// ahead is made meanwhile and shows in the next frame without being rasterised there.
TEST_F(SpritePrefetchTest, APictureLeftForLaterByTheBudgetIsMadeMeanwhileAndKept) {
    Build();
    RenderBackend::SetRasterBudget(1e-9);
    Frame();
    RenderBackend::WaitForPicturesAhead();
    Frame();  // draws what was made meanwhile
    EXPECT_EQ(Draw::PicturesPostponed(), 0);
    Frame();
    EXPECT_EQ(Draw::PicturesPostponed(), 0);
    // Drawn whole, as a frame without a budget draws it.
    const PixelImage late = Frame();
    test::CloseOffscreenView();
    Sprites::ClearCache();
    RenderBackend::SetRasterBudget(0.0);
    RenderBackend::SetPrefetching(false);
    Build();
    EXPECT_EQ(Frame().Rgba, late.Rgba);
}

TEST_F(SpritePrefetchTest, WhatWasAskedForAndNotDrawnIsCachedAndFreedWithTheWindow) {
    Build();
    SpriteRef s = Sprites::LoadFile(dir.File("lopsided.svg"));
    Frame();
    const std::size_t cached = RenderBackend::CachedTextureCount();
    // Two sizes no picture is drawn at, asked for by hand.
    RenderBackend::Prefetch(*s->Source(), 333.f, 222.f);
    RenderBackend::Prefetch(*s->Source(), 40.f, 27.f, RenderBackend::MIRROR_X);
    RenderBackend::WaitForPicturesAhead();
    Frame();
    EXPECT_EQ(RenderBackend::CachedTextureCount(), cached + 2);
    // Asking again for what is cached asks nothing.
    const std::size_t ahead = RenderBackend::PicturesMadeAhead();
    RenderBackend::Prefetch(*s->Source(), 333.f, 222.f);
    RenderBackend::WaitForPicturesAhead();
    Frame();
    EXPECT_EQ(RenderBackend::PicturesMadeAhead(), ahead);
    // Asked for and the window closed before the frame's end: nothing is left behind.
    RenderBackend::Prefetch(*s->Source(), 555.f, 370.f);
    test::CloseOffscreenView();
    EXPECT_EQ(RenderBackend::TrackedTextureCount(), 0u);
    EXPECT_EQ(RenderBackend::CachedTextureCount(), 0u);
}

}  // namespace
}  // namespace mc
