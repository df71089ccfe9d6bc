/*
 * Checks that a LocalizationManagerHelp keeps the UIText on its own object showing the text of its
 * key in the manager's current language. Build makes a scene with a two-key manager and one label;
 * the tests then change the language, the key or the enabled state and read the label straight
 * away, without stepping a frame. Settings, the preferred system languages and the quiet flag of
 * the log are shared by the process, so SetUp fixes them and TearDown puts them back.
 */
#include "core/localization_manager_help.h"

#include <gtest/gtest.h>

#include "core/localization_manager.h"
#include "platform/files/settings.h"
#include "platform/runtime/log.h"
#include "platform/runtime/system_locale.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

using Lang = LocalizationManager::MyLanguage;

class LocalizationManagerHelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // With no stored choice, the system list set next decides the start language, so each test
        // begins in English unless it stores one itself.
        Settings::Clear();
        SystemLocale::SetPreferredLanguagesForTests(std::vector<std::string>{"en"});
    }
    void TearDown() override {
        SystemLocale::SetPreferredLanguagesForTests(std::nullopt);
        Settings::Clear();
        Log::SetQuiet(false);
    }

    // A manager (made first, as the scene builders do) and one keyed label.
    void Build(const char* key) {
        harness.LoadScene(0, [&] {
            manager =
                GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
            // Not global, so the manager belongs to this scene and does not stay on as the
            // instance for the next test.
            manager->global = false;
            manager->KeyLocal = {"BOOK_TITLE", "BOOK_ADOPT_BUTTON"};
            manager->ENLocal = {"Animal Book", "Adopt"};
            manager->CNLocal = {"动物图鉴", "领养"};
            GameObject* go = GameObject::Create("Title");
            label = go->AddComponent<UIText>();
            // A marker text: a test can tell a label that was never written from one that was
            // written as empty.
            label->Text = "authored";
            help = go->AddComponent<LocalizationManagerHelp>();
            help->key = key;
        });
    }

    test::EngineHarness harness;
    LogCapture log;
    LocalizationManager* manager = nullptr;
    UIText* label = nullptr;
    LocalizationManagerHelp* help = nullptr;
};

TEST_F(LocalizationManagerHelpTest, AnEnabledLabelFollowsEveryLanguageChangeAtOnce) {
    Build("BOOK_TITLE");
    EXPECT_EQ(label->Text, "Animal Book");
    // Drops the lines of the scene's start, so the check for lookup lines below covers only the
    // language change.
    log.Clear();
    manager->SetLanguage(Lang::简体中文);
    EXPECT_EQ(label->Text, "动物图鉴");
    // LocaleHelper::Get logs this prefix for each lookup. Its absence shows that the label asks
    // the manager directly, and so a language change does not fill the log.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "尝试获取：")) << "not through LocaleHelper";
    manager->SetLanguage(Lang::English);
    EXPECT_EQ(label->Text, "Animal Book");
}

TEST_F(LocalizationManagerHelpTest, ADisabledLabelCatchesUpWhenEnabledAgain) {
    Build("BOOK_TITLE");
    // Deactivates the whole object, while the second half switches off just the helper. In both
    // cases the label keeps its old text through the change and is refreshed on the way back.
    label->Owner()->SetActive(false);
    manager->SetLanguage(Lang::简体中文);
    EXPECT_EQ(label->Text, "Animal Book");
    label->Owner()->SetActive(true);
    EXPECT_EQ(label->Text, "动物图鉴");

    help->SetEnabled(false);
    manager->SetLanguage(Lang::English);
    EXPECT_EQ(label->Text, "动物图鉴") << "a disabled helper does not listen";
    help->SetEnabled(true);
    EXPECT_EQ(label->Text, "Animal Book");
}

TEST_F(LocalizationManagerHelpTest, SetKeyShowsTheNewTextAtOnce) {
    Build("BOOK_TITLE");
    // SetKey has to do two things: refresh the text now and make later language changes use the
    // new key.
    help->SetKey("BOOK_ADOPT_BUTTON");
    EXPECT_EQ(label->Text, "Adopt");
    manager->SetLanguage(Lang::简体中文);
    EXPECT_EQ(label->Text, "领养");
}

TEST_F(LocalizationManagerHelpTest, AnUnknownKeyShowsAnEmptyLabelWithTheKeyError) {
    Build("BOOK_NOPE");
    // The authored text is replaced by an empty one here, unlike the case without a manager, where
    // it stays.
    EXPECT_EQ(label->Text, "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "当前的KEY:BOOK_NOPE,不存在"));
}

TEST_F(LocalizationManagerHelpTest, ALabelMadeBeforeTheManagerWakesStillGetsTheStartLanguage) {
    // 1 is the stored form of 简体中文. It differs from the "en" of SetUp, so a label that missed the
    // stored choice would show "Animal Book".
    Settings::SetInt("language", 1);
    // A label woken in the same build before the manager's own wake: it is filled in the
    // builder's language first and must follow the stored one.
    harness.LoadScene(0, [&] {
        GameObject* go = GameObject::Create("Title");
        label = go->AddComponent<UIText>();
        go->AddComponent<LocalizationManagerHelp>()->key = "BOOK_TITLE";
        manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        manager->global = false;
        manager->KeyLocal = {"BOOK_TITLE"};
        manager->ENLocal = {"Animal Book"};
        manager->CNLocal = {"动物图鉴"};
    });
    EXPECT_EQ(label->Text, "动物图鉴");
}

TEST_F(LocalizationManagerHelpTest, WithoutATextOrAManagerTheLabelIsLeftAndTheFaultLogged) {
    // A scene without a manager: the helper must not blank the label, since it has nothing better
    // to show.
    harness.LoadScene(0, [&] {
        GameObject* go = GameObject::Create("Title");
        label = go->AddComponent<UIText>();
        label->Text = "authored";
        go->AddComponent<LocalizationManagerHelp>()->key = "BOOK_TITLE";
    });
    EXPECT_EQ(label->Text, "authored");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Title: no LocalizationManager"));

    Build("BOOK_TITLE");
    // Made outside the builder while the manager's scene is running, with no UIText beside the
    // helper. The error names the object, so the faulty one can be found in a scene.
    GameObject::Create("NoText")->AddComponent<LocalizationManagerHelp>()->key = "BOOK_TITLE";
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "NoText: no UIText"));
}

}  // namespace
}  // namespace mc
