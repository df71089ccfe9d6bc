#pragma once
// Runs the real game binary (or this benchmark as a bare SDL window) as a child process and
// reads what its log says on stderr: when the first frame was drawn ("First frame drawn",
// timed from the start of the child), when the first with every picture in ("First whole
// frame drawn") and its peak resident memory at exit ("Peak memory:
// N MiB").
//
// The bare window is this program started again with --bare-window W H: SDL's video, a
// window of that size, the renderer the game would pick (the software one when
// SDL_RENDER_DRIVER says so, drawing straight into the window), one cleared frame presented,
// and the same two lines. It is the baseline of both figures.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/process_stats.h"

namespace bench {

struct ChildRun {
    double FirstFrameSeconds = -1.0;  // from the start of the child
    // The first frame with every picture in ("First whole frame drawn"), from the start.
    double WholeFrameSeconds = -1.0;
    double PeakMiB = -1.0;
    int ExitCode = -1;
};

inline ChildRun RunChild(const std::vector<std::string>& args) {
    ChildRun run;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        close(pipeFd[0]);
        close(pipeFd[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    std::string pending;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        const auto now = std::chrono::steady_clock::now();
        pending.append(buf, std::size_t(n));
        std::size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            const double at = std::chrono::duration<double>(now - start).count();
            if (run.FirstFrameSeconds < 0 && line.find("First frame drawn") != std::string::npos)
                run.FirstFrameSeconds = at;
            if (run.WholeFrameSeconds < 0 &&
                line.find("First whole frame drawn") != std::string::npos)
                run.WholeFrameSeconds = at;
            if (const auto at = line.find("Peak memory: "); at != std::string::npos)
                run.PeakMiB = std::atof(line.c_str() + at + 13);
        }
    }
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The child side of --bare-window: returns the exit code.
inline int BareWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* r = nullptr;
    if (!(driver && SDL_strcasecmp(driver, "software") == 0))
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 184, 217, 153, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::fprintf(stderr, "[I] First frame drawn\n");
    std::fprintf(stderr, "[I] First whole frame drawn\n");
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    std::fprintf(stderr, "[I] Peak memory: %d MiB\n",
                 int(mc::ProcessStats::PeakResidentMiB() + 0.5));
    return 0;
}

// A fresh data directory whose settings open a `width` x `height` window.
inline std::string DataDir(int width, int height) {
    char pattern[] = "/tmp/mc-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return {};
    std::ofstream(std::filesystem::path(dir) / "settings.json")
        << "{\"Screen.Width\": " << width << ", \"Screen.Height\": " << height
        << ", \"Screen.FullScreenMode\": 3}\n";
    return dir;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game binary next to this benchmark.
inline std::string GameBinary(const char* argv0) {
    return (std::filesystem::absolute(argv0).parent_path() / "meadow-choir").string();
}

// The programs a measurement starts: this benchmark again (as the bare window) and the game.
struct Programs {
    std::string Self;
    std::string Game;
};

// The main of a benchmark that measures the game against a bare window at 1280 x 720 and
// 1920 x 1080: as the child started with --bare-window W H it is the bare window; else it
// calls `measure` for each size (false: that size failed) and returns non-zero when any did.
inline int MeasureEachWindowSize(
    int argc, char** argv,
    const std::function<bool(const Programs&, int width, int height)>& measure) {
    if (argc == 4 && std::string(argv[1]) == "--bare-window")
        return BareWindow(std::atoi(argv[2]), std::atoi(argv[3]));
    const Programs programs{std::filesystem::absolute(argv[0]).string(), GameBinary(argv[0])};
    const int sizes[][2] = {{1280, 720}, {1920, 1080}};
    int failures = 0;
    for (const auto& size : sizes)
        if (!measure(programs, size[0], size[1])) ++failures;
    return failures == 0 ? 0 : 1;
}

}  // namespace bench
