/*
 * Turns tab-separated text into rows of key, English and Chinese and feeds them to a
 * LocalizationManager. Load reads the shipped files, AddTo parses each and hands its rows over
 * through the manager's temp fields and AddKey. A malformed line, a repeated key or an unreadable
 * file is logged and skipped while the rest goes on. Row::Where travels with each row so that a
 * duplicate warning can name both places.
 */
#include "core/localization_table.h"

#include <unordered_map>

#include "core/localization_manager.h"
#include "platform/files/resources.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_input_field.h"

namespace mc {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr int COLUMN_COUNT = 3;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Empty columns are kept: "K<TAB><TAB>x" gives "K", "" and "x", so a row with one text left empty
// still has three. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return columns;
        start = tab + 1;
    }
}

// Valid UTF-8 without control characters (Sanitize keeps exactly those).
bool IsCleanText(std::string_view text) {
    return Utf8::Sanitize(text) == text;
}

bool IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        // Without the cast, a signed char would make the bytes of a non-ASCII key negative and
        // refuse them as blanks.
        if (static_cast<unsigned char>(c) <= ' ') return false;
    }
    return true;
}

// One pass from left to right, so an escaped backslash is used up before what follows it: \\n
// becomes a backslash and an n, not a line break. Other pairs and a lone backslash at the end stay
// as written.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::vector<LocalizationTable::Row> LocalizationTable::Parse(std::string_view text,
                                                             std::string_view fileName) {
    std::vector<Row> rows;
    // A BOM left in place would become part of the first key, or hide a '#' that opens the file.
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without '\n' this goes one past the size, which ends the loop.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // The scan only classifies the line and trims nothing: an indented key keeps its space and
        // is refused by IsValidKey.
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        if (first == line.size() || line[first] == '#') continue;

        const std::string where = std::string(fileName) + ":" + std::to_string(lineNumber);
        const std::vector<std::string_view> columns = SplitTabs(line);
        std::string problem;
        if (int(columns.size()) != COLUMN_COUNT) {
            problem = Fmt("{0} columns instead of {1} (KEY, English, Chinese, tab-separated)",
                          columns.size(), COLUMN_COUNT);
        } else if (!IsValidKey(columns[0])) {
            problem = "the key is empty or has spaces";
        } else if (!IsCleanText(columns[1]) || !IsCleanText(columns[2])) {
            problem = "a text is not clean UTF-8";
        }
        if (!problem.empty()) {
            Log::Error(Fmt("Localization {0}: {1}; line left out", where, problem));
            continue;
        }
        // Unescaping waits until the line is split and checked; a tab or line break made earlier
        // would add a column or fail the control character check.
        rows.push_back(
            {std::string(columns[0]), Unescape(columns[1]), Unescape(columns[2]), where});
    }
    return rows;
}

int LocalizationTable::AddTo(LocalizationManager& manager, const std::vector<Source>& files) {
    // Where each key of the table came from ("" for rows that were there before).
    std::unordered_map<std::string, std::string> seen;
    for (const std::string& key : manager.KeyLocal) seen.emplace(key, "");
    int added = 0;
    for (const Source& file : files) {
        for (Row& row : Parse(file.Text, file.Name)) {
            // Catches repeats within one file as well as across files, since each accepted row is
            // entered at once.
            auto [it, isNew] = seen.emplace(row.Key, row.Where);
            if (!isNew) {
                Log::Warning(Fmt("Localization {0}: the key {1} is already in {2}; row left out",
                                 row.Where, row.Key,
                                 it->second.empty() ? "the table" : it->second));
                continue;
            }
            // Through AddKey, so the table keeps its one way of growing.
            manager.tempKey = std::move(row.Key);
            manager.tempEN = std::move(row.English);
            manager.tempCN = std::move(row.Chinese);
            // AddKey replaces the texts of a key it already has; the check on `seen` is what lets
            // the first row win.
            manager.AddKey();
            ++added;
        }
    }
    // The last row's strings were moved through these fields, so they are emptied rather than left
    // as leftover input for a later AddKey.
    manager.tempKey.clear();
    manager.tempEN.clear();
    manager.tempCN.clear();
    return added;
}

std::vector<LocalizationTable::Source> LocalizationTable::ReadShippedFiles() {
    std::vector<Source> files;
    for (const std::string& name : Resources::ListFiles(TABLE_FOLDER, TABLE_EXTENSION)) {
        const std::string path = std::string(TABLE_FOLDER) + "/" + name;
        if (auto text = Resources::LoadFileText(path)) {
            files.push_back({name, std::move(*text)});
        } else {
            Log::Error(Fmt("Localization {0}: unreadable", path));
        }
    }
    return files;
}

bool LocalizationTable::Load(LocalizationManager& manager) {
    const std::vector<Source> files = ReadShippedFiles();
    if (files.empty()) {
        Log::Error(Fmt("Localization: no {0} files in {1}; every text will be empty",
                       TABLE_EXTENSION, Resources::FilePath(TABLE_FOLDER, "")));
        return false;
    }
    // Files that yield no rows still count as a successful load; only the log shows the 0.
    const int added = AddTo(manager, files);
    Log::Info(Fmt("Localization: {0} texts from {1} files", added, files.size()));
    return true;
}

}  // namespace mc
