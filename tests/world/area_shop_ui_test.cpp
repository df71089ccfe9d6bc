/*
 * Drives the area shop through the fully built game scene and checks what a player sees and what
 * ends up on disk. Start loads the scene, sets the wallet and looks up the shop, the areas and the
 * camera; the helpers then read labels, frames and buttons by object path. A purchase takes one of
 * two routes. With a host attached, a press asks for an advert and the area opens when the
 * reward's name comes back; without one, the press pays gold. The last test moves a figure through
 * the regions and reads its pitch.
 */
#include "world/area_shop_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/host_activity.h"
#include "core/save_load_system.h"
#include "core/scene_index.h"
#include "core/wallet.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scenes/game_scene.h"
#include "screens/ui_manager.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/area_manager.h"
#include "world/area_region.h"
#include "world/camera_controller.h"

namespace mc {
namespace {

// The phone's host: writes down every call, grants nothing by itself.
class RecordingHost final : public HostActivity {
  public:
    // Holds a reference to the fixture's vector, so the log stays readable after HostBridge has
    // taken ownership of this object. The vector must outlive the attached host.
    explicit RecordingHost(std::vector<std::string>& calls) : _calls(calls) {}
    void Call(std::string_view method, const std::vector<std::string>& args) override {
        // Joins the method and its arguments with single spaces, so ADShowAward with the argument
        // BuyDeepCave is logged as "ADShowAward BuyDeepCave".
        std::string line(method);
        for (const std::string& a : args) line += " " + a;
        _calls.push_back(line);
    }

  private:
    std::vector<std::string>& _calls;
};

// The whole game scene (world, core, hub, area shop) on the null backends.
class AreaShopTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        // The bridge outlives a single test while the host writes into hostCalls, a fixture
        // member, so the host is detached here, before the members are destroyed.
        HostBridge::Attach(nullptr);
        Log::SetQuiet(false);
    }
    // Init comes after the load, so the balance is exactly `gold` whatever the scene set up. A
    // failed ASSERT in here returns from Start only; the calling test still goes on.
    void Start(bool withHost, std::int64_t gold) {
        if (withHost) HostBridge::Attach(std::make_unique<RecordingHost>(hostCalls));
        harness.LoadScene(SCENE_GAME, BuildGameScene, "game");
        Wallet::Instance().Init(gold);
        shop = FindObjectOfType<AreaShopUI>(true);
        areas = AreaManager::Instance();
        camera = FindObjectOfType<CameraController>();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(areas, nullptr);
    }
    // The path is relative to the shop's own object. EXPECT records a missing path and carries on,
    // so the path has to exist for the helpers below, which use the result at once.
    GameObject* Find(const std::string& path) const {
        GameObject* obj = shop->Owner()->Find(path);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }
    // The label carries two facts the tests read: its text is the price with a thousands
    // separator, its color tells whether the entry is affordable.
    UIText* Cost(const char* entry) const {
        return Find(std::string("Shop/") + entry + "/BuyButton/Row/Cost")->GetComponent<UIText>();
    }
    // Frame_ON and Frame_OFF are separate objects, so the tests ask for both to be sure that one
    // replaces the other.
    bool FrameOn(const char* entry) const {
        return Find(std::string("Shop/") + entry + "/BuyButton/Frame_ON")->ActiveSelf();
    }
    bool FrameOff(const char* entry) const {
        return Find(std::string("Shop/") + entry + "/BuyButton/Frame_OFF")->ActiveSelf();
    }
    bool BuyShown(const char* entry) const {
        return Find(std::string("Shop/") + entry + "/BuyButton")->ActiveSelf();
    }
    UIButton* Buy(const char* entry) const {
        return Find(std::string("Shop/") + entry + "/BuyButton")->GetComponent<UIButton>();
    }
    // Reads the file back instead of asking the running game, so the checks cover what was really
    // written. If the read fails, the failure is recorded and the caller still gets a default
    // object to look at.
    GameSaveData Saved() const {
        auto data = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
        EXPECT_TRUE(data.has_value());
        return data.value_or(GameSaveData{});
    }

    test::EngineHarness harness;
    std::vector<std::string> hostCalls;
    // Borrowed from the loaded scene. Start looks them up again after each load, so a copy taken
    // before a second Start must not be used after it.
    AreaShopUI* shop = nullptr;
    AreaManager* areas = nullptr;
    CameraController* camera = nullptr;
};

// Goes through the hub's button rather than calling Show. With 10 gold neither area can be paid
// for, yet both prices and both buy buttons have to be there: too little gold changes an entry's
// look, not its presence.
TEST_F(AreaShopTest, TheHubsAreaShopButtonOpensTheShopWithItsPrices) {
    Start(false, 10);
    auto* hub = FindObjectOfType<UIManager>();
    ASSERT_NE(hub, nullptr);
    // The bar lies outside the shop, under the canvas two levels above it, so Find, which starts
    // at the shop, can't reach the button.
    GameObject* canvas = shop->Owner()->Parent()->Parent();
    GameObject* button = canvas->Find("Hud/BottomBar/AreaShop");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->ActiveSelf()) << "the bar shows the area shop's button";
    button->GetComponent<UIButton>()->OnClick.Raise();
    EXPECT_TRUE(shop->IsShown());
    EXPECT_EQ(Cost("WindIsland")->Text, "8,000");
    EXPECT_EQ(Cost("DeepCave")->Text, "10,000");
    EXPECT_TRUE(BuyShown("WindIsland"));
    EXPECT_TRUE(BuyShown("DeepCave"));
    // Escape closes it.
    Input::SimulateKeyDown(Key::Escape);
    // One frame runs with the key down and one after its release, so the press is seen and no key
    // stays held.
    harness.Step();
    Input::SimulateKeyUp(Key::Escape);
    harness.Step();
    EXPECT_FALSE(shop->IsShown());
}

// Affordability by the gold: with a host the island is only shown (an advert opens it),
// without one both entries are paid in gold.
TEST_F(AreaShopTest, EntriesShowAffordability) {
    struct Case {
        bool Host;
        std::int64_t Gold;
        bool WindAffordable;
        bool CaveAffordable;
    };
    // The balances sit on both sides of each price: 7999 and 8000 around the island's 8,000, 9999
    // and 10000 around the cave's 10,000. With a host the island counts as affordable even at 0,
    // while the cave still follows the gold.
    for (const Case& c :
         {Case{true, 9999, true, false}, Case{true, 0, true, false}, Case{true, 10000, true, true},
          Case{false, 7999, false, false}, Case{false, 8000, true, false},
          Case{false, 9999, true, false}, Case{false, 10000, true, true}}) {
        SCOPED_TRACE(testing::Message() << "host " << c.Host << ", gold " << c.Gold);
        // All cases run in one test, and Start attaches a host when asked but doesn't remove one,
        // so the host of an earlier case has to go first.
        HostBridge::Attach(nullptr);
        Start(c.Host, c.Gold);
        shop->Show();
        for (auto [entry, affordable] :
             {std::pair{"WindIsland", c.WindAffordable}, std::pair{"DeepCave", c.CaveAffordable}}) {
            SCOPED_TRACE(entry);
            const Color want = affordable ? AreaShopUI::AFFORDABLE : AreaShopUI::NOT_AFFORDABLE;
            EXPECT_EQ(Cost(entry)->Color, want);
            EXPECT_EQ(FrameOn(entry), affordable);
            EXPECT_EQ(FrameOff(entry), !affordable);
        }
    }
}

// 9000 falls short of the cave's 10,000 and adding 1000 reaches it exactly. There is no second
// Show and no frame step in between, so the redraw has to happen within the wallet's own change.
TEST_F(AreaShopTest, WhileOpenTheEntriesFollowTheGold) {
    Start(false, 9000);
    shop->Show();
    EXPECT_FALSE(FrameOn("DeepCave"));
    Wallet::Instance().AddGold(1000);
    EXPECT_TRUE(FrameOn("DeepCave"));
    EXPECT_EQ(Cost("DeepCave")->Color, AreaShopUI::AFFORDABLE);
}

// The balance is 0 throughout, so gold can't be what opens an area. The press and the opening are
// two separate steps, joined only by the name BuyDeepCave.
TEST_F(AreaShopTest, WithAHostTheRewardOpensTheAreaForNoGold) {
    Start(true, 0);
    shop->Show();
    // Drops whatever the start of the scene and Show have sent, so the comparison below sees the
    // button's call alone.
    hostCalls.clear();
    Buy("DeepCave")->OnClick.Raise();
    EXPECT_EQ(hostCalls, std::vector<std::string>{"ADShowAward BuyDeepCave"});
    EXPECT_FALSE(areas->IsUnlock_DeepCave()) << "nothing opens before the reward";
    EXPECT_TRUE(shop->IsShown());

    // The host grants the reward by name.
    ASSERT_TRUE(HostCallbacks::Receive("BuyDeepCave"));
    EXPECT_TRUE(areas->IsUnlock_DeepCave());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    EXPECT_FALSE(shop->IsShown());
    // The camera goes on following the block after it is switched off, so opening an area must
    // deactivate the block and not destroy it.
    GameObject* target = camera->FollowTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Name(), "Block_DeepCave");
    EXPECT_FALSE(target->ActiveSelf()) << "the block is gone, its place still marks the cave";
    // 170 frames at 1/60 s make about 2.83 s, still within the look. The 20 frames after it bring
    // the total to about 3.17 s, when the camera is back on the player.
    harness.Step(170, 1.f / 60.f);  // just under 3 s
    EXPECT_EQ(camera->FollowTarget()->Name(), "Block_DeepCave");
    harness.Step(20, 1.f / 60.f);
    EXPECT_EQ(camera->FollowTarget()->Name(), "Player");

    shop->Show();
    EXPECT_FALSE(BuyShown("DeepCave"));
    EXPECT_TRUE(BuyShown("WindIsland"));
    // No press on the island's button came before this: the reward's name alone is enough to open
    // the area.
    ASSERT_TRUE(HostCallbacks::Receive("BuyWindIsland"));
    shop->Show();
    EXPECT_FALSE(BuyShown("WindIsland")) << "both open: no buy button";
    EXPECT_FALSE(BuyShown("DeepCave"));
}

// 10000 is exactly the cave's price, so an equal balance must be enough and leave 0. No frame is
// stepped before the checks: the area, the wallet, the closing and the file are all settled by the
// press itself.
TEST_F(AreaShopTest, WithoutAHostTheButtonPaysTheGoldAndSavesTheOpenArea) {
    Start(false, 10000);
    shop->Show();
    Buy("DeepCave")->OnClick.Raise();
    EXPECT_TRUE(areas->IsUnlock_DeepCave());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(camera->FollowTarget()->Name(), "Block_DeepCave");
    const GameSaveData saved = Saved();
    EXPECT_EQ(saved.CurrentGold, 0);
    EXPECT_TRUE(saved.AreaSaveData.IsUnlock_DeepCave) << "the file holds what the gold bought";

    // Not enough gold for the island: nothing is taken and nothing opens.
    shop->Show();
    Buy("WindIsland")->OnClick.Raise();
    EXPECT_FALSE(areas->IsUnlock_WindIsland());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    EXPECT_TRUE(shop->IsShown());
    // The refused press left the shop open, so the same button works as soon as the 8000 is there.
    Wallet::Instance().AddGold(8000);
    Buy("WindIsland")->OnClick.Raise();
    EXPECT_TRUE(areas->IsUnlock_WindIsland());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    EXPECT_TRUE(Saved().AreaSaveData.IsUnlock_WindIsland);
}

// The regions set the pitch of a figure standing in them, and 1 again when it leaves.
TEST_F(AreaShopTest, FiguresInAnAreaSingAtItsPitch) {
    Start(false, 10);
    Animal* animal = AnimalManager::Instance().Find(10001);
    ASSERT_NE(animal, nullptr);
    animal->SetIsCollected(true);
    auto* slots = FindObjectOfType<AnimalPrefabController>();
    slots->SpawnAnimalPrefab(*animal);
    AnimalPrefab* figure = slots->GetAnimalPrefab(10001);
    ASSERT_NE(figure, nullptr);
    // The figure is moved by way of its slot, and the slot's first position serves as the meadow,
    // outside both regions.
    GameObject* slot = slots->GetAnimalPos(10001)->Owner();
    const Vector3 home = slot->Position();
    struct Case {
        const char* Where;
        Vector3 At;
        float Pitch;
    };
    // The order matters. The fourth case goes from the cave straight to the island, so leaving one
    // region and entering the other fall together, and the pitch must end at 2, not at the 1 that
    // a late leave would set.
    for (const Case& c : {Case{"Wind Island", {25.6f, 4.5f, 0.f}, 2.f}, Case{"meadow", home, 1.f},
                          Case{"Deep Cave", {-24.6f, -4.5f, 0.f}, 0.5f},
                          Case{"Wind Island from the cave", {25.6f, 4.5f, 0.f}, 2.f},
                          Case{"meadow again", home, 1.f}}) {
        slot->SetPosition(c.At);
        // Gives the regions a few frames to notice the move before the pitch is read.
        harness.Step(10);
        EXPECT_FLOAT_EQ(figure->GetAudioSource()->Pitch(), c.Pitch) << c.Where;
    }
}

}  // namespace
}  // namespace mc
