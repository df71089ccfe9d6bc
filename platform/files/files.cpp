#include "platform/files/files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "platform/runtime/log.h"

namespace mc::Files {

namespace {
std::string& DataPath() {
    static std::string path;
    return path;
}
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
// The hook is copied out of the lock before it runs, so a hook may itself write files
// (a save that starts another save) without deadlocking.
bool StepAllowed(std::string_view step) {
    FaultHook hook;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        hook = Hook();
    }
    return !hook || hook(step);
}
std::string ErrnoText(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Reads a whole regular file into any byte container; a directory or a read error is
// "nothing", not an empty file.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    out.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) out.resize(out.size() + 4096);  // the file grew since fstat
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    out.resize(done);
    return out;
}

// Opens a temporary file beside `path` whose name no other writer (another thread, or
// a leftover of an earlier run with the same process id) holds.
int OpenTemporary(const std::string& path, std::string& tmp, std::string* error) {
    static std::atomic<unsigned> counter{0};
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        err = errno;
        if (err != EEXIST) break;
    }
    SetError(error, ErrnoText("cannot create a temporary file beside " + path, err));
    return -1;
}
}  // namespace

const std::string& PersistentDataPath() {
    return DataPath();
}

void SetPersistentDataPath(std::string path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::create_directories(path, ec);
    if (ec) Log::Warning("Cannot create the data directory " + path + ": " + ec.message());
    DataPath() = std::move(path);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool HoldsExactly(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) != bytes.size()) {
        ::close(fd);
        return false;
    }
    // One byte more than expected is asked for, so a file that grew since fstat shows.
    std::string read(bytes.size() + 1, '\0');
    std::size_t done = 0;
    while (done < read.size()) {
        const ssize_t n = ::read(fd, read.data() + done, read.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    return done == bytes.size() && std::memcmp(read.data(), bytes.data(), done) == 0;
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> ReadAllText(const std::string& path) {
    return ReadWhole<std::string>(path);
}

namespace {
// WriteAtomic's steps; with `keep`, the file replaced is kept under that name (see
// WriteAtomicKeepingOld).
bool Replace(const std::string& path, std::span<const std::uint8_t> bytes, const std::string* keep,
             std::string* error, std::string* keepError) {
    std::string tmp;
    const int fd = OpenTemporary(path, tmp, error);
    if (fd < 0) return false;
    bool open = true;
    auto fail = [&](std::string why) {
        if (open) ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, std::move(why));
        return false;
    };

    if (!StepAllowed("write")) return fail("writing " + tmp + " was refused");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR) continue;
            return fail(ErrnoText("cannot write " + tmp, err));
        }
        done += std::size_t(n);
    }

    if (!StepAllowed("fsync")) return fail("flushing " + tmp + " was refused");
    if (::fsync(fd) != 0) {
        const int err = errno;
        return fail(ErrnoText("cannot flush " + tmp, err));
    }
    open = false;
    // close() after a successful fsync can still report a delayed write error.
    if (::close(fd) != 0) {
        const int err = errno;
        return fail(ErrnoText("cannot close " + tmp, err));
    }

    if (!StepAllowed("rename")) return fail("replacing " + path + " was refused");
    bool replaced = false;
    if (keep != nullptr && StepAllowed("link")) {
        // The new file and the old one trade names in one step; the old one, now under
        // the temporary name, then replaces the kept copy. save.json is never missing,
        // nor is the kept file, and no name is added that the write would not add.
        if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            replaced = true;
            if (::rename(tmp.c_str(), keep->c_str()) != 0) {
                const int err = errno;
                SetError(keepError,
                         ErrnoText("cannot rename the old " + path + " to " + *keep, err));
                ::unlink(tmp.c_str());
            }
        } else if (errno == ENOENT) {
            keep = nullptr;  // nothing to keep: there was no old file
        }
    }
    if (!replaced) {
        // Where names cannot be traded (or a second name was refused), a second name
        // or a copy is made first, then the new file is renamed over the old one.
        if (keep != nullptr && Exists(path) && !LinkOrCopy(path, *keep, keepError)) {
            if (keepError != nullptr && keepError->empty()) *keepError = "cannot keep " + path;
        }
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            const int err = errno;
            return fail(ErrnoText("cannot replace " + path, err));
        }
    }

    // The new name must reach the disk too, or a power loss could bring the old file
    // back. The new contents are in place by now, so the report says so.
    const std::string dir = DirectoryOf(path);
    if (!StepAllowed("dirsync")) {
        SetError(error, "flushing the directory " + dir + " was refused; " + path +
                            " holds the new contents but may not survive a power loss");
        return false;
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
        const int err = errno;
        if (dfd >= 0) ::close(dfd);
        SetError(error, ErrnoText("cannot flush the directory " + dir, err) + "; " + path +
                            " holds the new contents but may not survive a power loss");
        return false;
    }
    ::close(dfd);
    return true;
}
}  // namespace

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return Replace(path, bytes, nullptr, error, nullptr);
}

bool WriteAtomicKeepingOld(const std::string& path, std::string_view text, const std::string& keep,
                           std::string* error, std::string* keepError) {
    return Replace(path,
                   std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                 text.size()),
                   &keep, error, keepError);
}

bool WriteAtomic(const std::string& path, std::string_view text, std::string* error) {
    return WriteAtomic(path,
                       std::span<const std::uint8_t>(
                           reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                       error);
}

bool Copy(const std::string& from, const std::string& to, std::string* error) {
    auto bytes = ReadAllBytes(from);
    if (!bytes) {
        SetError(error, "cannot read " + from);
        return false;
    }
    return WriteAtomic(to, std::span<const std::uint8_t>(*bytes), error);
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        SetError(error, ErrnoText("cannot rename " + from + " to " + to, err));
        return false;
    }
    return true;
}

bool Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::string FreeAsideName(const std::string& path, std::string_view suffix) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (std::tm* t = std::localtime(&now)) local = *t;
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + std::string(suffix) + stamp;
    std::string name = base;
    for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool LinkOrCopy(const std::string& from, const std::string& to, std::string* error) {
    static std::atomic<unsigned> counter{0};
    int err = 0;
    if (StepAllowed("link")) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string tmp =
                to + ".tmp-" + std::to_string(::getpid()) + "-l" + std::to_string(++counter);
            if (::link(from.c_str(), tmp.c_str()) == 0) {
                if (::rename(tmp.c_str(), to.c_str()) == 0) {
                    // When `to` is already a name of the same file (a backup made again before
                    // the save changed), rename does nothing and both names stay: the
                    // temporary one must go.
                    ::unlink(tmp.c_str());
                    return true;
                }
                err = errno;
                ::unlink(tmp.c_str());
                SetError(error, ErrnoText("cannot rename a link of " + from + " to " + to, err));
                return false;
            }
            err = errno;
            if (err != EEXIST) break;
        }
        // A missing source is no reason to try a copy.
        if (err == ENOENT) {
            SetError(error, ErrnoText("cannot link " + from, err));
            return false;
        }
    }
    return Copy(from, to, error);
}

bool IsTemporaryName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const auto at = path.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view rest = path.substr(at + 5);  // "<pid>-<n>" or "<pid>-l<n>"
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0) return false;
    std::string_view pid = rest.substr(0, dash);
    std::string_view n = rest.substr(dash + 1);
    if (!n.empty() && n.front() == 'l') n.remove_prefix(1);
    auto digits = [](std::string_view v) {
        if (v.empty()) return false;
        for (char c : v) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    };
    return digits(pid) && digits(n);
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& directory) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string path = it->path().string();
        std::error_code typeError;
        if (!IsTemporaryName(path) || !it->is_regular_file(typeError)) continue;
        if (::unlink(path.c_str()) == 0) removed.push_back(path);
    }
    return removed;
}

std::string Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (b.front() == '/') return std::string(b);  // an absolute second part stands alone
    while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

void SetFaultHookForTests(FaultHook hook) {
    std::lock_guard<std::mutex> lock(HookMutex());
    Hook() = std::move(hook);
}

}  // namespace mc::Files
