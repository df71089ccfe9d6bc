// Peak resident memory of the game in play, read from the game process's own high-water
// mark (its "Peak memory" line at exit), next to a bare SDL window's of the same size
// measured in the same run.
//
// The game runs as it ships in the game scene with a window of the measured size (an input
// script, 1/60 s per frame, ten seconds of game time), twice per size:
//   walk         a first start (nothing adopted): walking east and back
//   all singing  the whole game as a player has it late on: the twenty animals adopted, named
//                and voiced (a three-second take each, as the recorder keeps them), both
//                areas open, all four camps bought; fifteen animals stand on their slots and
//                sing each time they earn, the last five stand on the savannah camp's spots
//                (the camp next to the start), where the character walks in and starts the
//                camp's song twice before walking east and back
// The save and the voices are written with the game's own save code before the run.
// Run it with the display and renderer to measure (tools/bench.sh: xvfb-run, the software
// renderer, two cores).
//
// MC_BENCH_KEEP=1 keeps the runs' data directories (their log.txt) and prints where they are.
//
// Prints, per window size and run: the game's peak in MiB, the bare window's, and
//   x_bare   the game's peak / the bare window's
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/game_process.h"
#include "core/animal_data.h"
#include "core/game_save_data.h"
#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/files/files.h"
#include "platform/files/resources.h"

namespace {

using namespace mc;

// The savannah camp's five spots in the world (the camp at (-2.5, -0.7), its spots in an arc
// across the front of its ground patch).
constexpr std::array<std::array<float, 2>, 5> SAVANNAH_SPOTS = {
    {{-4.7f, -0.18f}, {-3.6f, -0.34f}, {-2.5f, -0.4f}, {-1.4f, -0.34f}, {-0.3f, -0.18f}}};
constexpr int VOICE_RATE = 44100;
constexpr float VOICE_SECONDS = 3.f;

const char* const NAMES[] = {"Pip",     "Mochi",  "小米",    "Clover", "Biscuit", "Maple", "豆豆",
                             "Juniper", "Daisy",  "Bramble", "Hazel",  "圆圆",    "Olive", "Pepper",
                             "Willow",  "Toffee", "团子",    "Sprout", "Acorn",   "Nutmeg"};

// A sung three-second take, pitched per animal so that every voice differs.
AudioClipPtr Take(int index) {
    const int frames = int(VOICE_SECONDS * float(VOICE_RATE));
    AudioClipPtr clip = AudioClip::Create("take", frames, 1, VOICE_RATE);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    const float hz = 280.f * std::pow(2.f, float(index % 12) / 12.f);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames);
        phase += 2.0 * 3.14159265 * double(hz * (1.f + 0.2f * std::sin(9.f * t))) / VOICE_RATE;
        samples[std::size_t(i)] = 0.3f * std::sin(float(phase)) * std::sin(3.14159265f * t);
    }
    clip->SetData(samples, 0);
    return clip;
}

// Writes the late game's save and voices into `dir`; false (after a message) when the
// catalogue cannot be read or a file cannot be written.
bool WriteWholeGame(const std::string& dir) {
    std::string error;
    const auto text = Resources::LoadText("Data/Animal/AnimalData");
    const auto catalogue = text ? AnimalDataSO::FromJson(*text, &error) : std::nullopt;
    if (!catalogue || catalogue->AnimalDataList.empty()) {
        std::fprintf(stderr, "peak_memory: no catalogue: %s\n", error.c_str());
        return false;
    }
    GameSaveData data;
    data.CurrentGold = 123456789;
    data.IsTutorialCompleted = true;
    data.AreaSaveData = AreaSaveData{true, true};
    data.CampSaveData = CampSaveData{true, true, true, true};
    const auto& rows = catalogue->AnimalDataList;
    const std::size_t campers = std::min(SAVANNAH_SPOTS.size(), rows.size());
    const std::size_t firstCamper = rows.size() - campers;
    try {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const AnimalData& row = rows[i];
            data.AnimalSaveDataDict.Add(row.ID, AnimalSaveData{row.ID, true, NAMES[i % 20]});
            if (i >= firstCamper) {
                const auto& spot = SAVANNAH_SPOTS[i - firstCamper];
                data.AnimalPosSaveDataDict.Add(row.ID,
                                               AnimalPosSaveData{row.ID, spot[0], spot[1], 0.f, 0});
            }
            WavSaveLoadManager::Save(*Take(int(i)), Files::Combine(dir, row.VoiceFileName));
        }
        const std::string before = Files::PersistentDataPath();
        Files::SetPersistentDataPath(dir);
        SaveLoadSystem::SaveGame(data);
        Files::SetPersistentDataPath(before);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "peak_memory: the save could not be written: %s\n", e.what());
        return false;
    }
    if (!std::filesystem::exists(
            Files::Combine(dir, std::string(SaveLoadSystem::SAVE_FILE_NAME)))) {
        std::fprintf(stderr, "peak_memory: no save written in %s\n", dir.c_str());
        return false;
    }
    return true;
}

// One run of the game in `dir` with `script`; prints its line and says whether it reported.
bool Measure(const bench::Programs& p, const std::string& dir, const std::string& script,
             const char* what, int width, int height, const bench::ChildRun& bare) {
    const std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;
    const bench::ChildRun g =
        bench::RunChild({p.Game, "--scene", "game", "--frame-time", "0.0166667", "--frames", "600",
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
                WriteWholeGame(gameDir) &&
                Measure(p, gameDir,
                        "0.2 key-down Up\n0.9 key-up Up\n1.0 position Player\n1.1 key Space\n"
                        "3.6 key Space\n6.0 key-down Right\n8.0 key-up Right\n"
                        "8.1 key-down Left\n9.9 key-up Left\n",
                        "all singing", width, height, bare);
            Done(gameDir);
            return walked && sang;
        });
}
