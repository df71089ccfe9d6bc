/*
 * Checks that settings written to a JSON file come back after a reload, and that missing keys,
 * wrong types and broken files fall back to the caller's default. Settings is static, so a test
 * begins with Load on a file in its own temporary directory.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // Without this, values from one test would still be in memory for the next.
    void TearDown() override { Settings::Clear(); }
    test::TempDir dir;
};

TEST_F(SettingsTest, ValuesSurviveAReload) {
    Settings::Load(dir.File("settings.json"));
    Settings::SetFloat("volume", 0.25f);
    Settings::SetInt("count", 3);
    Settings::SetString("name", "오리");
    // Memory is emptied but the file stays, so the values checked below can only come from the
    // file.
    Settings::Clear();
    Settings::Load(dir.File("settings.json"));
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 1.f), 0.25f);
    EXPECT_EQ(Settings::GetInt("count"), 3);
    EXPECT_EQ(Settings::GetString("name"), "오리");
}

TEST_F(SettingsTest, MissingKeysAndWrongTypesGiveTheDefault) {
    Settings::Load(dir.File("settings.json"));
    Settings::SetString("volume", "loud");
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(Settings::GetInt("nothing", 7), 7);
    EXPECT_FALSE(Settings::HasKey("nothing"));
    Settings::DeleteKey("volume");
    EXPECT_FALSE(Settings::HasKey("volume"));
}

TEST_F(SettingsTest, ABrokenFileIsIgnored) {
    ASSERT_TRUE(Files::WriteAtomic(dir.File("settings.json"), std::string_view("{not json")));
    Settings::Load(dir.File("settings.json"));
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 1.f), 1.f);
    Settings::SetFloat("volume", 0.5f);  // and the next write repairs it
    Settings::Clear();
    Settings::Load(dir.File("settings.json"));
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 1.f), 0.5f);
}

}  // namespace
}  // namespace mc
