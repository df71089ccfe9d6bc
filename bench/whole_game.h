#pragma once
// The whole game as a player has it late on, written into a data directory with the game's
// own save code: the twenty animals adopted, named and voiced (a three-second take each, as
// the recorder keeps them), both areas open, all four camps bought, the last five animals
// standing on the savannah camp's spots (the camp next to the start), the others on their
// slots. The benchmarks that run the real game on a late save start it from here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/animal_data.h"
#include "core/game_save_data.h"
#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/files/files.h"
#include "platform/files/resources.h"

namespace bench {

namespace whole_game {

using mc::AudioClip;
using mc::AudioClipPtr;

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
inline AudioClipPtr Take(int index) {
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

}  // namespace whole_game

// Writes the late game's save and voices into `dir`; false (after a message) when the
// catalogue cannot be read or a file cannot be written.
inline bool WriteWholeGame(const std::string& dir) {
    using namespace mc;
    using namespace whole_game;
    std::string error;
    const auto text = Resources::LoadText("Data/Animal/AnimalData");
    const auto catalogue = text ? AnimalDataSO::FromJson(*text, &error) : std::nullopt;
    if (!catalogue || catalogue->AnimalDataList.empty()) {
        std::fprintf(stderr, "whole game: no catalogue: %s\n", error.c_str());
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
        std::fprintf(stderr, "whole game: the save could not be written: %s\n", e.what());
        return false;
    }
    if (!std::filesystem::exists(
            Files::Combine(dir, std::string(SaveLoadSystem::SAVE_FILE_NAME)))) {
        std::fprintf(stderr, "whole game: no save written in %s\n", dir.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
