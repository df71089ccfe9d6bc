// One frame of the meadow: input, physics steps, the per-frame hooks (the player walking,
// the camera following, clouds drifting, twenty figures of the game's template breathing
// with their voices playing),
// animation, and drawing every picture on SDL's software renderer, against an empty frame
// of the same window and renderer, at 1280 x 720 and 1920 x 1080. With a display (DISPLAY
// set, e.g. under xvfb-run) the window is a real one and presenting it counts; without, an
// offscreen one.
//
// Counters:
//   fps        frames per second of wall time
//   of_empty   the empty frame's time / this frame's (1 = as fast as an empty frame): the
//              engine's own window with nothing in it, drawing straight into the window's
//              pixels (BM_EmptyFrame; the stricter baseline)
//   of_bare_sdl  the same against a bare SDL program's empty frame (BM_BareSdlFrame: a window
//              and a software renderer with SDL's default hints, clear and present; SDL then
//              presents through a GL texture where the display has GL)
//   worst_ms   the longest frame
//   tiles_in_frame, tiles_ahead
//              tiles of the big pictures the walk needed, made in the frame that showed
//              them (a hitch) or ahead of the view on the rasteriser's thread
//   (BM_WalkingOn: eight seconds walking east from the meadow's west end at 1920 x 1080, into
//   places the walk has not seen, with the same counters)
//   added_ms   (BM_OffscreenFigures) what 10,000 figures off screen, each with a sprite and
//              an Update, add to the walking frame at 1280 x 720, in milliseconds (the
//              median of the frame-by-frame differences between walks with and without
//              them, seven walks of each, alternated)
//   added_cpu_ms the same in this thread's processor time, which the other programs of a
//              busy machine do not stretch (the figure to judge on a loaded machine)
//   added_mean_cpu_ms  the mean of those processor-time differences: the frames in which
//              all 10,000 move at once (every quarter second) count here, not in the median
//   updates_per_frame, herd_drawn  the off-screen figures' Updates that ran per frame of
//              the walk with them (10,000 when every one ran), and how many of their
//              pictures the main camera had in view, looked at once a second of each walk
//              (0: all off screen)
//
// Capture mode (no benchmark): draws the world at a size, with the player at a place, and
// writes a PNG; tools/screenshots.sh uses it when the game has no "world" scene:
//   bench_world_frame --capture OUT.png [--size 1920x1080] [--at X,Y] [--open] [--ortho S]
// (--ortho: half the visible height in world units, for a closer look; the game's is 7)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_bench.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/render.h"
#include "bench/bob.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/animal_prefabs.h"
#include "scenes/game_world.h"
#include "screens/ui_theme.h"
#include "world/player.h"

namespace {

using namespace mc;
using bench::FRAME;
using bench::RunFrames;
using Clock = std::chrono::steady_clock;

bench::EmptyFramesBySize g_empty;

using bench::Bob;

// Plays the mix of the null audio backend each frame (in the game the device's thread mixes).
class AudioPump : public EngineSystem {
  public:
    void Animate(float dt) override { AudioSystem::Update(dt); }
};
AudioPump g_audioPump;

const char* const KINDS[] = {"Bear",   "Cat",      "Chick", "Cow",      "Dog",
                             "Duck",   "Elephant", "Fox",   "Frog",     "Goat",
                             "Horse",  "Owl",      "Panda", "Penguin",  "Pig",
                             "Rabbit", "Raccoon",  "Sheep", "Hedgehog", "Reindeer"};

// Twenty figures near the player's path, built from the game's figure template (picture,
// shadow, label, breathing animation), each with a looping voice playing.
void SpawnFigures(std::vector<AudioSourcePtr>& voices) {
    auto voice = AudioClip::Create("voice", 44100, 1, 44100);
    std::vector<float> samples(44100);
    for (int i = 0; i < 44100; ++i) samples[std::size_t(i)] = 0.3f * std::sin(float(i) * 0.03f);
    voice->SetData(samples, 0);
    GameObject* herd = GameObject::Create("Figures");
    for (int i = 0; i < 20; ++i) {
        GameObject* go = BuildAnimalFigure(herd, std::string("Sprites/Animals/") + KINDS[i]);
        go->SetPosition({-12.f + 1.3f * float(i), -3.2f - 0.9f * float(i % 3), 0.f});
        auto src = AudioSystem::CreateSource();
        src->SetClip(voice);
        src->SetLoop(true);
        src->SetPitch(0.75f + 0.05f * float(i));
        src->Play();
        voices.push_back(src);
    }
}


void Walk(long frame) {
    Input::SetAxisForTests("Horizontal", (frame / 120) % 2 == 0 ? 1.f : -1.f);
}

// Opens the world with the twenty figures, the player walking back and forth (two seconds
// each way) so the camera moves and the view changes, and warms the picture caches with one
// walk there and back (the first rasterisation of a picture is the start-up's cost).
bool OpenWalkingWorld(benchmark::State& state, std::vector<AudioSourcePtr>& voices,
                      bool warm = true) {
    if (!bench::OpenWindow(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("no window");
        return false;
    }
    AudioSystem::Init(false);
    Engine::AddSystem(&g_audioPump);
    RegisterWorldPreviewScene();
    SceneManager::LoadSceneNow(WORLD_PREVIEW_SCENE_INDEX);
    {
        BuildScope scope;
        SpawnFigures(voices);
    }
    for (int i = 0; i < (warm ? 240 : 0); ++i) {
        Walk(i);
        Engine::Frame(FRAME);
    }
    return true;
}

void CloseWalkingWorld(std::vector<AudioSourcePtr>& voices) {
    Input::ResetForTests();
    voices.clear();
    AudioSystem::Shutdown();
    bench::CloseWindow();
}

void BM_WorldFrame(benchmark::State& state) {
    std::vector<AudioSourcePtr> voices;
    if (!OpenWalkingWorld(state, voices)) return;
    const std::size_t inFrames = Draw::TilesMadeInFrames(), ahead = Draw::TilesMadeAhead();
    const double perFrame = RunFrames(state, Walk);
    // Tiles of the big pictures the walk needed: made in a frame (a hitch) or ahead.
    state.counters["tiles_in_frame"] = double(Draw::TilesMadeInFrames() - inFrames);
    state.counters["tiles_ahead"] = double(Draw::TilesMadeAhead() - ahead);
    g_empty.SetRatios(state, perFrame);
    CloseWalkingWorld(voices);
}

// A walk into places not seen yet: the player from the meadow's west end walks east for
// eight seconds, so new tiles of the big pictures keep coming into view (made ahead, or in
// the frame that needs them: a hitch, which worst_ms shows).
void BM_WalkingOn(benchmark::State& state) {
    std::vector<AudioSourcePtr> voices;
    if (!OpenWalkingWorld(state, voices, false)) return;
    if (Player* player = FindObjectOfType<Player>()) {
        player->Owner()->SetPosition({-28.f, -4.2f, 0.f});
        if (auto* body = player->Owner()->GetComponent<Rigidbody2D>())
            body->SetPosition({-28.f, -4.2f});
    }
    Input::SetAxisForTests("Horizontal", 0.f);
    for (int i = 0; i < 60; ++i) Engine::Frame(FRAME);  // the camera settles at the west end
    const std::size_t inFrames = Draw::TilesMadeInFrames(), ahead = Draw::TilesMadeAhead();
    const double perFrame =
        RunFrames(state, [](long) { Input::SetAxisForTests("Horizontal", 1.f); });
    state.counters["tiles_in_frame"] = double(Draw::TilesMadeInFrames() - inFrames);
    state.counters["tiles_ahead"] = double(Draw::TilesMadeAhead() - ahead);
    g_empty.SetRatios(state, perFrame);
    CloseWalkingWorld(voices);
}

// Seconds of processor time this thread has used: unlike the wall clock, it does not grow
// while other programs on the machine have the core.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Each frame's wall-clock and processor seconds; how many of the herd's pictures the main
// camera saw in the frames.
struct WalkTimes {
    std::vector<double> Wall, Cpu;
    std::size_t HerdSeen = 0;
};

// The herd's pictures in the main camera's view now.
std::size_t HerdInView(const GameObject* herd) {
    const Camera* cam = Camera::Main();
    if (!herd || !cam) return 0;
    const Rect view = cam->ViewRect();
    std::size_t n = 0;
    for (Component* c : DrawOrder::Items(cam->CullingMask(), &view))
        if (c->Owner()->Parent() == herd) ++n;
    return n;
}

// The walk of one measuring run: there and back (two seconds each way), so every run sees
// the same views in the same order. `herd` (if any) is looked for in the view after every
// second of it (outside the timing; a look every frame would keep what culling reads in
// the caches for the next frame).
constexpr int WALK_FRAMES = 240;
WalkTimes TimeWalk(const GameObject* herd = nullptr) {
    WalkTimes t;
    t.Wall.reserve(WALK_FRAMES);
    t.Cpu.reserve(WALK_FRAMES);
    for (int i = 0; i < WALK_FRAMES; ++i) {
        Walk(i);
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        Engine::Frame(FRAME);
        t.Cpu.push_back(ThreadCpuSeconds() - cpuStart);
        t.Wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (i % 60 == 59) t.HerdSeen += HerdInView(herd);
    }
    return t;
}

// A frame between two walks with the player standing, so each walk starts where the one
// before started.
void FrameBetweenWalks() {
    Input::SetAxisForTests("Horizontal", 0.f);
    Engine::Frame(FRAME);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// 10,000 figures far below the world (a sprite and an Update each, under one parent).
GameObject* SpawnOffscreenHerd(const SpriteRef& sheep) {
    BuildScope scope;
    GameObject* herd = GameObject::Create("Offscreen herd");
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = GameObject::Create("Offscreen", herd);
        go->SetPosition({float(i % 100) * 0.6f - 30.f, -1000.f - float(i / 100), 0.f});
        go->AddComponent<SpriteRenderer>()->SetSprite(sheep);
        go->AddComponent<Bob>();
    }
    return herd;
}

// Each iteration walks there and back without the 10,000 off-screen figures and there and
// back with them (the order alternating between iterations, so a drift of the machine's load
// falls on both), and pairs the frames of the two walks one by one: frame k of one sees the
// same view as frame k of the other. added_ms is the median of all those paired differences,
// so the frames another process slowed down (on either side) do not move it.
void BM_OffscreenFigures(benchmark::State& state) {
    std::vector<AudioSourcePtr> voices;
    if (!OpenWalkingWorld(state, voices)) return;
    SpriteRef sheep = Sprites::Load("Sprites/Animals/Sheep", Pivots::BOTTOM_CENTER);
    std::vector<double> added, addedCpu;
    long updates = 0;
    std::size_t herdSeen = 0;
    bool withFirst = false;
    FrameBetweenWalks();
    for (auto _ : state) {
        WalkTimes without, with;
        if (!withFirst) without = TimeWalk();
        GameObject* herd = SpawnOffscreenHerd(sheep);
        FrameBetweenWalks();  // their Start
        const long updatesBefore = Bob::Updates;
        with = TimeWalk(herd);
        updates += Bob::Updates - updatesBefore;
        herdSeen += with.HerdSeen;
        GameObject::Destroy(herd);
        FrameBetweenWalks();
        if (withFirst) without = TimeWalk();
        for (std::size_t i = 0; i < std::size_t(WALK_FRAMES); ++i) {
            added.push_back(with.Wall[i] - without.Wall[i]);
            addedCpu.push_back(with.Cpu[i] - without.Cpu[i]);
        }
        withFirst = !withFirst;
    }
    state.counters["added_ms"] = Median(added) * 1e3;
    state.counters["added_cpu_ms"] = Median(addedCpu) * 1e3;
    double sum = 0.0;
    for (double d : addedCpu) sum += d;
    state.counters["added_mean_cpu_ms"] =
        addedCpu.empty() ? 0.0 : sum / double(addedCpu.size()) * 1e3;
    state.counters["updates_per_frame"] =
        double(updates) / double(std::max<std::int64_t>(1, state.iterations() * WALK_FRAMES));
    state.counters["herd_drawn"] = double(herdSeen);
    CloseWalkingWorld(voices);
}

[[maybe_unused]] const bool g_emptyFrames720 = bench::RegisterEmptyFrames(g_empty, 1280, 720);
BENCHMARK(BM_WorldFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OffscreenFigures)
    ->Args({1280, 720})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
[[maybe_unused]] const bool g_emptyFrames1080 = bench::RegisterEmptyFrames(g_empty, 1920, 1080);
BENCHMARK(BM_WorldFrame)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkingOn)
    ->Args({1920, 1080})
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The capture mode's own options.
bool g_open = false;
float g_ortho = 0.f;

int Capture(const bench::CaptureArgs& c) {
    if (!bench::OpenWindow(c.Width, c.Height)) return 1;
    RegisterWorldPreviewScene();
    SceneManager::LoadSceneNow(WORLD_PREVIEW_SCENE_INDEX);
    if (g_ortho > 0.f)
        if (auto* follow = FindObjectOfType<FollowCamera>()) follow->SetOrthographicSize(g_ortho);
    if (Player* player = FindObjectOfType<Player>()) {
        player->Owner()->SetPosition({c.At.x, c.At.y, 0.f});
        if (g_open) {
            GameObject* world = player->Owner()->Parent();
            for (const char* block : {"Block_WindIsland", "Block_DeepCave"})
                if (GameObject* b = world->Find(block)) b->SetActive(false);
        }
    }
    for (int i = 0; i < 40; ++i) {
        if (i == 39) Window::RequestScreenshot(c.Out);
        Engine::Frame(1.f / 30.f);
    }
    bench::CloseWindow();
    std::printf("wrote %s (%dx%d)\n", c.Out.c_str(), c.Width, c.Height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto option = [](const std::vector<std::string>& args, std::size_t& i) {
        if (args[i] == "--open") {
            g_open = true;
        } else if (args[i] == "--ortho" && i + 1 < args.size()) {
            g_ortho = std::strtof(args[++i].c_str(), nullptr);
        } else {
            return false;
        }
        return true;
    };
    return bench::BenchMain(argc, argv, option, Capture);
}
