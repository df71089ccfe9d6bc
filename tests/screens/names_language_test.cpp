// The kinds' names (and the texts beside them) on the book's page, the unlock view and the
// costume page follow the chosen language, also when it changes while the screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "platform/ui/ui_text.h"
#include "screens/collection_detail_panel.h"
#include "screens/collection_view.h"
#include "screens/costume_ui.h"
#include "screens/ui_manager.h"
#include "screens/unlock_view.h"
#include "tests/screens/hub_scene_fixture.h"

namespace mc {
namespace {

using Lang = LocalizationManager::MyLanguage;

// The openers in the table receive the fixture as a NamesLanguageTest&, and through that type the
// test's derived class could not reach protected members of a base. The using declarations below
// make the four names public for them.
class NamesLanguageTest : public test::HubSceneTest {
  public:
    // For the table's openers.
    using HubSceneTest::AnimalOf;
    using HubSceneTest::game;
    using HubSceneTest::harness;
    using HubSceneTest::Ui;

  protected:
    static void SetLanguage(Lang language) {
        LocalizationManager::Instance()->SetLanguage(language);
    }
    // A missing object yields a marker such as "<no Card/Name>", so the failed comparison shows
    // the path instead of crashing. An object that is found must carry a UIText.
    static std::string TextOf(GameObject* root, const std::string& path) {
        GameObject* obj = root->Find(path);
        return obj != nullptr ? obj->GetComponent<UIText>()->Text : "<no " + path + ">";
    }
};

TEST_F(NamesLanguageTest, ShownNamesFollowTheLanguageAlsoWhenItChangesWhileTheyShow) {
    struct Case {
        const char* What;
        // Opens the screen (in the language of the moment) and returns where its texts are.
        std::function<GameObject*(NamesLanguageTest&)> Open;
        const char* Path;
        // The text expected there, from the table in the current language.
        std::function<std::string()> Expected;
    };
    // Expected is a function, not a string, because it is evaluated again after the switch to
    // Chinese: the same case then yields the text of the language now chosen.
    const Case cases[] = {
        {"the book's page of an adopted animal without a name",
         [](NamesLanguageTest& t) {
             // The chick is marked as collected before the book opens; the case after this one
             // opens the same page without that step.
             t.AnimalOf(10001).SetIsCollected(true);
             t.game.UI->OnClickCollectionButton();
             t.harness.Step();
             return t.Ui().Book->DetailPanel()->Owner();
         },
         "Name", [] { return LocaleHelper::Get("Animal_Name_Chick"); }},
        {"the book's page: the description",
         [](NamesLanguageTest& t) {
             t.game.UI->OnClickCollectionButton();
             t.harness.Step();
             return t.Ui().Book->DetailPanel()->Owner();
         },
         "Desc", [] { return LocaleHelper::Get("Animal_Desc_Chick"); }},
        {"the unlock view",
         [](NamesLanguageTest& t) {
             t.Ui().Unlock->Show(t.AnimalOf(10002), nullptr);
             t.harness.Step();
             return t.Ui().Unlock->Owner();
         },
         "Card/Name", [] { return LocaleHelper::Get("Animal_Name_Duck"); }},
        {"the costume page's condition",
         [](NamesLanguageTest& t) {
             CostumeUI* costumes = FindObjectOfType<CostumeUI>(true);
             costumes->Show();
             costumes->SelectCostumeCell(CostumeID::Duck);
             t.harness.Step();
             return costumes->Owner();
         },
         "Panel/Detail/Condition",
         [] {
             return Fmt(LocaleHelper::Get("COSTUME_CONDITION"),
                        LocaleHelper::Get("Animal_Name_Duck"));
         }},
    };
    // Each case opens its screen once. Both later switches happen with that screen still open, so
    // the labels have to refresh themselves and cannot rely on being reopened.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Start();
        SetLanguage(Lang::English);
        GameObject* root = c.Open(*this);
        const std::string english = c.Expected();
        // An empty table text would equal an empty label and let the comparison below pass without
        // showing anything.
        ASSERT_FALSE(english.empty());
        EXPECT_EQ(TextOf(root, c.Path), english) << "opened in English";
        SetLanguage(Lang::简体中文);
        harness.Step();
        const std::string chinese = c.Expected();
        // If both languages had the same text, a label that never refreshed would still pass the
        // next check.
        ASSERT_NE(chinese, english) << "the table has the Chinese text";
        EXPECT_EQ(TextOf(root, c.Path), chinese) << "switched while it shows";
        // Going back catches a label that follows one change of language and then stops listening.
        SetLanguage(Lang::English);
        harness.Step();
        EXPECT_EQ(TextOf(root, c.Path), english) << "and back";
    }
}

}  // namespace
}  // namespace mc
