// One frame of the meadow: input, physics steps, the per-frame hooks (the player walking,
// the camera following, clouds drifting), animation, and drawing every picture at 1280 x 720
// on SDL's software renderer, against an empty frame of the same window.
//
// Counters:
//   fps       frames per second of wall time
//   x_empty   this frame's time over an empty frame's (measured first, in the same run)
//
// Capture mode (no benchmark): draws the world at a size, with the player at a place, and
// writes a PNG; tools/screenshots.sh uses it when the game has no "world" scene:
//   bench_world_frame --capture OUT.png [--size 1920x1080] [--at X,Y] [--open]
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/game_world.h"
#include "screens/ui_theme.h"
#include "world/player.h"

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.f / 60.f;
double g_emptySeconds = 0.0;  // per frame

bool OpenWindow(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    WindowConfig wc;
    wc.Headless = true;
    wc.Windowed = true;
    wc.Width = width;
    wc.Height = height;
    if (!Window::Open(wc)) return false;
    Theme::InstallLook();  // the widgets in the game's look, as in the game
    Engine::AddSystem(Input::System());
    Engine::AddSystem(Window::System());
    return true;
}

void CloseWindow() {
    Engine::Shutdown();
    Window::Close();
}

// Times the state's loop of frames; returns seconds per frame. `beforeFrame` (if any) is
// called with the frame's number before each frame.
double RunFrames(benchmark::State& state, const std::function<void(long)>& beforeFrame = {}) {
    long frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (beforeFrame) beforeFrame(frame++);
        Engine::Frame(FRAME);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perFrame = state.iterations() > 0 ? seconds / double(state.iterations()) : 0.0;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    return perFrame;
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!OpenWindow(1280, 720)) {
        state.SkipWithError("no window");
        return;
    }
    SceneManager::Register(0, "empty", [] { GameObject::Create("Nothing"); });
    SceneManager::LoadSceneNow(0);
    g_emptySeconds = RunFrames(state);
    CloseWindow();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorldFrame(benchmark::State& state) {
    if (!OpenWindow(1280, 720)) {
        state.SkipWithError("no window");
        return;
    }
    RegisterWorldPreviewScene();
    SceneManager::LoadSceneNow(WORLD_PREVIEW_SCENE_INDEX);
    // The player walks back and forth (two seconds each way), so the camera moves and the
    // view changes.
    auto walk = [](long frame) {
        Input::SetAxisForTests("Horizontal", (frame / 120) % 2 == 0 ? 1.f : -1.f);
    };
    for (int i = 0; i < 30; ++i) {  // warm the picture caches
        walk(i);
        Engine::Frame(FRAME);
    }
    const double perFrame = RunFrames(state, walk);
    if (g_emptySeconds > 0.0) state.counters["x_empty"] = perFrame / g_emptySeconds;
    Input::ResetForTests();
    CloseWindow();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

int Capture(const std::string& out, int width, int height, Vector2 at, bool open) {
    if (!OpenWindow(width, height)) return 1;
    RegisterWorldPreviewScene();
    SceneManager::LoadSceneNow(WORLD_PREVIEW_SCENE_INDEX);
    if (Player* player = FindObjectOfType<Player>()) {
        player->Owner()->SetPosition({at.x, at.y, 0.f});
        if (open) {
            GameObject* world = player->Owner()->Parent();
            for (const char* block : {"Block_WindIsland", "Block_DeepCave"})
                if (GameObject* b = world->Find(block)) b->SetActive(false);
        }
    }
    for (int i = 0; i < 40; ++i) {
        if (i == 39) Window::RequestScreenshot(out);
        Engine::Frame(1.f / 30.f);
    }
    CloseWindow();
    std::printf("wrote %s (%dx%d)\n", out.c_str(), width, height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string capture;
    int width = 1280, height = 720;
    Vector2 at{0.f, -4.2f};
    bool open = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--capture" && hasValue) {
            capture = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2 || width < 1 ||
                height < 1) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT\n");
                return 2;
            }
        } else if (args[i] == "--at" && hasValue) {
            if (std::sscanf(args[++i].c_str(), "%f,%f", &at.x, &at.y) != 2) {
                std::fprintf(stderr, "--at wants X,Y\n");
                return 2;
            }
        } else if (args[i] == "--open") {
            open = true;
        }
    }
    if (!capture.empty()) {
        const int rc = Capture(capture, width, height, at, open);
        SDL_Quit();
        return rc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
