#pragma once
// A data directory as a player leaves it after some play: the save file with a
// number of animals adopted, named and voiced, the tutorial done, and one WAV
// voice per adopted animal. End-to-end runs start the real game over it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mc {
struct GameSaveData;
}

namespace mc::test {

struct CatalogueRow {
    int ID = 0;
    std::int64_t Income = 0;
    int IncomeInterval = 1;
    std::string VoiceFileName;
};

// The animal catalogue as the game ships it, in its order.
std::vector<CatalogueRow> ShippedCatalogue();

struct SeededGame {
    std::int64_t Gold = 0;
    std::map<int, std::string> Names;                         // adopted animals, by ID
    std::map<std::string, std::vector<std::uint8_t>> Voices;  // file name -> bytes
};

// Writes save.json and the voices of the first `adopted` animals into `dir`.
SeededGame SeedAdoptedGame(const std::string& dir, int adopted, std::int64_t gold);

// Writes `data` as the game's save into `dir` with the game's own save code, and each voice
// (mono samples at `voiceRate`) as the WAV file named with it.
void WriteGame(const std::string& dir, const GameSaveData& data,
               const std::vector<std::pair<std::string, std::vector<float>>>& voices,
               int voiceRate = 44100);

// The peak and current resident memory of a running process, in KiB (0 when gone).
struct ResidentMemory {
    long CurrentKiB = 0;
    long PeakKiB = 0;
};
ResidentMemory ReadResidentMemory(int pid);

}  // namespace mc::test
