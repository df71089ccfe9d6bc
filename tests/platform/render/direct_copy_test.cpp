// Copies straight into the window's pixels on the software renderer give exactly what SDL's
// own copies give: the row blend against SDL_BlitSurface, a copy of a texture against
// SDL_RenderCopy (clipped, partly off the window, opaque or blended, tinted), a stretched copy
// against SDL_RenderCopyF, and a world of tiled pictures, exact-size sprites, breathing ones
// and labels drawn both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/detail/pixel_rows.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/surface_pixels.h"

namespace mc {
namespace {

// Pixels of a picture with alpha: a mix of clear, opaque and partly clear ones (`kind`
// chooses the mix), random colours, fixed seed.
std::vector<Uint32> Pixels(int n, int kind, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Uint32> out(static_cast<std::size_t>(n));
    for (Uint32& p : out) {
        Uint32 a = 0;
        switch (kind) {
            case 0:
                a = 0;
                break;  // all clear
            case 1:
                a = 255;
                break;  // all opaque
            case 2:
                a = rng() % 256;
                break;  // anything
            case 3:
                a = (rng() % 3 == 0) ? 0 : 255;
                break;  // clear and opaque runs
            case 4:
                a = (rng() % 2 == 0) ? 1 : 254;
                break;  // the edges of partial
            default:
                a = rng() % 2 == 0 ? 128 : rng() % 256;
                break;
        }
        p = (a << 24) | (rng() & 0xffffffu);
    }
    return out;
}

SDL_Surface* SurfaceOf(const std::vector<Uint32>& px, int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    test::WriteSurfacePixels(s, px);
    return s;
}

// A texture the backend tracks (so it can read its pixels) holding `px`, `w` x `h` in `format`.
SDL_Texture* TextureOf(const std::vector<Uint32>& px, int w, int h, Uint32 format) {
    SDL_Surface* s = SurfaceOf(px, w, h, format);
    SDL_Texture* t = RenderBackend::CreateTracked(s);
    SDL_FreeSurface(s);
    return t;
}

// Every pixel of `got` is `expected`'s. Otherwise how many differ and the first of them;
// `about` tells more of that pixel (what was drawn over what).
void ExpectSamePixels(const std::vector<Uint32>& got, const std::vector<Uint32>& expected,
                      const std::string& what,
                      const std::function<std::string(std::size_t)>& about = {}) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    int differ = 0;
    std::size_t first = got.size();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i]) {
            ++differ;
            if (first == got.size()) first = i;
        }
    if (differ == 0) return;
    std::ostringstream firstOne;
    firstOne << std::hex << got[first] << " for " << expected[first];
    if (about) firstOne << " (" << about(first) << ")";
    EXPECT_EQ(differ, 0) << what << "; first at " << std::dec << first << ": " << firstOne.str();
}

// What SDL's blit gives: `src` (`w` x `h` in the picture's format, tinted by `tint` if any)
// blended over `under` (in the window's format).
std::vector<Uint32> SdlsBlend(const std::vector<Uint32>& src, const std::vector<Uint32>& under,
                              int w, int h, Uint32 picture, Uint32 window,
                              std::optional<SDL_Color> tint = std::nullopt) {
    SDL_Surface* from = SurfaceOf(src, w, h, picture);
    SDL_Surface* onto = SurfaceOf(under, w, h, window);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    if (tint) {
        SDL_SetSurfaceColorMod(from, tint->r, tint->g, tint->b);
        SDL_SetSurfaceAlphaMod(from, tint->a);
    }
    EXPECT_EQ(SDL_BlitSurface(from, nullptr, onto, nullptr), 0) << SDL_GetError();
    std::vector<Uint32> blended = test::SurfacePixels(onto);
    SDL_FreeSurface(from);
    SDL_FreeSurface(onto);
    return blended;
}

// A row blend run the fast way or the plain one: (fast, src, dst, n, windowAlpha).
using RowBlend = std::function<void(bool, const Uint32*, Uint32*, int, bool)>;

// `rows` rows of `width` pixels of a picture (alpha of `kind`, from `seed`, in the `picture`
// format, tinted by `tint` if any) blended over rows of any alpha (from `underSeed`) in each of
// the window's formats: the fast row and the plain one give what SDL's blit gives.
void ExpectRowsBlendAsSdls(const RowBlend& blend, Uint32 picture, int width, int rows, int kind,
                           unsigned seed, unsigned underSeed,
                           std::optional<SDL_Color> tint = std::nullopt) {
    const std::vector<Uint32> src = Pixels(width * rows, kind, seed);
    const std::vector<Uint32> under = Pixels(width * rows, 2, underSeed);
    for (const Uint32 window : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(picture)) + " onto " +
                     SDL_GetPixelFormatName(window));
        const std::vector<Uint32> expected =
            SdlsBlend(src, under, width, rows, picture, window, tint);
        for (const bool fast : {true, false}) {
            std::vector<Uint32> got = under;
            for (int y = 0; y < rows; ++y)
                blend(fast, src.data() + y * width, got.data() + y * width, width,
                      window == SDL_PIXELFORMAT_ARGB8888);
            ExpectSamePixels(got, expected,
                             std::string(fast ? "fast" : "plain") +
                                 " row (AVX2: " + std::to_string(detail::BlendRowsUseAvx2()) + ")",
                             [&](std::size_t i) {
                                 std::ostringstream s;
                                 s << std::hex << "src " << src[i] << ", under " << under[i];
                                 return s.str();
                             });
        }
    }
}

TEST(PixelRowsTest, BlendingARowGivesWhatSdlsBlitGives) {
    struct Case {
        const char* What;
        int Kind;
        int Width;  // odd widths and widths around 8 try the tail after whole groups of 8
    };
    const Case cases[] = {{"all clear", 0, 9},        {"all opaque", 1, 16},
                          {"any alpha", 2, 37},       {"clear and opaque", 3, 64},
                          {"alpha 1 and 254", 4, 23}, {"one pixel", 2, 1},
                          {"seven pixels", 5, 7},     {"eight pixels", 5, 8}};
    constexpr int ROWS = 6;
    using Blend = void (*)(const Uint32*, Uint32*, int);
    struct Way {
        Uint32 Picture;  // the picture's format
        Blend Fast, Plain;
    };
    std::vector<Way> ways = {
        {SDL_PIXELFORMAT_ABGR8888, &detail::BlendSwappedRow, &detail::BlendSwappedRowPlain}};
    if (detail::SameOrderBlendIsSdls())
        ways.push_back({SDL_PIXELFORMAT_ARGB8888, &detail::BlendSameOrderRow,
                        &detail::BlendSameOrderRowPlain});
    for (const Way& way : ways)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            ExpectRowsBlendAsSdls([&](bool fast, const Uint32* src, Uint32* dst, int n,
                                      bool) { (fast ? way.Fast : way.Plain)(src, dst, n); },
                                  way.Picture, c.Width, ROWS, c.Kind, 7u + unsigned(c.Kind), 99u);
        }
}

TEST(PixelRowsTest, BlendingATintedRowGivesWhatSdlsBlitGives) {
    struct Case {
        const char* What;
        SDL_Color Tint;
        int Kind, Width;
    };
    const Case cases[] = {
        {"coloured", {200, 100, 50, 255}, 2, 37},
        {"half clear", {255, 255, 255, 128}, 2, 19},
        {"both", {10, 200, 255, 77}, 5, 64},
        {"a row longer than a piece", {10, 200, 255, 77}, 2, 150},
        {"both, opaque text", {90, 40, 250, 200}, 1, 9},
        {"both, clear pixels", {90, 40, 250, 200}, 0, 16},
        {"one pixel", {1, 2, 3, 4}, 2, 1},
        {"black, alpha 1 and 254", {0, 0, 0, 255}, 4, 23},
    };
    constexpr int ROWS = 5;
    using Tinted = void (*)(const Uint32*, Uint32*, int, SDL_Color, bool);
    // Text (its colours in the window's order) and a tinted SVG picture (the other way round).
    struct Way {
        Uint32 Picture;
        Tinted Fast, Plain;
    };
    const Way ways[] = {
        {SDL_PIXELFORMAT_ARGB8888, &detail::BlendTintedRow, &detail::BlendTintedRowPlain},
        {SDL_PIXELFORMAT_ABGR8888, &detail::BlendTintedSwappedRow,
         &detail::BlendTintedSwappedRowPlain}};
    for (const Way& way : ways)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            ExpectRowsBlendAsSdls(
                [&](bool fast, const Uint32* src, Uint32* dst, int n, bool windowAlpha) {
                    (fast ? way.Fast : way.Plain)(src, dst, n, c.Tint, windowAlpha);
                },
                way.Picture, c.Width, ROWS, c.Kind, 21u + unsigned(c.Kind), 98u, c.Tint);
        }
}

TEST(PixelRowsTest, ABlendedFillGivesWhatSdlsFillGives) {
    // The dim behind an open screen, and the edges of alpha.
    const SDL_Color colours[] = {{0, 0, 0, 115},     {250, 240, 214, 128}, {17, 200, 90, 1},
                                 {17, 200, 90, 254}, {120, 60, 30, 255},   {255, 255, 255, 77}};
    constexpr int ROWS = 3;
    for (const Uint32 windowFormat : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const SDL_Color c : colours) {
            for (const int width : {1, 7, 8, 37}) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(windowFormat)) + " alpha " +
                             std::to_string(c.a) + " width " + std::to_string(width));
                const std::vector<Uint32> under = Pixels(width * ROWS, 2, 97u);
                SDL_Surface* onto = SurfaceOf(under, width, ROWS, windowFormat);
                SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(onto);
                ASSERT_NE(sdl, nullptr) << SDL_GetError();
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(sdl, nullptr);
                SDL_RenderPresent(sdl);
                const std::vector<Uint32> expected = test::SurfacePixels(onto);
                SDL_DestroyRenderer(sdl);
                SDL_FreeSurface(onto);
                const bool alpha = windowFormat == SDL_PIXELFORMAT_ARGB8888;
                for (const bool fast : {true, false}) {
                    std::vector<Uint32> got = under;
                    for (int y = 0; y < ROWS; ++y) {
                        Uint32* row = got.data() + y * width;
                        if (fast) {
                            detail::BlendFillRow(row, width, c, alpha);
                        } else {
                            detail::BlendFillRowPlain(row, width, c, alpha);
                        }
                    }
                    ExpectSamePixels(got, expected, fast ? "fast row" : "plain row");
                }
            }
        }
    }
}

// The software renderer in an offscreen window (SDL reads its choice from the hint).
class DirectCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        test::OpenOffscreenView(160, 120);
        ASSERT_EQ(Window::RendererName(), "software");
    }
    void TearDown() override {
        RenderBackend::SetDirectCopies(true);
        test::CloseOffscreenView();
        Sprites::ClearCache();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    // The window's raw pixels after `draw`, drawn over a fixed pattern: straight into the
    // window's pixels where CopyExact can, or always through SDL. `direct` says how many
    // copies went straight.
    std::vector<Uint32> Drawn(bool straight, const std::function<void(SDL_Renderer*)>& draw,
                              std::size_t* direct = nullptr) {
        SDL_Renderer* ren = RenderBackend::Renderer();
        SDL_Surface* window = SDL_GetWindowSurface(RenderBackend::Window());
        SDL_SetRenderTarget(ren, nullptr);
        SDL_RenderSetClipRect(ren, nullptr);
        SDL_RenderFlush(ren);
        test::WriteSurfacePixels(window, Pixels(window->w * window->h, 2, 5u));
        RenderBackend::SetDirectCopies(straight);
        const std::size_t before = RenderBackend::DirectCopies();
        draw(ren);
        SDL_RenderFlush(ren);
        if (direct) *direct = RenderBackend::DirectCopies() - before;
        SDL_RenderSetClipRect(ren, nullptr);
        return test::SurfacePixels(window);
    }
    // `draw` gives the same pixels drawn straight into the window as through SDL, with
    // `straight` copies going straight (and none when told not to).
    void ExpectStraightAsSdl(const std::function<void(SDL_Renderer*)>& draw, std::size_t straight) {
        std::size_t direct = 0, none = 0;
        const std::vector<Uint32> sdl = Drawn(false, draw, &none);
        const std::vector<Uint32> mine = Drawn(true, draw, &direct);
        EXPECT_EQ(none, 0u);
        EXPECT_EQ(direct, straight);
        ExpectSamePixels(mine, sdl, "straight against SDL's");
    }
};

TEST_F(DirectCopyTest, ACopyIntoTheWindowIsSdlsOwnCopy) {
    SDL_Surface* window = SDL_GetWindowSurface(RenderBackend::Window());
    ASSERT_NE(window, nullptr);
    // A picture with alpha as the rasteriser gives it, and an opaque one in the window's own
    // format (a tile's opaque piece).
    SDL_Texture* pieceTexture =
        TextureOf(Pixels(50 * 40, 2, 13u), 50, 40, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pieceTexture, nullptr);
    SDL_Texture* blended = TextureOf(Pixels(50 * 40, 5, 11u), 50, 40, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* copied = TextureOf(Pixels(50 * 40, 1, 12u), 50, 40, window->format->format);
    ASSERT_NE(blended, nullptr);
    ASSERT_NE(copied, nullptr);

    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* What;
        SDL_Rect Dst;
        SDL_Rect Src = {0, 0, 50, 40};
        bool Blend = true;   // a picture blended (or an opaque piece copied)
        bool Piece = false;  // the partly clear piece in the window's own order of colours
        std::optional<SDL_Rect> Clip = std::nullopt;
        SDL_Color Tint = {255, 255, 255, 255};
        bool Straight = true;  // whether it is expected to go straight into the window
    };
    const Case cases[] = {
        {.What = "inside, blended", .Dst = {20, 30, 50, 40}},
        {.What = "inside, opaque", .Dst = {20, 30, 50, 40}, .Blend = false},
        {.What = "a part of it", .Dst = {3, 4, 31, 22}, .Src = {7, 5, 31, 22}},
        {.What = "off the left and top", .Dst = {-13, -9, 50, 40}},
        {.What = "off the right and bottom", .Dst = {131, 97, 50, 40}, .Blend = false},
        {.What = "clipped", .Dst = {40, 40, 50, 40}, .Clip = SDL_Rect{50, 45, 23, 17}},
        {.What = "clipped, opaque",
         .Dst = {40, 40, 50, 40},
         .Blend = false,
         .Clip = SDL_Rect{30, 60, 40, 9}},
        {.What = "outside the clip", .Dst = {0, 0, 50, 40}, .Clip = SDL_Rect{100, 100, 20, 20}},
        {.What = "wholly off the window", .Dst = {170, 10, 50, 40}},
        {.What = "tinted", .Dst = {20, 30, 50, 40}, .Tint = {200, 255, 255, 255}},
        {.What = "half clear", .Dst = {20, 30, 50, 40}, .Tint = {255, 255, 255, 128}},
        {.What = "tinted, opaque: SDL's",
         .Dst = {20, 30, 50, 40},
         .Blend = false,
         .Tint = {255, 255, 255, 128},
         .Straight = false},
        {.What = "scaled: SDL's", .Dst = {20, 30, 60, 40}, .Straight = false},
        {.What = "a partly clear piece",
         .Dst = {-5, 60, 50, 40},
         .Piece = true,
         .Straight = detail::SameOrderBlendIsSdls()},
        {.What = "a partly clear piece, tinted as text is",
         .Dst = {100, 70, 50, 40},
         .Piece = true,
         .Clip = SDL_Rect{0, 0, 140, 100},
         .Tint = {120, 200, 255, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto draw = [&](SDL_Renderer* ren) {
            if (c.Clip) SDL_RenderSetClipRect(ren, &*c.Clip);
            SDL_Texture* tex = !c.Blend ? copied : c.Piece ? pieceTexture : blended;
            RenderBackend::CopyExact(ren, tex, c.Src, c.Dst, c.Tint, c.Blend);
        };
        ExpectStraightAsSdl(draw, c.Straight ? 1u : 0u);
    }
    // Drawn into a render texture, a copy is SDL's.
    SDL_Texture* target = RenderBackend::CreateTrackedTarget(64, 64);
    ASSERT_NE(target, nullptr);
    std::size_t direct = 1;
    Drawn(
        true,
        [&](SDL_Renderer* ren) {
            SDL_SetRenderTarget(ren, target);
            RenderBackend::CopyExact(ren, blended, {0, 0, 50, 40}, {0, 0, 50, 40}, white, true);
            SDL_SetRenderTarget(ren, nullptr);
        },
        &direct);
    EXPECT_EQ(direct, 0u);
}

TEST_F(DirectCopyTest, AFillIntoTheWindowIsSdlsOwnFill) {
    struct Case {
        const char* What;
        Rect Where;
        Color Colour;
        bool Clip;
        SDL_Rect ClipRect;
    };
    const Color dim{0.f, 0.f, 0.f, 0.45f};
    const Case cases[] = {
        {"the whole window dimmed", {0.f, 0.f, 160.f, 120.f}, dim, false, {}},
        {"between pixels", {10.6f, 20.4f, 50.7f, 33.3f}, {0.9f, 0.5f, 0.2f, 0.6f}, false, {}},
        {"opaque", {10.6f, 20.4f, 50.7f, 33.3f}, {0.2f, 0.4f, 0.6f, 1.f}, false, {}},
        {"thinner than a pixel", {30.2f, 40.f, 0.4f, 0.3f}, dim, false, {}},
        {"off the left and top", {-20.7f, -5.5f, 60.f, 40.f}, dim, false, {}},
        {"off the right and bottom", {140.5f, 100.f, 60.f, 40.f}, dim, false, {}},
        {"clipped", {0.f, 0.f, 160.f, 120.f}, dim, true, {40, 30, 50, 20}},
        {"outside the clip", {0.f, 0.f, 30.f, 30.f}, dim, true, {100, 100, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto draw = [&](SDL_Renderer* ren) {
            if (c.Clip) SDL_RenderSetClipRect(ren, &c.ClipRect);
            Draw::FillRect(c.Where, c.Colour);
        };
        ExpectStraightAsSdl(draw, 1u);
    }
}

TEST_F(DirectCopyTest, AScaledCopyIntoTheWindowIsSdlsOwnCopy) {
    // A picture as the rasteriser gives it, and text's format (colours in the window's order).
    const std::vector<Uint32> picture = Pixels(40 * 30, 5, 31u);
    SDL_Texture* blended = TextureOf(picture, 40, 30, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* piece = TextureOf(Pixels(40 * 30, 2, 32u), 40, 30, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(blended, nullptr);
    ASSERT_NE(piece, nullptr);
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* What;
        SDL_FRect Dst;
        SDL_Rect Src = {0, 0, 40, 30};
        const SDL_Rect* Clip = nullptr;
        SDL_Color Tint = {255, 255, 255, 255};
        bool Text = false;
        bool Straight = true;  // expected straight into the window
    };
    const SDL_Rect clipAround{10, 10, 100, 90}, clipAcross{30, 30, 20, 20};
    const SDL_Rect clipLeft{0, 0, 60, 120};
    const Case cases[] = {
        {.What = "larger", .Dst = {20.f, 30.f, 61.f, 47.f}},
        {.What = "smaller", .Dst = {20.f, 30.f, 23.f, 17.f}},
        {.What = "breathing, between pixels", .Dst = {20.7f, 30.4f, 41.6f, 31.9f}},
        {.What = "the breath's next size", .Dst = {20.7f, 30.1f, 41.2f, 32.4f}},
        {.What = "back to the first", .Dst = {20.7f, 30.4f, 41.6f, 31.9f}},
        {.What = "a part of it", .Dst = {50.f, 20.f, 33.f, 28.f}, .Src = {5, 4, 21, 17}},
        {.What = "a part reaching past it",
         .Dst = {50.f, 20.f, 33.f, 28.f},
         .Src = {30, 20, 30, 30}},
        {.What = "off the left and top", .Dst = {-17.5f, -9.2f, 52.f, 39.f}},
        {.What = "off the right and bottom", .Dst = {131.f, 97.6f, 45.f, 34.f}},
        {.What = "wholly off the window", .Dst = {170.f, 10.f, 45.f, 34.f}},
        {.What = "within the clip", .Dst = {20.f, 30.f, 61.f, 47.f}, .Clip = &clipAround},
        {.What = "cut by the clip: SDL's",
         .Dst = {20.f, 30.f, 61.f, 47.f},
         .Clip = &clipAcross,
         .Straight = false},
        {.What = "cut by the clip and off the window",
         .Dst = {-20.f, 30.f, 61.f, 47.f},
         .Clip = &clipAcross},
        {.What = "off the window, the clip beside it",
         .Dst = {-20.f, 30.f, 61.f, 47.f},
         .Clip = &clipLeft},
        {.What = "half clear (a shadow)",
         .Dst = {20.3f, 60.f, 52.9f, 17.2f},
         .Tint = {255, 255, 255, 204}},
        {.What = "tinted", .Dst = {20.f, 30.f, 61.f, 47.f}, .Tint = {200, 120, 255, 150}},
        {.What = "text's format, tinted",
         .Dst = {-3.f, 80.f, 61.f, 47.f},
         .Tint = {90, 40, 250, 200},
         .Text = true},
        {.What = "text's format",
         .Dst = {3.f, 80.f, 61.f, 47.f},
         .Text = true,
         .Straight = detail::SameOrderBlendIsSdls()},
        {.What = "less than a pixel wide: SDL's",
         .Dst = {20.f, 30.f, 0.6f, 47.f},
         .Straight = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto draw = [&](SDL_Renderer* ren) {
            if (c.Clip) SDL_RenderSetClipRect(ren, c.Clip);
            RenderBackend::CopyScaled(ren, c.Text ? piece : blended, c.Src, c.Dst, c.Tint);
        };
        ExpectStraightAsSdl(draw, c.Straight ? 1u : 0u);
    }
    // Cut to whole pixels the size of the picture, it is copied as it is (SDL's plain copy; a
    // texture SDL has not stretched, whose copies SDL then makes another way).
    SDL_Texture* fresh = TextureOf(picture, 40, 30, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(fresh, nullptr);
    std::size_t direct = 0;
    auto whole = [&](SDL_Renderer* ren) {
        RenderBackend::CopyScaled(ren, fresh, {0, 0, 40, 30}, {12.9f, 7.2f, 40.6f, 30.99f}, white);
    };
    const std::vector<Uint32> straight = Drawn(true, whole, &direct);
    const std::vector<Uint32> sdl = Drawn(false, whole);
    EXPECT_EQ(direct, 1u);
    EXPECT_EQ(straight, sdl);
}

// A pass's copies wait and land together at its end (the band made up in the cache, the
// window's own pixels read only where the opaque copies leave some of it), pixel for pixel
// what SDL gives drawing them one by one.
TEST_F(DirectCopyTest, CopiesWaitingForTheEndOfAPassLandAsSdlDrawsThemOneByOne) {
    SDL_Surface* window = SDL_GetWindowSurface(RenderBackend::Window());
    ASSERT_NE(window, nullptr);
    auto texture = [&](int w, int h, int kind, unsigned seed, Uint32 format) {
        return TextureOf(Pixels(w * h, kind, seed), w, h, format);
    };
    SDL_Texture* ground = texture(160, 120, 1, 51u, window->format->format);
    SDL_Texture* figure = texture(40, 30, 5, 52u, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(figure, nullptr);
    const SDL_Color white{255, 255, 255, 255}, shadow{255, 255, 255, 204};
    const SDL_Rect whole{0, 0, 40, 30};
    struct Case {
        const char* What;
        SDL_Rect Ground;  // the part of the window the opaque picture covers
        bool SdlBetween;  // SDL draws something in the middle of the pass
        bool ReleaseOne;  // a picture freed while its copy waits
        bool Covered;     // the window's pixels are not even read
    };
    const Case cases[] = {
        {"the rows covered whole", {0, 0, 160, 120}, false, false, true},
        {"the rows covered but at the bottom", {0, 0, 160, 60}, false, false, false},
        {"half of the rows covered", {0, 0, 80, 120}, false, false, false},
        {"nothing opaque", {0, 0, 0, 0}, false, false, false},
        {"SDL drawing in between", {0, 0, 160, 120}, true, false, true},
        {"a picture freed while waiting", {0, 0, 160, 120}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Made anew for each case: SDL's stretch of a texture changes how it copies it after.
        SDL_Texture* once = texture(40, 30, 2, 53u, SDL_PIXELFORMAT_ABGR8888);
        SDL_Texture* freed = texture(40, 30, 2, 54u, SDL_PIXELFORMAT_ABGR8888);
        auto draw = [&](SDL_Renderer* ren) {
            RenderBackend::DeferWindowCopies(true);
            // Under the opaque picture: replaced by it.
            RenderBackend::CopyExact(ren, figure, whole, {10, 10, 40, 30}, white, true);
            if (c.Ground.w > 0)
                RenderBackend::CopyExact(ren, ground, {0, 0, c.Ground.w, c.Ground.h}, c.Ground,
                                         white, false);
            RenderBackend::CopyExact(ren, figure, whole, {60, 20, 40, 30}, white, true);
            RenderBackend::CopyExact(ren, figure, whole, {100, 35, 40, 30}, shadow, true);
            if (c.SdlBetween) {
                const SDL_Rect clip{65, 0, 30, 120};
                SDL_RenderSetClipRect(ren, &clip);  // a stretch SDL makes itself
                RenderBackend::CopyScaled(ren, once, whole, {50.f, 5.f, 61.f, 47.f}, white);
                SDL_RenderSetClipRect(ren, nullptr);
            } else {
                RenderBackend::CopyScaled(ren, once, whole, {50.f, 5.f, 61.f, 47.f}, white);
            }
            RenderBackend::CopyExact(ren, freed, whole, {70, 40, 40, 30}, white, true);
            if (c.ReleaseOne) RenderBackend::ReleaseTexture(freed);
            RenderBackend::CopyExact(ren, figure, whole, {-10, 45, 40, 30}, white, true);
            RenderBackend::DeferWindowCopies(false);
        };
        std::size_t direct = 0;
        const std::vector<Uint32> sdl = Drawn(false, draw);
        if (c.ReleaseOne) freed = texture(40, 30, 2, 54u, SDL_PIXELFORMAT_ABGR8888);
        const std::size_t unread = RenderBackend::BandsMadeWithoutTheWindow();
        const std::vector<Uint32> mine = Drawn(true, draw, &direct);
        EXPECT_GE(direct, 6u);
        EXPECT_EQ(RenderBackend::BandsMadeWithoutTheWindow() > unread, c.Covered);
        ExpectSamePixels(mine, sdl, "straight against SDL's");
        RenderBackend::ReleaseTexture(once);
        if (!c.ReleaseOne) RenderBackend::ReleaseTexture(freed);
    }
}

// A picture's clear margins are left out of its blend (each row only from its first to its
// last pixel that is not clear), which leaves the window as SDL's blend does.
TEST_F(DirectCopyTest, APicturesClearMarginsLeaveTheWindowAsSdlsBlendDoes) {
    // A diamond: clear around it, its rows' margins all widths, clear rows above and below;
    // inside, any alpha (clear pixels too) in both colour orders.
    constexpr int W = 45, H = 33;
    std::vector<Uint32> px = Pixels(W * H, 2, 61u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (y < 2 || y >= H - 2 || std::abs(x - 22) + std::abs(y - 16) > 14)
                px[std::size_t(y * W + x)] &= 0x00ffffffu;
    SDL_Texture* pictures[2] = {nullptr, nullptr};
    const Uint32 formats[2] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888};
    for (int i = 0; i < 2; ++i) {
        pictures[i] = TextureOf(px, W, H, formats[i]);
        ASSERT_NE(pictures[i], nullptr);
    }
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* What;
        SDL_Rect Src, Dst;
    };
    const Case cases[] = {
        {"whole", {0, 0, W, H}, {30, 20, W, H}},
        {"cut through the left margin", {0, 0, W, H}, {-4, 50, W, H}},
        {"cut through the middle", {0, 0, W, H}, {-22, 5, W, H}},
        {"cut through the right margin", {0, 0, W, H}, {118, 70, W, H}},
        {"cut through the right half", {0, 0, W, H}, {137, 80, W, H}},
        {"a part of it", {9, 3, 20, 25}, {60, 60, 20, 25}},
    };
    for (SDL_Texture* picture : pictures)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            for (const bool waiting : {false, true}) {
                auto draw = [&](SDL_Renderer* ren) {
                    RenderBackend::DeferWindowCopies(waiting);
                    RenderBackend::CopyExact(ren, picture, c.Src, c.Dst, white, true);
                    RenderBackend::DeferWindowCopies(false);
                };
                const std::vector<Uint32> sdl = Drawn(false, draw);
                std::size_t direct = 0;
                const std::vector<Uint32> mine = Drawn(true, draw, &direct);
                if (picture == pictures[0] || detail::SameOrderBlendIsSdls()) {
                    EXPECT_EQ(direct, 1u);
                }
                ExpectSamePixels(mine, sdl, waiting ? "waiting" : "at once");
            }
        }
    // Stretched (a figure breathing), its margins are the stretched picture's.
    SDL_Texture* fresh = pictures[0];
    for (const SDL_FRect& dst :
         {SDL_FRect{-9.5f, 30.2f, 61.3f, 40.9f}, SDL_FRect{120.4f, 3.f, 52.f, 29.f}}) {
        auto draw = [&](SDL_Renderer* ren) {
            RenderBackend::CopyScaled(ren, fresh, {0, 0, W, H}, dst, white);
        };
        const std::vector<Uint32> sdl = Drawn(false, draw);
        const std::vector<Uint32> mine = Drawn(true, draw);
        ExpectSamePixels(mine, sdl,
                         "stretched to " + std::to_string(dst.w) + " x " + std::to_string(dst.h));
    }
}

TEST_F(DirectCopyTest, StretchedPicturesAreKeptWhileDrawnAndFreedWithTheirTexture) {
    const std::vector<Uint32> picture = Pixels(40 * 30, 5, 41u);
    SDL_Texture* a = TextureOf(picture, 40, 30, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* b = TextureOf(picture, 40, 30, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SDL_Renderer* ren = RenderBackend::Renderer();
    const SDL_Color white{255, 255, 255, 255};
    const std::size_t before = RenderBackend::ScaledRasterCount();
    auto draw = [&](SDL_Texture* t, float w) {
        RenderBackend::CopyScaled(ren, t, {0, 0, 40, 30}, {10.f, 10.f, w, 50.f}, white);
    };
    draw(a, 60.f);
    draw(a, 61.f);  // a new size takes the old one's place
    draw(b, 60.f);
    EXPECT_EQ(RenderBackend::ScaledRasterCount(), before + 2);
    EXPECT_EQ(RenderBackend::ScaledRasterBytes(), 61u * 50u * 4u + 60u * 50u * 4u);
    RenderBackend::ReleaseTexture(a);
    EXPECT_EQ(RenderBackend::ScaledRasterCount(), before + 1);
    // Not drawn for a while: freed.
    for (int i = 0; i < 40; ++i) RenderBackend::EndFrame();
    EXPECT_EQ(RenderBackend::ScaledRasterCount(), 0u);
}

// Labels over the world: white, coloured and half clear, one partly off the window.
struct Labels : EngineSystem {
    void DrawUI() override {
        if (!Text::FontAvailable()) return;
        TextStyle style;
        style.PixelSize = 22;
        Text::Draw("Pip 小米", {10.f, 10.f, 200.f, 40.f}, style);
        style.Tint = {0.9f, 0.3f, 0.1f, 1.f};
        Text::Draw("+118", {150.5f, 120.2f, 100.f, 40.f}, style);
        style.Tint = {0.2f, 0.4f, 1.f, 0.55f};
        style.Bold = true;
        Text::Draw("Juniper", {350.f, 200.f, 120.f, 40.f}, style);
    }
};

// A world as the game draws it: a big picture in tiles (opaque pieces copied, partly clear
// ones blended), pictures at one size frame after frame (exact-size rasters) partly off the
// window, a flipped one and a tinted one, pictures breathing (stretched), labels, after
// enough frames for the exact rasters.
PixelImage DrawWorld(const std::string& dir, bool straight, std::size_t& direct) {
    test::EngineHarness harness;
    test::OpenOffscreenView(400, 240, 1.2f);
    Labels labels;
    Engine::AddSystem(&labels);
    RenderBackend::SetDirectCopies(straight);
    const auto add = test::AddSprite;
    add("big", Sprites::LoadFile(dir + "/big.svg"), {1.f, 0.f, 0.f}, 0);
    add("small", Sprites::LoadFile(dir + "/small.svg"), {-0.6f, 0.2f, 0.f}, 1);
    add("edge", Sprites::LoadFile(dir + "/small.svg"), {-1.95f, 1.1f, 0.f}, 1);
    add("flipped", Sprites::LoadFile(dir + "/small.svg"), {0.7f, -0.4f, 0.f}, 1)->SetFlipX(true);
    add("tinted", Sprites::LoadFile(dir + "/small.svg"), {0.2f, 0.6f, 0.f}, 2)
        ->SetColor({1.f, 0.8f, 0.8f, 0.7f});
    // Figures breathing (their size changing a little every frame, so never an exact-size
    // raster), one with a half-clear shadow's tint, one partly off the window.
    SpriteRenderer* breathing[] = {
        add("breathing", Sprites::LoadFile(dir + "/small.svg"), {-0.2f, -0.5f, 0.f}, 3),
        add("shadow", Sprites::LoadFile(dir + "/small.svg"), {1.1f, 0.5f, 0.f}, 3),
        add("at the edge", Sprites::LoadFile(dir + "/small.svg"), {1.9f, -0.8f, 0.f}, 3)};
    breathing[1]->SetColor({1.f, 1.f, 1.f, 0.8f});
    auto breathe = [&](int frame) {
        for (SpriteRenderer* r : breathing) {
            const float t = 0.3f * float(frame);
            r->Owner()->SetLocalScale(
                {1.2f - 0.012f * std::sin(t), 1.2f + 0.03f * std::sin(t), 1.f});
        }
    };
    for (int i = 0; i < 40; ++i) {
        breathe(i);
        harness.Step();
    }
    breathe(40);
    const std::size_t before = RenderBackend::DirectCopies();
    Window::RequestCapture();
    harness.Step();
    direct = RenderBackend::DirectCopies() - before;
    PixelImage image = Window::LastCapture();
    RenderBackend::SetDirectCopies(true);
    test::CloseOffscreenView();
    Sprites::ClearCache();
    return image;
}

TEST(DirectCopyWorldTest, AWorldDrawnStraightIntoTheWindowIsTheSameAsThroughSdl) {
    char pattern[] = "/tmp/mc-direct-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // A sky-like gradient with a hill whose top is partly clear at its edge, and a small
    // picture with soft and sharp edges.
    std::ofstream(dir + "/big.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1400\" height=\"500\" "
           "viewBox=\"0 0 1400 500\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" "
           "x2=\"0%\" y2=\"100%\"><stop offset=\"0%\" stop-color=\"#9fd0ea\" "
           "stop-opacity=\"0.6\"/><stop offset=\"100%\" stop-color=\"#fdf1da\"/>"
           "</linearGradient></defs><rect y=\"100\" width=\"1400\" height=\"400\" "
           "fill=\"url(#g)\"/><circle cx=\"512\" cy=\"250\" r=\"120\" fill=\"#7fb069\"/></svg>";
    std::ofstream(dir + "/small.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
           "viewBox=\"0 0 100 100\"><rect width=\"50\" height=\"100\" fill=\"#cc3322\"/>"
           "<circle cx=\"70\" cy=\"50\" r=\"25\" fill=\"#2255cc\" fill-opacity=\"0.5\"/></svg>";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::size_t viaSdl = 0, straight = 0;
    const PixelImage sdl = DrawWorld(dir, false, viaSdl);
    const PixelImage mine = DrawWorld(dir, true, straight);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(viaSdl, 0u);
    EXPECT_GE(straight, 7u + (Text::FontAvailable() ? 3u : 0u))
        << "the exact-size sprites, the tinted one, the breathing ones, the tiles' opaque pieces "
           "and the labels";
    ASSERT_EQ(sdl.Width, mine.Width);
    ASSERT_EQ(sdl.Height, mine.Height);
    int differ = 0;
    for (std::size_t i = 0; i < sdl.Rgba.size(); i += 4)
        differ += std::memcmp(&sdl.Rgba[i], &mine.Rgba[i], 4) != 0;
    EXPECT_EQ(differ, 0) << "of " << sdl.Width * sdl.Height << " pixels";
}

}  // namespace
}  // namespace mc
