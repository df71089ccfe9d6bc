// Peak resident memory of the game in play, read from the game process's own high-water
// mark (its "Peak memory" line at exit), next to a bare SDL window's of the same size
// measured in the same run.
//
// The game runs as it ships in the game scene with a window of the measured size (an input
// script, 1/60 s per frame, ten seconds of game time, twelve for the screens), three times
// per size:
//   walk         a first start (nothing adopted): walking east and back
//   all singing  the whole game as a player has it late on: the twenty animals adopted, named
//                and voiced (a three-second take each, as the recorder keeps them), both
//                areas open, all four camps bought; fifteen animals stand on their slots and
//                sing each time they earn, the last five stand on the savannah camp's spots
//                (the camp next to the start), where the character walks in and starts the
//                camp's song twice before walking east and back
//   screens      the same late game with the camp's song started, then each screen of the
//                bottom bar opened over the singing meadow in turn (book, costumes, camp
//                shop, area shop, settings), two seconds each, closed with Escape
// The save and the voices are written with the game's own save code before the run
// (bench/whole_game.h).
// Run it with the display and renderer to measure (tools/bench.sh: xvfb-run, the software
// renderer, two cores).
//
// MC_BENCH_KEEP=1 keeps the runs' data directories (their log.txt) and prints where they are.
//
// Prints, per window size and run: the game's peak in MiB, the bare window's, and
//   x_bare   the game's peak / the bare window's
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/game_process.h"
#include "bench/whole_game.h"
#include "platform/files/files.h"

namespace {

using namespace mc;

// One run of the game in `dir` with `script`; prints its line and says whether it reported.
bool Measure(const bench::Programs& p, const std::string& dir, const std::string& script,
             const char* what, int width, int height, const bench::ChildRun& bare,
             int frames = 600) {
    const std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;
    const bench::ChildRun g =
        bench::RunChild({p.Game, "--scene", "game", "--frame-time", "0.0166667", "--frames", std::to_string(frames),
                         "--script", scriptPath, "--data-dir", dir});
    if (bare.PeakMiB <= 0 || g.PeakMiB <= 0) {
        std::fprintf(stderr, "peak_memory: no peak reported (%s: bare %d, game %d)\n", what,
                     bare.ExitCode, g.ExitCode);
        return false;
    }
    std::printf("peak_memory %dx%d %s: game %.0f MiB, bare window %.0f MiB, x_bare %.2f\n", width,
                height, what, g.PeakMiB, bare.PeakMiB, g.PeakMiB / bare.PeakMiB);
    return true;
}

// Removes a run's data directory, unless MC_BENCH_KEEP asks to keep it.
void Done(const std::string& dir) {
    const char* keep = std::getenv("MC_BENCH_KEEP");
    if (keep && std::string(keep) == "1") {
        std::fprintf(stderr, "peak_memory: kept %s\n", dir.c_str());
        return;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::MeasureEachWindowSize(
        argc, argv, [](const bench::Programs& p, int width, int height) {
            const std::string w = std::to_string(width), h = std::to_string(height);
            const bench::ChildRun bare = bench::RunChild({p.Self, "--bare-window", w, h});
            const std::string walkDir = bench::DataDir(width, height);
            const bool walked = Measure(p, walkDir,
                                        "0.2 key-down Right\n4.5 key-up Right\n"
                                        "4.6 key-down Left\n9.5 key-up Left\n",
                                        "walk", width, height, bare);
            Done(walkDir);
            // Up from the start into the savannah camp, its song started twice (it lasts
            // about two seconds), then east and back past the singing meadow.
            const std::string gameDir = bench::DataDir(width, height);
            const bool sang =
                bench::WriteWholeGame(gameDir) &&
                Measure(p, gameDir,
                        "0.2 key-down Up\n0.9 key-up Up\n1.0 position Player\n1.1 key Space\n"
                        "3.6 key Space\n6.0 key-down Right\n8.0 key-up Right\n"
                        "8.1 key-down Left\n9.9 key-up Left\n",
                        "all singing", width, height, bare);
            Done(gameDir);
            // The same late game with every screen of the bar opened in turn over the
            // singing meadow (the book, the costumes, the camp shop, the area shop, the
            // settings), each closed with Escape before the next.
            const std::string screensDir = bench::DataDir(width, height);
            std::string script =
                "0.2 key-down Up\n0.9 key-up Up\n1.0 position Player\n1.1 key Space\n";
            double t = 2.0;
            for (const char* button : {"Collection", "Costume", "CampShop", "AreaShop", "Setting"}) {
                script += std::to_string(t) + " pointer-at GameUI/Hud/BottomBar/" + button + "\n" +
                          std::to_string(t + 0.05) + " press\n" + std::to_string(t + 0.1) +
                          " release\n" + std::to_string(t + 1.8) + " key Escape\n";
                t += 2.0;
            }
            const bool screens = bench::WriteWholeGame(screensDir) &&
                                 Measure(p, screensDir, script, "screens", width, height, bare,
                                         int(t * 60.0));
            Done(screensDir);
            return walked && sang && screens;
        });
}
