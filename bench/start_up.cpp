// From starting the game to the first frame of the game scene, next to a bare SDL window's
// first frame, both timed in the same run as child processes (process start, libraries,
// window and renderer included on both sides).
//
// The game runs as it ships (`meadow-choir --scene game`) with a fresh data directory whose
// settings open a window of the measured size, twice per turn: a first start, and a start of
// the whole game late on (every animal adopted and voiced, every camp and area bought:
// bench/whole_game.h), which also reads the save and the twenty voices and puts every figure
// in the world. The bare window is this program again with --bare-window (see
// game_process.h). Run it with the display and renderer to measure, e.g.
// under xvfb-run with SDL_RENDER_DRIVER=software on two cores (tools/bench.sh).
//
// Prints, per window size and kind of start: the medians of RUNS starts, and
//   x_bare   the game's time to its first frame / the bare window's; in brackets the same
//            for the first frame with every picture in ("First whole frame drawn": the
//            rasterising limit may leave small pictures of the first frame for the next)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game_process.h"
#include "bench/whole_game.h"

namespace {
constexpr int RUNS = 5;
}

int main(int argc, char** argv) {
    return bench::MeasureEachWindowSize(
        argc, argv, [](const bench::Programs& p, int width, int height) {
            const std::string w = std::to_string(width), h = std::to_string(height);
            // Per kind of start (first, whole game): the game's times; the bare window's
            // beside them, one bare start before each game start.
            struct Starts {
                const char* What;
                bool WholeGame;
                std::vector<double> Bare, First, Whole;
            };
            Starts kinds[] = {{"first start", false, {}, {}, {}},
                              {"whole game", true, {}, {}, {}}};
            bool ok = true;
            for (int i = 0; i < RUNS; ++i) {
                for (Starts& k : kinds) {
                    const std::string dir = bench::DataDir(width, height);
                    if (k.WholeGame && !bench::WriteWholeGame(dir)) return false;
                    const bench::ChildRun b = bench::RunChild({p.Self, "--bare-window", w, h});
                    const bench::ChildRun g = bench::RunChild(
                        {p.Game, "--scene", "game", "--frames", "30", "--data-dir", dir});
                    std::filesystem::remove_all(dir);
                    if (b.FirstFrameSeconds < 0 || g.FirstFrameSeconds < 0 ||
                        g.WholeFrameSeconds < 0) {
                        std::fprintf(stderr, "start_up: a run drew no frame (bare %d, game %d)\n",
                                     b.ExitCode, g.ExitCode);
                        ok = false;
                        continue;
                    }
                    k.Bare.push_back(b.FirstFrameSeconds);
                    k.First.push_back(g.FirstFrameSeconds);
                    k.Whole.push_back(g.WholeFrameSeconds);
                }
            }
            for (const Starts& k : kinds) {
                if (k.First.empty()) return false;
                const double b = bench::Median(k.Bare), g = bench::Median(k.First),
                             all = bench::Median(k.Whole);
                std::printf(
                    "start_up %sx%s %s: game first frame %.0f ms (every picture in %.0f ms), "
                    "bare window %.0f ms, x_bare %.2f (every picture in %.2f)\n",
                    w.c_str(), h.c_str(), k.What, g * 1e3, all * 1e3, b * 1e3, g / b, all / b);
            }
            return ok;
        });
}
