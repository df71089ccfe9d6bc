// Both scenes hold the text table before anything asks for a text.
#include "scenes/localization_builder.h"

#include <gtest/gtest.h>

#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "core/scene_index.h"
#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/system_locale.h"
#include "scenes/scene_registry.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

using Lang = LocalizationManager::MyLanguage;

// Loads scenes and checks that each holds exactly one LocalizationManager, already set to the
// expected language. The fixture starts every test with cleared settings, en_US as the preferred
// language and the game scenes registered; a test then loads a scene and reads texts through
// LocaleHelper or the manager itself. Settings, preferred language and the log's quiet flag
// outlive a test, so TearDown resets them.
class SceneLocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Settings::Clear();
        Settings::Load(Files::Combine(harness.DataDir(), "settings.json"));
        SystemLocale::SetPreferredLanguagesForTests(std::vector<std::string>{"en_US"});
        RegisterGameScenes();
    }
    void TearDown() override {
        SystemLocale::SetPreferredLanguagesForTests(std::nullopt);
        Settings::Clear();
        Log::SetQuiet(false);
    }
    static std::vector<LocalizationManager*> Managers() {
        return FindObjectsOfType<LocalizationManager>(true);
    }
    test::EngineHarness harness;
    LogCapture log;
};

TEST_F(SceneLocalizationTest, TheMenuAndTheGameSceneEachHoldOneLoadedTable) {
    SceneManager::LoadSceneNow(SCENE_MAIN_MENU);
    ASSERT_EQ(Managers().size(), 1u);
    EXPECT_EQ(LocaleHelper::Get("MENU_PLAY_BUTTON"), "Play");
    // The player picks Chinese in the menu; the game scene starts in it.
    Managers()[0]->SetLanguage(Lang::简体中文);
    // The id is kept as a number because the menu's manager should be gone after the next load;
    // comparing ids needs no access to the old object.
    const int menuTable = Managers()[0]->InstanceId();

    SceneManager::LoadSceneNow(SCENE_GAME);
    harness.Step();
    ASSERT_EQ(Managers().size(), 1u) << "one table per scene, none left from the menu";
    LocalizationManager* gameTable = Managers()[0];
    EXPECT_NE(gameTable->InstanceId(), menuTable);
    EXPECT_EQ(gameTable->currentLanguage, Lang::简体中文);
    EXPECT_EQ(LocaleHelper::Get("TOAST_NOTPLACE"), "小动物不能待在那里哦。");
    EXPECT_EQ(LocaleHelper::Get("Animal_Name_Chick"), "小鸡");
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "不存在"));

    // A reload builds a fresh table with the scene.
    SceneManager::LoadSceneNow(SCENE_GAME);
    harness.Step();
    ASSERT_EQ(Managers().size(), 1u);
    EXPECT_EQ(Managers()[0]->currentLanguage, Lang::简体中文);
}

TEST_F(SceneLocalizationTest, TheLanguageIsSetWhileTheSceneIsBuiltNotOnlyWhenItWakes) {
    // The stored 1 must win over the fixture's preferred en_US, so it is written before the scene
    // is built.
    Settings::SetInt("language", 1);
    LocalizationManager* built = nullptr;
    // The builder runs before LoadScene returns, so the checks inside it see the manager during
    // the build, and built is set for the lines after it.
    harness.LoadScene(5, [&] {
        built = EnsureLocalizationManager();
        EXPECT_EQ(built->currentLanguage, Lang::简体中文);
        EXPECT_EQ(EnsureLocalizationManager(), built) << "a second builder of the scene shares it";
    });
    ASSERT_EQ(Managers().size(), 1u);
    EXPECT_EQ(built->GetLocal("SETTING_LANGUAGE"), "语言");
}

}  // namespace
}  // namespace mc
