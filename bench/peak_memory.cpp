// Peak resident memory of the game in play, read from the game process's own high-water
// mark (its "Peak memory" line at exit), next to a bare SDL window's of the same size
// measured in the same run.
//
// The game runs as it ships in the game scene with a window of the measured size, walking
// east and back for ten seconds of game time (an input script, 1/60 s per frame). Run it
// with the display and renderer to measure (tools/bench.sh: xvfb-run, the software
// renderer, two cores).
//
// Prints, per window size: the game's peak in MiB, the bare window's, and
//   x_bare   the game's peak / the bare window's
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/game_process.h"

int main(int argc, char** argv) {
    return bench::MeasureEachWindowSize(
        argc, argv, [](const bench::Programs& p, int width, int height) {
            const std::string w = std::to_string(width), h = std::to_string(height);
            const std::string dir = bench::DataDir(width, height);
            const std::string script = dir + "/walk.txt";
            std::ofstream(script) << "0.2 key-down Right\n4.5 key-up Right\n4.6 key-down Left\n"
                                     "9.5 key-up Left\n";
            const bench::ChildRun b = bench::RunChild({p.Self, "--bare-window", w, h});
            const bench::ChildRun g =
                bench::RunChild({p.Game, "--scene", "game", "--frame-time", "0.0166667", "--frames",
                                 "600", "--script", script, "--data-dir", dir});
            std::filesystem::remove_all(dir);
            if (b.PeakMiB <= 0 || g.PeakMiB <= 0) {
                std::fprintf(stderr, "peak_memory: no peak reported (bare %d, game %d)\n",
                             b.ExitCode, g.ExitCode);
                return false;
            }
            std::printf("peak_memory %sx%s: game %.0f MiB, bare window %.0f MiB, x_bare %.2f\n",
                        w.c_str(), h.c_str(), g.PeakMiB, b.PeakMiB, g.PeakMiB / b.PeakMiB);
            return true;
        });
}
