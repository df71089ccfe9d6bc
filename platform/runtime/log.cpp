/*
 * Sends each log line to stderr, to the log file and to the live captures, as far as each is
 * active. The level functions end in Write, which holds one mutex for the whole line, so lines
 * from different threads cannot mix and the file and the captures see them in the same order. The
 * captures' lines sit in a list here, keyed by the capture's address and guarded by that same
 * mutex. The mutex is not recursive: code holding it must not call Write, CloseFile or a capture's
 * methods.
 */
#include "platform/runtime/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace mc {

namespace {
struct LogState {
    std::mutex Mutex;
    std::FILE* File = nullptr;
    long FileBytes = 0;
    bool FileFull = false;
    bool Quiet = false;
};
// Built on first use, so a line logged while other static objects are still being constructed
// finds a ready mutex.
LogState& L() {
    static LogState s;
    return s;
}
const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    // Reached only by a value outside the enum.
    return "?";
}
// Each capture's lines, kept beside the capture so the header stays small.
std::vector<std::pair<const LogCapture*, std::vector<LogLine>>>& CaptureLines() {
    static std::vector<std::pair<const LogCapture*, std::vector<LogLine>>> lines;
    return lines;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(L().Mutex);
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    if (!L().Quiet) std::fprintf(stderr, "[%s] %.*s\n", Tag(level), int(text.size()), text.data());
    if (L().File && !L().FileFull) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
        char stamp[32] = {0};
        std::tm tm{};
        // Fills this call's own tm; localtime would share one static buffer with the rest of the
        // program.
        localtime_r(&seconds, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        const int n = std::fprintf(L().File, "%s.%03d [%s] %.*s\n", stamp, int(millis.count()),
                                   Tag(level), int(text.size()), text.data());
        // fprintf returns a negative number on failure, which must not lower the count.
        if (n > 0) L().FileBytes += n;
        if (L().FileBytes >= Log::MAX_FILE_BYTES) {
            // A game stuck writing one line per frame must not fill the disk.
            std::fprintf(L().File, "%s.%03d [W] The log file is full; later lines are not kept\n",
                         stamp, int(millis.count()));
            L().FileFull = true;
        }
        // Flushed per line: the lines just before a crash are the ones worth reading.
        std::fflush(L().File);
    }
    // Runs whatever the quiet flag and the file limit decided above, and copies the text because
    // the caller's view may not outlive the call.
    for (auto& [cap, lines] : CaptureLines()) lines.push_back(LogLine{level, std::string(text)});
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void OpenFile(const std::string& path) {
    int err = 0;
    {
        // The block frees the mutex before Warning below takes it again through Write; still
        // holding it there would deadlock.
        std::lock_guard<std::mutex> lock(L().Mutex);
        if (L().File) std::fclose(L().File);
        L().File = std::fopen(path.c_str(), "a");
        // Saved at once, since later library calls may overwrite errno.
        if (!L().File) err = errno;
        L().FileBytes = L().File ? std::ftell(L().File) : 0;
        L().FileFull = false;
    }
    // Without a file the game runs on; the reason goes where the lines still go.
    if (err != 0) Warning("Cannot open the log file " + path + ": " + std::strerror(err));
}
std::string RunFileName(const std::string& path, int n) {
    if (n <= 0) return path;
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so the number goes at the end:
    // "/data.d/log" with n = 1 has its dot at 5 and its slash at 7, and gives "/data.d/log.1".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "." + std::to_string(n) + path.substr(dot);
}

void OpenRunFile(const std::string& path) {
    CloseFile();
    std::remove(RunFileName(path, KEPT_RUNS).c_str());
    // Counts down so that each name is free before the next file moves onto it: 2 to 3, 1 to 2,
    // then the plain name to 1. Renaming a file that does not exist yet fails, and that is
    // ignored.
    for (int n = KEPT_RUNS - 1; n >= 0; --n)
        std::rename(RunFileName(path, n).c_str(), RunFileName(path, n + 1).c_str());
    OpenFile(path);
}

void CloseFile() {
    std::lock_guard<std::mutex> lock(L().Mutex);
    if (L().File) std::fclose(L().File);
    L().File = nullptr;
}
void SetQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(L().Mutex);
    L().Quiet = quiet;
}
}  // namespace Log

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(L().Mutex);
    CaptureLines().emplace_back(this, std::vector<LogLine>{});
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(L().Mutex);
    auto& all = CaptureLines();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->first == this) {
            all.erase(it);
            break;
        }
}

// Returns a copy made under the lock, so Contains and ContainsSubstring can search it while other
// threads go on logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(L().Mutex);
    for (auto& [cap, lines] : CaptureLines())
        if (cap == this) return lines;
    return {};
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& l : Lines())
        if (l.Level == level && l.Text == text) return true;
    return false;
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view part) const {
    for (auto& l : Lines())
        if (l.Level == level && l.Text.find(part) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(L().Mutex);
    for (auto& [cap, lines] : CaptureLines())
        if (cap == this) lines.clear();
}

// Works in one pass and does not scan inserted arguments again, so braces inside them stay.
// Doubled braces are tested first: "{{0}}" gives "{0}", not an argument.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                // Past the last argument the index can only miss; stop growing it so a
                // long run of digits cannot wrap around onto a real argument.
                if (index <= args.size()) index = index * 10 + std::size_t(pattern[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += args[index];
                // Leaves i on the closing brace; the loop's own step moves past it.
                i = j;
            } else {
                out += c;  // not a placeholder we can fill: keep the text as written
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace mc
