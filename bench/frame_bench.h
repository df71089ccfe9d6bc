#pragma once
// What the frame benchmarks share: the window on SDL's software renderer (a real one when a
// display is there, e.g. under xvfb-run, so presenting it counts; else an offscreen one),
// timing a benchmark's frames, the two empty frames every figure is a ratio to (the engine's
// own window, and a bare SDL program's), and the command line of their capture mode:
//   --capture OUT.png [--size WIDTHxHEIGHT] [--at X,Y] and the program's own options.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/process_stats.h"
#include "platform/runtime/scene_manager.h"
#include "screens/ui_theme.h"

namespace bench {

constexpr float FRAME = 1.f / 60.f;

// Opens the window with the input and window systems, the widgets in the game's look.
inline bool OpenWindow(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    mc::WindowConfig wc;
    wc.Headless = std::getenv("DISPLAY") == nullptr;
    wc.Windowed = true;
    wc.Width = width;
    wc.Height = height;
    if (!mc::Window::Open(wc)) return false;
    mc::Theme::InstallLook();
    mc::Engine::AddSystem(mc::Input::System());
    mc::Engine::AddSystem(mc::Window::System());
    return true;
}

inline void CloseWindow() {
    mc::Engine::Shutdown();
    mc::Window::Close();
}

// Times the state's loop of frames; returns seconds per frame and sets the "fps" counter
// and "worst_ms", the longest frame (a hitch shows there, not in the mean).
// `beforeFrame` (if any) is called with the frame's number before each frame.
inline double RunFrames(benchmark::State& state,
                        const std::function<void(long)>& beforeFrame = {}) {
    using Clock = std::chrono::steady_clock;
    long frame = 0;
    double worst = 0.0;
    const auto start = Clock::now();
    auto last = start;
    for (auto _ : state) {
        if (beforeFrame) beforeFrame(frame++);
        mc::Engine::Frame(FRAME);
        const auto now = Clock::now();
        worst = std::max(worst, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    state.counters["worst_ms"] = worst * 1e3;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perFrame = state.iterations() > 0 ? seconds / double(state.iterations()) : 0.0;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    return perFrame;
}

// The baseline: frames of a scene with nothing in it, in the same window. Seconds per frame
// (0 when no window opened).
inline double RunEmptyFrames(benchmark::State& state, int width, int height) {
    if (!OpenWindow(width, height)) {
        state.SkipWithError("no window");
        return 0.0;
    }
    mc::SceneManager::Register(0, "empty", [] { mc::GameObject::Create("Nothing"); });
    mc::SceneManager::LoadSceneNow(0);
    const double perFrame = RunFrames(state);
    CloseWindow();
    return perFrame;
}

// The other baseline: the empty frame of a bare SDL program, as one is written without the
// engine: SDL_CreateWindow, SDL_CreateRenderer with the software renderer and SDL's default
// hints, then each frame the events polled, a clear and a present. Left to its default, SDL
// 2.26 presents a software renderer's window through a GL texture where it can (a real X
// display), which costs several times the clear itself; the engine's window asks SDL to draw
// straight into the window's pixels instead, which is the stricter baseline above. Seconds per
// frame (0 when no window opened).
inline double RunBareSdlFrames(benchmark::State& state, int width, int height) {
    // What the engine's windows set before stays out of this one.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const bool headless = std::getenv("DISPLAY") == nullptr;
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        state.SkipWithError("no video");
        return 0.0;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, headless ? SDL_WINDOW_HIDDEN : 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        state.SkipWithError("no bare window");
        return 0.0;
    }
    using Clock = std::chrono::steady_clock;
    double worst = 0.0;
    const auto start = Clock::now();
    auto last = start;
    for (auto _ : state) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 184, 217, 153, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const auto now = Clock::now();
        worst = std::max(worst, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) state.SetLabel(info.name);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return state.iterations() > 0 ? seconds / double(state.iterations()) : 0.0;
}

// Sets a frame's ratios to the two empty frames measured before it in the run (seconds per
// frame; 0: not measured): of_empty (the engine's empty frame, the stricter) and of_bare_sdl
// (a bare SDL program's). 1 = as fast as that empty frame.
inline void SetEmptyRatios(benchmark::State& state, double perFrame, double emptySeconds,
                           double bareSeconds) {
    if (perFrame <= 0.0) return;
    if (emptySeconds > 0.0) state.counters["of_empty"] = emptySeconds / perFrame;
    if (bareSeconds > 0.0) state.counters["of_bare_sdl"] = bareSeconds / perFrame;
}

// The two empty frames' times by window size, for programs that measure at several sizes
// (the state's two arguments are the width and the height): each frame is compared with the
// empty frames of its own size.
class EmptyFramesBySize {
  public:
    void RunEngine(benchmark::State& state) {
        _engine[Size(state)] = RunEmptyFrames(state, int(state.range(0)), int(state.range(1)));
    }
    void RunBareSdl(benchmark::State& state) {
        _bare[Size(state)] = RunBareSdlFrames(state, int(state.range(0)), int(state.range(1)));
    }
    // of_empty and of_bare_sdl of a frame measured at the state's size (either left out
    // when its empty frame was not measured at that size).
    void SetRatios(benchmark::State& state, double perFrame) const {
        SetEmptyRatios(state, perFrame, Find(_engine, state), Find(_bare, state));
    }
    double Engine(benchmark::State& state) const { return Find(_engine, state); }

  private:
    using Key = std::pair<long, long>;
    static Key Size(benchmark::State& state) { return {state.range(0), state.range(1)}; }
    static double Find(const std::map<Key, double>& seconds, benchmark::State& state) {
        const auto it = seconds.find(Size(state));
        return it != seconds.end() ? it->second : 0.0;
    }
    std::map<Key, double> _engine, _bare;
};

// Registers the two empty frames of a window size, for a program to place before the frames it
// measures at that size (a namespace-scope `const bool x = RegisterEmptyFrames(...)` between
// its BENCHMARK lines keeps their order).
inline bool RegisterEmptyFrames(EmptyFramesBySize& empty, int width, int height) {
    benchmark::RegisterBenchmark("BM_BareSdlFrame",
                                 [&empty](benchmark::State& state) { empty.RunBareSdl(state); })
        ->Args({width, height})
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_EmptyFrame",
                                 [&empty](benchmark::State& state) { empty.RunEngine(state); })
        ->Args({width, height})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}

// The capture mode's command line: the common options here, the program's own through
// `option` (given the arguments and the index of the one to read, which it may move past
// a value; false: not its option).
struct CaptureArgs {
    std::string Out;  // empty: no capture, run the benchmarks
    int Width = 1280, Height = 720;
    mc::Vector2 At{0.f, -4.2f};
};
// False (after a message) on a malformed value.
inline bool ParseCaptureArgs(
    const std::vector<std::string>& args, CaptureArgs& out,
    const std::function<bool(const std::vector<std::string>&, std::size_t&)>& option) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--capture" && hasValue) {
            out.Out = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &out.Width, &out.Height) != 2 ||
                out.Width < 1 || out.Height < 1) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT\n");
                return false;
            }
        } else if (args[i] == "--at" && hasValue) {
            if (std::sscanf(args[++i].c_str(), "%f,%f", &out.At.x, &out.At.y) != 2) {
                std::fprintf(stderr, "--at wants X,Y\n");
                return false;
            }
        } else if (option) {
            option(args, i);
        }
    }
    return true;
}

// The program's main: the capture when asked for, else the benchmarks.
inline int BenchMain(
    int argc, char** argv,
    const std::function<bool(const std::vector<std::string>&, std::size_t&)>& option,
    const std::function<int(const CaptureArgs&)>& capture) {
    mc::ProcessStats::ShareOneHeap();  // the threads allocate as in the game
    const std::vector<std::string> args(argv + 1, argv + argc);
    CaptureArgs c;
    if (!ParseCaptureArgs(args, c, option)) return 2;
    if (!c.Out.empty()) {
        const int rc = capture(c);
        SDL_Quit();
        return rc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}

}  // namespace bench
