#pragma once
// The game's log: three levels, written to stderr and to "log.txt" in the data
// directory. Tests attach a LogCapture to read back what was written.
#include <string>
#include <string_view>
#include <vector>

namespace mc {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel Level = LogLevel::Info;
    std::string Text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Opens (appends to) the log file; until then lines go to stderr only. A file holds at most
// MAX_FILE_BYTES: past that one last line says so and the rest goes to stderr only.
inline constexpr long MAX_FILE_BYTES = 4L * 1024 * 1024;
void OpenFile(const std::string& path);
// Start-up: keeps the files of the last KEPT_RUNS runs beside it ("log.txt" becomes
// "log.1.txt", "log.1.txt" becomes "log.2.txt", ..., the oldest is dropped), then opens a
// fresh file for this run.
inline constexpr int KEPT_RUNS = 3;
void OpenRunFile(const std::string& path);
// The name run `n` back is kept under ("log.txt", 2 -> "log.2.txt").
std::string RunFileName(const std::string& path, int n);
void CloseFile();
// Silences stderr (tests that expect many lines); the file and captures still get them.
void SetQuiet(bool quiet);
}  // namespace Log

// While alive, records every line written (on any thread) in order.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<LogLine> Lines() const;
    bool Contains(LogLevel level, std::string_view text) const;  // exact text
    bool ContainsSubstring(LogLevel level, std::string_view part) const;
    void Clear();
};

// Formats a message the way the game's log texts are written: "{0}", "{1}", …
// are replaced by the arguments in order; "{{" and "}}" stand for braces.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

template <class... A>
std::string Fmt(std::string_view pattern, const A&... args);

}  // namespace mc

#include "platform/runtime/detail/log_format.inl"
