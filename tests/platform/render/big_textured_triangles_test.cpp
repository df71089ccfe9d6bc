// Textured triangles too big for the software renderer's texturing (a nine-sliced panel's
// middle over most of a 1920 x 1080 window, as the collection book's paper is) are cut into
// pieces that draw the whole picture: no torn rows, no pixel lost along the cuts, with the
// panel kept or drawn as triangles. Triangles that fit are left exactly as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/render/detail/render_backend.h"
#include "platform/render/detail/triangle_split.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/ui/ui_draw.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/surface_pixels.h"

namespace mc {
namespace {

SDL_Vertex Corner(float x, float y, float u, float v) {
    return SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{255, 255, 255, 255}, SDL_FPoint{u, v}};
}

// A quad from (x, y) to (x + w, y + h) showing the picture from (u0, v0) to (u1, v1), as the
// nine-sliced panel lists it: a, b over c, d.
struct Quad {
    float X, Y, W, H, U0, V0, U1, V1;
    std::vector<SDL_Vertex> Vertices() const {
        return {Corner(X, Y, U0, V0), Corner(X + W, Y, U1, V0), Corner(X, Y + H, U0, V1),
                Corner(X + W, Y + H, U1, V1)};
    }
    static std::vector<int> Indices() { return {0, 1, 2, 2, 1, 3}; }
};

double Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs(double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
                     double(b.position.y - a.position.y) * double(c.position.x - a.position.x)) *
           0.5;
}

TEST(TriangleSplitTest, BigTexturedTrianglesAreCutIntoPiecesThatFitAndMapThePicture) {
    struct Case {
        const char* What;
        Quad Shape;
        int TexW, TexH;
        bool Cut;
    };
    const Case cases[] = {
        {"a button's middle", {40, 30, 300, 80, 0.2f, 0.2f, 0.8f, 0.8f}, 362, 136, false},
        {"a 1280 x 720 panel's middle", {120, 70, 1040, 600, 0.04f, 0.04f, 0.96f, 0.96f}, 512,
         512, false},
        {"the book's middle at 1920 x 1080",
         {184, 104, 1552, 872, 0.047f, 0.047f, 0.953f, 0.953f}, 512, 512, true},
        {"a whole big picture over a 4K window", {0, 0, 3840, 2160, 0, 0, 1, 1}, 4096, 4096,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<SDL_Vertex> v = c.Shape.Vertices();
        std::vector<int> idx = Quad::Indices();
        const std::vector<SDL_Vertex> before = v;
        const bool fitted = detail::FitsSoftwareTexturing(v[0], v[1], v[2], c.TexW, c.TexH) &&
                            detail::FitsSoftwareTexturing(v[2], v[1], v[3], c.TexW, c.TexH);
        EXPECT_EQ(fitted, !c.Cut);
        std::vector<int> cut;
        ASSERT_EQ(detail::SplitForSoftwareTexturing(v, idx, cut, c.TexW, c.TexH), c.Cut);
        if (!c.Cut) {
            EXPECT_TRUE(cut.empty());
            ASSERT_EQ(v.size(), before.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                EXPECT_EQ(v[i].position.x, before[i].position.x);
                EXPECT_EQ(v[i].tex_coord.y, before[i].tex_coord.y);
            }
            continue;
        }
        ASSERT_EQ(cut.size() % 3, 0u);
        double area = 0.0;
        for (std::size_t t = 0; t < cut.size(); t += 3) {
            const SDL_Vertex &a = v[std::size_t(cut[t])], &b = v[std::size_t(cut[t + 1])],
                             &d = v[std::size_t(cut[t + 2])];
            EXPECT_TRUE(detail::FitsSoftwareTexturing(a, b, d, c.TexW, c.TexH)) << "piece " << t / 3;
            area += Area(a, b, d);
        }
        EXPECT_NEAR(area, double(c.Shape.W) * double(c.Shape.H), 1.0) << "the pieces cover it";
        // Every corner of a piece shows the picture where the quad showed it.
        const Quad& q = c.Shape;
        for (const SDL_Vertex& p : v) {
            const float fx = (p.position.x - q.X) / q.W, fy = (p.position.y - q.Y) / q.H;
            EXPECT_NEAR(p.tex_coord.x, q.U0 + fx * (q.U1 - q.U0), 1e-5f);
            EXPECT_NEAR(p.tex_coord.y, q.V0 + fy * (q.V1 - q.V0), 1e-5f);
            EXPECT_EQ(p.color.a, 255);
        }
    }
}

TEST(TriangleSplitTest, ListsWithoutIndicesAndCornersNoCutCanHelpAreHandled) {
    // Three by three without indices: cut, and then listed by indices.
    std::vector<SDL_Vertex> v = {Corner(0, 0, 0, 0), Corner(1900, 0, 1, 0),
                                 Corner(0, 1070, 0, 1)};
    std::vector<int> idx, cut;
    ASSERT_TRUE(detail::SplitForSoftwareTexturing(v, idx, cut, 1024, 1024));
    EXPECT_GT(cut.size(), 3u);
    // A corner far outside any window: left for SDL as it was.
    std::vector<SDL_Vertex> far = {Corner(0, 0, 0, 0), Corner(3e9f, 0, 1, 0),
                                   Corner(0, 1070, 0, 1)};
    std::vector<int> farIdx = {0, 1, 2};
    std::vector<int> farCut;
    EXPECT_FALSE(detail::SplitForSoftwareTexturing(far, farIdx, farCut, 512, 512));
    EXPECT_EQ(far.size(), 3u);
    EXPECT_TRUE(farCut.empty());
    // An index past the vertices: SDL refuses the list, and so nothing is cut.
    std::vector<SDL_Vertex> two = {Corner(0, 0, 0, 0), Corner(1900, 0, 1, 0)};
    std::vector<int> bad = {0, 1, 2};
    std::vector<int> badCut;
    EXPECT_FALSE(detail::SplitForSoftwareTexturing(two, bad, badCut, 512, 512));
}

// A big opaque picture, one colour inside a darker rim, nine-sliced over most of a 1920 x
// 1080 window on the software renderer.
constexpr const char* PAPER_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 "
    "512\"><rect width=\"512\" height=\"512\" fill=\"#6b4a2b\"/><rect x=\"24\" y=\"24\" "
    "width=\"464\" height=\"464\" fill=\"#fbf3e1\"/></svg>";
constexpr Uint32 PAPER = 0xfbf3e1u;

class BigPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        test::OpenOffscreenView(1920, 1080);
        ASSERT_EQ(Window::RendererName(), "software");
        char pattern[] = "/tmp/mc-bigpanel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::ofstream(dir + "/paper.svg") << PAPER_SVG;
        paper = Sprites::LoadFile(dir + "/paper.svg");
        ASSERT_NE(paper, nullptr);
    }
    void TearDown() override {
        RenderBackend::SetKeptShapes(true);
        paper.reset();
        test::CloseOffscreenView();
        Sprites::ClearCache();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    SpriteRef paper;
};

TEST_F(BigPanelTest, APanelOverMostOfA1080pWindowShowsItsWholeMiddle) {
    const Rect panel{160, 80, 1600, 920};
    const SliceBorder border{32, 32, 32, 32};
    SDL_Renderer* ren = RenderBackend::Renderer();
    SDL_Surface* window = SDL_GetWindowSurface(RenderBackend::Window());
    ASSERT_EQ(window->w, 1920);
    ASSERT_EQ(window->h, 1080);
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "as triangles");
        RenderBackend::SetKeptShapes(kept);
        std::mt19937 rng(11u);
        std::vector<Uint32> under(std::size_t(window->w) * std::size_t(window->h));
        for (Uint32& p : under) p = rng() | 0xff000000u;
        std::vector<Uint32> out;
        for (int frame = 0; frame < 3; ++frame) {  // kept from the second frame
            SDL_RenderFlush(ren);
            test::WriteSurfacePixels(window, under);
            UIDraw::Sliced(*paper, panel, border, 1.f, Color::White());
            SDL_RenderFlush(ren);
            out = test::SurfacePixels(window);
            RenderBackend::EndFrame();
        }
        // The paper's middle and the rim's inner part, each pixel what the picture holds there.
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = int(panel.y) + 30; y < int(panel.y + panel.h) - 30; ++y) {
            for (int x = int(panel.x) + 30; x < int(panel.x + panel.w) - 30; ++x) {
                if ((out[std::size_t(y) * 1920u + std::size_t(x)] & 0xffffffu) != PAPER) {
                    if (wrong++ == 0) firstX = x, firstY = y;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << firstX << ", " << firstY;
        // Outside the panel the window is untouched.
        EXPECT_EQ(out[std::size_t(50) * 1920u + 50u], under[std::size_t(50) * 1920u + 50u]);
    }
}

}  // namespace
}  // namespace mc
