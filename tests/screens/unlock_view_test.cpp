// The unlock view: what it shows, the sound its animation asks for, the hand-off at the
// end of the animation, and skipping it once the animal has appeared.
#include "screens/unlock_view.h"

#include <gtest/gtest.h>

#include "core/locale_helper.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "screens/ui_manager.h"
#include "tests/screens/hub_scene_fixture.h"

namespace mc {
namespace {

class UnlockViewTest : public test::HubSceneTest {
  protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        Start();
        game.UI->SetAdoptView([this](Animal& a) { handedOver.push_back(a.AnimalData().ID); });
    }
    UnlockView& View() { return *Ui().Unlock; }
    GameObject* Part(const char* path) { return View().Owner()->Find(path); }
    // Adopts the duck (it has a name of its own in the table, unlike the player's).
    Animal& AdoptDuck() {
        Animal& duck = AnimalOf(10002);
        SetGold(duck.AnimalData().AdoptCost);
        AnimalManager::Instance().AdoptAnimal(duck);
        return duck;
    }
    std::vector<int> handedOver;
};

TEST_F(UnlockViewTest, ItShowsTheCatalogueNameAndTheIconAndLogsItsSteps) {
    Animal& duck = AdoptDuck();
    duck.SetName("Quackers");  // typed later on the adoption screen; not shown here
    ASSERT_TRUE(View().IsShown());
    EXPECT_EQ(Part("Card/Name")->GetComponent<UIText>()->Text,
              LocaleHelper::Get("Animal_Name_Duck"));
    EXPECT_NE(Part("Card/Well/Icon")->GetComponent<UIImage>()->Sprite, nullptr);
    EXPECT_NE(Part("Card/Well/Shadow")->GetComponent<UIImage>()->Sprite, nullptr);
    for (const char* line :
         {"展示解锁界面", "展示解锁界面1", "展示解锁界面2", "展示解锁界面3", "展示完毕解锁界面"})
        EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
}

TEST_F(UnlockViewTest, TheAnimationPlaysTheUnlockSoundThenHandsTheAnimalOnAndHides) {
    AdoptDuck();
    EXPECT_EQ(Playing(SFXType::SFX_UnlockAnimal), 0);
    ASSERT_TRUE(
        harness.StepUntil([] { return Playing(SFXType::SFX_UnlockAnimal) > 0; }, 100, 0.02f));
    EXPECT_TRUE(View().IsShown());
    EXPECT_TRUE(handedOver.empty());
    ASSERT_TRUE(harness.StepUntil([&] { return !handedOver.empty(); }, 300, 0.02f));
    EXPECT_EQ(handedOver, std::vector<int>{10002});
    EXPECT_FALSE(View().IsShown());
    EXPECT_EQ(View().Animal(), nullptr);
    harness.Step(200, 0.02f);
    EXPECT_EQ(handedOver.size(), 1u) << "once";
}

TEST_F(UnlockViewTest, AClickEnterOrSpaceSkipsToTheHandOffOnceTheAnimalHasAppeared) {
    struct Case {
        const char* What;
        bool Click;
        mc::Key Key;
    };
    for (Case c : {Case{"click", true, mc::Key::None}, Case{"Enter", false, mc::Key::Enter},
                   Case{"Space / controller A", false, mc::Key::Space}}) {
        SCOPED_TRACE(c.What);
        handedOver.clear();
        AnimalOf(10002).SetIsCollected(false);
        AdoptDuck();
        auto press = [&] {
            if (c.Click) {
                ClickAt({960.f, 540.f});
            } else {
                Key(c.Key);
            }
        };
        press();  // at once: the view is still arriving
        EXPECT_TRUE(View().IsShown());
        EXPECT_TRUE(handedOver.empty());
        harness.Step(60, 0.02f);  // the icon has appeared
        press();
        EXPECT_EQ(handedOver, std::vector<int>{10002});
        EXPECT_FALSE(View().IsShown());
    }
}

TEST_F(UnlockViewTest, WithoutACallbackTheViewOnlyHides) {
    Animal& chick = AnimalOf(10001);
    View().Show(chick, nullptr);
    View().OnFinishUnlockView();
    EXPECT_FALSE(View().IsShown());
    EXPECT_TRUE(handedOver.empty());
}

}  // namespace
}  // namespace mc
