#include "core/save_load_system.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "core/wallet.h"
#include "platform/files/files.h"
#include "platform/runtime/log.h"

namespace mc {

static_assert(SaveLoadSystem::SCRAMBLE_KEY.size() == 34, "the scramble key has 34 characters");

namespace {

// The bytes this run last wrote, and where: a file still holding exactly them reads
// back without being parsed again. Any other file at the save path (damaged while
// the game runs, or found in a new data directory) is read in full before it is
// replaced, so that an unreadable file is moved aside instead of being overwritten
// or made the backup.
std::string g_writtenPath;
std::string g_writtenBytes;
// A file that read only with defaults or repairs (save.json or its backup): the
// player's original is kept aside once, before anything replaces it.
std::string g_repairedPath;

constexpr bool KeyIsPrintableAscii() {
    for (char c : SaveLoadSystem::SCRAMBLE_KEY) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}
static_assert(KeyIsPrintableAscii(), "the scramble key is printable ASCII without spaces");

[[noreturn]] void BadUtf8() {
    throw std::runtime_error("the text is not valid UTF-8");
}

// Decodes one code point at `i` (advancing it); throws on malformed UTF-8.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        BadUtf8();
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) BadUtf8();
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) BadUtf8();
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values beyond Unicode are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) BadUtf8();
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Writes the UTF-8 form of `cp` at `out`; returns how many bytes it took.
std::size_t EncodeUtf8(char32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace

std::string SaveLoadSystem::SavePath() {
    return Files::Combine(Files::PersistentDataPath(), SAVE_FILE_NAME);
}

std::string SaveLoadSystem::BackupPath() {
    return SavePath() + std::string(BACKUP_SUFFIX);
}

std::string SaveLoadSystem::EncryptAndDecrypt(std::string_view data) {
    // The key changes only the low 7 bits of a code unit, and UTF-8's length classes
    // (below 0x80, 0x800, 0x10000) and the surrogate range are whole multiples of 128:
    // every character keeps its length, so the result is written over a copy in place.
    std::string out(data);
    std::size_t k = 0;  // index into the key of the current UTF-16 code unit
    auto key = [&]() -> char32_t {
        const char32_t c = static_cast<unsigned char>(SCRAMBLE_KEY[k]);
        if (++k == SCRAMBLE_KEY.size()) k = 0;
        return c;
    };
    std::size_t i = 0;
    while (i < data.size()) {
        auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {  // the common case: one ASCII byte is one code unit
            out[i] = static_cast<char>(b ^ key());
            ++i;
            continue;
        }
        const std::size_t start = i;
        char32_t cp = DecodeUtf8(data, i);
        if (cp < 0x10000) {
            cp ^= key();
        } else {
            // Two surrogate units; the key leaves each in its own surrogate range.
            char32_t v = cp - 0x10000;
            char32_t high = (0xD800 + (v >> 10)) ^ key();
            char32_t low = (0xDC00 + (v & 0x3FF)) ^ key();
            cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
        }
        EncodeUtf8(cp, out.data() + start);
    }
    return out;
}

bool SaveLoadSystem::ReadsBack(const std::string& path) {
    std::string error;
    if (ReadFile(path, &error)) return true;
    Log::Error(Fmt("Failed to load game data from {0}: {1}", path, error));
    return false;
}

void SaveLoadSystem::KeepRepairedOriginal(const std::string& path) {
    if (g_repairedPath.empty() || g_repairedPath != path) return;
    std::string target = Files::FreeAsideName(path, REPAIRED_SUFFIX);
    std::string error;
    if (!Files::LinkOrCopy(path, target, &error)) {
        throw SaveError("the repaired save file " + path + " could not be kept aside: " + error);
    }
    g_repairedPath.clear();
    Log::Warning("Kept the save file as it was before its repair: " + target);
}

void SaveLoadSystem::SaveGame(const GameSaveData& gameSaveData) {
    const std::string path = SavePath();
    const std::string backup = BackupPath();
    std::string scrambled = EncryptAndDecrypt(ToJsonText(gameSaveData));

    const bool holdsLastWrite = g_writtenPath == path && Files::HoldsExactly(path, g_writtenBytes);
    bool keepOld = false;
    if (holdsLastWrite || Files::Exists(path)) {
        if (holdsLastWrite || ReadsBack(path)) {
            // The file about to be replaced is the last good save: it becomes the
            // backup, itself and not a copy, as the new one takes its name.
            KeepRepairedOriginal(path);
            KeepRepairedOriginal(backup);
            keepOld = true;
        } else if (!MoveAside(path)) {
            // Only a file that reads back is ever made the backup.
            throw SaveError("the unreadable save file could not be moved aside: " + path);
        }
    }
    std::string error;
    std::string keepError;
    const std::string_view bytes(scrambled);
    const bool written = keepOld
                             ? Files::WriteAtomicKeepingOld(path, bytes, backup, &error, &keepError)
                             : Files::WriteAtomic(path, bytes, &error);
    if (!keepError.empty()) {
        Log::Warning(Fmt("Could not keep the backup {0}: {1}", backup, keepError));
    }
    if (!written) {
        // A failed flush of the directory still leaves the new bytes in place.
        if (Files::HoldsExactly(path, scrambled)) {
            g_writtenPath = path;
            g_writtenBytes = std::move(scrambled);
        }
        throw SaveError("could not write " + path + ": " + error);
    }
    g_writtenPath = path;
    g_writtenBytes = std::move(scrambled);
    Log::Info("Saved game data to: " + path);
}

std::optional<GameSaveData> SaveLoadSystem::ReadFile(const std::string& path, std::string* error,
                                                     std::vector<std::string>* repairs) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > MAX_SAVE_FILE_BYTES) {
        if (error != nullptr) *error = "the file is far too large";
        return std::nullopt;
    }
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        if (error != nullptr) *error = "the file cannot be read";
        return std::nullopt;
    }
    return ReadBytes(*bytes, error, repairs);
}

std::optional<GameSaveData> SaveLoadSystem::ReadBytes(std::span<const std::uint8_t> bytes,
                                                      std::string* error,
                                                      std::vector<std::string>* repairs) {
    auto fail = [&](std::string why) -> std::optional<GameSaveData> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > MAX_SAVE_FILE_BYTES) return fail("the file is far too large");
    try {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        GameSaveData data = GameSaveDataFromJson(EncryptAndDecrypt(text), repairs);
        // A balance no game can reach is set to the nearest one it can, here, once,
        // so that the wallet starts from it and the first income is not a cut.
        const std::int64_t gold = std::clamp<std::int64_t>(data.CurrentGold, 0, Wallet::MAX_GOLD);
        if (gold != data.CurrentGold) {
            if (repairs != nullptr) {
                repairs->push_back(
                    Fmt("CurrentGold {0} is out of range, set to {1}", data.CurrentGold, gold));
            }
            data.CurrentGold = gold;
        }
        return data;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

bool SaveLoadSystem::MoveAside(const std::string& path) {
    const std::string target = Files::FreeAsideName(path, UNREADABLE_SUFFIX);
    std::string error;
    if (Files::Rename(path, target, &error)) {
        Log::Warning("Moved the unreadable save file aside to: " + target);
        if (g_repairedPath == path) g_repairedPath.clear();
        return true;
    }
    // A copy keeps the player's data as well; only then may the file be replaced
    // (it is not made the backup: the save that follows checks it again).
    std::string copyError;
    if (Files::Copy(path, target, &copyError)) {
        Log::Warning("Copied the unreadable save file aside to: " + target);
        if (g_repairedPath == path) g_repairedPath.clear();
        return true;
    }
    Log::Error(Fmt("Could not move the unreadable save file {0} aside: {1}", path, error));
    return false;
}

std::optional<GameSaveData> SaveLoadSystem::TryLoad(const std::string& path) {
    std::string error;
    std::vector<std::string> repairs;
    auto data = ReadFile(path, &error, &repairs);
    if (data) {
        Log::Info("Loaded game data from: " + path);
        if (!repairs.empty()) {
            std::string list;
            for (const std::string& r : repairs) list += (list.empty() ? "" : "; ") + r;
            Log::Warning(Fmt("The save file {0} needed repairs at load: {1}", path, list));
            g_repairedPath = path;
        }
        return data;
    }
    Log::Error(Fmt("Failed to load game data from {0}: {1}", path, error));
    // When it could not be moved, the check before the next save tries again, and
    // that save is refused rather than overwrite it.
    MoveAside(path);
    return std::nullopt;
}

std::optional<GameSaveData> SaveLoadSystem::LoadGame() {
    const std::string path = SavePath();
    const std::string backup = BackupPath();
    g_repairedPath.clear();
    // Writes killed half-way leave their temporary files; nothing is being written
    // while the game starts, so every one found now is stale.
    for (const std::string& stale : Files::RemoveStaleTemporaries(Files::PersistentDataPath())) {
        Log::Warning("Removed a temporary file left by an interrupted save: " + stale);
    }
    if (Files::Exists(path)) {
        if (auto data = TryLoad(path)) {
            // The next save makes a new backup of this file: a backup damaged since it
            // was made is kept aside first rather than replaced unseen.
            std::string error;
            if (Files::Exists(backup) && !ReadFile(backup, &error).has_value()) {
                Log::Error(Fmt("Failed to load game data from {0}: {1}", backup, error));
                MoveAside(backup);
            }
            return data;
        }
    } else if (!Files::Exists(backup)) {
        return std::nullopt;  // a first start
    } else {
        Log::Warning("No save file; reading its backup: " + backup);
    }
    if (Files::Exists(backup)) return TryLoad(backup);
    return std::nullopt;
}

}  // namespace mc
