// Unloading a scene of many root objects (each a sprite, an Update and a child) costs the
// same per object whether the scene holds 1,000 or 10,000 of them: the teardown is linear.
// No window: the engine on its own, as the scene loads between the game's scenes.
//
// Counters (medians of the runs, each run timing one unload of each size, alternated):
//   us_per_root_1k    microseconds per root to unload 1,000 roots
//   us_per_root_10k   the same for 10,000 roots
//   x_per_root        us_per_root_10k / us_per_root_1k (1 = linear; a teardown that
//                     searches a list per object grows it towards 10)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

class Idle : public Component {
  public:
    void Update() override { ++_frames; }

  private:
    int _frames = 0;
};

constexpr int FULL_SCENE = 1;
constexpr int EMPTY_SCENE = 2;
int g_roots = 0;

void BuildFull() {
    SpriteRef square = Sprites::Solid(100, 100);
    for (int i = 0; i < g_roots; ++i) {
        GameObject* root = GameObject::Create("Root");
        root->SetPosition({float(i % 100), float(i / 100), 0.f});
        root->AddComponent<SpriteRenderer>()->SetSprite(square);
        root->AddComponent<Idle>();
        GameObject::Create("Child", root)->AddComponent<Idle>();
    }
}

// Seconds to unload a scene of `roots` roots (built and run one frame first, untimed).
double TimeUnload(int roots) {
    g_roots = roots;
    SceneManager::LoadSceneNow(FULL_SCENE);
    Engine::Frame(1.f / 60.f);
    const auto start = Clock::now();
    SceneManager::LoadSceneNow(EMPTY_SCENE);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

void BM_UnloadRoots(benchmark::State& state) {
    SceneManager::Register(FULL_SCENE, "full", BuildFull);
    SceneManager::Register(EMPTY_SCENE, "empty", [] {});
    std::vector<double> small, large;
    for (auto _ : state) {
        small.push_back(TimeUnload(1000) / 1000.0);
        large.push_back(TimeUnload(10000) / 10000.0);
    }
    const double perSmall = Median(small), perLarge = Median(large);
    state.counters["us_per_root_1k"] = perSmall * 1e6;
    state.counters["us_per_root_10k"] = perLarge * 1e6;
    if (perSmall > 0.0) state.counters["x_per_root"] = perLarge / perSmall;
    Engine::Shutdown();
}

BENCHMARK(BM_UnloadRoots)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
