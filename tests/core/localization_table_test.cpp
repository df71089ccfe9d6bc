/*
 * Follows the text tables from file to manager. Parse turns tab-separated text into rows that
 * remember their place, AddTo puts the rows of several sources into a manager's lists and leaves
 * out repeated keys, and Load does the same with the .tsv files found under the asset root. Bad
 * input costs only the line it is on: that line is logged with its file and line number, and the
 * rest still loads. The folder tests swap the process-wide asset root for a temporary one and
 * restore it.
 */
#include "core/localization_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/localization_manager.h"
#include "platform/files/files.h"
#include "platform/files/resources.h"
#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

class LocalizationTableTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    LogCapture log;
    // Not in a scene: the table is plain data until a scene holds it.
    LocalizationManager manager;
};

TEST_F(LocalizationTableTest, ReadsRowsAndSkipsCommentsBlankLinesAndLineEnds) {
    // Eight lines, four of them rows. The byte order mark before the first # must not hide the
    // comment, and the "\r" of the fourth line must not end up in the Chinese text.
    const std::string text =
        "\xEF\xBB\xBF# The hub\n"
        "\n"
        "   \t \n"
        "HUB_BOOK\tBook\t图鉴\r\n"
        "  # an indented comment\n"
        "TOAST_TWO_LINES\tOne\\nTwo \\\\ \\q\t一\\n二\n"
        "HUB_EMPTY_CN\tOnly English\t\n"
        "INCOME_SEC\ts\t秒";  // no line end at the end of the file
    const auto rows = LocalizationTable::Parse(text, "hub.tsv");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Key, "HUB_BOOK");
    EXPECT_EQ(rows[0].English, "Book");
    EXPECT_EQ(rows[0].Chinese, "图鉴");
    EXPECT_EQ(rows[0].Where, "hub.tsv:4");
    EXPECT_EQ(rows[1].English, "One\nTwo \\ \\q");
    EXPECT_EQ(rows[1].Chinese, "一\n二");
    // The tab at the end of that line still opens a third column, so the row is complete with an
    // empty text and not a two-column error.
    EXPECT_EQ(rows[2].Chinese, "");
    EXPECT_EQ(rows[3].Key, "INCOME_SEC");
    EXPECT_EQ(rows[3].Chinese, "秒");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTableTest, MalformedLinesAreLoggedWithTheirPlaceAndLeftOut) {
    struct Case {
        const char* Line;
        const char* Problem;
    };
    // One fault for each line. Spaces don't separate columns, so the line without tabs counts as
    // one column. \xC3 opens a two-byte UTF-8 sequence, and the plain "o" after it cannot finish
    // it; \x01 is valid UTF-8 but a control character, and is refused with the same message.
    const std::vector<Case> cases = {
        {"HUB_ONLY_TWO\tTwo", "2 columns instead of 3"},
        {"HUB_FOUR\ta\tb\tc", "4 columns instead of 3"},
        {"HUB_SPACES_NOT_TABS    Book    图鉴", "1 columns instead of 3"},
        {"\tNo key\t没有键", "the key is empty or has spaces"},
        {"HUB BOOK\tBook\t图鉴", "the key is empty or has spaces"},
        {"HUB_BAD_UTF8\tBo\xC3ok\t图鉴", "a text is not clean UTF-8"},
        {"HUB_CONTROL\tBo\x01ok\t图鉴", "a text is not clean UTF-8"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const std::string text =
            std::string("HUB_BEFORE\tBefore\t之前\n") + c.Line + "\nHUB_AFTER\tAfter\t之后\n";
        const auto rows = LocalizationTable::Parse(text, "hub.tsv");
        ASSERT_EQ(rows.size(), 2u) << c.Line;
        EXPECT_EQ(rows[0].Key, "HUB_BEFORE");
        EXPECT_EQ(rows[1].Key, "HUB_AFTER") << "the rest of the file still loads";
        // The column-count problems, the ones ending in "3", also carry a reminder of the expected
        // layout, so the expected message is put together to suit.
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, std::string("Localization hub.tsv:2: ") + c.Problem +
                                              (std::string_view(c.Problem).ends_with("3")
                                                   ? " (KEY, English, Chinese, tab-separated)"
                                                   : "") +
                                              "; line left out"))
            << c.Line;
    }
}

TEST_F(LocalizationTableTest, FilesAddInOrderAndTheFirstRowOfAKeyWins) {
    // HUB_BOOK comes three times, twice in the first file and once in the second, so both kinds of
    // repeat are covered.
    const std::vector<LocalizationTable::Source> files = {
        {"a_hub.tsv", "HUB_BOOK\tBook\t图鉴\nHUB_BOOK\tAgain\t又\n"},
        {"b_toasts.tsv", "TOAST_NOTPLACE\tNot here\t不行\nHUB_BOOK\tLater\t后来\n"},
    };
    // Four rows go in and two are added. Both later HUB_BOOK rows are reported against
    // a_hub.tsv:1, the row that was kept.
    EXPECT_EQ(LocalizationTable::AddTo(manager, files), 2);
    EXPECT_EQ(manager.KeyLocal, (std::vector<std::string>{"HUB_BOOK", "TOAST_NOTPLACE"}));
    EXPECT_EQ(manager.ENLocal, (std::vector<std::string>{"Book", "Not here"}));
    EXPECT_EQ(manager.CNLocal, (std::vector<std::string>{"图鉴", "不行"}));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Localization a_hub.tsv:2: the key HUB_BOOK is already in a_hub.tsv:1; row left out"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Localization b_toasts.tsv:2: the key HUB_BOOK is already in a_hub.tsv:1; row left out"));
    // These are the fields AddKey takes its input from; loading tables must leave nothing in them.
    EXPECT_TRUE(manager.tempKey.empty() && manager.tempEN.empty() && manager.tempCN.empty());

    // Rows the scene already holds stay first.
    EXPECT_EQ(LocalizationTable::AddTo(manager, {{"c.tsv", "TOAST_NOTPLACE\tX\tX\n"}}), 0);
    // This row came with an earlier call, so its file and line are no longer known and the message
    // says "in the table" instead.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Localization c.tsv:1: the key TOAST_NOTPLACE is already in the "
                             "table; row left out"));
    EXPECT_EQ(manager.GetLocal("TOAST_NOTPLACE"), "Not here");
}

// Through the resource loader, from a folder of its own.
class LocalizationTableFolderTest : public LocalizationTableTest {
  protected:
    void SetUp() override {
        LocalizationTableTest::SetUp();
        // The root is remembered before it is replaced, so TearDown can give it back to the tests
        // that follow.
        before = Resources::AssetRoot();
        Resources::SetAssetRoot(dir.Path());
    }
    void TearDown() override {
        Resources::SetAssetRoot(before);
        LocalizationTableTest::TearDown();
    }
    // Makes the table folder on first use. A test that never calls this runs with no such folder
    // under the asset root.
    void Write(const std::string& name, std::string_view text) {
        std::filesystem::create_directories(dir.File("Data/Localization"));
        ASSERT_TRUE(Files::WriteAtomic(dir.File("Data/Localization/" + name), text));
    }
    test::TempDir dir;
    std::string before;
};

TEST_F(LocalizationTableFolderTest, LoadsEveryTableFileInNameOrder) {
    // Written in the reverse of name order: if files loaded in the order they were made, "Late"
    // would win over the "Book" of hub.tsv.
    Write("toasts.tsv", "TOAST_NOTPLACE\tNot here\t不行\nHUB_BOOK\tLate\t晚\n");
    Write("hub.tsv", "HUB_BOOK\tBook\t图鉴\n");
    // Well-formed as a row, so only its extension keeps NOTE_KEY out of the table.
    Write("notes.txt", "NOTE_KEY\tnot\ta table\n");
    ASSERT_TRUE(LocalizationTable::Load(manager));
    EXPECT_EQ(manager.KeyLocal, (std::vector<std::string>{"HUB_BOOK", "TOAST_NOTPLACE"}));
    EXPECT_EQ(manager.GetLocal("HUB_BOOK"), "Book");
    // Three rows are read and the repeated HUB_BOOK is dropped, which leaves 2 texts; notes.txt is
    // not among the 2 files.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Localization: 2 texts from 2 files"));
}

TEST_F(LocalizationTableFolderTest, NoTableIsAnErrorNotACrash) {
    EXPECT_FALSE(LocalizationTable::Load(manager));
    EXPECT_TRUE(manager.KeyLocal.empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Localization: no .tsv files in"));
}

}  // namespace
}  // namespace mc
