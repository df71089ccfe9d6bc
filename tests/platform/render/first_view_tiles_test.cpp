// A view's big-picture tiles begun before its first frame (Draw::PrepareFirstView, done for
// the game scene while it is built): the first frame shows the same pixels whether they were
// begun for its view, for another view or size, or not at all, and nothing is left waiting
// when the window closes first or there is none.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// 1600 x 700 (two rows of 512-pixel-high tiles): a gradient, shapes in columns of their own
// and across the tiles' seams, a half-clear band along the bottom.
constexpr const char* BIG_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1600\" height=\"700\" "
    "viewBox=\"0 0 1600 700\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" "
    "y2=\"100%\"><stop offset=\"0\" stop-color=\"#3080ff\"/><stop offset=\"1\" "
    "stop-color=\"#ffe0a0\"/></linearGradient></defs>"
    "<rect x=\"0\" y=\"0\" width=\"1600\" height=\"620\" fill=\"url(#g)\"/>"
    "<circle cx=\"512\" cy=\"512\" r=\"90.5\" fill=\"#ffcc00\"/>"
    "<rect x=\"100\" y=\"150\" width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
    "<ellipse cx=\"1024\" cy=\"300\" rx=\"160\" ry=\"40\" fill=\"#00ff00\"/>"
    "<path d=\"M1400 50 L1550 600 L1250 600 Z\" fill=\"#0000ff\"/>"
    "<rect x=\"0\" y=\"620\" width=\"1600\" height=\"80\" fill=\"#204010\" opacity=\"0.5\"/>"
    "</svg>";

// The window: 640 x 360 at 100 pixels a unit (orthographic size 1.8), the picture 16 x 7
// units with its centre at the origin.
constexpr int VIEW_W = 640, VIEW_H = 360;
constexpr float VIEW_SIZE = 1.8f;

struct Start {
    const char* What;
    bool Prepare = false;
    Vector2 PreparedAt{};            // the camera's centre while the tiles are begun
    float PreparedSize = VIEW_SIZE;  // and its orthographic size
    bool WaitForThem = false;        // the rasteriser finishes before the first frame
    bool PreparedHits = false;       // the frame finds every tile it shows made ahead
};

class FirstViewTilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/mc-first-view-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::ofstream(fs::path(dir) / "big.svg") << BIG_SVG;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The first frame of a fresh window with the camera at `at`, begun as `s` says.
    PixelImage FirstFrame(const Start& s, Vector2 at) {
        Camera* cam = test::OpenOffscreenView(VIEW_W, VIEW_H, VIEW_SIZE);
        test::AddSprite("Backdrop",
                        Sprites::LoadFile((fs::path(dir) / "big.svg").string(), {0.5f, 0.5f}),
                        {0.f, 0.f, 0.f}, 0);
        const RenderBackend::TileCounts before = RenderBackend::TilesMade();
        if (s.Prepare) {
            cam->Owner()->SetPosition({s.PreparedAt.x, s.PreparedAt.y, -10.f});
            cam->SetOrthographicSize(s.PreparedSize);
            Draw::PrepareFirstView(*cam);
            EXPECT_GT(RenderBackend::TilesWaiting(), 0u) << s.What << ": tiles were begun";
            if (s.WaitForThem) RenderBackend::WaitForTilesAhead();
        }
        cam->Owner()->SetPosition({at.x, at.y, -10.f});
        cam->SetOrthographicSize(VIEW_SIZE);
        Window::RequestCapture();
        harness.Step();
        PixelImage img = Window::LastCapture();
        const RenderBackend::TileCounts after = RenderBackend::TilesMade();
        if (s.PreparedHits) {
            EXPECT_EQ(after.MadeInFrame, before.MadeInFrame)
                << s.What << ": the frame made no tile itself";
            EXPECT_GT(after.MadeAhead, before.MadeAhead) << s.What;
        }
        RenderBackend::WaitForTilesAhead();
        test::CloseOffscreenView();
        Sprites::ClearCache();
        return img;
    }

    test::EngineHarness harness;
    std::string dir;
};

TEST_F(FirstViewTilesTest, TheFirstFrameIsTheSameWhateverWasBegunBeforeIt) {
    // Views across the tiles' seams and over the picture's edge.
    const Vector2 views[] = {{0.f, 0.f}, {-6.5f, 2.f}, {2.9f, -2.6f}};
    for (const Vector2 at : views) {
        const PixelImage plain = FirstFrame({"nothing begun"}, at);
        ASSERT_EQ(plain.Width, VIEW_W);
        ASSERT_EQ(plain.Height, VIEW_H);
        const Start starts[] = {
            {"its own view, finished", true, at, VIEW_SIZE, true, true},
            {"its own view, still under way", true, at, VIEW_SIZE, false, false},
            {"another view", true, {at.x + 3.3f, at.y - 0.7f}, VIEW_SIZE, true, false},
            {"another size", true, at, VIEW_SIZE * 0.75f, true, false},
            {"another size, still under way", true, at, VIEW_SIZE * 1.5f, false, false},
        };
        for (const Start& s : starts) {
            const PixelImage img = FirstFrame(s, at);
            ASSERT_EQ(img.Rgba.size(), plain.Rgba.size()) << s.What;
            std::size_t differ = 0;
            for (std::size_t i = 0; i < img.Rgba.size(); ++i)
                differ += img.Rgba[i] != plain.Rgba[i];
            EXPECT_EQ(differ, 0u) << s.What << " at (" << at.x << ", " << at.y << ")";
        }
    }
}

// A picture hidden whole behind an opaque one in front (the sky behind the ground): the
// tiles begun for it before the first frame, before anything was known of what covers it,
// are not kept, so the first frame leaves the same tiles whether they were begun or not.
TEST_F(FirstViewTilesTest, TilesBegunForAPictureHiddenWholeAreNotKept) {
    std::ofstream(fs::path(dir) / "front.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"600\" "
           "viewBox=\"0 0 1000 600\"><rect width=\"1000\" height=\"600\" fill=\"#3a8a3a\"/>"
           "</svg>";
    struct Kept {
        std::size_t Tiles = 0, Bytes = 0;
        std::vector<std::uint8_t> Pixels;
    };
    auto firstFrame = [&](bool prepare) {
        Camera* cam = test::OpenOffscreenView(VIEW_W, VIEW_H, VIEW_SIZE);
        test::AddSprite("Backdrop",
                        Sprites::LoadFile((fs::path(dir) / "big.svg").string(), {0.5f, 0.5f}),
                        {0.f, 0.f, 0.f}, 0);
        test::AddSprite("Front",
                        Sprites::LoadFile((fs::path(dir) / "front.svg").string(), {0.5f, 0.5f}),
                        {0.f, 0.f, 0.f}, 1);
        if (prepare) {
            Draw::PrepareFirstView(*cam);
            RenderBackend::WaitForTilesAhead();
        }
        Window::RequestCapture();
        harness.Step();
        Kept k{RenderBackend::CachedTileCount(), RenderBackend::CachedTileBytes(),
               Window::LastCapture().Rgba};
        RenderBackend::WaitForTilesAhead();
        test::CloseOffscreenView();
        Sprites::ClearCache();
        return k;
    };
    const Kept plain = firstFrame(false), begun = firstFrame(true);
    EXPECT_GT(plain.Tiles, 0u);
    EXPECT_EQ(begun.Tiles, plain.Tiles);
    EXPECT_EQ(begun.Bytes, plain.Bytes);
    EXPECT_TRUE(begun.Pixels == plain.Pixels);
}

TEST_F(FirstViewTilesTest, NothingIsLeftWaitingWithoutAWindowOrWhenItClosesFirst) {
    // No window (a headless start that could not open one): nothing is asked for.
    {
        GameObject* camObj = GameObject::Create("Camera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->SetOrthographicSize(VIEW_SIZE);
        test::AddSprite("Backdrop",
                        Sprites::LoadFile((fs::path(dir) / "big.svg").string(), {0.5f, 0.5f}),
                        {0.f, 0.f, 0.f}, 0);
        Draw::PrepareFirstView(*cam);
        EXPECT_EQ(RenderBackend::TilesWaiting(), 0u);
        Engine::Shutdown();
        Sprites::ClearCache();
    }
    // The window closes with the tiles begun: they are dropped with it, and the next window's
    // first frame makes its own.
    const PixelImage plain = FirstFrame({"nothing begun"}, {});
    Camera* cam = test::OpenOffscreenView(VIEW_W, VIEW_H, VIEW_SIZE);
    test::AddSprite("Backdrop",
                    Sprites::LoadFile((fs::path(dir) / "big.svg").string(), {0.5f, 0.5f}),
                    {0.f, 0.f, 0.f}, 0);
    Draw::PrepareFirstView(*cam);
    test::CloseOffscreenView();
    EXPECT_EQ(RenderBackend::TilesWaiting(), 0u);
    Sprites::ClearCache();
    const PixelImage again = FirstFrame({"nothing begun"}, {});
    EXPECT_TRUE(again.Rgba == plain.Rgba);
}

}  // namespace
}  // namespace mc
