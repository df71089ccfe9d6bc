/*
 * Checks how a game state becomes save.json and comes back: the exact JSON text, the scrambling
 * laid over it, the backup, and the treatment of files that are damaged or incomplete. The file
 * tests share a fixture that points the process-wide data path at a temporary directory and
 * captures the log. Typically SaveGame or Files::WriteAtomic puts a file in place, then LoadGame
 * or ReadFile shows what became of it. The order of saves matters, because a save can turn the
 * file before it into the backup. The scrambling tests need no files and work on strings alone.
 */
#include "core/save_load_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/wallet.h"
#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// A game in the middle of play: names in two scripts, a fractional volume, moved
// slots, one area open, two camps and two costumes bought.
GameSaveData KnownState() {
    // KNOWN_TEXT below is this state written out, so a change to one needs the same change in the
    // other.
    GameSaveData d;
    d.AnimalSaveDataDict.Add(10001, {10001, true, "Pip 삐약"});
    d.AnimalSaveDataDict.Add(10002, {10002, false, ""});
    // Too large for 32 bits, so a narrowing anywhere on the way to the file or back would show.
    d.CurrentGold = 1234567890123;
    // 0.1f has no exact binary value; the text must still say 0.1, not the longer digits of the
    // float widened to double.
    d.SettingSaveData = {0.1f, 1.f, true, 1920, 1080, "", 1};
    d.IsTutorialCompleted = true;
    d.AnimalPosSaveDataDict.Add(10001, {10001, -3.5f, 0.25f, 0.f, 1});
    d.AnimalPosSaveDataDict.Add(10002, {10002, 12.1f, -1.f, 0.f, 0});
    d.AreaSaveData = {true, false};
    d.CampSaveData = {false, true, false, true};
    // Frog is added before Duck, and the expected text lists them in that order.
    d.CostumeSaveData.CostumeBuyStateDict.Add(CostumeID::Frog, true);
    d.CostumeSaveData.CostumeBuyStateDict.Add(CostumeID::Duck, true);
    d.CostumeSaveData.EquippedCostumeID = CostumeID::Frog;
    return d;
}

// Compared byte for byte, so indentation, field order and the lack of a final newline all count.
// Whole floats keep their decimal (1.0), Hangul stands as plain UTF-8, and costumes are named as
// map keys but stored as a number in EquippedCostumeID.
const char* KNOWN_TEXT = R"({
  "AnimalSaveDataDict": {
    "10001": {
      "ID": 10001,
      "IsCollected": true,
      "Name": "Pip 삐약"
    },
    "10002": {
      "ID": 10002,
      "IsCollected": false,
      "Name": ""
    }
  },
  "CurrentGold": 1234567890123,
  "SettingSaveData": {
    "BGMVolume": 0.1,
    "SFXVolume": 1.0,
    "IsFullScreen": true,
    "ResolutionScreenWidth": 1920,
    "ResolutionScreenHeight": 1080,
    "LanguageCode": "",
    "FullScreenModeValue": 1
  },
  "IsTutorialCompleted": true,
  "AnimalPosSaveDataDict": {
    "10001": {
      "ID": 10001,
      "X": -3.5,
      "Y": 0.25,
      "Z": 0.0,
      "SortingOrder": 1
    },
    "10002": {
      "ID": 10002,
      "X": 12.1,
      "Y": -1.0,
      "Z": 0.0,
      "SortingOrder": 0
    }
  },
  "AreaSaveData": {
    "IsUnlock_WindIsland": true,
    "IsUnlock_DeepCave": false
  },
  "CampSaveData": {
    "IsBuy_Forest": false,
    "IsBuy_Snow": true,
    "IsBuy_Jungle": false,
    "IsBuy_Savannah": true
  },
  "CostumeSaveData": {
    "CostumeBuyStateDict": {
      "Frog": true,
      "Duck": true
    },
    "EquippedCostumeID": 3
  }
})";

// A missing file yields a marker text instead of an empty optional, so a comparison fails with a
// readable message.
std::string FileText(const std::string& path) {
    return Files::ReadAllText(path).value_or("<none>");
}

// Every test saves into its own data directory.
class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Files::SetPersistentDataPath(dir.Path());
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        // The hook is process-wide. Clearing it here covers a test that an ASSERT ended before its
        // own reset.
        Files::SetFaultHookForTests(nullptr);
    }
    // Returns bare file names, in no particular order; callers pass them through dir.File to get a
    // path.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }
    test::TempDir dir;
    // Belongs to the fixture, so each test begins with a capture of its own.
    LogCapture log;
};

TEST_F(SaveFileTest, AKnownStateSavesToTheExactTextAndReadsBack) {
    SaveLoadSystem::SaveGame(KnownState());
    const std::string path = dir.File("save.json");
    ASSERT_EQ(SaveLoadSystem::SavePath(), path);
    auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    std::string onDisk(bytes->begin(), bytes->end());
    EXPECT_NE(onDisk.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_NE(onDisk, KNOWN_TEXT) << "the file is scrambled";
    // The scrambling is its own inverse, so the same call that hid the text brings it back.
    EXPECT_EQ(SaveLoadSystem::EncryptAndDecrypt(onDisk), KNOWN_TEXT);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved game data to: " + path));

    auto loaded = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, KnownState());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loaded game data from: " + path));
}

TEST_F(SaveFileTest, ANewGameWritesEmptyMapsAndTheDefaultCostume) {
    GameSaveData fresh;
    const std::string text = ToJsonText(fresh);
    EXPECT_NE(text.find("\"AnimalSaveDataDict\": {},"), std::string::npos) << text;
    // Matching both lines in one string also fixes their order and the indentation between them.
    EXPECT_NE(text.find("\"CostumeBuyStateDict\": {},\n    \"EquippedCostumeID\": 0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"LanguageCode\": \"\""), std::string::npos);
}

TEST_F(SaveFileTest, NoFileIsAFirstStart) {
    EXPECT_FALSE(SaveLoadSystem::LoadGame().has_value());
    // A missing save is no fault: the load must not log even an information line.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, ThePreviousGoodSaveIsKeptAsTheBackup) {
    GameSaveData first = KnownState();
    GameSaveData second = KnownState();
    second.CurrentGold = 7;
    SaveLoadSystem::SaveGame(first);
    // The first save replaces nothing, so there is nothing to back up yet.
    EXPECT_FALSE(Files::Exists(SaveLoadSystem::BackupPath()));
    SaveLoadSystem::SaveGame(second);
    // ReadFile returns an optional. An empty one is unequal to any state, so an unreadable file
    // fails here too.
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::BackupPath(), nullptr), first);
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr), second);
}

TEST_F(SaveFileTest, AnUnreadableSaveIsMovedAsideAndTheBackupUsed) {
    GameSaveData good = KnownState();
    SaveLoadSystem::SaveGame(good);
    SaveLoadSystem::SaveGame(good);  // now the backup holds it too
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view("\x01garbage")));
    // Taken before the load, which moves the file away.
    const std::string broken = FileText(SaveLoadSystem::SavePath());

    auto loaded = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, good);
    auto aside = FilesStartingWith("save.json.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileText(dir.File(aside[0])), broken) << "kept, byte for byte";
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Failed to load game data from"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Loaded game data from: " + SaveLoadSystem::BackupPath()));

    // The game goes on saving, and the backup it started from stays until a good
    // save.json has replaced the missing one.
    GameSaveData next = good;
    next.CurrentGold = 99;
    SaveLoadSystem::SaveGame(next);
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::BackupPath(), nullptr), good);
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr), next);
}

TEST_F(SaveFileTest, WithoutAReadableBackupTheGameStartsAfresh) {
    // The content is descrambled before it is parsed, so these braces do not reach the parser as
    // JSON.
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view("{}{}")));
    // A backup of zero bytes counts as unreadable, and is moved aside under its own name like the
    // main file.
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::BackupPath(), std::string_view("")));
    EXPECT_FALSE(SaveLoadSystem::LoadGame().has_value());
    EXPECT_EQ(FilesStartingWith("save.json.unreadable-").size(), 1u);
    EXPECT_EQ(FilesStartingWith("save.json.bak.unreadable-").size(), 1u);
    EXPECT_FALSE(Files::Exists(SaveLoadSystem::SavePath()));
}

// A save file this run has neither read nor written (a fresh data directory) is
// checked before it is replaced: an unreadable one is moved aside, never overwritten.
TEST_F(SaveFileTest, SavingOverAnUnreadableFileMovesItAsideFirst) {
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view("not a save")));
    // No load comes first, so SaveGame itself has to find out that the file in its way is
    // unreadable.
    SaveLoadSystem::SaveGame(KnownState());
    auto aside = FilesStartingWith("save.json.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileText(dir.File(aside[0])), "not a save");
    EXPECT_FALSE(Files::Exists(SaveLoadSystem::BackupPath())) << "a broken file is no backup";
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr), KnownState());
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileAndReportsIt) {
    SaveLoadSystem::SaveGame(KnownState());
    const std::string before = FileText(SaveLoadSystem::SavePath());
    // Returning false makes the named step fail. With only the rename refused, the save gets as
    // far as putting the new file in place and stops there.
    Files::SetFaultHookForTests([](std::string_view step) { return step != "rename"; });
    GameSaveData other;
    EXPECT_THROW(SaveLoadSystem::SaveGame(other), SaveError);
    Files::SetFaultHookForTests(nullptr);
    // The old content must still be there in full: the name changes hands only by the rename.
    EXPECT_EQ(FileText(SaveLoadSystem::SavePath()), before);
}

TEST_F(SaveFileTest, MissingRecordsAndFieldsTakeTheirDefaults) {
    // Each entry leaves something out: animal 10003 has no ID or name, slot 10003 has only X, slot
    // 10004 has no ID or sorting order, and one field is unknown and must be ignored.
    GameSaveData d = GameSaveDataFromJson(R"({
      "CurrentGold": 12,
      "AnimalSaveDataDict": {"10003": {"IsCollected": true}},
      "AnimalPosSaveDataDict": {"10003": {"ID": 10003, "X": 1.5}, "10004": {"X": 1, "Y": 2, "Z": 0}},
      "SettingSaveData": {"SFXVolume": 0.5},
      "Unknown": [1, 2, 3]
    })");
    EXPECT_EQ(d.CurrentGold, 12);
    ASSERT_NE(d.AnimalSaveDataDict.Find(10003), nullptr);
    // The missing ID is taken from the map key 10003.
    EXPECT_EQ(*d.AnimalSaveDataDict.Find(10003), (AnimalSaveData{10003, true, ""}));
    // A slot without its whole position is left where the scene puts it.
    EXPECT_EQ(d.AnimalPosSaveDataDict.Find(10003), nullptr);
    // X, Y and Z are all present, so the slot is kept; its ID comes from the key and its sorting
    // order is 0.
    EXPECT_EQ(*d.AnimalPosSaveDataDict.Find(10004), (AnimalPosSaveData{10004, 1.f, 2.f, 0.f, 0}));
    EXPECT_EQ(d.SettingSaveData.BGMVolume, 1.f);
    EXPECT_EQ(d.SettingSaveData.SFXVolume, 0.5f);
    EXPECT_EQ(d.CostumeSaveData, CostumeSaveData{});
    EXPECT_FALSE(d.IsTutorialCompleted);
}

// JSON cannot hold a non-finite float; the writer puts null there, and the reader
// takes null for a missing value instead of refusing the whole file.
TEST_F(SaveFileTest, ANonFiniteFloatCostsOnlyItsOwnValue) {
    GameSaveData d = KnownState();
    d.SettingSaveData.BGMVolume = std::numeric_limits<float>::infinity();
    // One bad coordinate makes the position incomplete, so the whole slot is dropped at load, not
    // just its Y.
    d.AnimalPosSaveDataDict.Find(10002)->Y = std::numeric_limits<float>::quiet_NaN();
    const std::string text = ToJsonText(d);
    EXPECT_NE(text.find("\"BGMVolume\": null"), std::string::npos) << text;
    SaveLoadSystem::SaveGame(d);
    auto loaded = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(loaded.has_value());
    GameSaveData expected = KnownState();
    expected.SettingSaveData.BGMVolume = SettingSaveData{}.BGMVolume;
    // The map is rebuilt with 10001 alone, since 10002 lost its slot to the null.
    expected.AnimalPosSaveDataDict = OrderedDict<int, AnimalPosSaveData>();
    expected.AnimalPosSaveDataDict.Add(10001, *KnownState().AnimalPosSaveDataDict.Find(10001));
    EXPECT_EQ(*loaded, expected);
}

TEST_F(SaveFileTest, ValuesOfTheWrongTypeOrRangeMakeTheTextUnreadable) {
    // Each text is well-formed JSON, so it is the content that must be refused.
    // 18446744073709551615 is 2^64 - 1, past the signed 64-bit limit; 1e300 fits a double but not
    // a float; "ten" is no numeric id; the last text nests 100 levels deep.
    const std::vector<std::string> bad = {
        R"({"CurrentGold": "12"})",
        R"({"CurrentGold": 18446744073709551615})",
        R"({"AnimalSaveDataDict": {"ten": {}}})",
        R"({"AnimalSaveDataDict": []})",
        R"({"SettingSaveData": {"BGMVolume": 1e300}})",
        R"({"CostumeSaveData": {"EquippedCostumeID": 9}})",
        R"({"CostumeSaveData": {"CostumeBuyStateDict": {"Hat": true}}})",
        R"([1])",
        std::string(100, '[') + std::string(100, ']'),
    };
    for (const std::string& text : bad) {
        // A wrong type or range fails the whole text, unlike a missing or null value, which takes
        // a default.
        EXPECT_THROW(GameSaveDataFromJson(text), std::runtime_error) << text;
    }
}

// A save.json damaged while the game runs (after this run wrote it) is not made the
// backup: it is moved aside, and the backup keeps the last good save.
TEST_F(SaveFileTest, AFileDamagedWhileTheGameRunsNeverBecomesTheBackup) {
    GameSaveData first = KnownState();
    GameSaveData second = KnownState();
    second.CurrentGold = 2;
    GameSaveData third = KnownState();
    third.CurrentGold = 3;
    SaveLoadSystem::SaveGame(first);
    SaveLoadSystem::SaveGame(second);  // first is the backup
    // Garbage, an empty file and a single character; the loop ends each round as it began, so that
    // all three meet the same state.
    for (std::string damage : {std::string("\x01garbage"), std::string(), std::string("{")}) {
        SCOPED_TRACE(damage);
        ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view(damage)));
        SaveLoadSystem::SaveGame(third);
        // Saving third moved the damaged file aside instead of backing it up, so first is still
        // the backup.
        EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::BackupPath(), nullptr), first);
        EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr), third);
        SaveLoadSystem::SaveGame(second);  // third (good) becomes the backup, then is
        SaveLoadSystem::SaveGame(second);  // replaced by second: back to the start
        // At this point both files hold second. Saving first makes second the backup, and saving
        // second again makes first the backup, which is what the next round expects.
        SaveLoadSystem::SaveGame(first);
        SaveLoadSystem::SaveGame(second);
    }
    // The three moves happen in quick succession, so this also requires that the names given to
    // the files do not collide.
    EXPECT_EQ(FilesStartingWith("save.json.unreadable-").size(), 3u) << "each damaged file kept";
}

// The backup is a second name of the replaced file, not a copy; where links are
// refused a copy serves, and either way the crash guarantees are those of the
// atomic write.
TEST_F(SaveFileTest, TheBackupIsALinkOrElseACopy) {
    GameSaveData first = KnownState();
    GameSaveData second = KnownState();
    second.CurrentGold = 2;
    SaveLoadSystem::SaveGame(first);
    const auto firstBytes = Files::ReadAllBytes(SaveLoadSystem::SavePath());
    struct stat before {};
    // Notes the inode of the first save.json, to be looked up again under the backup's name.
    ASSERT_EQ(::stat(SaveLoadSystem::SavePath().c_str(), &before), 0);
    SaveLoadSystem::SaveGame(second);
    struct stat bak {};
    ASSERT_EQ(::stat(SaveLoadSystem::BackupPath().c_str(), &bak), 0);
    // Equal inode numbers in one directory mean one file. The second save put a new file under
    // save.json, and the old one lives on through its link.
    EXPECT_EQ(bak.st_ino, before.st_ino) << "the old file itself, under its second name";
    EXPECT_EQ(Files::ReadAllBytes(SaveLoadSystem::BackupPath()), firstBytes);

    std::vector<std::string> steps;
    // Records every step and refuses only the link, which forces the save to copy the old file.
    Files::SetFaultHookForTests([&](std::string_view step) {
        steps.emplace_back(step);
        return step != "link";
    });
    SaveLoadSystem::SaveGame(first);
    Files::SetFaultHookForTests(nullptr);
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::BackupPath(), nullptr), second);
    EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr), first);
    // The copy must reach the disk as well: the link needed no new data written, while a copy is a
    // new file.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "fsync"), 2) << "the copy, then the save";
    // The copy is made under a temporary name, and none may be left once it has become the backup.
    EXPECT_TRUE(FilesStartingWith("save.json.bak.tmp-").empty());
}

// A balance no game can reach is set to the nearest one it can, once, at load, and
// the load says so; the file is then one that needed a repair.
TEST_F(SaveFileTest, ALoadedBalanceIsClampedToTheCapAndToZero) {
    // A balance as written in the file, and the one the load must return.
    struct Case {
        std::int64_t Saved;
        std::int64_t Loaded;
    };
    // Two values above the cap and two below zero, one of each at the very end of the 64-bit
    // range. The last two sit exactly on the limits and must pass unchanged.
    for (Case c : {Case{Wallet::MAX_GOLD + 1, Wallet::MAX_GOLD},
                   Case{std::numeric_limits<std::int64_t>::max(), Wallet::MAX_GOLD}, Case{-1, 0},
                   Case{std::numeric_limits<std::int64_t>::min(), 0},
                   Case{Wallet::MAX_GOLD, Wallet::MAX_GOLD}, Case{0, 0}}) {
        SCOPED_TRACE(c.Saved);
        GameSaveData d = KnownState();
        d.CurrentGold = c.Saved;
        // Written directly instead of through SaveGame, so the file holds exactly the balance
        // under test.
        ASSERT_TRUE(
            Files::WriteAtomic(SaveLoadSystem::SavePath(),
                               std::string_view(SaveLoadSystem::EncryptAndDecrypt(ToJsonText(d)))));
        // Drops the lines of the case before, whose warning could otherwise be taken for this
        // one's.
        log.Clear();
        auto loaded = SaveLoadSystem::LoadGame();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->CurrentGold, c.Loaded);
        // The warning must appear exactly when the value changed: -1 logs "CurrentGold -1 is out
        // of range, set to 0", while 0 logs nothing of the kind.
        EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning,
                                        "CurrentGold " + std::to_string(c.Saved) +
                                            " is out of range, set to " + std::to_string(c.Loaded)),
                  c.Saved != c.Loaded);
    }
}

// A file that parses but needed defaults: "{}" is no save of anyone's, yet it is
// the player's file; it is kept once, byte for byte, before the first save
// replaces it, and the repairs are logged.
TEST_F(SaveFileTest, AFileThatNeededRepairsIsKeptOnceBeforeItIsReplaced) {
    // Repair is the part of the warning that names what was missing, as a dotted path for a field
    // inside a record.
    struct Case {
        const char* Name;
        std::string Text;
        const char* Repair;
    };
    std::string noGold = ToJsonText(KnownState());
    const std::string goldLine = "  \"CurrentGold\": 1234567890123,\n";
    // Guards the erase below: if the JSON layout changes, the test stops here instead of passing
    // npos to erase.
    ASSERT_NE(noGold.find(goldLine), std::string::npos);
    noGold.erase(noGold.find(goldLine), goldLine.size());
    std::string noName = ToJsonText(KnownState());
    // Starts at the comma before the field, so that the record stays valid JSON without it. Only
    // 10002 has an empty name, so the search cannot hit 10001.
    const std::string nameLine = ",\n      \"Name\": \"\"";
    ASSERT_NE(noName.find(nameLine), std::string::npos);
    noName.erase(noName.find(nameLine), nameLine.size());
    for (const Case& c :
         {Case{"empty object", "{}", "no AnimalSaveDataDict"},
          Case{"no gold", noGold, "no CurrentGold"},
          Case{"a record without its name", noName, "no AnimalSaveDataDict.10002.Name"}}) {
        SCOPED_TRACE(c.Name);
        // A directory for each case, so that the count of kept files starts from zero.
        test::TempDir own;
        Files::SetPersistentDataPath(own.Path());
        const std::string original = SaveLoadSystem::EncryptAndDecrypt(c.Text);
        ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view(original)));
        log.Clear();
        ASSERT_TRUE(SaveLoadSystem::LoadGame().has_value());
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "needed repairs at load"));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, c.Repair));
        // The first save has to keep the repaired file; the two after it replace sound files and
        // must not keep another.
        for (int i = 0; i < 3; ++i) SaveLoadSystem::SaveGame(KnownState());
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(own.Path())) {
            std::string name = e.path().filename().string();
            if (name.rfind("save.json.repaired-", 0) == 0) kept.push_back(e.path().string());
        }
        ASSERT_EQ(kept.size(), 1u) << "kept once";
        // The kept file is compared in its scrambled form, which proves it is the player's own
        // bytes and not the repaired state written again.
        EXPECT_EQ(Files::ReadAllText(kept[0]), original);
        EXPECT_EQ(SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr), KnownState());
    }
    // own is gone after the loop, so the data path must not go on pointing at it.
    Files::SetPersistentDataPath(dir.Path());
}

// A read from the backup that needed repairs keeps the backup before the save
// after next (the first one that replaces the backup) does.
TEST_F(SaveFileTest, ARepairedBackupIsKeptBeforeItIsReplaced) {
    // Only the balance is present, so the load succeeds but has to fill in everything else.
    const std::string original = SaveLoadSystem::EncryptAndDecrypt("{\"CurrentGold\": 5}");
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::BackupPath(), std::string_view(original)));
    auto loaded = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->CurrentGold, 5);
    // There is no save.json yet, so this save has nothing to turn into a backup and leaves the
    // repaired one where it is.
    SaveLoadSystem::SaveGame(KnownState());
    EXPECT_TRUE(FilesStartingWith("save.json.bak.repaired-").empty());
    // Now the save.json just written becomes the backup. The repaired file would be lost here, so
    // it must be set aside first.
    SaveLoadSystem::SaveGame(KnownState());
    auto kept = FilesStartingWith("save.json.bak.repaired-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileText(dir.File(kept[0])), original);
}

// Writes killed half-way leave temporary files of the game's own pattern; the
// start-up removes those, and nothing else.
TEST_F(SaveFileTest, TheStartUpRemovesStaleTemporaryFilesOnly) {
    SaveLoadSystem::SaveGame(KnownState());
    // Names with a number and a further part after ".tmp-", for the save, the backup and a voice
    // recording.
    const std::vector<std::string> stale = {"save.json.tmp-4242-1", "save.json.bak.tmp-7-l3",
                                            "Voice_10001_Chick.wav.tmp-1-99"};
    // Near misses: a letter instead of a number, nothing after the dash, no second part, and a
    // file that an earlier load set aside.
    const std::vector<std::string> kept = {"notes.tmp-x", "save.json.tmp-", "a.tmp-12",
                                           "save.json.unreadable-20240101-000000"};
    for (const auto& name : stale) ASSERT_TRUE(Files::WriteAtomic(dir.File(name), "half"));
    for (const auto& name : kept) ASSERT_TRUE(Files::WriteAtomic(dir.File(name), "mine"));
    // The name fits the pattern, but it is a directory, and those are left alone.
    std::filesystem::create_directory(dir.File("folder.tmp-1-2"));
    // The clean-up is part of LoadGame; no separate call starts it.
    ASSERT_TRUE(SaveLoadSystem::LoadGame().has_value());
    for (const auto& name : stale) {
        EXPECT_FALSE(Files::Exists(dir.File(name))) << name;
        EXPECT_TRUE(log.Contains(
            LogLevel::Warning,
            "Removed a temporary file left by an interrupted save: " + dir.File(name)));
    }
    for (const auto& name : kept) EXPECT_EQ(FileText(dir.File(name)), "mine") << name;
    EXPECT_TRUE(Files::Exists(dir.File("folder.tmp-1-2")));
}

// A write that the disk refuses for real (the file-size limit of the process
// reached, as on a full disk) fails the save and leaves the last good file whole.
TEST_F(SaveFileTest, AWriteBeyondTheFileSizeLimitFailsAndKeepsTheLastGoodSave) {
    SaveLoadSystem::SaveGame(KnownState());
    const std::string before = FileText(SaveLoadSystem::SavePath());
    GameSaveData big = KnownState();
    // A name of 100000 characters takes the save far past the 4096-byte limit set below, while the
    // one already on the disk is smaller than that.
    big.AnimalSaveDataDict.Find(10001)->Name = std::string(100000, 'n');
    // The limit holds for a whole process, and a lowered hard limit cannot normally be raised
    // again, so a child takes it and the test process stays as it was.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error that the save can report;
        // by default the signal would end the child.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveLoadSystem::SaveGame(big);
        } catch (const SaveError&) {
            // _exit skips destructors and the test framework, so the child neither removes the
            // directory it shares with the parent nor reports results of its own. The 7 tells a
            // reported failure from a save that went through, which exits with 0.
            _exit(7);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Also fails if a signal killed the child, in which case there would be no exit status to
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the save reports its failure";
    // The child wrote into the same directory, so the parent sees what the failed save left on the
    // disk.
    EXPECT_EQ(FileText(SaveLoadSystem::SavePath()), before);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        // The half-written temporary file must be gone as well, without waiting for the next start
        // to remove it.
        EXPECT_FALSE(Files::IsTemporaryName(e.path().string())) << e.path();
    }
}

TEST(Scramble, IsItsOwnInverseAndKeepsTheLength) {
    // Covers no text at all, characters of one to four UTF-8 bytes, and a text longer than the
    // key.
    const std::vector<std::string> texts = {"", "a", "{\n  \"Name\": \"삐약 Pip 😀\"\n}",
                                            std::string(200, 'x'), "\xC3\xA9\xF0\x9F\x90\xA5"};
    for (const std::string& t : texts) {
        std::string once = SaveLoadSystem::EncryptAndDecrypt(t);
        // The size is in bytes: a changed character must still take as many UTF-8 bytes as before.
        EXPECT_EQ(once.size(), t.size());
        EXPECT_EQ(SaveLoadSystem::EncryptAndDecrypt(once), t);
    }
    EXPECT_EQ(SaveLoadSystem::EncryptAndDecrypt(""), "");
}

TEST(Scramble, UsesTheKeyCyclicallyOverUtf16Units) {
    const std::string_view key = SaveLoadSystem::SCRAMBLE_KEY;
    // The length is fixed here because the checks below count on position 34 being the first to
    // wrap round.
    ASSERT_EQ(key.size(), 34u);
    // A character equal to its key character becomes NUL; position 34 reuses key[0].
    std::string text(key);
    text += key[0];
    // The count is given because a plain literal would end at its first NUL. The 35th character
    // has index 34, and 34 % 34 = 0 meets key[0] again.
    EXPECT_EQ(SaveLoadSystem::EncryptAndDecrypt(text), std::string(35, '\0'));
    // U+1F600 is two UTF-16 units, combined with key[0] and key[1]; the next
    // character meets key[2].
    std::string emoji = "\xF0\x9F\x98\x80";
    emoji += key[2];
    // The units of U+1F600 are D83D and DE00. An ASCII key character changes only their low seven
    // bits, so they remain a high and a low surrogate and still form a pair.
    const char32_t high = 0xD83D ^ char32_t(key[0]);
    const char32_t low = 0xDE00 ^ char32_t(key[1]);
    // Joins the pair into one code point. With the units unchanged this gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    const char32_t cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
    // The four UTF-8 bytes of that code point, carrying 3, 6, 6 and 6 bits, then the NUL left by
    // key[2] combined with itself.
    std::string expected = {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
                            char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F)), '\0'};
    EXPECT_EQ(SaveLoadSystem::EncryptAndDecrypt(emoji), expected);
    // Characters of two and three bytes are one unit each, and keep their length.
    auto utf8 = [](char32_t c) {
        // Handles only code points of two and three bytes, which is enough here: E9 combined with
        // an ASCII character stays between 80 and FF, and 5C0F stays in the three-byte range.
        if (c < 0x800) return std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        return std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                           char(0x80 | (c & 0x3F))};
    };
    // The literal is split around the a because a hex escape takes in every hex digit that follows
    // it, and a is one.
    const std::string mixed =
        "\xC3\xA9"
        "a"
        "\xE5\xB0\x8F";  // é a 小
    // Key positions count UTF-16 units, not bytes: é takes two bytes but only key[0], so a meets
    // key[1] and the last character key[2].
    const std::string mixedExpected =
        utf8(0xE9 ^ char32_t(key[0])) + char('a' ^ key[1]) + utf8(0x5C0F ^ char32_t(key[2]));
    EXPECT_EQ(SaveLoadSystem::EncryptAndDecrypt(mixed), mixedExpected);
}

TEST(Scramble, RefusesTextThatIsNotUtf8) {
    // A byte that UTF-8 does not use, a lead byte without its second byte, an encoded surrogate
    // (U+D800), and a slash written in two bytes instead of one.
    for (std::string bad : {std::string("\xFF"), std::string("\xC3"), std::string("\xED\xA0\x80"),
                            std::string("\xC0\xAF")}) {
        EXPECT_THROW(SaveLoadSystem::EncryptAndDecrypt(bad), std::runtime_error);
    }
}

}  // namespace
}  // namespace mc
