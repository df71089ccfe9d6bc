#pragma once
// The authored text table: assets/Data/Localization/*.tsv, one file per screen area (see the
// README there), read in file-name order into a LocalizationManager's three lists.
//
// Each line is KEY<TAB>English<TAB>简体中文. Lines whose first non-blank character is '#'
// and blank lines are ignored; a trailing '\r' is dropped. In the texts "\n" stands for a
// line break, "\t" for a tab and "\\" for a backslash; "{0}", "{1}", … are left for Fmt.
// A line that is not three columns, has an empty key or a key with spaces, or is not UTF-8
// is logged as an error with its file and line and left out; the rest of the file loads.
// The first row of a key wins; a later one is left out with a warning naming both places.
#include <string>
#include <string_view>
#include <vector>

namespace mc {

class LocalizationManager;

class LocalizationTable {
  public:
    // The folder of the table files under the asset root, and their extension.
    static constexpr const char* TABLE_FOLDER = "Data/Localization";
    static constexpr const char* TABLE_EXTENSION = ".tsv";

    struct Row {
        std::string Key;
        std::string English;
        std::string Chinese;
        std::string Where;  // "toasts.tsv:12", for messages
    };
    // One table file: its name (for messages and ordering) and its text.
    struct Source {
        std::string Name;
        std::string Text;
    };

    // The well-formed rows of one file, in file order (duplicates included).
    static std::vector<Row> Parse(std::string_view text, std::string_view fileName);
    // Appends the rows of `files`, in the order given, to the manager's lists, skipping any
    // key already in them. Returns the number of rows added.
    static int AddTo(LocalizationManager& manager, const std::vector<Source>& files);
    // Every table file of the asset folder, sorted by name (through the resource loader).
    static std::vector<Source> ReadShippedFiles();
    // ReadShippedFiles into the manager. False, with an error logged, when no file was found
    // (every text of the game would be empty).
    static bool Load(LocalizationManager& manager);
};

}  // namespace mc
