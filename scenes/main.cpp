// Meadow Choir: start-up, the main loop and shutdown.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/scene_index.h"
#include "platform/files/app_paths.h"
#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/font.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/platform_libraries.h"
#include "platform/runtime/process_stats.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/command_line.h"
#include "scenes/game_services.h"
#include "scenes/scene_registry.h"
#include "voice/sound_manager.h"
#include "screens/ui_theme.h"

using namespace mc;

namespace {

// A stall (a breakpoint, a sleeping laptop) must not pour minutes into one frame.
constexpr float MAX_FRAME_STEP = 1.f / 3.f;
constexpr double TARGET_FRAME_SECONDS = 1.0 / 60.0;
constexpr double RASTER_SECONDS_PER_FRAME = 0.03;

// The folder a file would be written into ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Everything the options name is checked before anything starts, so a wrong one leaves no
// settings file, log or sound device behind. Returns the start scene, or -1 (reported).
int CheckOptions(const Options& opts) {
    int start = SCENE_MAIN_MENU;
    if (!opts.Scene.empty()) {
        start = SceneManager::IndexOf(opts.Scene);
        if (start < 0) {
            std::fprintf(stderr, "meadow-choir: unknown scene '%s'\n", opts.Scene.c_str());
            return -1;
        }
    }
    if (!opts.Script.empty()) {
        std::string error;
        if (!InputScript::Load(opts.Script, &error)) {
            std::fprintf(stderr, "meadow-choir: %s\n", error.c_str());
            return -1;
        }
    }
    if (!opts.Screenshot.empty() && !Files::DirectoryExists(FolderOf(opts.Screenshot))) {
        std::fprintf(stderr, "meadow-choir: no folder to write the screenshot %s into\n",
                     opts.Screenshot.c_str());
        return -1;
    }
    return start;
}

int Run(const Options& opts) {
    RegisterGameScenes();
    const int start = CheckOptions(opts);
    if (start < 0) return 2;
    std::string dataDir = opts.DataDir.empty() ? DefaultDataDirectory() : opts.DataDir;
    if (dataDir.empty()) {
        std::fprintf(stderr, "meadow-choir: no data directory could be found; use --data-dir\n");
        return 1;
    }
    Files::SetPersistentDataPath(dataDir);
    Log::OpenRunFile(Files::Combine(dataDir, "log.txt"));
    Settings::Load(Files::Combine(dataDir, "settings.json"));

    // The font's look-up takes a few ms of fontconfig's reading: beside the window's opening.
    Fonts::LookUpAhead();
    // Every scene plays the game's sounds: read and decoded beside the window's opening too.
    SoundManager::ReadDefaultClipsAhead();
    WindowConfig wc;
    wc.Headless = opts.Headless;
    wc.Windowed = opts.Windowed;
    wc.DrawOnlyCapturedFrames = opts.Headless;
    // Real play keeps its frames coming while a new scene's pictures are rasterised; a
    // deterministic run (--frame-time) draws every frame whole.
    wc.RasterSecondsPerFrame = opts.FrameTime ? 0.0 : RASTER_SECONDS_PER_FRAME;
    if (!Window::Open(wc)) {
        if (opts.Headless) return 1;
        Log::Warning("No display could be opened; running headless");
        wc.Headless = true;
        wc.DrawOnlyCapturedFrames = true;
        if (!Window::Open(wc)) return 1;
    }
    if (!wc.Headless && !wc.Windowed) Screen::ApplySavedMode();
    // The frame takes in the events and draws; the order is the slots' (engine.h).
    Engine::AddSystem(Input::System());
    Engine::AddSystem(Window::System());
    StartGameServices(wc.Headless);
    // Every widget draws in the game's look.
    Theme::InstallLook();
    SceneManager::LoadSceneNow(start);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    bool wholeFrameLogged = false;
    while (!Application::QuitRequested()) {
        float dt = 0.f;
        if (opts.FrameTime) {
            dt = *opts.FrameTime;
        } else if (frame == 0) {
            // The first frame is drawn at once (nothing is on screen yet to pace against); it
            // steps the game by one paced frame's time, as it did when it waited for one.
            dt = float(TARGET_FRAME_SECONDS);
            last = Clock::now();
        } else {
            // Pace to about 60 frames a second, in a window and headless alike.
            auto next = last + std::chrono::duration<double>(TARGET_FRAME_SECONDS);
            std::this_thread::sleep_until(next);
            auto now = Clock::now();
            dt = std::min(MAX_FRAME_STEP, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        const bool lastFrame = opts.Frames && frame + 1 >= *opts.Frames;
        if (lastFrame && !opts.Screenshot.empty()) Window::RequestScreenshot(opts.Screenshot);
        Engine::Frame(dt);
        ++frame;
        // The first frame may leave pictures for the next ones (the rasterising limit); the
        // first with every picture in is told apart.
        if (!wholeFrameLogged && !wc.DrawOnlyCapturedFrames && Draw::PicturesPostponed() == 0) {
            Log::Info("First whole frame drawn");
            wholeFrameLogged = true;
        }
        if (lastFrame) break;
    }
    Engine::ApplicationQuitting();
    Engine::Shutdown();
    StopGameServices();
    // A picture that was asked for and could not be written fails the run.
    const int failedShots = Window::FailedScreenshots();
    Window::Close();
    Log::Info(Fmt("Peak memory: {0} MiB", int(ProcessStats::PeakResidentMiB() + 0.5)));
    Log::CloseFile();
    return failedShots > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    mc::ProcessStats::ShareOneHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "meadow-choir: %s\n", parsed.Error.c_str());
        return 2;
    }
    if (parsed.Opts.Help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (parsed.Opts.Headless) mc::PlatformLibraries::ForceSilentAudio();
    const int rc = Run(parsed.Opts);
    mc::PlatformLibraries::Shutdown();
    return rc;
}
