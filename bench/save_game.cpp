// What the light-weight save costs over the bare file write it cannot avoid.
//
// The game writes a light-weight save every 10 s of real time, inside one frame:
// gather every manager's state (the shipped catalogue of 20 animals and their
// slots), write the text, scramble it, check that the file about to be replaced is
// the one this run wrote (one sized read), and replace the file atomically while
// keeping the old one as the backup (the new file and the old one trade names in one
// step, then the old one is renamed over the old backup: no copy, one flush of the
// directory for both). The reference is the atomic replacement of the very same
// bytes alone (temporary file, flush, rename, flush of the directory), measured in
// the same run on the same disk. Both free one old file per round (the save its old
// backup, the reference its old copy), which on a disk mounted with discard is a
// good part of either.
//
// Counters of BM_LightweightSaveRatio:
//   save_us      one light-weight save (GameManager::SaveGame(true))
//   atomic_us    one atomic replacement of the same bytes
//   ratio        save_us / atomic_us
//   overhead_us  save_us - atomic_us: gathering, text, scramble, the read-back check
//                and the backup's rename; it stays about the same when the disk is slow,
//                so the ratio is highest on a quiet machine with a fast disk
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/game_save_data.h"
#include "core/save_load_system.h"
#include "core/scene_index.h"
#include "game/game_manager.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/game_core_builder.h"

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

// The game scene's core, started in a scratch data directory.
struct Game {
    Game() {
        const char* base = std::getenv("MC_BENCH_DIR");
        std::string pattern =
            std::string(base && *base ? base : "/var/tmp") + "/mc-bench-save-XXXXXX";
        dir = mkdtemp(pattern.data()) ? pattern : "/var/tmp";
        Log::SetQuiet(true);
        Files::SetPersistentDataPath(dir);
        SceneManager::Register(SCENE_GAME, "game", [this] { core = BuildGameCore(); });
        SceneManager::LoadSceneNow(SCENE_GAME);
        core.Game->SaveGame(true);  // a first file, so every save keeps a backup
    }
    ~Game() {
        Engine::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    GameCoreObjects core;
};

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_LightweightSaveRatio(benchmark::State& state) {
    Game game;
    const std::string bytes = *Files::ReadAllText(SaveLoadSystem::SavePath());
    const std::string reference = Files::Combine(game.dir, "reference.json");
    double saveTotal = 0;
    double atomicTotal = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        game.core.Game->SaveGame(true);
        auto t1 = Clock::now();
        Files::WriteAtomic(reference, std::string_view(bytes));
        auto t2 = Clock::now();
        saveTotal += Micros(t1 - t0);
        atomicTotal += Micros(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["save_us"] = saveTotal / n;
    state.counters["atomic_us"] = atomicTotal / n;
    state.counters["ratio"] = saveTotal / atomicTotal;
    state.counters["overhead_us"] = (saveTotal - atomicTotal) / n;
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_LightweightSaveRatio)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The in-memory part alone: gathering is left out, the records are serialized and
// scrambled as the save does.
void BM_SerializeAndScramble(benchmark::State& state) {
    Game game;
    GameSaveData data = *SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveLoadSystem::EncryptAndDecrypt(ToJsonText(data)));
    }
}
BENCHMARK(BM_SerializeAndScramble)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
