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
// Opens (appends to) the log file; until then lines go to stderr only.
void OpenFile(const std::string& path);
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
