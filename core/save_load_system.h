#pragma once
// The save file: "save.json" in the persistent data directory, the scrambled JSON
// text of the save records, written as UTF-8 without a byte-order mark.
//
// Keeping the player's progress safe:
// - every write replaces the file atomically (temporary file, flush, rename), so a
//   crash, a full disk or a power loss leaves either the old or the new file;
// - the file being replaced is kept as "save.json.bak" (the file itself, no copy:
//   it trades names with the new one, then takes the backup's), but only when it
//   still reads back: a file damaged since it was written is moved aside instead
//   and the backup stays;
// - a file that cannot be read, unscrambled or parsed is never overwritten: it is
//   moved aside as "save.json.unreadable-<date>" and the game goes on from the
//   backup when that one reads, else from the first-run data;
// - a file that reads only with defaults or repairs (records missing, the gold out
//   of range) is kept once as "save.json.repaired-<date>" before a save replaces it;
// - temporary files that killed writes left behind are removed at start-up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_save_data.h"

namespace mc {

// A save that could not be written; the message says why.
struct SaveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SaveLoadSystem {
  public:
    // The scramble key: 34 printable ASCII characters, fixed for an installation. A
    // file can only be read with the key that wrote it.
    static constexpr std::string_view SCRAMBLE_KEY = "Meadow#Choir!Duck&Frog*Owl^Fox~Cat";
    static constexpr std::string_view SAVE_FILE_NAME = "save.json";
    static constexpr std::string_view BACKUP_SUFFIX = ".bak";
    static constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable-";
    static constexpr std::string_view REPAIRED_SUFFIX = ".repaired-";
    // Far beyond any real save (a few kilobytes); a larger file is not ours.
    static constexpr std::size_t MAX_SAVE_FILE_BYTES = 8u << 20;

    // "<persistent data directory>/save.json" and its backup.
    static std::string SavePath();
    static std::string BackupPath();

    // Serializes, scrambles, keeps the current file as the backup (when it reads
    // back) and replaces the save file atomically; logs "Saved game data to:
    // <path>". Throws SaveError when the file cannot be written (the old file is
    // then untouched).
    static void SaveGame(const GameSaveData& gameSaveData);

    // The saved record; nullopt on a first start. Reads save.json, or the backup
    // when save.json is missing or unreadable (unreadable files are moved aside
    // and the reason logged); logs "Loaded game data from: <path>".
    static std::optional<GameSaveData> LoadGame();

    // The scramble, its own inverse: UTF-16 code unit i of the text exclusive-or'd
    // with key character i mod 34 (only the low 7 bits change, so the result is
    // valid UTF-8 again). Throws std::runtime_error when `data` is not valid UTF-8.
    static std::string EncryptAndDecrypt(std::string_view data);

    // Reads, unscrambles and parses one file; nullopt with the reason in `error`. A
    // file larger than MAX_SAVE_FILE_BYTES is refused before it is read. A balance
    // outside 0 … Wallet::MAX_GOLD is set to the nearest bound. Every default or
    // repair the record needed is described in `repairs` when given.
    static std::optional<GameSaveData> ReadFile(const std::string& path, std::string* error,
                                                std::vector<std::string>* repairs = nullptr);
    // The same for a file's bytes already in memory.
    static std::optional<GameSaveData> ReadBytes(std::span<const std::uint8_t> bytes,
                                                 std::string* error,
                                                 std::vector<std::string>* repairs = nullptr);

  private:
    static bool ReadsBack(const std::string& path);
    static void KeepRepairedOriginal(const std::string& path);
    static bool MoveAside(const std::string& path);
    static std::optional<GameSaveData> TryLoad(const std::string& path);
};

}  // namespace mc
