// Kept shapes on the software renderer: a panel, a shadow or a nine-sliced picture drawn the
// same way two frames in a row is copied from a kept picture, which gives the pixels its
// triangles gave; looks of the same size and colours share one picture, a look that changes
// gets a new one, a look that changes every frame stays triangles, and a big panel keeps
// little more than its outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/ui/ui_draw.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/surface_pixels.h"

namespace mc {
namespace {

// A nine-sliceable picture: a rounded card with a soft edge, clear corners.
constexpr const char* CARD_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 "
    "64\"><rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"18\" fill=\"#f4e6c8\" "
    "stroke=\"#8a5a2b\" stroke-width=\"4\" stroke-opacity=\"0.6\"/></svg>";

constexpr Color CREAM{0.98f, 0.94f, 0.84f, 1.f};
constexpr Color SHADOW{0.2f, 0.12f, 0.05f, 0.28f};

class KeptShapesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        test::OpenOffscreenView(320, 240);
        ASSERT_EQ(Window::RendererName(), "software");
        char pattern[] = "/tmp/mc-kept-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::ofstream(dir + "/card.svg") << CARD_SVG;
        card = Sprites::LoadFile(dir + "/card.svg");
        ASSERT_NE(card, nullptr);
    }
    void TearDown() override {
        RenderBackend::SetKeptShapes(true);
        card.reset();
        test::CloseOffscreenView();
        Sprites::ClearCache();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        std::filesystem::remove_all(dir);
    }

    // The window's raw pixels after `frames` frames of `draw`, each over the same random
    // pattern (so blending shows), with shapes kept or drawn as triangles.
    std::vector<Uint32> Drawn(bool kept, const std::function<void()>& draw, int frames = 3) {
        SDL_Renderer* ren = RenderBackend::Renderer();
        SDL_Surface* window = SDL_GetWindowSurface(RenderBackend::Window());
        RenderBackend::SetKeptShapes(kept);
        std::mt19937 rng(5u);
        std::vector<Uint32> under(std::size_t(window->w) * std::size_t(window->h));
        for (Uint32& p : under) p = rng();
        for (int f = 0; f < frames; ++f) {
            SDL_RenderFlush(ren);
            test::WriteSurfacePixels(window, under);
            draw();
            SDL_RenderFlush(ren);
            if (f + 1 < frames) RenderBackend::EndFrame();
        }
        std::vector<Uint32> out = test::SurfacePixels(window);
        RenderBackend::EndFrame();
        return out;
    }
    // The largest difference of a colour channel (the window has no alpha to compare).
    static int MostApart(const std::vector<Uint32>& a, const std::vector<Uint32>& b,
                         int* differing) {
        int most = 0;
        *differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8)
                d = std::max(d,
                             std::abs(int((a[i] >> shift) & 0xffu) - int((b[i] >> shift) & 0xffu)));
            most = std::max(most, d);
            *differing += d != 0;
        }
        return most;
    }

    std::string dir;
    SpriteRef card;
};

TEST_F(KeptShapesTest, AKeptShapeDrawsWhatItsTrianglesDrew) {
    struct Case {
        const char* What;
        std::function<void(const Sprite&)> Draw;
    };
    const Case cases[] = {
        {"a rounded panel",
         [](const Sprite&) {
             UIDraw::RoundedRect({40, 30, 180, 120}, 24.f, CREAM);
         }},
        {"half clear, between pixels",
         [](const Sprite&) {
             UIDraw::RoundedRect({40.6f, 30.3f, 171.2f, 97.7f}, 31.5f, {0.3f, 0.6f, 0.9f, 0.45f});
         }},
        {"a soft shadow",
         [](const Sprite&) {
             UIDraw::SoftShadow({60.25f, 50.75f, 150.f, 100.f}, 20.f, 14.f, SHADOW);
         }},
        {"a square shadow",
         [](const Sprite&) {
             UIDraw::SoftShadow({60, 50, 150, 100}, 0.f, 10.f, SHADOW);
         }},
        {"a circle",
         [](const Sprite&) {
             UIDraw::Circle({100.5f, 90.f}, 33.f, {0.9f, 0.2f, 0.3f, 0.8f});
         }},
        {"off the right and bottom",
         [](const Sprite&) {
             UIDraw::SoftShadow({250, 190, 150, 100}, 30.f, 12.f, SHADOW);
         }},
        {"clipped",
         [](const Sprite&) {
             Draw::PushClip({70, 40, 90, 60});
             UIDraw::RoundedRect({40, 30, 180, 120}, 24.f, CREAM);
             Draw::PopClip();
         }},
        {"a panel on its shadow",
         [](const Sprite&) {
             UIDraw::SoftShadow({44, 26, 180, 120}, 24.f, 16.f, SHADOW);
             UIDraw::RoundedRect({40, 30, 180, 120}, 24.f, CREAM);
         }},
        {"nine-sliced",
         [](const Sprite& s) {
             UIDraw::Sliced(s, {30.5f, 20, 200, 90}, {20, 20, 20, 20}, 1.5f, Color::White());
         }},
        {"nine-sliced, corners at the picture's own size",
         [](const Sprite& s) {
             UIDraw::Sliced(s, {50, 60, 128, 64}, {20, 20, 20, 20}, 1.f, Color::White());
         }},
        {"a panel on its shadow over most of the window (read back in many bands)",
         [](const Sprite&) {
             UIDraw::SoftShadow({6.5f, 5, 306, 228}, 28.f, 12.f, SHADOW);
             UIDraw::RoundedRect({4, 2.25f, 306, 228}, 28.f, {0.3f, 0.6f, 0.9f, 0.7f});
         }},
        {"nine-sliced over most of the window",
         [](const Sprite& s) {
             UIDraw::Sliced(s, {3.5f, 4, 310, 230}, {20, 20, 20, 20}, 1.5f, Color::White());
         }},
        {"nine-sliced, tinted and half clear",
         [](const Sprite& s) {
             UIDraw::Sliced(s, {30, 40, 150, 150}, {20, 20, 20, 20}, 1.f, {0.7f, 0.9f, 1.f, 0.6f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Sprite& sprite = *card;
        auto draw = [&] { c.Draw(sprite); };
        const std::vector<Uint32> triangles = Drawn(false, draw);
        const std::size_t copiesBefore = RenderBackend::KeptShapeCopies();
        const std::vector<Uint32> kept = Drawn(true, draw);
        EXPECT_GT(RenderBackend::KeptShapeCopies(), copiesBefore) << "drawn from a kept picture";
        int differing = 0;
        EXPECT_EQ(MostApart(triangles, kept, &differing), 0) << differing << " pixels differ";
    }
}

TEST_F(KeptShapesTest, LooksAlikeShareAPictureAndAChangedLookGetsItsOwn) {
    Color colour = CREAM;
    float width = 110.f;
    float shift = 0.f;
    auto panels = [&] {
        // Two of one look, whole pixels apart, as the cells of a scrolled grid are. (Their
        // corner points are sums that round alike only within one power of two: elsewhere
        // an arc's end may truncate to the next pixel, another look.)
        UIDraw::RoundedRect({128.f + shift, 130.f, width, 40.f}, 12.f, colour);
        UIDraw::RoundedRect({130.f + shift, 190.f, width, 40.f}, 12.f, colour);
    };
    Drawn(true, panels);
    EXPECT_EQ(RenderBackend::KeptShapeCount(), 1u);
    EXPECT_EQ(RenderBackend::KeptShapesMade(), 1u);

    struct Step {
        const char* What;
        std::function<void()> Change;
        std::size_t Made;  // pictures made since the start
    };
    const Step steps[] = {
        {"moved by whole pixels: the same picture", [&] { shift = 3.f; }, 1},
        {"another size: drawn anew", [&] { width = 111.f; }, 2},
        {"another colour: drawn anew", [&] { colour = SHADOW; }, 3},
        {"back to an earlier look still kept",
         [&] {
             width = 110.f;
             colour = CREAM;
         },
         3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.What);
        s.Change();
        const std::vector<Uint32> kept = Drawn(true, panels);
        EXPECT_EQ(RenderBackend::KeptShapesMade(), s.Made);
        int differing = 0;
        EXPECT_EQ(MostApart(kept, Drawn(false, panels), &differing), 0);
    }

    // A panel that grows every frame (an opening screen) stays triangles and keeps nothing.
    const std::size_t made = RenderBackend::KeptShapesMade();
    float grow = 100.f;
    Drawn(
        true,
        [&] {
            UIDraw::RoundedRect({20.f, 20.f, grow += 3.f, 80.f}, 16.f, CREAM);
        },
        8);
    EXPECT_EQ(RenderBackend::KeptShapesMade(), made);
}

TEST_F(KeptShapesTest, ABigPanelKeepsLittleMoreThanItsOutline) {
    // A solid panel on its shadow: their insides are runs of one colour, so what is kept is
    // about their edges and the shadow's rim, far less than their pixels.
    const std::size_t before = RenderBackend::KeptShapeBytes();
    Drawn(true, [] {
        UIDraw::SoftShadow({24, 20, 280, 200}, 30.f, 12.f, SHADOW);
        UIDraw::RoundedRect({20, 16, 280, 200}, 30.f, CREAM);
    });
    EXPECT_EQ(RenderBackend::KeptShapeCount(), 2u);
    const std::size_t kept = RenderBackend::KeptShapeBytes() - before;
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, std::size_t(280 * 200 * 4) / 4) << "a quarter of one panel's pixels";
}

TEST_F(KeptShapesTest, NothingIsKeptWhereTheWindowIsNotDrawnInto) {
    SDL_Renderer* ren = RenderBackend::Renderer();
    SDL_Texture* target = RenderBackend::CreateTrackedTarget(200, 150);
    ASSERT_NE(target, nullptr);
    const std::size_t made = RenderBackend::KeptShapesMade();
    Drawn(true, [&] {
        SDL_SetRenderTarget(ren, target);  // a preview camera's picture
        UIDraw::RoundedRect({20, 20, 120, 80}, 16.f, CREAM);
        SDL_SetRenderTarget(ren, nullptr);
        // Reaching left of the window: SDL would truncate its vertices toward zero.
        UIDraw::RoundedRect({-10.5f, 40, 120, 80}, 16.f, CREAM);
    });
    EXPECT_EQ(RenderBackend::KeptShapesMade(), made);
}

}  // namespace
}  // namespace mc
