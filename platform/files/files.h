#pragma once
// Files in the game's persistent data directory and whole-file operations.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

namespace Files {
// The per-user data directory (set once at start-up; tests point it at a temp dir).
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);  // creates the directory when missing

bool Exists(const std::string& path);
bool DirectoryExists(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path);
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
// True when `path` is a regular file holding exactly `bytes` (no more, no fewer);
// cheaper than reading it whole: a file of another size is not read at all.
bool HoldsExactly(const std::string& path, std::string_view bytes);

// Atomic whole-file replacement: writes "<path>.tmp-<unique>" in the same directory,
// flushes it to disk, renames it over `path` and flushes the directory. On any
// failure the old file is untouched, the temporary file is removed, false is
// returned and `error` (when given) says why. The one exception is a failed flush of
// the directory after the rename: the new contents are then in place, but false is
// still returned (their survival of a power loss is not assured) and `error` says so.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::string* error = nullptr);
bool WriteAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
// The same, keeping the file it replaces (when there was one) as `keep`, itself and
// not a copy, replacing any file there: where the filesystem can, the new file and
// the old one trade names in one step and the old one is then renamed to `keep`, so
// neither name is ever missing and the one flush of the directory covers both.
// Elsewhere (or when second names are refused) it falls back to LinkOrCopy(path,
// keep) before the rename. Returns as WriteAtomic; a failure to keep the old file
// does not fail the write and is told in `keepError` (left empty when it was kept).
bool WriteAtomicKeepingOld(const std::string& path, std::string_view text, const std::string& keep,
                           std::string* error = nullptr, std::string* keepError = nullptr);

// Copy and rename for keeping backups / moving a broken file aside. False on failure.
bool Copy(const std::string& from, const std::string& to, std::string* error = nullptr);
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
bool Remove(const std::string& path);

// A name beside `path` that no file has yet, for keeping a file aside: `path` +
// `suffix` + the local time ("save.json.unreadable-20260101-093000"), with "-2",
// "-3", ... added when that name is taken.
std::string FreeAsideName(const std::string& path, std::string_view suffix);

// Makes `to` a second name of the file `from` (a hard link), replacing any file at
// `to` atomically (link under a temporary name, then rename). Costs no copy of the
// contents: the game never writes a file in place, so the two names stay the same
// bytes until one of them is replaced by a new file. Where links are refused (a
// filesystem without them) it falls back to Copy. The directory is not flushed
// here: the write that usually follows (WriteAtomic in the same directory) flushes
// both names at once.
bool LinkOrCopy(const std::string& from, const std::string& to, std::string* error = nullptr);

// True for the name of a temporary file of WriteAtomic or LinkOrCopy
// ("<name>.tmp-<number>-<number>"), with or without a directory.
bool IsTemporaryName(std::string_view path);
// Removes the temporary files that writes killed half-way left in `directory`
// (nothing else); returns the paths removed. Call it only while no write of this
// process is under way (at start-up).
std::vector<std::string> RemoveStaleTemporaries(const std::string& directory);

// Joins two path parts with the platform separator ("a" + "b.wav" -> "a/b.wav").
std::string Combine(std::string_view a, std::string_view b);

// Test hook: called at each step of WriteAtomic ("write", "fsync", "rename", "dirsync")
// and of LinkOrCopy ("link");
// returning false makes that step fail as if the disk had refused it.
using FaultHook = std::function<bool(std::string_view step)>;
void SetFaultHookForTests(FaultHook hook);
}  // namespace Files

}  // namespace mc
