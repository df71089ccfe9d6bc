/*
 * Covers the text lookup of LocalizationManager: three parallel lists (key, English, Chinese) in
 * which the index of a key selects its text in the current language. LocaleHelper::Get is the
 * logging way in, and GetLocal is the manager's own. SetLanguage changes the language, stores it
 * under "language" and notifies onLanguageChange; waking picks the stored language or else one
 * from the system's locales. Because waking reads both sources, a test must set them before it
 * calls Build.
 */
#include "core/localization_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/locale_helper.h"
#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/runtime/log.h"
#include "platform/runtime/system_locale.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

using Lang = LocalizationManager::MyLanguage;

// A scene with one manager holding `rows` (key, English, Chinese), with the settings
// store kept in the harness's data directory and the system's locales given.
class LocalizationTest : public ::testing::Test {
  protected:
    struct RowText {
        std::string Key, EN, CN;
    };

    void SetUp() override {
        Log::SetQuiet(true);
        Settings::Clear();
        // Binds the store to a file in the harness's own directory, so the choices that
        // SetLanguage stores stay with this test.
        Settings::Load(Files::Combine(harness.DataDir(), "settings.json"));
        // An English start for the tests that store nothing, whatever machine they run on.
        SystemLocale::SetPreferredLanguagesForTests(std::vector<std::string>{"en_US"});
    }
    void TearDown() override {
        SystemLocale::SetPreferredLanguagesForTests(std::nullopt);
        Settings::Clear();
        Log::SetQuiet(false);
    }

    // Loads a scene whose manager holds the rows, each pushed to the three lists at the same
    // index. The scene owns the manager, so the returned pointer is good only until the next scene
    // is loaded.
    LocalizationManager* Build(const std::vector<RowText>& rows) {
        LocalizationManager* manager = nullptr;
        harness.LoadScene(0, [&] {
            manager =
                GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
            manager->global = false;
            for (const RowText& r : rows) {
                manager->KeyLocal.push_back(r.Key);
                manager->ENLocal.push_back(r.EN);
                manager->CNLocal.push_back(r.CN);
            }
        });
        return manager;
    }

    test::EngineHarness harness;
    LogCapture log;
};

TEST_F(LocalizationTest, LocaleHelperLogsTheKeyAndAnswersInTheCurrentLanguage) {
    LocalizationManager* m =
        Build({{"HUB_BOOK", "Book", "图鉴"}, {"EMPTY_CN", "Only English", ""}});
    // Waking the manager may log as well; clearing here lets the next check count exactly one
    // line.
    log.Clear();
    EXPECT_EQ(LocaleHelper::Get("HUB_BOOK"), "Book");
    ASSERT_EQ(log.Lines().size(), 1u) << "exactly the one lookup line";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "尝试获取：HUB_BOOK"));

    m->SetLanguage(Lang::简体中文);
    EXPECT_EQ(LocaleHelper::Get("HUB_BOOK"), "图鉴");
    // No fallback to the other language for an empty text.
    EXPECT_EQ(LocaleHelper::Get("EMPTY_CN"), "");
}

TEST_F(LocalizationTest, AMissingKeyIsOneErrorAndAnEmptyText) {
    Build({{"HUB_BOOK", "Book", "图鉴"}});
    // Each key misses for its own reason: unknown, wrong case, trailing space, empty. The lookup
    // neither trims nor folds case.
    for (const char* key : {"HUB_MISSING", "hub_book", "HUB_BOOK ", ""}) {
        log.Clear();
        EXPECT_EQ(LocaleHelper::Get(key), "") << key;
        const std::vector<LogLine> lines = log.Lines();
        // Two lines for a miss: the Info line of the lookup, then the error with the key in it.
        ASSERT_EQ(lines.size(), 2u) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("尝试获取：") + key));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("当前的KEY:") + key + ",不存在"));
    }
}

TEST_F(LocalizationTest, TheFirstRowOfARepeatedKeyWins) {
    // Both languages are checked, as the first row has to win in each list: index 0 answers
    // "first" and "第一", and index 1 is never reached.
    LocalizationManager* m = Build({{"K_A", "first", "第一"}, {"K_A", "second", "第二"}});
    EXPECT_EQ(m->GetLocal("K_A"), "first");
    m->SetLanguage(Lang::简体中文);
    EXPECT_EQ(m->GetLocal("K_A"), "第一");
}

TEST_F(LocalizationTest, AddKeyReplacesAnExistingRowOrAppendsOneToAllThreeLists) {
    LocalizationManager* m = Build({{"K_A", "a", "甲"}, {"K_B", "b", "乙"}});
    // AddKey takes its row from the three temp fields. K_A is found at index 0, so only that index
    // changes in the two text lists and K_B keeps its place.
    m->tempKey = "K_A";
    m->tempEN = "A!";
    m->tempCN = "甲！";
    m->AddKey();
    EXPECT_EQ(m->KeyLocal, (std::vector<std::string>{"K_A", "K_B"}));
    EXPECT_EQ(m->ENLocal, (std::vector<std::string>{"A!", "b"}));
    EXPECT_EQ(m->CNLocal, (std::vector<std::string>{"甲！", "乙"}));

    // K_C is in no row, so it is appended at index 2 of all three lists, which keeps them the same
    // length.
    m->tempKey = "K_C";
    m->tempEN = "c";
    m->tempCN = "丙";
    m->AddKey();
    EXPECT_EQ(m->KeyLocal, (std::vector<std::string>{"K_A", "K_B", "K_C"}));
    EXPECT_EQ(m->ENLocal, (std::vector<std::string>{"A!", "b", "c"}));
    EXPECT_EQ(m->CNLocal, (std::vector<std::string>{"甲！", "乙", "丙"}));
}

TEST_F(LocalizationTest, AHandFilledTableWithShortTextListsNeitherCrashesNorShiftsRows) {
    LocalizationManager* m = Build({});
    // Uneven on purpose: two keys, one English text and no Chinese ones. K_B at index 1 has no
    // text in either list, and its lookup must give an empty one instead of reading past the end.
    m->KeyLocal = {"K_A", "K_B"};
    m->ENLocal = {"a"};
    EXPECT_EQ(m->GetLocal("K_B"), "");
    m->tempKey = "K_C";
    m->tempEN = "c";
    m->tempCN = "丙";
    // The new key goes to index 2, so its texts must too. Appending "c" straight after "a" would
    // put it at index 1, where it would answer for K_B and leave K_C empty.
    m->AddKey();
    EXPECT_EQ(m->GetLocal("K_C"), "c");
    m->SetLanguage(Lang::简体中文);
    EXPECT_EQ(m->GetLocal("K_C"), "丙");
    // K_A has an English text but no Chinese one. An empty answer shows that "丙" did not slide
    // down to index 0.
    EXPECT_EQ(m->GetLocal("K_A"), "");
}

TEST_F(LocalizationTest, SetLanguageStoresTheChoiceAndTellsTheListenersBeforeReturning) {
    LocalizationManager* m = Build({{"K_A", "a", "甲"}});
    std::vector<std::string> heard;
    // The listener looks a text up while it is being notified, so hearing "甲" proves that the new
    // language was already in force at that moment. The Subscription has to be kept, or the
    // listener would be gone.
    Subscription s = m->onLanguageChange.Subscribe([&] { heard.push_back(m->GetLocal("K_A")); });
    m->SetLanguage(Lang::简体中文);
    EXPECT_EQ(heard, (std::vector<std::string>{"甲"}));
    // Stored as a number, 1 for 简体中文 and 0 for English. The default of -1 tells a missing entry
    // from a stored English.
    EXPECT_EQ(Settings::GetInt("language", -1), 1);
    m->SetLanguage(Lang::English);
    EXPECT_EQ(heard, (std::vector<std::string>{"甲", "a"}));
    EXPECT_EQ(Settings::GetInt("language", -1), 0);

    // A value that is no language would blank every text: refused, nothing raised or stored.
    m->SetLanguage(Lang(7));
    // The refused value leaves all three results of the last good call as they were: the language,
    // the two notifications and the stored 0.
    EXPECT_EQ(m->currentLanguage, Lang::English);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Settings::GetInt("language", -1), 0);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "SetLanguage: no language 7"));
}

TEST(LocalizationLanguage, TheFirstLocaleOfAGameLanguageDecides) {
    struct Case {
        std::vector<std::string> Locales;
        Lang Expected;
    };
    // The list is walked in order, and the first locale that is English or Chinese decides. For
    // de_DE, zh_CN, en the German entry is passed over and zh_CN settles it before en is seen.
    // Case and the separator don't matter, but the language part must match whole, so "zha" is not
    // "zh". With no match the answer is English.
    const std::vector<Case> cases = {
        {{}, Lang::English},
        {{"zh_CN"}, Lang::简体中文},
        {{"zh"}, Lang::简体中文},
        {{"ZH-Hans"}, Lang::简体中文},
        {{"zh_TW"}, Lang::简体中文},
        {{"en_US", "zh_CN"}, Lang::English},
        {{"de_DE", "zh_CN", "en"}, Lang::简体中文},
        {{"fr_FR", "ja"}, Lang::English},
        {{"zha"}, Lang::English},  // Zhuang, not Chinese
        {{"C"}, Lang::English},
        {{""}, Lang::English},
    };
    for (const Case& c : cases) {
        // Joins the locales into a label, so a failure shows which list was being tried.
        std::string name;
        for (const auto& l : c.Locales) name += l + " ";
        EXPECT_EQ(LocalizationManager::LanguageForLocales(c.Locales), c.Expected) << name;
    }
}

// Waking: the stored choice first, else the system's languages.
TEST_F(LocalizationTest, WakingTakesTheStoredLanguageOrElseTheSystemsOnAFirstStart) {
    struct Case {
        const char* Name;
        // Empty means that no choice was ever stored, which is not the same as a stored 0
        // (English).
        std::optional<int> Stored;
        std::vector<std::string> System;
        Lang Expected;
    };
    // The stored and system languages disagree in the two middle cases, so the winner is plain.
    // The damaged value 9 is no language and counts as no choice, so the system's Chinese is
    // taken.
    const std::vector<Case> cases = {
        {"first start, Chinese system", std::nullopt, {"zh_CN"}, Lang::简体中文},
        {"first start, English system", std::nullopt, {"en_GB"}, Lang::English},
        {"first start, no system answer", std::nullopt, {}, Lang::English},
        {"stored English on a Chinese system", 0, {"zh_CN"}, Lang::English},
        {"stored Chinese on an English system", 1, {"en_US"}, Lang::简体中文},
        {"a damaged stored value", 9, {"zh_CN"}, Lang::简体中文},
    };
    for (const Case& c : cases) {
        // Removes what the case before left behind. This and the two settings after it must come
        // before Build, because the manager reads them as it wakes.
        Settings::DeleteKey("language");
        if (c.Stored) Settings::SetInt("language", *c.Stored);
        SystemLocale::SetPreferredLanguagesForTests(c.System);
        // A new scene for each case replaces the last one and its manager, so currentLanguage
        // comes from a fresh wake.
        LocalizationManager* m = Build({{"K_A", "a", "甲"}});
        EXPECT_EQ(m->currentLanguage, c.Expected) << c.Name;
        // Following the system is not a choice: nothing is stored on a first start.
        EXPECT_EQ(Settings::HasKey("language"), c.Stored.has_value()) << c.Name;
    }
}

TEST_F(LocalizationTest, WithoutAManagerATextIsEmptyAndTheFaultIsLogged) {
    // Loads a scene that has an object but no manager; the lookup must answer with an empty text
    // and an error instead of failing.
    harness.LoadScene(0, [] { GameObject::Create("Empty"); });
    EXPECT_EQ(LocaleHelper::Get("HUB_BOOK"), "");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "No LocalizationManager"));
}

}  // namespace
}  // namespace mc
