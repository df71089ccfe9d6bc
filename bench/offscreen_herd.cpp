// What 10,000 figures far off screen (a sprite and an Update each, moving a little every
// quarter second as an idle animation does) add to the engine's own part of a frame: the
// frame's passes and the culled draw list of a view, without a window, with 24 MiB written
// between frames to stand for the drawing, which leaves nothing of the figures in the caches
// (the frame as the figures meet it in the game, without the drawing's own swings; the
// walking frame with its drawing is bench_world_frame's BM_OffscreenFigures).
//
// Each iteration runs frames without the figures and frames with them (the order alternating
// between iterations), one right after the other.
//
// Counters:
//   added_ms       the median frame with them minus the median frame without, in ms
//   added_mean_ms  the same with the means (the frames where all 10,000 move count here)
//   culling_ms     of added_mean_ms, the draw list's part (culling, and the moved bounds)
//   updates_per_frame  the figures' Updates per frame with them (10k: every one ran)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bob.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene_manager.h"

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.f / 60.f;
constexpr int FRAMES = 240;
constexpr int FIGURES = 10000;

using bench::Bob;

std::vector<char>& Drawing() {
    static std::vector<char> pixels(24u << 20);
    return pixels;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Each frame's seconds, and the culling's part of them.
struct Frames {
    std::vector<double> Frame, Culling;
};

Frames RunFrames() {
    const Rect view{-10.f, -6.f, 20.f, 12.f};
    Frames f;
    for (int i = 0; i < FRAMES; ++i) {
        std::memset(Drawing().data(), i, Drawing().size());
        const auto start = Clock::now();
        Engine::Frame(FRAME);
        const auto culling = Clock::now();
        benchmark::DoNotOptimize(DrawOrder::Items(0xffffffffu, &view));
        const auto end = Clock::now();
        f.Frame.push_back(Seconds(start, end));
        f.Culling.push_back(Seconds(culling, end));
    }
    return f;
}

double Median(std::vector<double> v) {
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}
double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double d : v) sum += d;
    return v.empty() ? 0.0 : sum / double(v.size());
}

GameObject* SpawnHerd(const SpriteRef& sheep) {
    BuildScope scope;
    GameObject* herd = GameObject::Create("Offscreen herd");
    for (int i = 0; i < FIGURES; ++i) {
        GameObject* go = GameObject::Create("Offscreen", herd);
        go->SetPosition({float(i % 100) * 0.6f - 30.f, -1000.f - float(i / 100), 0.f});
        go->AddComponent<SpriteRenderer>()->SetSprite(sheep);
        go->AddComponent<Bob>();
    }
    return herd;
}

void BM_OffscreenHerd(benchmark::State& state) {
    SceneManager::Register(0, "meadow", [] { GameObject::Create("Ground"); });
    SceneManager::LoadSceneNow(0);
    const SpriteRef sheep = Sprites::Load("Sprites/Animals/Sheep", Pivots::BOTTOM_CENTER);
    double added = 0.0, addedMean = 0.0, culling = 0.0;
    long updates = 0;
    bool withFirst = false;
    for (auto _ : state) {
        Frames without, with;
        if (!withFirst) without = RunFrames();
        GameObject* herd = SpawnHerd(sheep);
        Engine::Frame(FRAME);  // their Start
        const long before = Bob::Updates;
        with = RunFrames();
        updates += Bob::Updates - before;
        GameObject::Destroy(herd);
        Engine::Frame(FRAME);
        if (withFirst) without = RunFrames();
        added += Median(with.Frame) - Median(without.Frame);
        addedMean += Mean(with.Frame) - Mean(without.Frame);
        culling += Mean(with.Culling) - Mean(without.Culling);
        withFirst = !withFirst;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["added_ms"] = added / n * 1e3;
    state.counters["added_mean_ms"] = addedMean / n * 1e3;
    state.counters["culling_ms"] = culling / n * 1e3;
    state.counters["updates_per_frame"] = double(updates) / (n * FRAMES);
    Engine::Shutdown();
}
BENCHMARK(BM_OffscreenHerd)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
