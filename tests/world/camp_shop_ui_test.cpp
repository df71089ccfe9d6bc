/*
 * Runs the game scene without a window and checks the camp shop from its prices to a purchase. A
 * test calls Start, which can write a save, loads the scene, sets the gold and looks up the shop
 * and the camp manager; the helpers then read widgets and camps by path. Clicks are made by
 * raising a button's event, or by feeding the input layer and stepping frames. Results are read
 * from the live objects, the wallet and the save file, and the price table is the expectation
 * shared by the per-camp loops.
 */
#include "world/camp_shop_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/camp_type.h"
#include "core/save_load_system.h"
#include "core/scene_index.h"
#include "core/wallet.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "scenes/game_scene.h"
#include "tests/support/engine_harness.h"
#include "voice/camp.h"
#include "voice/spot.h"
#include "world/camera_controller.h"
#include "world/camp_cell.h"
#include "world/camp_manager.h"
#include "world/player.h"

namespace mc {
namespace {

constexpr Color WHITE{1.f, 1.f, 1.f, 1.f};
constexpr Color RED{1.f, 0.f, 0.f, 1.f};

// One camp's expected entry. The price stands twice, as the number the manager must return and as
// the grouped text the label must show, so a change of price needs both edited.
struct CampRow {
    CampType Type;
    const char* Cell;
    std::int64_t Price;
    const char* PriceText;
};
const std::vector<CampRow> CAMPS = {
    {CampType::Jungle, "JungleCell", 2000, "2,000"},
    {CampType::Forest, "ForestCell", 4000, "4,000"},
    {CampType::Snow, "SnowCell", 6000, "6,000"},
    {CampType::Savannah, "SavannahCell", 8000, "8,000"},
};

// The whole game scene (world, core, hub, camps and their shop) on the null backends.
class CampShopTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        // The headless size is set through a static call and outlives the fixture. The play badge
        // test changes it, so it is put back for whichever test runs next.
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        Log::SetQuiet(false);
    }

    // Starts the game scene, from `save` when given (written into the data directory first).
    void Start(std::int64_t gold, const GameSaveData* save = nullptr) {
        // The save has to be on disk before the scene loads, because the loaded scene takes its
        // bought camps from it.
        if (save != nullptr) SaveLoadSystem::SaveGame(*save);
        harness.LoadScene(SCENE_GAME, BuildGameScene, "game");
        harness.Step(2);
        // Set after the load, so the test's gold stands whatever the save held.
        Wallet::Instance().Init(gold);
        shop = FindObjectOfType<CampShopUI>(true);
        camps = CampManager::Instance();
        // ASSERT_* can only be used in a function returning void, so Start hands its results over
        // through the fields.
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(camps, nullptr);
    }
    GameObject* Find(const std::string& path) const {
        GameObject* obj = shop->Owner()->Find("Shop/" + path);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }
    UIText* Cost(const char* cell) const {
        return Find(std::string(cell) + "/BuyButton/Row/Cost")->GetComponent<UIText>();
    }
    bool FrameOn(const char* cell) const {
        return Find(std::string(cell) + "/BuyButton/Frame_ON")->ActiveSelf();
    }
    bool FrameOff(const char* cell) const {
        return Find(std::string(cell) + "/BuyButton/Frame_OFF")->ActiveSelf();
    }
    bool BuyShown(const char* cell) const {
        return Find(std::string(cell) + "/BuyButton")->ActiveSelf();
    }
    UIButton* Buy(const char* cell) const {
        return Find(std::string(cell) + "/BuyButton")->GetComponent<UIButton>();
    }
    GameObject* CampObject(CampType type) const {
        Camp* camp = camps->GetCamp(type);
        EXPECT_NE(camp, nullptr);
        return camp ? camp->Owner() : nullptr;
    }
    // The sign hangs beside the camps under a shared ancestor, not under its own camp. It can
    // therefore stand while the camp object is inactive.
    GameObject* Sign(CampType type) const {
        return CampObject(type)->Parent()->Parent()->Find(
            "CampSigns/" + std::string(CampTypeName(type)) + "Camp_ForSale");
    }
    // Reads the file itself rather than the state in memory. A missing file fails the test here
    // and yields default data, so the caller's checks still run.
    GameSaveData Saved() const {
        auto data = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
        EXPECT_TRUE(data.has_value());
        return data.value_or(GameSaveData{});
    }

    test::EngineHarness harness;
    // Borrowed from the loaded scene, not owned. A test that calls Start again gets fresh
    // pointers, so none may be kept across two calls.
    CampShopUI* shop = nullptr;
    CampManager* camps = nullptr;
};

TEST_F(CampShopTest, AFirstStartHasNoCampsButTheirSigns) {
    Start(10);
    for (const CampRow& row : CAMPS) {
        SCOPED_TRACE(row.Cell);
        EXPECT_FALSE(camps->GetCampState(row.Type));
        EXPECT_EQ(camps->GetCampCost(row.Type), row.Price);
        EXPECT_FALSE(CampObject(row.Type)->ActiveSelf());
        ASSERT_NE(Sign(row.Type), nullptr);
        EXPECT_TRUE(Sign(row.Type)->ActiveInHierarchy());
    }
    // A value outside the four camps must give a price of 0 and count as not bought.
    EXPECT_EQ(camps->GetCampCost(CampType(9)), 0);
    EXPECT_FALSE(camps->GetCampState(CampType(9)));
}

TEST_F(CampShopTest, LoadingOnlyTheSavannahBoughtShowsOnlyIt) {
    GameSaveData save;
    save.CurrentGold = 50;
    save.CampSaveData.IsBuy_Savannah = true;
    Start(50, &save);
    for (const CampRow& row : CAMPS) {
        SCOPED_TRACE(row.Cell);
        const bool savannah = row.Type == CampType::Savannah;
        EXPECT_EQ(camps->GetCampState(row.Type), savannah);
        EXPECT_EQ(CampObject(row.Type)->ActiveSelf(), savannah);
        EXPECT_EQ(Sign(row.Type)->ActiveInHierarchy(), !savannah);
    }
    // Only the bought camp sings: its kind, its five spots.
    Camp* savannah = camps->GetCamp(CampType::Savannah);
    EXPECT_NE(dynamic_cast<SavannahCamp*>(savannah), nullptr);
    for (int k = 1; k <= 5; ++k) EXPECT_NE(savannah->GetSpot(k), nullptr);
}

TEST_F(CampShopTest, EachEntryShowsItsPriceByTheGoldAtPriceLessOneAndAtPrice) {
    for (const CampRow& row : CAMPS) {
        // The short amount comes first, so the row's camp is still unbought when the refusal is
        // checked. For the jungle, 1,999 gives a red price and a click that leaves the shop open;
        // 2,000 gives a white one and a click that buys and closes.
        for (const bool enough : {false, true}) {
            SCOPED_TRACE(std::string(row.Cell) + (enough ? " at price" : " at price - 1"));
            Start(enough ? row.Price : row.Price - 1);
            shop->Show();
            EXPECT_EQ(Cost(row.Cell)->Text, row.PriceText);
            EXPECT_EQ(Cost(row.Cell)->Color, enough ? WHITE : RED);
            EXPECT_EQ(FrameOn(row.Cell), enough);
            EXPECT_EQ(FrameOff(row.Cell), !enough);
            EXPECT_TRUE(BuyShown(row.Cell));
            // Without enough gold the button does nothing.
            Buy(row.Cell)->OnClick.Raise();
            EXPECT_EQ(camps->GetCampState(row.Type), enough);
            EXPECT_EQ(shop->IsShown(), !enough);
        }
    }
}

TEST_F(CampShopTest, TheHubButtonOpensTheShopAndEscapeClosesIt) {
    Start(10);
    GameObject* canvas = shop->Owner()->Parent()->Parent();
    GameObject* button = canvas->Find("Hud/BottomBar/CampShop");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->ActiveSelf()) << "the bar shows the camp shop's button";
    button->GetComponent<UIButton>()->OnClick.Raise();
    EXPECT_TRUE(shop->IsShown());
    Input::SimulateKeyDown(Key::Escape);
    // The key is held for a whole frame so that the shop's update can see it, then released so
    // that it does not stay down.
    harness.Step();
    Input::SimulateKeyUp(Key::Escape);
    harness.Step();
    EXPECT_FALSE(shop->IsShown());
}

TEST_F(CampShopTest, BuyingTakesTheGoldSavesShowsTheCampLooksAtItAndCloses) {
    Start(2000);
    CameraController* camera = FindObjectOfType<CameraController>();
    ASSERT_NE(camera, nullptr);
    int looks = 0;
    // Subscribed before the click, because the event is raised inside it: everything up to the
    // first Step is checked in the same frame.
    Subscription look = camera->OnStartFocusOnCamp.Subscribe([&] { ++looks; });
    shop->Show();
    Buy("JungleCell")->OnClick.Raise();
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    EXPECT_TRUE(camps->GetCampState(CampType::Jungle));
    GameObject* jungle = CampObject(CampType::Jungle);
    EXPECT_TRUE(jungle->ActiveSelf());
    EXPECT_FALSE(CampObject(CampType::Forest)->ActiveSelf());
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(looks, 1);
    // The saved gold must already be 0, so the save has to be written after the price is taken.
    const GameSaveData saved = Saved();
    EXPECT_TRUE(saved.CampSaveData.IsBuy_Jungle);
    EXPECT_FALSE(saved.CampSaveData.IsBuy_Forest);
    EXPECT_EQ(saved.CurrentGold, 0);

    // The camera looks at the camp for 3 s, then goes back to the player.
    EXPECT_EQ(camera->FollowTarget(), jungle);
    // These 200 frames have to outlast the 3 s look, so a frame must last more than 15 ms; shorter
    // frames would need more steps.
    harness.Step(200);
    EXPECT_NE(camera->FollowTarget(), jungle);
    // The for-sale sign has gone; the others stand.
    EXPECT_FALSE(Sign(CampType::Jungle)->ActiveInHierarchy());
    EXPECT_TRUE(Sign(CampType::Forest)->ActiveInHierarchy());

    // Reopened, the bought camp has no buy button but its price still follows the gold.
    shop->Show();
    EXPECT_FALSE(BuyShown("JungleCell"));
    EXPECT_TRUE(Find("JungleCell/Owned")->ActiveSelf());
    EXPECT_EQ(Cost("JungleCell")->Color, RED);
    // ActiveSelf reads the frame's own flag, so it answers even though the button above it is
    // hidden.
    EXPECT_TRUE(FrameOff("JungleCell"));
}

TEST_F(CampShopTest, TheOpenShopRedrawsWhenTheGoldChanges) {
    Start(3999);
    shop->Show();
    EXPECT_EQ(Cost("ForestCell")->Color, RED);
    // 3,999 + 1 reaches the forest's 4,000 exactly, and the price turns white with no Show or Step
    // in between.
    Wallet::Instance().AddGold(1);
    EXPECT_EQ(Cost("ForestCell")->Color, WHITE);
    EXPECT_TRUE(FrameOn("ForestCell"));
    EXPECT_EQ(Cost("JungleCell")->Color, WHITE);
    // 4,000 - 2,000 leaves 2,000: too little for the forest, still exactly enough for the jungle.
    Wallet::Instance().ReduceGold(2000);
    EXPECT_EQ(Cost("ForestCell")->Color, RED);
    EXPECT_EQ(Cost("JungleCell")->Color, WHITE);
    // Closed, it no longer listens.
    shop->OnClickCloseButton();
    // 7,000 would pay for the forest, so a price that stays red shows that no redraw took place.
    Wallet::Instance().AddGold(5000);
    EXPECT_EQ(Cost("ForestCell")->Color, RED);
}

TEST_F(CampShopTest, InTheBoughtCampAPressOnThePlayBadgeStartsTheSong) {
    // The screens laid out at the camera's 1280 x 720, as in a window: the press lands where
    // the player sees the badge (and not, say, inside the tutorial's box as laid out for
    // another size).
    UI::SetHeadlessScreenSize({float(Screen::Width()), float(Screen::Height())});
    Start(4000);
    shop->Show();
    Buy("ForestCell")->OnClick.Raise();
    Camp* forest = camps->GetCamp(CampType::Forest);
    ASSERT_NE(forest, nullptr);
    GameObject* badge = forest->Owner()->Find("MusicIcon");
    ASSERT_NE(badge, nullptr);
    harness.Step(200);  // the camera's look at the camp is over
    EXPECT_FALSE(badge->ActiveSelf());

    // The character walks in: the badge shows, and a press on it under the mouse sings.
    GameObject* player = FindObjectOfType<Player>()->Owner();
    player->SetPosition(forest->Owner()->Position() + Vector3{0.f, 1.5f, 0.f});
    harness.Step(10);
    ASSERT_TRUE(forest->IsPlayerInCamp());
    ASSERT_TRUE(badge->ActiveSelf());
    // Worked out only now, with the camera settled: the screen point depends on where the camera
    // stands.
    Input::SimulatePointerMove(Camera::Main()->WorldToScreenPoint(badge->Position()));
    harness.Step();
    // Hovering alone must not start the song; only the press below may.
    EXPECT_FALSE(forest->IsHarmonyPlaying());
    Input::SimulatePointerDown();
    harness.Step();
    EXPECT_TRUE(forest->IsHarmonyPlaying());
    Input::SimulatePointerUp();
    EXPECT_TRUE(harness.StepUntil([&] { return !forest->IsHarmonyPlaying(); }, 200));
    // Input is shared by the whole process, so the pointer's state is cleared for the next test.
    Input::ResetForTests();
}

}  // namespace
}  // namespace mc
