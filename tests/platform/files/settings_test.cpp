/*
 * Drives the Settings store against a real JSON file in a temporary directory, checking what comes
 * back after a reload, how often the disk is written and what an unusable file or value does. The
 * store is static, so the fixture loads it from its own path before a test and clears it
 * afterwards. Most tests set values or write the file by hand, call Reload to drop the copy in
 * memory, and read again, so a pass shows that the file carried the value.
 */
#include "platform/files/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::Load(Path()); }
    void TearDown() override {
        // The counting hooks below capture a local of the test body by reference, and that local
        // is gone by now, so the hook is removed before anything else can call it.
        Files::SetFaultHookForTests(nullptr);
        Settings::Clear();
    }
    std::string Path() const { return dir.File("settings.json"); }
    // No save call comes first: values return only because the setters and DeleteKey have already
    // written them.
    void Reload() {
        Settings::Clear();
        Settings::Load(Path());
    }
    test::TempDir dir;
};

TEST_F(SettingsTest, ValuesSurviveAReload) {
    Settings::SetFloat("volume", 0.25f);
    // 0.1f has no exact binary form. The text 0.1 must parse back to the same float, not merely a
    // close one.
    Settings::SetFloat("odd", 0.1f);
    Settings::SetInt("count", -3);
    Settings::SetString("name", "오리 鸭子");
    Settings::SetString("gone", "x");
    Settings::DeleteKey("gone");
    Reload();
    EXPECT_EQ(Settings::GetFloat("volume", 1.f), 0.25f);
    EXPECT_EQ(Settings::GetFloat("odd"), 0.1f) << "the float comes back bit for bit";
    EXPECT_EQ(Settings::GetInt("count"), -3);
    EXPECT_EQ(Settings::GetString("name"), "오리 鸭子");
    EXPECT_FALSE(Settings::HasKey("gone"));
    EXPECT_TRUE(Settings::HasKey("volume"));

    // The file is plain JSON a person can read: shortest numbers, keys in the order set.
    const auto text = Files::ReadAllText(Path());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "{\n  \"volume\": 0.25,\n  \"odd\": 0.1,\n  \"count\": -3,\n"
              "  \"name\": \"오리 鸭子\"\n}");
}

TEST_F(SettingsTest, MissingKeysGiveTheDefaultAndNoFileIsWrittenForThem) {
    EXPECT_EQ(Settings::GetFloat("volume", 1.f), 1.f);
    EXPECT_EQ(Settings::GetInt("nothing", 7), 7);
    EXPECT_EQ(Settings::GetString("nothing", "fallback"), "fallback");
    EXPECT_FALSE(Settings::HasKey("nothing"));
    Settings::DeleteKey("nothing");
    EXPECT_FALSE(Files::Exists(Path()));
}

TEST_F(SettingsTest, AValueOfTheWrongTypeGivesTheDefault) {
    Settings::SetString("s", "loud");
    Settings::SetInt("i", 2);
    Settings::SetFloat("f", 2.f);
    Reload();  // types survive the file too ("2.0" stays a float, "2" an int)
    EXPECT_EQ(Settings::GetFloat("s", 0.5f), 0.5f);
    EXPECT_EQ(Settings::GetInt("s", 5), 5);
    EXPECT_EQ(Settings::GetFloat("i", 0.5f), 0.5f);
    EXPECT_EQ(Settings::GetString("i", "d"), "d");
    // Nothing is converted, even where no digit would be lost: the float 2.0 asked for as an int
    // gives the default 5, not 2.
    EXPECT_EQ(Settings::GetInt("f", 5), 5);
    EXPECT_EQ(Settings::GetString("f", "d"), "d");
    EXPECT_EQ(Settings::GetInt("i"), 2);
    EXPECT_EQ(Settings::GetFloat("f"), 2.f);
    Settings::SetInt("s", 9);  // a key can change its type
    EXPECT_EQ(Settings::GetInt("s"), 9);
    EXPECT_EQ(Settings::GetString("s", "d"), "d");
}

TEST_F(SettingsTest, HandEditedValuesThatDoNotFitGiveTheDefault) {
    // All of this is valid JSON, so the getters have to refuse the values one by one. 1e300 fits a
    // double but not a float, and 9999999999 is above the largest int, 2147483647.
    ASSERT_TRUE(Files::WriteAtomic(Path(), std::string_view(R"({
        "big float": 1e300, "tiny float": -1e300, "big int": 9999999999,
        "low int": -9999999999, "max int": 2147483647, "min int": -2147483648,
        "list": [1, 2], "nested": {"volume": 0.5}, "nothing": null })")));
    Reload();
    EXPECT_EQ(Settings::GetFloat("big float", 1.f), 1.f);
    EXPECT_EQ(Settings::GetFloat("tiny float", 1.f), 1.f);
    EXPECT_EQ(Settings::GetInt("big int", 1), 1);
    EXPECT_EQ(Settings::GetInt("low int", 1), 1);
    // Both ends of the int range are still accepted, so the range check has to include them.
    EXPECT_EQ(Settings::GetInt("max int"), std::numeric_limits<int>::max());
    EXPECT_EQ(Settings::GetInt("min int"), std::numeric_limits<int>::min());
    EXPECT_EQ(Settings::GetInt("list", 1), 1);
    EXPECT_EQ(Settings::GetFloat("nested", 1.f), 1.f);
    EXPECT_EQ(Settings::GetString("nothing", "d"), "d");
}

TEST_F(SettingsTest, ABrokenFileIsLoggedIgnoredAndRepairedByTheNextWrite) {
    // A syntax error, two valid documents whose root is not an object, and an empty file all count
    // as broken.
    for (const char* broken : {"{not json", "[1, 2]", "\"volume\"", ""}) {
        SCOPED_TRACE(broken);
        ASSERT_TRUE(Files::WriteAtomic(Path(), std::string_view(broken)));
        LogCapture capture;
        Log::SetQuiet(true);
        Reload();
        Log::SetQuiet(false);
        EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, Path()));
        EXPECT_EQ(Settings::GetFloat("volume", 1.f), 1.f);
        Settings::SetFloat("volume", 0.5f);
        // This second reload shows that the write replaced the broken text with a file that
        // parses.
        Reload();
        EXPECT_EQ(Settings::GetFloat("volume", 1.f), 0.5f);
    }
}

TEST_F(SettingsTest, OnlyChangesAreWritten) {
    int writes = 0;
    Files::SetFaultHookForTests([&writes](std::string_view step) {
        // The comparison adds 1 for the step named "write" and 0 for other steps, so a save is
        // counted once.
        writes += step == "write";
        return true;
    });
    Settings::SetFloat("volume", 2.f);
    Settings::SetFloat("volume", 2.f);  // a slider held still
    Settings::SetInt("volume", 2);      // same number, other type: a change
    Settings::SetInt("volume", 2);
    Settings::DeleteKey("volume");
    Settings::DeleteKey("volume");
    // The three are the first SetFloat, the first SetInt and the first DeleteKey; each repeat adds
    // none.
    EXPECT_EQ(writes, 3);
}

// The start sets the saved screen size again from what it read: a whole number read back
// from the file (an unsigned JSON number) set to the same int writes nothing, while a
// different number or a change of kind still does.
TEST_F(SettingsTest, AWholeNumberReadFromTheFileAndSetAgainIsNoChange) {
    ASSERT_TRUE(Files::WriteAtomic(Path(), "{\"Screen.Width\": 1920, \"Offset\": -3, "
                                           "\"Volume\": 2.0}"));
    Reload();
    int writes = 0;
    // Installed after the file is prepared, so that WriteAtomic call is not counted.
    Files::SetFaultHookForTests([&writes](std::string_view step) {
        writes += step == "write";
        return true;
    });
    const struct {
        const char* Key;
        int Value;
        // A running total, so the rows depend on their order.
        int Writes;  // after this call
    } steps[] = {
        {"Screen.Width", 1920, 0},  // as read
        {"Offset", -3, 0},          // a negative one reads back signed
        {"Volume", 2, 1},           // the float 2.0 becomes the int 2: a change
        {"Screen.Width", 1280, 2},
        {"Screen.Width", 1280, 2},
    };
    for (const auto& s : steps) {
        Settings::SetInt(s.Key, s.Value);
        EXPECT_EQ(writes, s.Writes) << s.Key << " = " << s.Value;
        EXPECT_EQ(Settings::GetInt(s.Key, 0), s.Value);
    }
}

TEST_F(SettingsTest, ValuesJsonCannotHoldAreHandledWithoutLosingTheFile) {
    Settings::SetFloat("volume", 0.75f);
    LogCapture capture;
    Log::SetQuiet(true);
    Settings::SetFloat("volume", std::nanf(""));
    Settings::SetFloat("volume", std::numeric_limits<float>::infinity());
    // These are the first two bytes of a three-byte UTF-8 character. After the reload they read as
    // one U+FFFD, the bytes EF BF BD.
    Settings::SetString("name", std::string("\xEC\x98", 2));  // a name cut inside a character
    Log::SetQuiet(false);
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, "volume"));
    EXPECT_EQ(Settings::GetFloat("volume"), 0.75f);
    Reload();
    EXPECT_EQ(Settings::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Settings::GetString("name"), "\xEF\xBF\xBD") << "written as the replacement mark";
}

TEST_F(SettingsTest, AFailedSaveIsLoggedAndTheValueKeptForTheRun) {
    Settings::Clear();
    // The directory "missing" is never created, so the save has nowhere to go. Reading back
    // without a Reload shows the value in memory.
    Settings::Load(dir.File("missing/settings.json"));
    LogCapture capture;
    Log::SetQuiet(true);
    Settings::SetFloat("volume", 0.3f);
    Log::SetQuiet(false);
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, "Settings could not be saved"));
    EXPECT_EQ(Settings::GetFloat("volume"), 0.3f);
}

}  // namespace
}  // namespace mc
