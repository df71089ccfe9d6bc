// The GPU renderer (where SDL finds one) and the software renderer draw the same world: one
// scene drawn through each and compared pixel by pixel. Skipped where SDL has no GPU
// renderer (an offscreen run without EGL, a machine without GL).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// A scene with what the world is made of: a big tiled picture with a gradient, a small SVG
// picture with sharp edges, a flipped one, a tinted half-transparent rectangle over them.
constexpr const char* BIG_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1400\" height=\"500\" "
    "viewBox=\"0 0 1400 500\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" "
    "y2=\"100%\"><stop offset=\"0%\" stop-color=\"#9fd0ea\"/><stop offset=\"100%\" "
    "stop-color=\"#fdf1da\"/></linearGradient></defs><rect width=\"1400\" height=\"500\" "
    "fill=\"url(#g)\"/><circle cx=\"512\" cy=\"250\" r=\"120\" fill=\"#7fb069\"/></svg>";
constexpr const char* SMALL_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 "
    "100\"><rect width=\"50\" height=\"100\" fill=\"#cc3322\"/><circle cx=\"70\" cy=\"50\" "
    "r=\"25\" fill=\"#2255cc\"/></svg>";

struct Drawn {
    std::string Renderer;
    PixelImage Image;
};

Drawn DrawScene(const std::string& dir) {
    test::EngineHarness harness;
    Camera* camera = test::OpenOffscreenView(400, 240, 1.2f);
    (void)camera;
    Drawn out;
    out.Renderer = Window::RendererName();
    const auto add = test::AddSprite;
    add("big", Sprites::LoadFile(dir + "/big.svg"), {1.f, 0.f, 0.f}, 0);
    add("small", Sprites::LoadFile(dir + "/small.svg"), {-0.6f, 0.2f, 0.f}, 1);
    add("flipped", Sprites::LoadFile(dir + "/small.svg"), {0.7f, -0.4f, 0.f}, 1)->SetFlipX(true);
    add("veil", Sprites::Solid(120, 40), {0.f, -0.8f, 0.f}, 2)->SetColor({1.f, 0.9f, 0.2f, 0.5f});
    Window::RequestCapture();
    harness.Step();
    out.Image = Window::LastCapture();
    test::CloseOffscreenView();
    Sprites::ClearCache();
    return out;
}

TEST(RendererMatchTest, TheGpuAndTheSoftwareRendererDrawTheSameWorld) {
    char pattern[] = "/tmp/mc-renderers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/big.svg") << BIG_SVG;
    std::ofstream(dir + "/small.svg") << SMALL_SVG;

    // SDL reads its renderer choice from the environment.
    const char* was = std::getenv("SDL_RENDER_DRIVER");
    const std::string before = was ? was : "";
    unsetenv("SDL_RENDER_DRIVER");
    const Drawn gpu = DrawScene(dir);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const Drawn software = DrawScene(dir);
    if (was) {
        setenv("SDL_RENDER_DRIVER", before.c_str(), 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    fs::remove_all(dir);

    ASSERT_EQ(software.Renderer, "software");
    RecordProperty("gpu_renderer", gpu.Renderer);
    if (gpu.Renderer == "software" || gpu.Renderer.empty())
        GTEST_SKIP() << "SDL found no GPU renderer here";
    ASSERT_EQ(gpu.Image.Width, software.Image.Width);
    ASSERT_EQ(gpu.Image.Height, software.Image.Height);
    // Edges may be filtered a little differently; everything else is the same colour.
    int off = 0;
    for (int y = 0; y < gpu.Image.Height; ++y)
        for (int x = 0; x < gpu.Image.Width; ++x) {
            const Color a = gpu.Image.At(x, y), b = software.Image.At(x, y);
            const float d =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 6.f / 255.f) ++off;
        }
    EXPECT_LE(off, gpu.Image.Width * gpu.Image.Height / 100)
        << gpu.Renderer << " and software differ in " << off << " pixels";
}

}  // namespace
}  // namespace mc
