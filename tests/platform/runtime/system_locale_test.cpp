/*
 * Checks that the preferred languages come from the environment and that a test can replace them.
 * ScopedEnv changes a variable for one scope and puts the old state back, so the cases do not
 * disturb each other or later tests in the process.
 */
#include "platform/runtime/system_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace mc {
namespace {

// Sets (or unsets, with nullopt) an environment variable for the test's life.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

// On Linux the system's languages are the environment's (LANG, then LANGUAGE).
TEST(SystemLocale, ReadsTheSystemsLanguagesAsLanguageAndCountry) {
    // Both are unset so that values from the surrounding shell cannot stand in for LANG.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv language("LANGUAGE", std::nullopt);
    {
        ScopedEnv lang("LANG", "zh_CN.UTF-8");
        const std::vector<std::string> locales = SystemLocale::PreferredLanguages();
        ASSERT_FALSE(locales.empty());
        EXPECT_EQ(locales[0], "zh_CN");
    }
    {
        ScopedEnv lang("LANG", "en_GB.UTF-8");
        const std::vector<std::string> locales = SystemLocale::PreferredLanguages();
        ASSERT_FALSE(locales.empty());
        EXPECT_EQ(locales[0], "en_GB");
    }
}

TEST(SystemLocale, TestsCanGiveTheListAndTakeItBack) {
    ScopedEnv lang("LANG", "en_GB.UTF-8");
    SystemLocale::SetPreferredLanguagesForTests(std::vector<std::string>{"zh_TW", "en"});
    EXPECT_EQ(SystemLocale::PreferredLanguages(), (std::vector<std::string>{"zh_TW", "en"}));
    // nullopt drops the given list, and LANG is read again.
    SystemLocale::SetPreferredLanguagesForTests(std::nullopt);
    const std::vector<std::string> locales = SystemLocale::PreferredLanguages();
    ASSERT_FALSE(locales.empty());
    EXPECT_EQ(locales[0], "en_GB");
}

}  // namespace
}  // namespace mc
