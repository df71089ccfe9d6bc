/*
 * Checks file helpers, largely against real files in temporary folders, with the main weight on
 * replacing a file so that a failure leaves no half-written one. A hook is asked about named steps
 * such as "write", "fsync", "rename", "dirsync" or "link" and answers false to make that step
 * fail. The tests then look at the result and error text, the contents under the real name, and
 * the folder listing, where a forgotten temporary file would show. The hook and the data path
 * outlive a single test, so whoever sets one has to put it back.
 */
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

class FilesTest : public ::testing::Test {
  protected:
    // Runs also when an ASSERT has left the test early, so a refusing hook cannot leak into the
    // next test.
    void TearDown() override { Files::SetFaultHookForTests(nullptr); }
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order; sorting lets a test compare the whole listing,
        // where an extra file shows.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::uint8_t> EveryByte(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        // 7 shares no factor with 256, so each full run of 256 bytes holds every value once, and i
        // / 256 shifts the next run by one: index 0 gives 0, index 1 gives 7, index 256 gives 1793
        // & 0xff = 1. Swapping two neighbouring runs therefore changes the contents.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t((i * 7 + i / 256) & 0xff);
        return bytes;
    }
    test::TempDir dir;
};

TEST_F(FilesTest, TextAndBytesRoundTrip) {
    const std::string text = "{\n  \"name\": \"오리 鸭子\"\n}";
    ASSERT_TRUE(Files::WriteAtomic(dir.File("a.json"), text));
    EXPECT_EQ(Files::ReadAllText(dir.File("a.json")), text);

    // The length 5 is needed: built from the literal alone, the string would end at the NUL and
    // hold just "a". The CR LF pair must come back untranslated.
    const std::string withNul("a\0b\r\n", 5);
    ASSERT_TRUE(Files::WriteAtomic(dir.File("nul.txt"), withNul));
    EXPECT_EQ(Files::ReadAllText(dir.File("nul.txt")), withNul);

    const auto bytes = EveryByte(3 * 1024 * 1024 + 17);  // larger than one write usually takes
    ASSERT_TRUE(Files::WriteAtomic(dir.File("b.bin"), std::span<const std::uint8_t>(bytes)));
    EXPECT_EQ(Files::ReadAllBytes(dir.File("b.bin")), bytes);

    // An empty file reads as a present but empty value, unlike a missing one, which reads as
    // nullopt.
    ASSERT_TRUE(Files::WriteAtomic(dir.File("empty"), std::string_view{}));
    EXPECT_EQ(Files::ReadAllText(dir.File("empty")), "");
    EXPECT_EQ(Files::ReadAllBytes(dir.File("empty")), std::vector<std::uint8_t>{});

    // Shorter than the JSON before it, so writing over the old bytes in place would leave a tail
    // of them.
    ASSERT_TRUE(Files::WriteAtomic(dir.File("a.json"), std::string_view("shorter")));
    EXPECT_EQ(Files::ReadAllText(dir.File("a.json")), "shorter") << "replaced, not overwritten";
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.json", "b.bin", "empty", "nul.txt"}))
        << "no temporary files left behind";
}

TEST_F(FilesTest, InterruptedReplacementLeavesTheOldFileWhole) {
    const std::string path = dir.File("save.json");
    const auto old = EveryByte(10000);
    ASSERT_TRUE(Files::WriteAtomic(path, std::span<const std::uint8_t>(old)));
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        std::vector<std::string> seen;
        // The hook notes the step before it answers, so seen ends with the refused one. It holds a
        // reference to seen, which lives for one round; the next round installs a new hook before
        // it writes again.
        Files::SetFaultHookForTests([&seen, step](std::string_view s) {
            seen.emplace_back(s);
            return s != step;
        });
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(path, std::string_view("new state"), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(seen.back(), step) << "no step runs after the refused one";
        EXPECT_EQ(Files::ReadAllBytes(path), old);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"})
            << "the temporary file was not removed";
    }
    // The last hook still refuses "rename" and refers to a seen that is gone, so it has to be
    // cleared before this write.
    Files::SetFaultHookForTests(nullptr);
    EXPECT_TRUE(Files::WriteAtomic(path, std::string_view("new state")));
    EXPECT_EQ(Files::ReadAllText(path), "new state");
}

TEST_F(FilesTest, AFailedDirectoryFlushIsReportedThoughTheNewFileIsInPlace) {
    const std::string path = dir.File("save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, std::string_view("old")));
    // This step comes once the rename is done: the call returns false although the new text is
    // already readable, and the error has to tell the caller so.
    Files::SetFaultHookForTests([](std::string_view s) { return s != "dirsync"; });
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(path, std::string_view("new"), &error));
    EXPECT_NE(error.find("new contents"), std::string::npos) << error;
    EXPECT_EQ(Files::ReadAllText(path), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, RealFailuresReportAndLeaveNothingBehind) {
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(dir.File("nowhere/x.txt"), std::string_view("x"), &error));
    EXPECT_NE(error.find("nowhere/x.txt"), std::string::npos) << error;

    // A directory in the way: the rename itself fails, after the temporary file was written.
    std::filesystem::create_directory(dir.File("taken"));
    error.clear();
    EXPECT_FALSE(Files::WriteAtomic(dir.File("taken"), std::string_view("x"), &error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, AHookMayWriteFilesItself) {
    int nested = 0;
    Files::SetFaultHookForTests([&](std::string_view step) {
        // The inner write calls this hook again while the outer one is halfway through. nested is
        // 1 by then, so the second "write" passes straight through instead of recursing without
        // end.
        if (step == "write" && nested++ == 0) {
            EXPECT_TRUE(Files::WriteAtomic(dir.File("inner"), std::string_view("inner")));
        }
        return true;
    });
    EXPECT_TRUE(Files::WriteAtomic(dir.File("outer"), std::string_view("outer")));
    EXPECT_EQ(Files::ReadAllText(dir.File("inner")), "inner");
    EXPECT_EQ(Files::ReadAllText(dir.File("outer")), "outer");
}

// Writers on several threads replacing one file each use their own temporary file:
// the result is one writer's whole text and nothing else is left.
TEST_F(FilesTest, ConcurrentReplacementsNeverMix) {
    const std::string path = dir.File("shared.txt");
    std::vector<std::string> texts;
    // Each text is one letter 20000 times, so a file mixed from two writers equals none of the
    // four.
    for (int t = 0; t < 4; ++t) texts.push_back(std::string(20000, char('a' + t)));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(Files::WriteAtomic(path, std::string_view(texts[std::size_t(t)])));
        });
    for (auto& th : threads) th.join();
    const auto got = Files::ReadAllText(path);
    ASSERT_TRUE(got);
    EXPECT_NE(std::find(texts.begin(), texts.end(), *got), texts.end());
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"shared.txt"});
}

TEST_F(FilesTest, HoldsExactlyOnlyTheVeryBytes) {
    const std::string text = "{\n  \"Name\": \"Pip 小黄\"\n}";
    ASSERT_TRUE(Files::WriteAtomic(dir.File("a.json"), text));
    ASSERT_TRUE(Files::WriteAtomic(dir.File("empty"), std::string_view()));
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string Path;
        std::string Bytes;
        bool Holds;
    };
    // Same length as the file with only the last byte different, so comparing sizes or a prefix is
    // not enough.
    std::string changedLast = text;
    changedLast.back() = ']';
    // An empty expectation matches just the empty file; a folder and a missing path give false for
    // it.
    for (const Case& c :
         {Case{dir.File("a.json"), text, true},
          Case{dir.File("a.json"), text.substr(0, text.size() - 1), false},
          Case{dir.File("a.json"), text + " ", false}, Case{dir.File("a.json"), changedLast, false},
          Case{dir.File("a.json"), "", false}, Case{dir.File("empty"), "", true},
          Case{dir.File("empty"), "x", false}, Case{dir.File("folder"), "", false},
          Case{dir.File("missing"), "", false}}) {
        EXPECT_EQ(Files::HoldsExactly(c.Path, c.Bytes), c.Holds)
            << c.Path << " [" << c.Bytes << "]";
    }
}

TEST_F(FilesTest, MissingFilesAndDirectoriesReadAsNothing) {
    EXPECT_FALSE(Files::Exists(dir.File("missing")));
    EXPECT_EQ(Files::ReadAllText(dir.File("missing")), std::nullopt);
    EXPECT_EQ(Files::ReadAllBytes(dir.File("missing")), std::nullopt);
    EXPECT_TRUE(Files::Exists(dir.Path()));
    EXPECT_EQ(Files::ReadAllText(dir.Path()), std::nullopt) << "a directory is not an empty file";
    EXPECT_EQ(Files::ReadAllBytes(dir.Path()), std::nullopt);
}

TEST_F(FilesTest, CopyRenameAndRemove) {
    ASSERT_TRUE(Files::WriteAtomic(dir.File("a"), std::string_view("abc")));
    ASSERT_TRUE(Files::Copy(dir.File("a"), dir.File("b")));
    ASSERT_TRUE(Files::Rename(dir.File("a"), dir.File("c")));
    EXPECT_FALSE(Files::Exists(dir.File("a")));
    EXPECT_EQ(Files::ReadAllText(dir.File("b")), "abc");
    EXPECT_EQ(Files::ReadAllText(dir.File("c")), "abc");

    // "a" was renamed away, so it now serves as the missing source; a failed copy or rename must
    // not create "d".
    std::string error;
    EXPECT_FALSE(Files::Copy(dir.File("a"), dir.File("d"), &error));
    EXPECT_NE(error, "");
    error.clear();
    EXPECT_FALSE(Files::Rename(dir.File("a"), dir.File("d"), &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(Files::Exists(dir.File("d")));

    EXPECT_TRUE(Files::Remove(dir.File("b")));
    EXPECT_FALSE(Files::Exists(dir.File("b")));
    EXPECT_FALSE(Files::Remove(dir.File("b")));
}

TEST(FilesCombineTest, JoinsWithOneSeparator) {
    struct Case {
        const char* A;
        const char* B;
        const char* Want;
    };
    // Slashes at the end of A shrink to one, as "dir//" shows, a root "/" stays, an empty side
    // gives the other unchanged, and an absolute B replaces A altogether.
    for (const Case& c : std::vector<Case>{{"dir", "v.wav", "dir/v.wav"},
                                           {"dir/", "v.wav", "dir/v.wav"},
                                           {"dir//", "v.wav", "dir/v.wav"},
                                           {"/data/mc", "save.json", "/data/mc/save.json"},
                                           {"/", "save.json", "/save.json"},
                                           {"a/b", "c/d.wav", "a/b/c/d.wav"},
                                           {"", "v.wav", "v.wav"},
                                           {"dir", "", "dir"},
                                           {"dir", "/abs/v.wav", "/abs/v.wav"},
                                           {"目录", "목소리.wav", "目录/목소리.wav"}}) {
        EXPECT_EQ(Files::Combine(c.A, c.B), c.Want) << c.A << " + " << c.B;
    }
}

class FilesDataPathTest : public ::testing::Test {
  protected:
    // Puts back the path that _before took when the fixture was built, before a test could change
    // it.
    void TearDown() override { Files::SetPersistentDataPath(_before); }
    test::TempDir dir;

  private:
    std::string _before = Files::PersistentDataPath();
};

TEST_F(FilesDataPathTest, SettingTheDataPathCreatesItWithItsParents) {
    const std::string nested = dir.File("a/b/c");
    Files::SetPersistentDataPath(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(Files::PersistentDataPath(), nested);
    EXPECT_TRUE(Files::WriteAtomic(Files::Combine(Files::PersistentDataPath(), "save.json"),
                                   std::string_view("{}")));
}

TEST_F(FilesDataPathTest, ADataPathThatCannotBeMadeIsLogged) {
    // A regular file where a parent folder is needed makes creating "file/sub" fail.
    ASSERT_TRUE(Files::WriteAtomic(dir.File("file"), std::string_view("x")));
    // The capture has to exist before the call to record the warning; it does so even while the
    // log is quiet.
    LogCapture capture;
    Log::SetQuiet(true);
    Files::SetPersistentDataPath(dir.File("file/sub"));
    Log::SetQuiet(false);
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, dir.File("file/sub")));
}

}  // namespace
}  // namespace mc

namespace mc {
namespace {

TEST(FilesNames, TemporaryNamesAreTheWritersOwnPatternOnly) {
    struct Case {
        const char* Path;
        bool Temporary;
    };
    // The last path part needs a non-empty name, then ".tmp-", digits, "-" and a final piece such
    // as 3, 17 or l9, with nothing after it. So ".tmp-1-2" lacks the name, "save.json.tmp-12" the
    // final piece, "save.json.tmp-x-1" the digits, and in "/dir.tmp-1-2/save.json" only the folder
    // matches.
    for (Case c :
         {Case{"save.json.tmp-12-3", true}, Case{"/data/a.wav.tmp-1-l9", true},
          Case{"save.json.bak.tmp-4242-17", true}, Case{"save.json", false},
          Case{".tmp-1-2", false}, Case{"save.json.tmp-", false}, Case{"save.json.tmp-12", false},
          Case{"save.json.tmp-12-", false}, Case{"save.json.tmp-x-1", false},
          Case{"save.json.tmp-1-2.old", false}, Case{"/dir.tmp-1-2/save.json", false}}) {
        EXPECT_EQ(Files::IsTemporaryName(c.Path), c.Temporary) << c.Path;
    }
}

// A name for keeping a file aside is never one that is taken: the stamped name of
// this second (and of the next two, should the clock turn over meanwhile) is taken
// here, so the name given is the first free numbered one of that stamp.
TEST(FilesNames, AsideNamesAreStampedAndNeverTaken) {
    test::TempDir dir;
    const std::string path = dir.File("save.json");
    const std::string suffix = ".unreadable-";
    // Gives local time as eight digits, a hyphen and six digits: 15 characters plus the NUL, which
    // fits buf. localtime_r fills the caller's own tm instead of shared storage.
    auto stampAt = [](std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        char buf[32] = {};
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
        return std::string(buf);
    };
    EXPECT_TRUE(std::regex_match(Files::FreeAsideName(path, suffix),
                                 std::regex(".*/save\\.json\\.unreadable-[0-9]{8}-[0-9]{6}")));

    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 3; ++t) {
        ASSERT_TRUE(Files::WriteAtomic(path + suffix + stampAt(t), std::string_view("x")));
        // Numbering starts at 2, the bare stamp counting as the first; with both of these taken,
        // the first free name ends in "-3".
        ASSERT_TRUE(Files::WriteAtomic(path + suffix + stampAt(t) + "-2", std::string_view("x")));
    }
    const std::string name = Files::FreeAsideName(path, suffix);
    EXPECT_FALSE(Files::Exists(name)) << name;
    EXPECT_TRUE(
        std::regex_match(name, std::regex(".*/save\\.json\\.unreadable-[0-9]{8}-[0-9]{6}-3")))
        << name;
    // Position 0 means the name begins with the full path plus the suffix, so it lies in the same
    // folder.
    EXPECT_EQ(Files::FreeAsideName(dir.File("a.wav"), ".x-").find(dir.File("a.wav.x-")), 0u);
}

// The replaced file is kept under the second name, itself (the same inode) where
// names can be traded and as a copy where second names are refused; a write that is
// refused keeps both names as they were; nothing temporary is left behind.
TEST(FilesLinks, WriteAtomicKeepingOldKeepsTheReplacedFileItself) {
    struct Case {
        const char* What;
        bool OldExists;
        const char* Refused;  // a step the hook refuses, or ""
        bool KeepIsFolder;
        bool Written;
        const char* Save;  // save.json afterwards
        const char* Kept;  // save.json.bak afterwards ("" when none, "dir" a folder)
        bool SameInode;    // the kept file is the old file itself
        bool KeepError;
    };
    // Refusing the link costs only the shared inode. Refusing the write or the rename leaves save
    // at "old" and the backup at "older". A folder in the backup's place still lets the new text
    // in and is told through keepError alone.
    for (const Case& c : {
             Case{"names traded", true, "", false, true, "new", "old", true, false},
             Case{"no old file", false, "", false, true, "new", "", false, false},
             Case{"links refused", true, "link", false, true, "new", "old", false, false},
             Case{"rename refused", true, "rename", false, false, "old", "older", false, false},
             Case{"write refused", true, "write", false, false, "old", "older", false, false},
             Case{"backup is a folder", true, "", true, true, "new", "dir", false, true},
         }) {
        SCOPED_TRACE(c.What);
        test::TempDir dir;
        const std::string save = dir.File("save.json");
        const std::string keep = dir.File("save.json.bak");
        if (c.KeepIsFolder) {
            std::filesystem::create_directory(keep);
        } else {
            // Written before the hook goes in, or a refused step would fail the setup too. The
            // text "older" differs from "old", which tells an untouched backup from a replaced
            // one.
            ASSERT_TRUE(Files::WriteAtomic(keep, std::string_view("older")));
        }
        if (!c.OldExists) std::filesystem::remove(keep);
        // Stays zeroed when there is no old file; the inode comparison further down is reached
        // only by rows that have one.
        struct stat before {};
        if (c.OldExists) {
            ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("old")));
            ASSERT_EQ(::stat(save.c_str(), &before), 0);
        }
        const std::string refused = c.Refused;
        if (!refused.empty()) {
            Files::SetFaultHookForTests(
                [refused](std::string_view step) { return step != refused; });
        }
        std::string error;
        std::string keepError;
        EXPECT_EQ(Files::WriteAtomicKeepingOld(save, "new", keep, &error, &keepError), c.Written)
            << error;
        // Plain TESTs have no TearDown to clear the hook, and it must be gone before the next
        // row's setup writes.
        Files::SetFaultHookForTests(nullptr);
        EXPECT_EQ(c.Written, error.empty()) << error;
        EXPECT_EQ(keepError.empty(), !c.KeepError) << keepError;
        EXPECT_EQ(Files::ReadAllText(save), c.Save);
        const std::string kept = c.Kept;
        if (kept == "dir") {
            EXPECT_TRUE(Files::DirectoryExists(keep));
        } else if (kept.empty()) {
            EXPECT_FALSE(Files::Exists(keep));
        } else {
            EXPECT_EQ(Files::ReadAllText(keep), kept);
            struct stat after {};
            ASSERT_EQ(::stat(keep.c_str(), &after), 0);
            // A traded name carries the old file's inode over to the backup. A copy has an inode
            // of its own, and after a refused write or rename the backup is still the separate
            // "older" file, so those rows expect false.
            EXPECT_EQ(after.st_ino == before.st_ino, c.SameInode);
        }
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            EXPECT_FALSE(Files::IsTemporaryName(e.path().string())) << e.path();
        }
    }
}

// A second name replaces what stood under it at once; the source stays; nothing
// temporary stays behind, also when links are refused and a copy is made.
TEST(FilesLinks, LinkOrCopyReplacesTheTargetAndLeavesNothingBehind) {
    for (bool refuseLinks : {false, true}) {
        SCOPED_TRACE(refuseLinks ? "copy" : "link");
        test::TempDir dir;
        ASSERT_TRUE(Files::WriteAtomic(dir.File("save.json"), std::string_view("new")));
        ASSERT_TRUE(Files::WriteAtomic(dir.File("save.json.bak"), std::string_view("old")));
        if (refuseLinks) {
            // With links refused the call falls back to a copy, so it still succeeds with the same
            // contents.
            Files::SetFaultHookForTests([](std::string_view step) { return step != "link"; });
        }
        std::string error;
        EXPECT_TRUE(Files::LinkOrCopy(dir.File("save.json"), dir.File("save.json.bak"), &error))
            << error;
        Files::SetFaultHookForTests(nullptr);
        EXPECT_EQ(Files::ReadAllText(dir.File("save.json.bak")), "new");
        EXPECT_EQ(Files::ReadAllText(dir.File("save.json")), "new");
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            ++count;
        }
        EXPECT_EQ(count, 2u);
        // Again, with the backup already a name of the same file (a run killed between its
        // backup and its save, then a save at the next start): still nothing left behind.
        EXPECT_TRUE(Files::LinkOrCopy(dir.File("save.json"), dir.File("save.json.bak"), &error))
            << error;
        // POSIX rename does nothing when both names already belong to the same file and leaves the
        // source name in place, so a temporary link could survive here unless it is removed
        // separately. The hook is off by now, so links are allowed in the copy round as well.
        count = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            EXPECT_FALSE(Files::IsTemporaryName(e.path().string())) << e.path();
            ++count;
        }
        EXPECT_EQ(count, 2u);
        // A missing source must fail with an error and without creating the target.
        EXPECT_FALSE(Files::LinkOrCopy(dir.File("missing"), dir.File("other"), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(Files::Exists(dir.File("other")));
    }
}

}  // namespace
}  // namespace mc
