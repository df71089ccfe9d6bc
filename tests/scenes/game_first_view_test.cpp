// The game scene begins the tiles of its first view while it is built: the view it looks at
// then (the camera on the player, kept above the bottom bar) is the one its first frame
// draws, at every window shape, so that frame makes none of the world's tiles itself.
#include <gtest/gtest.h>

#include <string>

#include "core/scene_index.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_canvas.h"
#include "scenes/game_scene.h"
#include "scenes/game_services.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

struct Shape {
    int Width, Height;
};

TEST(GameFirstView, TheTilesBegunWhileTheSceneIsBuiltAreThoseItsFirstFrameDraws) {
    // Wide, the usual two, and a tall one (where the view's width, not its height, is held
    // to the world's bounds).
    const Shape shapes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {600, 1000}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.Width) + "x" + std::to_string(s.Height));
        test::EngineHarness harness;
        WindowConfig wc;
        wc.Headless = true;
        wc.Width = s.Width;
        wc.Height = s.Height;
        ASSERT_TRUE(Window::Open(wc));
        Engine::AddSystem(Input::System());
        Engine::AddSystem(Window::System());
        StartGameServices(true);
        Log::SetQuiet(true);
        harness.LoadScene(SCENE_GAME, BuildGameScene, "game");
        Log::SetQuiet(false);
        EXPECT_GT(RenderBackend::TilesWaiting(), 0u) << "the build began the first view";
        // The world alone (the bar's picture is a big one too at some sizes, made in the
        // frame); its canvas still tells the camera how much of the view it covers.
        for (UICanvas* canvas : FindObjectsOfType<UICanvas>()) canvas->Owner()->SetActive(false);
        RenderBackend::WaitForTilesAhead();
        const RenderBackend::TileCounts before = RenderBackend::TilesMade();
        harness.Step();
        const RenderBackend::TileCounts after = RenderBackend::TilesMade();
        EXPECT_EQ(after.MadeInFrame, before.MadeInFrame) << "the first frame made no tile itself";
        EXPECT_GT(after.MadeAhead, before.MadeAhead);
        EXPECT_EQ(Draw::PicturesPostponed(), 0);
        Engine::Shutdown();
        StopGameServices();
        Window::Close();
        Screen::ResetForTests();
        Sprites::ClearCache();
    }
}

}  // namespace
}  // namespace mc
