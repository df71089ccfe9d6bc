/*
 * Checks the file helpers against a real temporary directory: whole-file reads and writes, copy,
 * rename, path joining and the persistent data path. Writes go through a temporary file that is
 * renamed over the target, and a fault hook can stop them at a named step to show that the old
 * content survives. Counting directory entries shows whether a temporary file was left behind.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace mc {
namespace {

class FilesTest : public ::testing::Test {
  protected:
    // The hook is shared by all file writes, so it is removed even when a test ends early.
    void TearDown() override { Files::SetFaultHookForTests(nullptr); }
    // Counts direct entries only. A leftover temporary file in the same directory would raise the
    // number.
    std::size_t EntriesIn(const std::string& dir) {
        std::size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
        return n;
    }
    test::TempDir dir;
};

TEST_F(FilesTest, TextAndBytesRoundTrip) {
    const std::string text = "{\n  \"name\": \"오리 鸭子\"\n}";
    ASSERT_TRUE(Files::WriteAtomic(dir.File("a.json"), text));
    EXPECT_EQ(Files::ReadAllText(dir.File("a.json")), text);

    // Zero bytes and bytes above 0x7f show that nothing stops at a terminator or converts the data
    // as text.
    std::vector<std::uint8_t> bytes{0, 1, 2, 0xff, 0, 0x80};
    ASSERT_TRUE(Files::WriteAtomic(dir.File("b.bin"), std::span<const std::uint8_t>(bytes)));
    EXPECT_EQ(Files::ReadAllBytes(dir.File("b.bin")), bytes);

    ASSERT_TRUE(Files::WriteAtomic(dir.File("empty"), std::string_view{}));
    // An empty file reads as an empty string, which differs from the nullopt of a missing one.
    EXPECT_EQ(Files::ReadAllText(dir.File("empty")), "");
    EXPECT_EQ(EntriesIn(dir.Path()), 3u) << "no temporary files left behind";
}

TEST_F(FilesTest, InterruptedReplacementLeavesTheOldFileWhole) {
    const std::string path = dir.File("save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, std::string_view("old state")));
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        // Returning false makes the named step fail, so each round breaks the replacement one
        // stage later. Even a failure at the rename must leave "old state" in place.
        Files::SetFaultHookForTests([step](std::string_view s) { return s != step; });
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(path, std::string_view("new state"), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Files::ReadAllText(path), "old state");
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "the temporary file was not removed";
    }
    // Without the hook the same write succeeds, so the earlier failures came from the hook and
    // left nothing that blocks a later save.
    Files::SetFaultHookForTests(nullptr);
    EXPECT_TRUE(Files::WriteAtomic(path, std::string_view("new state")));
    EXPECT_EQ(Files::ReadAllText(path), "new state");
}

TEST_F(FilesTest, WritingIntoAMissingDirectoryFailsAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(dir.File("nowhere/x.txt"), std::string_view("x"), &error));
    EXPECT_NE(error, "");
}

TEST_F(FilesTest, MissingFilesReadAsNothing) {
    EXPECT_FALSE(Files::Exists(dir.File("missing")));
    EXPECT_EQ(Files::ReadAllText(dir.File("missing")), std::nullopt);
    EXPECT_EQ(Files::ReadAllBytes(dir.File("missing")), std::nullopt);
    // Exists is true for a directory too, not just for a regular file.
    EXPECT_TRUE(Files::Exists(dir.Path()));
}

TEST_F(FilesTest, CopyAndRenameKeepTheBytes) {
    ASSERT_TRUE(Files::WriteAtomic(dir.File("a"), std::string_view("abc")));
    ASSERT_TRUE(Files::Copy(dir.File("a"), dir.File("b")));
    ASSERT_TRUE(Files::Rename(dir.File("a"), dir.File("c")));
    EXPECT_FALSE(Files::Exists(dir.File("a")));
    EXPECT_EQ(Files::ReadAllText(dir.File("b")), "abc");
    EXPECT_EQ(Files::ReadAllText(dir.File("c")), "abc");
    // "a" was renamed to "c" above, so the copy has no source and must report failure.
    EXPECT_FALSE(Files::Copy(dir.File("a"), dir.File("d")));
}

TEST(FilesCombineTest, JoinsWithOneSeparator) {
    struct Case {
        const char* A;
        const char* B;
        const char* Want;
    };
    // A separator is added only where one is needed: none after "dir/" and none beside an empty
    // part. An absolute second path replaces the first altogether.
    for (const Case& c : std::vector<Case>{{"dir", "v.wav", "dir/v.wav"},
                                           {"dir/", "v.wav", "dir/v.wav"},
                                           {"", "v.wav", "v.wav"},
                                           {"dir", "", "dir"},
                                           {"dir", "/abs/v.wav", "/abs/v.wav"}}) {
        EXPECT_EQ(Files::Combine(c.A, c.B), c.Want) << c.A << " + " << c.B;
    }
}

TEST(FilesDataPathTest, SettingTheDataPathCreatesIt) {
    test::TempDir dir;
    const std::string nested = dir.File("a/b/c");
    // The data path is shared by the process, so it is saved here and restored at the end.
    // Otherwise later tests would use a deleted directory.
    const std::string before = Files::PersistentDataPath();
    Files::SetPersistentDataPath(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(Files::PersistentDataPath(), nested);
    Files::SetPersistentDataPath(before);
}

}  // namespace
}  // namespace mc
