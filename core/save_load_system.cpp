#include "core/save_load_system.h"

#include <ctime>
#include <exception>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/runtime/log.h"

namespace mc {

static_assert(SaveLoadSystem::SCRAMBLE_KEY.size() == 34, "the scramble key has 34 characters");

namespace {

// The save path whose file is known to be good: this run wrote it or read it. A
// file found at any other save path (a new data directory) is checked before it is
// replaced, so that an unreadable file is moved aside instead of being overwritten
// or copied over the backup.
std::string g_goodPath;
// An unreadable file that could not be renamed but was copied aside: it may be
// replaced, but must not become the backup.
std::string g_copiedAsidePath;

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

void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (std::tm* t = std::localtime(&now)) local = *t;
    char buf[32] = {};
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

std::string SaveLoadSystem::SavePath() {
    return Files::Combine(Files::PersistentDataPath(), SAVE_FILE_NAME);
}

std::string SaveLoadSystem::BackupPath() {
    return SavePath() + std::string(BACKUP_SUFFIX);
}

std::string SaveLoadSystem::EncryptAndDecrypt(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    std::size_t unit = 0;  // index of the UTF-16 code unit
    auto key = [&]() -> char32_t {
        char32_t k = static_cast<unsigned char>(SCRAMBLE_KEY[unit % SCRAMBLE_KEY.size()]);
        ++unit;
        return k;
    };
    std::size_t i = 0;
    while (i < data.size()) {
        auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {  // the common case: one ASCII byte is one code unit
            out.push_back(static_cast<char>(b ^ key()));
            ++i;
            continue;
        }
        char32_t cp = DecodeUtf8(data, i);
        if (cp < 0x10000) {
            EncodeUtf8(cp ^ key(), out);
        } else {
            // Two surrogate units; the key leaves each in its own surrogate range.
            char32_t v = cp - 0x10000;
            char32_t high = (0xD800 + (v >> 10)) ^ key();
            char32_t low = (0xDC00 + (v & 0x3FF)) ^ key();
            EncodeUtf8(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00), out);
        }
    }
    return out;
}

void SaveLoadSystem::SaveGame(const GameSaveData& gameSaveData) {
    const std::string path = SavePath();
    std::string scrambled = EncryptAndDecrypt(ToJsonText(gameSaveData));

    bool good = g_goodPath == path;
    if (!good && g_copiedAsidePath != path && Files::Exists(path)) {
        std::string error;
        if (ReadFile(path, &error)) {
            good = true;
        } else {
            Log::Error(Fmt("Failed to load game data from {0}: {1}", path, error));
            if (!MoveAside(path)) {
                throw SaveError("the unreadable save file could not be moved aside: " + path);
            }
        }
    }
    // Keep the good file about to be replaced as the backup (itself written
    // atomically, so a crash leaves the old backup or the new one).
    if (good && Files::Exists(path)) {
        std::string error;
        if (!Files::Copy(path, BackupPath(), &error)) {
            Log::Warning(Fmt("Could not keep the backup {0}: {1}", BackupPath(), error));
        }
    }
    std::string error;
    if (!Files::WriteAtomic(path, std::string_view(scrambled), &error)) {
        throw SaveError("could not write " + path + ": " + error);
    }
    g_goodPath = path;
    if (g_copiedAsidePath == path) g_copiedAsidePath.clear();
    Log::Info("Saved game data to: " + path);
}

std::optional<GameSaveData> SaveLoadSystem::ReadFile(const std::string& path, std::string* error) {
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
    return ReadBytes(*bytes, error);
}

std::optional<GameSaveData> SaveLoadSystem::ReadBytes(std::span<const std::uint8_t> bytes,
                                                      std::string* error) {
    auto fail = [&](std::string why) -> std::optional<GameSaveData> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > MAX_SAVE_FILE_BYTES) return fail("the file is far too large");
    try {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return GameSaveDataFromJson(EncryptAndDecrypt(text));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

bool SaveLoadSystem::MoveAside(const std::string& path) {
    std::string target = path + std::string(UNREADABLE_SUFFIX) + Timestamp();
    for (int n = 2; Files::Exists(target); ++n) {
        target = path + std::string(UNREADABLE_SUFFIX) + Timestamp() + "-" + std::to_string(n);
    }
    std::string error;
    if (Files::Rename(path, target, &error)) {
        Log::Warning("Moved the unreadable save file aside to: " + target);
        return true;
    }
    // A copy keeps the player's data as well; only then may the file be replaced.
    std::string copyError;
    if (Files::Copy(path, target, &copyError)) {
        g_copiedAsidePath = path;
        Log::Warning("Copied the unreadable save file aside to: " + target);
        return true;
    }
    Log::Error(Fmt("Could not move the unreadable save file {0} aside: {1}", path, error));
    return false;
}

std::optional<GameSaveData> SaveLoadSystem::TryLoad(const std::string& path) {
    std::string error;
    auto data = ReadFile(path, &error);
    if (data) {
        if (path == SavePath()) g_goodPath = path;
        Log::Info("Loaded game data from: " + path);
        return data;
    }
    Log::Error(Fmt("Failed to load game data from {0}: {1}", path, error));
    if (g_goodPath == path) g_goodPath.clear();  // damaged since this run wrote it
    // When it could not be moved, the check before the next save tries again, and
    // that save is refused rather than overwrite it.
    MoveAside(path);
    return std::nullopt;
}

std::optional<GameSaveData> SaveLoadSystem::LoadGame() {
    const std::string path = SavePath();
    const std::string backup = BackupPath();
    if (Files::Exists(path)) {
        if (auto data = TryLoad(path)) return data;
    } else if (!Files::Exists(backup)) {
        return std::nullopt;  // a first start
    } else {
        Log::Warning("No save file; reading its backup: " + backup);
    }
    if (Files::Exists(backup)) return TryLoad(backup);
    return std::nullopt;
}

}  // namespace mc
