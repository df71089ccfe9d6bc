/*
 * Prepares data directories and reads process memory for end-to-end runs. SeedAdoptedGame walks
 * the catalogue, writes a voice file for each adopted animal, then the save itself, and returns
 * what it wrote so a test can compare later. WriteGame takes save data and samples from the caller
 * instead and goes through the game's own SaveGame.
 */
#include "tests/support/seeded_game.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/game_save_data.h"
#include "core/save_load_system.h"
#include "core/wav_save_load_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/files/files.h"

namespace mc::test {

std::vector<CatalogueRow> ShippedCatalogue() {
    std::ifstream in(std::string(MC_SOURCE_DIR) + "/assets/Data/Animal/AnimalData.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<CatalogueRow> rows;
    for (const auto& row : doc.at("AnimalDataList")) {
        rows.push_back({row.at("ID").get<int>(), row.at("Income").get<std::int64_t>(),
                        row.at("IncomeInterval").get<int>(),
                        row.at("VoiceFileName").get<std::string>()});
    }
    return rows;
}

namespace {

// A short sung phrase, pitched per animal, so every voice file differs.
AudioClipPtr Phrase(int index) {
    constexpr int RATE = 16000;
    // Length and pitch repeat on different cycles, so two indices give the same phrase only when
    // they are 84 apart. Index 0 lasts 4000 frames (0.25 s) at 300 Hz; index 13 lasts 6400 frames
    // (0.4 s) at about 318 Hz.
    const int frames = 4000 + 400 * (index % 7);
    AudioClipPtr clip = AudioClip::Create("take", frames, 1, RATE);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    const float hz = 300.f * std::pow(2.f, float(index % 12) / 12.f);
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames);
        // The second sine rises from 0 to 1 and falls back over the phrase, so it starts and ends
        // without a click.
        samples[std::size_t(i)] =
            0.3f * std::sin(2.f * 3.14159265f * hz * float(i) / RATE) * std::sin(3.14159265f * t);
    }
    clip->SetData(samples, 0);
    return clip;
}

// Names in several scripts, as players type them.
const char* const NAMES[] = {"Pip",  "Mabel", "小黄",   "Ösel", "Bartholomew", "はな", "Rex",
                             "Dot",  "Lulu",  "大白",   "Kiwi", "Fennel",      "Olli", "Бублик",
                             "Juno", "Moss",  "Pepper", "Tofu", "Ziggy",       "민지"};

}  // namespace

SeededGame SeedAdoptedGame(const std::string& dir, int adopted, std::int64_t gold) {
    SeededGame seeded;
    seeded.Gold = gold;
    GameSaveData data;
    data.CurrentGold = gold;
    data.IsTutorialCompleted = true;
    int i = 0;
    for (const CatalogueRow& row : ShippedCatalogue()) {
        // Adoption follows catalogue order, and the animals beyond the count are still saved,
        // uncollected and with an empty name. With 2 adopted, the first two rows become Pip and
        // Mabel; from the 21st row on the names repeat.
        const bool collected = i < adopted;
        const std::string name = collected ? NAMES[i % 20] : "";
        data.AnimalSaveDataDict.Add(row.ID, AnimalSaveData{row.ID, collected, name});
        if (collected) {
            seeded.Names[row.ID] = name;
            const std::string path = Files::Combine(dir, row.VoiceFileName);
            WavSaveLoadManager::Save(*Phrase(i), path);
            // Read back from the disk, so a later comparison is against the bytes the file really
            // holds, header included.
            seeded.Voices[row.VoiceFileName] = *Files::ReadAllBytes(path);
        }
        ++i;
    }
    std::ofstream out(Files::Combine(dir, std::string(SaveLoadSystem::SAVE_FILE_NAME)),
                      std::ios::binary);
    out << SaveLoadSystem::EncryptAndDecrypt(ToJsonText(data));
    return seeded;
}

void WriteGame(const std::string& dir, const GameSaveData& data,
               const std::vector<std::pair<std::string, std::vector<float>>>& voices,
               int voiceRate) {
    // SaveGame takes no directory, so the process-wide data path points at `dir` for that one call
    // and is then put back.
    const std::string before = Files::PersistentDataPath();
    Files::SetPersistentDataPath(dir);
    SaveLoadSystem::SaveGame(data);
    Files::SetPersistentDataPath(before);
    for (const auto& [file, samples] : voices) {
        auto clip = AudioClip::Create("voice", int(samples.size()), 1, voiceRate);
        clip->SetData(samples, 0);
        WavSaveLoadManager::Save(*clip, Files::Combine(dir, file));
    }
}

ResidentMemory ReadResidentMemory(int pid) {
    ResidentMemory memory;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long kib = 0;
        // Lines whose second field is not a number leave kib at 0, which does no harm because only
        // the two memory lines are used.
        fields >> key >> kib;
        if (key == "VmRSS:") memory.CurrentKiB = kib;
        if (key == "VmHWM:") memory.PeakKiB = kib;
    }
    return memory;
}

}  // namespace mc::test
