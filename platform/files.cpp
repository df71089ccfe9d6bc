/*
 * Reads whole files into memory and replaces them atomically: new contents go to a temporary file
 * beside the target, are flushed, then are renamed over it, so a reader sees the old file or the
 * new one. Write, fsync, rename and the directory flush each first ask a hook that tests can set
 * to refuse them. A failure up to the rename returns false and fills the optional error text. The
 * data path and the hook are process-wide; only the hook has a mutex, so set the path before other
 * threads read it.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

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
// The hook runs with the mutex held, so it must not itself call WriteAtomic or
// SetFaultHookForTests. With no hook set, the step is allowed.
bool StepAllowed(std::string_view step) {
    std::lock_guard<std::mutex> lock(HookMutex());
    return !Hook() || Hook()(step);
}
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
// "a/b.json" gives "a", "/b.json" gives "/" and a bare "b.json" gives ".", so the result can be
// opened as a directory.
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

// Returns the stored string itself, so a later SetPersistentDataPath changes what a held reference
// shows.
const std::string& PersistentDataPath() {
    return DataPath();
}

void SetPersistentDataPath(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    DataPath() = std::move(path);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty one gives an empty vector.
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    // The same directory keeps the rename within one filesystem. For "save.json" in process 4242
    // the first name is "save.json.tmp-4242-1"; the atomic counter keeps threads apart.
    const std::string tmp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    // O_EXCL makes a name already taken an error instead of writing into another file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create the temporary file"));
        return false;
    }
    // Callers build the message before the call, so errno is read before close and unlink can
    // change it. Use this only while fd is open.
    auto fail = [&](std::string why) {
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, std::move(why));
        return false;
    };
    if (!StepAllowed("write")) return fail("write refused");
    std::size_t done = 0;
    // A write may take only part: if 6 of 10 bytes go out, the next call starts at byte 6 and asks
    // for 4.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ErrnoText("write failed"));
        }
        done += std::size_t(n);
    }
    if (!StepAllowed("fsync")) return fail("fsync refused");
    if (::fsync(fd) != 0) return fail(ErrnoText("fsync failed"));
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("close failed"));
        return false;
    }
    // Cleared so that zero afterwards tells a refusal by the hook from a rename that failed and
    // set errno.
    errno = 0;
    if (!StepAllowed("rename") || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = errno ? ErrnoText("rename failed") : "rename refused";
        ::unlink(tmp.c_str());
        SetError(error, why);
        return false;
    }
    // The new name must reach the disk too, or a power loss could bring the old file back.
    if (StepAllowed("dirsync")) {
        const int dfd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

bool WriteAtomic(const std::string& path, std::string_view text, std::string* error) {
    return WriteAtomic(path,
                       std::span<const std::uint8_t>(
                           reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                       error);
}

// The source is held in memory whole, and the target is replaced only once its new contents are
// complete.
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
        SetError(error, ErrnoText("rename failed"));
        return false;
    }
    return true;
}

bool Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// "a/" and "b.wav" give "a/b.wav"; an absolute second part discards the first.
std::string Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (b.front() == '/') return std::string(b);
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
