// One frame of the game scene with all twenty animals adopted and singing: every figure's
// income timer, its song (squash and stretch, open mouth, its voice on its own source), the
// name labels and income pop-ups on their world canvases, the gold pill with its floating
// "+N" labels, the focus tracker, and the whole meadow drawn at 1280 x 720 and at 1920 x 1080
// on SDL's software renderer, against the empty frames of the same window size measured first
// in the same run (the window and the timing are those of bench_world_frame:
// bench/frame_bench.h). Each size is measured with the meadow alone (third argument 0) and
// with a screen open over it: the collection book (1), the costumes (2), the camp shop (3),
// the area shop (4), the settings (5) and the adoption screen with its preview of the
// animal (6).
//
// Counters:
//   fps       frames per second of wall time
//   x_empty   this frame's time over an empty frame's
//   of_empty  the other way round: the empty frame's time over this frame's (1 = as fast)
//   of_bare_sdl  a bare SDL program's empty frame (a window and a software renderer with
//             SDL's default hints, clear and present) over this frame's; see bench_world_frame
//
// Capture mode (no benchmark): the same scene with some figures singing and some incomes
// popping up, the player at a place, written as a PNG (the README's pictures):
//   bench_figures_frame --capture OUT.png [--size 1920x1080] [--at X,Y] [--zoom SIZE] [--focus]
//                       [--screen N]
// (--focus opens the focus mode on the animal nearest the player, --screen a screen as the
// benchmark's third argument does).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/frame_bench.h"
#include "core/animal_manager.h"
#include "core/wallet.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/files/files.h"
#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/game_core_builder.h"
#include "scenes/game_services.h"
#include "scenes/game_wallet_ui.h"
#include "scenes/game_world.h"
#include "screens/adopt_view.h"
#include "screens/collection_view.h"
#include "screens/ui_factory.h"
#include "screens/ui_manager.h"
#include "voice/animal_prefab.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"
#include "world/focus_view.h"
#include "world/player.h"

namespace {

using namespace mc;
using bench::CloseWindow;
using bench::FRAME;
using bench::OpenWindow;
using bench::RunFrames;

constexpr int SCENE = 1;
GameCoreObjects g_core;
FocusView* g_focus = nullptr;

const char* const NAMES[] = {"Pip",     "Mochi",  "小米",    "Clover", "Biscuit", "Maple", "豆豆",
                             "Juniper", "Daisy",  "Bramble", "Hazel",  "圆圆",    "Olive", "Pepper",
                             "Willow",  "Toffee", "团子",    "Sprout", "Acorn",   "Nutmeg"};

// A short sung phrase: a rising then falling sine with a soft envelope, pitched per kind.
AudioClipPtr Tune(int kind) {
    constexpr int RATE = 22050;
    const float seconds = 0.45f + 0.05f * float(kind % 8);
    const int frames = int(seconds * float(RATE));
    AudioClipPtr clip = AudioClip::Create("Voice_" + std::to_string(kind), frames, 1, RATE);
    std::vector<float> data(static_cast<std::size_t>(frames), 0.f);
    const float base = 330.f * std::pow(2.f, float(kind % 12) / 12.f);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames);
        const float f = base * (1.f + 0.25f * std::sin(3.14159f * t));
        phase += 2.0 * 3.14159265 * double(f) / RATE;
        data[std::size_t(i)] = 0.3f * std::sin(float(phase)) * std::sin(3.14159f * t);
    }
    clip->SetData(data, 0);
    return clip;
}

void BuildScene() {
    GameWorldRefs world;
    BuildGameWorld(world);
    g_core = BuildGameCore(&world);
    GameObject* canvas = UI::CreateCanvas("GameUI");
    BuildWalletView(canvas);
    g_focus = BuildFocusView(canvas, {g_core.Camera, g_core.Player, g_core.Slots});
}

// Loads the game scene in a fresh data directory and adopts every animal with a name and a
// voice, as a restored game has them.
bool LoadAdoptedGame(const std::string& dataDir) {
    Files::SetPersistentDataPath(dataDir);
    SceneManager::Register(SCENE, "game", BuildScene);
    SceneManager::LoadSceneNow(SCENE);
    if (g_core.Game == nullptr || g_core.Slots == nullptr) return false;
    Wallet::Instance().Init(123456);
    int i = 0;
    for (const auto& [id, animal] : AnimalManager::Instance().AnimalDict()) {
        AnimalManager::Instance().AnimalCollectStateChange(id, true);
        g_core.Slots->SpawnAnimalPrefab(*animal);
        animal->SetName(NAMES[i % 20]);
        animal->SetVoice(Tune(i), false);
        ++i;
    }
    return g_core.Slots->GetSpawnedAnimalPrefabList().size() == 20;
}

// Every figure that has finished its song starts the next one.
void KeepSinging() {
    for (AnimalPrefab* figure : g_core.Slots->GetSpawnedAnimalPrefabList()) {
        if (figure->GetAnimator()->IsInState("Idle")) figure->PlayVoice();
    }
}

const char* const SCREEN_NAMES[] = {"",          "book",     "costumes", "camp shop",
                                    "area shop", "settings", "adoption"};

// Opens screen `screen` (1-6, as the bench's third argument) the way its button does.
bool OpenScreen(long screen) {
    UIManager* hub = g_core.Screens.Hub;
    if (hub == nullptr) return false;
    switch (screen) {
        case 1:
            if (g_core.Screens.Book == nullptr) return false;
            g_core.Screens.Book->Show();
            return true;
        case 2:
            hub->OnClickCostumeButton();
            return true;
        case 3:
            hub->OnClickCampShopButton();
            return true;
        case 4:
            hub->ShowAreaShopUI();
            return true;
        case 5:
            hub->OnClickSettingButton();
            return true;
        case 6: {
            if (g_core.Adopt == nullptr) return false;
            const auto& animals = AnimalManager::Instance().AnimalDict();
            if (animals.empty()) return false;
            g_core.Adopt->Show(*animals.begin()->second);
            return true;
        }
        default:
            return false;
    }
}

bench::EmptyFramesBySize g_empty;

void BM_AllFiguresSinging(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "mc-bench-figures").string();
    std::filesystem::remove_all(dir);
    if (!OpenWindow(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("no window");
        return;
    }
    StartGameServices(true);
    if (!LoadAdoptedGame(dir)) {
        state.SkipWithError("the figures could not be spawned");
        StopGameServices();
        CloseWindow();
        return;
    }
    // The player walks back and forth past the first animals (two seconds each way); every
    // figure sings all the time and one of them pays every tenth frame on top of its own.
    auto frame = [](long n) {
        Input::SetAxisForTests("Horizontal", (n / 120) % 2 == 0 ? 1.f : -1.f);
        KeepSinging();
        if (n % 10 == 0) {
            auto figures = g_core.Slots->GetSpawnedAnimalPrefabList();
            figures[std::size_t(n / 10) % figures.size()]->AddIncome();
        }
    };
    // The third argument: the screen open over the singing meadow (0 none).
    if (const long screen = state.range(2); screen != 0) {
        if (!OpenScreen(screen)) {
            state.SkipWithError("the screen could not be opened");
            StopGameServices();
            CloseWindow();
            return;
        }
        state.SetLabel(SCREEN_NAMES[screen]);
    }
    for (int i = 0; i < 30; ++i) {  // warm the picture caches
        frame(i);
        Engine::Frame(FRAME);
    }
    const double perFrame = RunFrames(state, frame);
    if (const double empty = g_empty.Engine(state); empty > 0.0) {
        state.counters["x_empty"] = perFrame / empty;
    }
    g_empty.SetRatios(state, perFrame);
    Input::ResetForTests();
    StopGameServices();
    CloseWindow();
    std::filesystem::remove_all(dir);
}
// Each size's empty frames right before its singing frames.
[[maybe_unused]] const bool g_emptyFrames720 = bench::RegisterEmptyFrames(g_empty, 1280, 720);
BENCHMARK(BM_AllFiguresSinging)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
[[maybe_unused]] const bool g_emptyFrames1080 = bench::RegisterEmptyFrames(g_empty, 1920, 1080);
BENCHMARK(BM_AllFiguresSinging)
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The capture mode's own options.
float g_zoom = 0.f;
bool g_showFocus = false;
long g_screen = 0;

int Capture(const bench::CaptureArgs& c) {
    const std::string& out = c.Out;
    const float zoom = g_zoom;
    const bool focus = g_showFocus;
    const std::string dir =
        (std::filesystem::temp_directory_path() / "mc-capture-figures").string();
    std::filesystem::remove_all(dir);
    if (!OpenWindow(c.Width, c.Height)) return 1;
    StartGameServices(true);
    Random::Seed(20261223);
    if (!LoadAdoptedGame(dir)) return 1;
    g_core.Player->Owner()->SetPosition({c.At.x, c.At.y, 0.f});
    if (zoom > 0.f) {
        // A closer look: follow the player at another size.
        g_core.Camera->FocusOnPlayer();
        if (auto* cam = g_core.Camera->VirtualCamera()) cam->SetOrthographicSize(zoom);
    }
    constexpr int FRAMES = 90;
    auto figures = g_core.Slots->GetSpawnedAnimalPrefabList();
    for (int i = 0; i < FRAMES; ++i) {
        // Near the end, every other figure starts singing and a few pay, so the picture
        // holds open mouths, squashed bodies and income pop-ups in mid-air.
        for (std::size_t k = 0; k < figures.size(); k += 4) {
            if (i == FRAMES - 24 + int(k)) figures[k]->AddIncome();
        }
        if (i == FRAMES - 6) {
            for (std::size_t k = 0; k < figures.size(); k += 2) figures[k]->PlayVoice();
        }
        if (focus && i == 20 && g_focus) g_focus->Show();
        if (g_screen != 0 && i == 20 && !OpenScreen(g_screen)) return 1;
        if (i == FRAMES - 1) Window::RequestScreenshot(out);
        Engine::Frame(1.f / 30.f);
    }
    StopGameServices();
    CloseWindow();
    std::filesystem::remove_all(dir);
    std::printf("wrote %s (%dx%d)\n", out.c_str(), c.Width, c.Height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    auto option = [](const std::vector<std::string>& args, std::size_t& i) {
        if (args[i] == "--focus") {
            g_showFocus = true;
        } else if (args[i] == "--screen" && i + 1 < args.size()) {
            g_screen = std::strtol(args[++i].c_str(), nullptr, 10);
        } else if (args[i] == "--zoom" && i + 1 < args.size()) {
            g_zoom = std::strtof(args[++i].c_str(), nullptr);
        } else {
            return false;
        }
        return true;
    };
    return bench::BenchMain(argc, argv, option, Capture);
}
