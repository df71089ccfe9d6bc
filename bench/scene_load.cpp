// From Play to the first drawn frame of the game scene, against the main menu's own start,
// both cold (fresh window and picture caches), drawn at 1280 x 720 on SDL's software renderer.
//
// Counters:
//   x_menu_start   Play → the first frame of the game seen (the loading cover gone), over
//                  the menu's start (scene built and its first frame drawn), measured first
//                  in the same run
//   max_frame_ms   the longest frame from the Play press to the first seen game frame and
//                  on until every picture of it is in (the goal: none over 100 ms, so the
//                  loading never looks frozen)
//   frames         frames from the press until the first view has all its pictures
//   fill_ms        from the first seen game frame until every picture of it is in (the
//                  cover waits for them, so this is about 0; pictures the first frames
//                  bring in later would show here)
// MC_BENCH_FRAMES=1 prints the time of every frame of the loading.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/game_services.h"
#include "scenes/load_cover.h"
#include "scenes/main_menu_scene.h"
#include "scenes/scene_registry.h"
#include "screens/ui_theme.h"

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.f / 60.f;
// The game's own limit (scenes/main.cpp).
constexpr double RASTER_SECONDS_PER_FRAME = 0.03;
double g_menuSeconds = 0.0;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A fresh start: a new data directory (no save), a new window (no textures), no sprites.
bool RenderBackendBusy() {
    return Draw::PicturesPostponed() > 0;
}

bool Open() {
    static int run = 0;
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("mc-bench-load-" + std::to_string(run++)))
            .string();
    std::filesystem::remove_all(dir);
    Files::SetPersistentDataPath(dir);
    Settings::Load(Files::Combine(dir, "settings.json"));
    Sprites::ClearCache();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    WindowConfig wc;
    wc.Headless = true;
    wc.Windowed = true;
    wc.RasterSecondsPerFrame = RASTER_SECONDS_PER_FRAME;  // as the game plays
    if (!Window::Open(wc)) return false;
    Engine::AddSystem(Input::System());
    Engine::AddSystem(Window::System());
    StartGameServices(true);
    Theme::InstallLook();
    RegisterGameScenes();
    return true;
}

void Close() {
    Engine::Shutdown();
    StopGameServices();
    Window::Close();
}

// The menu coming up: its scene built and its first frame drawn.
void BM_MainMenuStart(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Open()) {
            state.SkipWithError("no window");
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        SceneManager::LoadSceneNow(SCENE_MAIN_MENU);
        Engine::Frame(FRAME);
        total += Seconds(start);
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
    g_menuSeconds = total / double(state.iterations());
}
BENCHMARK(BM_MainMenuStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlayToFirstGameFrame(benchmark::State& state) {
    double total = 0.0, filled = 0.0, longest = 0.0, frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Open()) {
            state.SkipWithError("no window");
            return;
        }
        SceneManager::LoadSceneNow(SCENE_MAIN_MENU);
        for (int i = 0; i < 10; ++i) Engine::Frame(FRAME);
        state.ResumeTiming();
        // Enter is taken in the first frame, as a press of Play. The game scene is built
        // and drawn under the menu's loading cover, which goes once a frame of the game was
        // drawn with every picture in; the first frame without it is the first one seen.
        const auto start = Clock::now();
        Input::SimulateKeyDown(Key::Enter);
        int count = 0;
        while (count < 600) {
            const auto frameStart = Clock::now();
            Engine::Frame(FRAME);
            if (count == 0) Input::SimulateKeyUp(Key::Enter);
            longest = std::max(longest, Seconds(frameStart));
            if (std::getenv("MC_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %d: %.1f ms\n", count, Seconds(frameStart) * 1000.0);
            ++count;
            if (SceneManager::ActiveSceneIndex() == SCENE_GAME &&
                FindObjectOfType<LoadCover>(true) == nullptr)
                break;
        }
        total += Seconds(start);
        // Until every picture of the first view is in (frames keep coming meanwhile).
        const auto fill = Clock::now();
        for (int i = 0; i < 120 && RenderBackendBusy(); ++i) {
            const auto frameStart = Clock::now();
            Engine::Frame(FRAME);
            longest = std::max(longest, Seconds(frameStart));
            if (std::getenv("MC_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %d: %.1f ms\n", count, Seconds(frameStart) * 1000.0);
            ++count;
        }
        filled += Seconds(fill);
        frames += count;
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
    const double perRun = total / double(state.iterations());
    if (g_menuSeconds > 0.0) state.counters["x_menu_start"] = perRun / g_menuSeconds;
    state.counters["max_frame_ms"] = longest * 1000.0;
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["fill_ms"] = filled * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_PlayToFirstGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
