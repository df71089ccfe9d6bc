// Labels of one role in one panel are drawn at one size, in both languages and at every
// window shape: the bar's labels, the shops' card names and descriptions, and the title of
// the book and of the costume screen beside the name on their page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/localization_manager.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "screens/collection_detail_panel.h"
#include "screens/collection_view.h"
#include "screens/costume_ui.h"
#include "screens/ui_manager.h"
#include "tests/screens/hub_scene_fixture.h"
#include "world/area_shop_ui.h"
#include "world/camp_shop_ui.h"

namespace mc {
namespace {

using Lang = LocalizationManager::MyLanguage;

// The using lines make the fixture's protected members public. The openers in the test's groups
// reach them through a LabelSizesTest reference, which protected access would not allow from the
// class that TEST_F derives.
class LabelSizesTest : public test::HubSceneTest {
  public:
    using HubSceneTest::AnimalOf;
    using HubSceneTest::game;
    using HubSceneTest::harness;
    using HubSceneTest::Ui;

    // The pixel size each label is drawn at now, by the label's own rule.
    std::vector<int> DrawnSizes(GameObject* root, const std::vector<std::string>& paths) {
        // Lets the opened screen update and then forces a layout, so the rectangles read below
        // belong to the current text, language and window size.
        harness.Step(2);
        UI::LayoutNow();
        std::vector<int> sizes;
        for (const std::string& path : paths) {
            GameObject* obj = root->Find(path);
            if (obj == nullptr) {
                // A missing label is reported by its path and skipped. The result is then shorter
                // than the list of paths, which stops the caller at its size check.
                ADD_FAILURE() << "no " << path;
                continue;
            }
            const UIText* text = obj->GetComponent<UIText>();
            const Rect& r = text->GetRect()->ScreenRect();
            // The fitted size depends on the label's rectangle and pixel scale, so labels with the
            // same settings can still come out different.
            sizes.push_back(text->FittedPixelSize(text->GetRect()->PixelScale(), r.w, r.h));
        }
        return sizes;
    }
};

// One set of labels that must match, with the way to bring them on screen. The first path is the
// reference for the others.
struct Group {
    const char* What;
    // Shows the screen for the `step`-th time (an animal or costume per step) and returns
    // the object the paths start from; null when there is no such step.
    std::function<GameObject*(LabelSizesTest&, int step)> Open;
    std::vector<std::string> Paths;
};

TEST_F(LabelSizesTest, LabelsOfOneRoleInOnePanelDrawAtOneSize) {
    // Adapts an opener that has a single state: step 0 opens the screen, step 1 returns null and
    // ends the loop.
    const auto once = [](std::function<GameObject*(LabelSizesTest&)> open) {
        return [open](LabelSizesTest& t, int step) { return step == 0 ? open(t) : nullptr; };
    };
    const std::vector<Group> groups = {
        {"the bar's labels",
         once([](LabelSizesTest& t) { return t.Ui().Hud; }),
         {"BottomBar/Collection/Label", "BottomBar/FocusStart/Label", "BottomBar/Costume/Label",
          "BottomBar/CampShop/Label", "BottomBar/AreaShop/Label", "BottomBar/Setting/Label"}},
        {"the camp shop's names",
         once([](LabelSizesTest&) {
             auto* shop = FindObjectOfType<CampShopUI>(true);
             shop->Show();
             return shop->Owner();
         }),
         {"Shop/JungleCell/Name", "Shop/ForestCell/Name", "Shop/SnowCell/Name",
          "Shop/SavannahCell/Name"}},
        {"the area shop's names",
         once([](LabelSizesTest&) {
             auto* shop = FindObjectOfType<AreaShopUI>(true);
             shop->Show();
             return shop->Owner();
         }),
         {"Shop/WindIsland/Name", "Shop/DeepCave/Name"}},
        {"the area shop's descriptions",
         once([](LabelSizesTest&) {
             // Descriptions form a group of their own, since they need to match each other but not
             // the names above them.
             auto* shop = FindObjectOfType<AreaShopUI>(true);
             shop->Show();
             return shop->Owner();
         }),
         {"Shop/WindIsland/Desc", "Shop/DeepCave/Desc"}},
        {"the book's title and the page's name",
         [](LabelSizesTest& t, int step) -> GameObject* {
             // Forty steps cover twenty animals twice, first not collected and then collected:
             // step 0 is 10001 not collected, step 1 the same animal collected, step 39 is 10020
             // collected.
             if (step >= 40) return nullptr;
             Animal& animal = t.AnimalOf(10001 + step / 2);
             // Set before the page is shown, so that the page is filled from the state this step
             // is meant to test.
             animal.SetIsCollected(step % 2 == 1);
             // The button is pressed only while the book is closed; later steps just change the
             // page.
             if (!t.Ui().Book->IsShown()) t.game.UI->OnClickCollectionButton();
             t.Ui().Book->DetailPanel()->Show(animal);
             return t.Ui().Book->Owner();
         },
         {"Book/Title", "Book/Detail/Name"}},
        {"the costume screen's title and the page's name",
         [](LabelSizesTest&, int step) -> GameObject* {
             // Must come before the index below, as the step equal to the number of costumes is
             // the one that ends the loop.
             if (step >= int(ALL_COSTUME_IDS.size())) return nullptr;
             auto* costumes = FindObjectOfType<CostumeUI>(true);
             if (!costumes->IsShown()) costumes->Show();
             costumes->SelectCostumeCell(ALL_COSTUME_IDS[std::size_t(step)]);
             return costumes->Owner();
         },
         {"Panel/Title", "Panel/Detail/Name"}},
    };
    // A wide, a 4:3 and an upright window. With two languages and six groups this makes 36 scene
    // loads.
    for (Vector2 screen :
         {Vector2{1920.f, 1080.f}, Vector2{800.f, 600.f}, Vector2{600.f, 1000.f}}) {
        for (Lang lang : {Lang::English, Lang::简体中文}) {
            for (const Group& g : groups) {
                SCOPED_TRACE(testing::Message() << g.What << " at " << screen.x << "x" << screen.y
                                                << (lang == Lang::English ? " en" : " zh"));
                // The size is set before the scene loads, replacing the one from SetUp. Loading
                // for each group also keeps a shop or book opened by the previous group from
                // staying on screen.
                UI::SetHeadlessScreenSize(screen);
                Start();
                LocalizationManager::Instance()->SetLanguage(lang);
                // The loop has no limit of its own, so each opener must return null at some step.
                for (int step = 0;; ++step) {
                    GameObject* root = g.Open(*this, step);
                    if (root == nullptr) break;
                    const std::vector<int> sizes = DrawnSizes(root, g.Paths);
                    // Stops before the comparison if a label was missing, because sizes and paths
                    // are matched by index below.
                    ASSERT_EQ(sizes.size(), g.Paths.size());
                    // Each label is compared with the first, and the pixel sizes must be equal
                    // with no tolerance.
                    for (std::size_t i = 1; i < sizes.size(); ++i)
                        EXPECT_EQ(sizes[i], sizes[0])
                            << g.Paths[i] << " beside " << g.Paths[0] << " (step " << step << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace mc
