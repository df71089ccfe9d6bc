// From starting the game to the first frame of the game scene, next to a bare SDL window's
// first frame, both timed in the same run as child processes (process start, libraries,
// window and renderer included on both sides).
//
// The game runs as it ships (`meadow-choir --scene game`) with a fresh data directory whose
// settings open a window of the measured size; the bare window is this program again with
// --bare-window (see game_process.h). Run it with the display and renderer to measure, e.g.
// under xvfb-run with SDL_RENDER_DRIVER=software on two cores (tools/bench.sh).
//
// Prints, per window size: the medians of RUNS starts, and
//   x_bare   the game's time to its first frame / the bare window's
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game_process.h"

namespace {
constexpr int RUNS = 5;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--bare-window")
        return bench::BareWindow(std::atoi(argv[2]), std::atoi(argv[3]));
    const std::string self = std::filesystem::absolute(argv[0]).string();
    const std::string game = bench::GameBinary(argv[0]);
    const int sizes[][2] = {{1280, 720}, {1920, 1080}};
    int failures = 0;
    for (const auto& size : sizes) {
        const std::string w = std::to_string(size[0]), h = std::to_string(size[1]);
        std::vector<double> bare, start;
        for (int i = 0; i < RUNS; ++i) {
            const bench::ChildRun b = bench::RunChild({self, "--bare-window", w, h});
            const std::string dir = bench::DataDir(size[0], size[1]);
            const bench::ChildRun g =
                bench::RunChild({game, "--scene", "game", "--frames", "2", "--data-dir", dir});
            std::filesystem::remove_all(dir);
            if (b.FirstFrameSeconds < 0 || g.FirstFrameSeconds < 0) {
                std::fprintf(stderr, "start_up: a run drew no frame (bare %d, game %d)\n",
                             b.ExitCode, g.ExitCode);
                ++failures;
                continue;
            }
            bare.push_back(b.FirstFrameSeconds);
            start.push_back(g.FirstFrameSeconds);
        }
        if (start.empty()) continue;
        const double b = bench::Median(bare), g = bench::Median(start);
        std::printf("start_up %sx%s: game first frame %.0f ms, bare window %.0f ms, x_bare %.2f\n",
                    w.c_str(), h.c_str(), g * 1e3, b * 1e3, g / b);
    }
    return failures == 0 ? 0 : 1;
}
