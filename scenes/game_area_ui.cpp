/*
 * Builds the area shop screen and ties the game's areas to the objects that already exist.
 * BuildAreaShopUI makes two cards with BuildEntry, gathers their parts into the shop's References
 * and returns it hidden. BuildGameAreas adds the pick controller, gives the area manager its
 * camera, puts the area components on the world's regions and hands the hub a pair of callbacks
 * that show and hide the shop. Its pointer arguments may be null, and a step whose target is null
 * is skipped.
 */
#include "scenes/game_area_ui.h"

#include <string>

#include "core/locale_helper.h"
#include "platform/runtime/object.h"
#include "scenes/game_ui_parts.h"
#include "scenes/game_world.h"
#include "screens/ui_factory.h"
#include "screens/ui_manager.h"
#include "world/animal_pick_controller.h"
#include "world/area_manager.h"
#include "world/area_region.h"
#include "world/area_shop_ui.h"

namespace mc {

namespace {

using GameUIParts::LocalizedText;

// The two cards and the 48 units between them take 2 * 580 + 48 = 1208 of the 1360, leaving 76 at
// either side.
constexpr Vector2 SHOP_SIZE{1360.f, 860.f};
constexpr Vector2 ENTRY_SIZE{580.f, 600.f};
constexpr Vector2 PICTURE_SIZE{500.f, 260.f};
constexpr Vector2 BUY_BUTTON_SIZE{420.f, 116.f};

// The parts of one card that the shop switches or fills in later; the rest of the card stays in
// the widget tree.
struct Entry {
    GameUIParts::PriceButton Buy;
    GameObject* Opened = nullptr;
};

// One area: its picture, name, what it does, and the buy button ("Open", a coin and the
// price) or "Unlocked" once open.
Entry BuildEntry(GameObject* shop, const char* name, const char* picture, const char* nameKey,
                 const char* descKey, float x) {
    Entry e;
    GameObject* c = GameUIParts::BuildShopCard(
        shop, name, picture, nameKey,
        {ENTRY_SIZE, {x, -20.f}, PICTURE_SIZE, 24.f, {520.f, 64.f}, 296.f});
    UIText* desc = LocalizedText("Desc", c, descKey, Theme::FONT_SMALL, Theme::INK_SOFT);
    desc->Wrap = true;
    desc->ShrinkToFit = true;
    desc->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {520.f, 90.f}, {0.f, -366.f});
    // The limits on the label and the cost keep a long translation or a high price inside the
    // 420-unit button.
    GameUIParts::PriceButtonLook buy;
    buy.Size = BUY_BUTTON_SIZE;
    buy.Position = {0.f, 34.f};
    buy.LabelSize = {160.f, 70.f};
    buy.LabelMaxWidth = 200.f;
    buy.CostSize = {140.f, 70.f};
    buy.CostMaxWidth = 220.f;
    e.Buy = GameUIParts::BuildPriceButton(c, "BuyButton", "AREASHOP_OPEN_BUTTON", buy);
    UIText* opened =
        LocalizedText("Opened", c, "AREASHOP_OPENED", Theme::FONT_HEADING, Theme::SAGE_DEEP);
    opened->Bold = true;
    opened->Wrap = false;
    // The same rectangle as the buy button, because this text takes its place once the area is
    // open. It starts hidden, so a new card offers the purchase.
    opened->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, BUY_BUTTON_SIZE, {0.f, 34.f});
    e.Opened = opened->Owner();
    e.Opened->SetActive(false);
    return e;
}

}  // namespace

AreaShopUI* BuildAreaShopUI(GameObject* screens) {
    const GameUIParts::ScreenPanel screen =
        GameUIParts::BuildScreenPanel(screens, "AreaShopUI", "Shop", "AREASHOP_TITLE",
                                      {SHOP_SIZE, {0.f, 20.f}, {800.f, 84.f}, -30.f, false});
    GameObject* root = screen.Root;
    GameObject* p = screen.Panel;

    // Half a card plus half the gap: 290 + 24 = 314, so the cards' centres lie at -314 and 314.
    const float dx = ENTRY_SIZE.x * 0.5f + 24.f;
    Entry wind = BuildEntry(p, "WindIsland", "World/WindIsland", "AREA_WINDISLAND",
                            "AREA_WINDISLAND_DESC", -dx);
    Entry cave =
        BuildEntry(p, "DeepCave", "World/DeepCave", "AREA_DEEPCAVE", "AREA_DEEPCAVE_DESC", dx);
    // Both names at one size, both descriptions at one size.
    for (const char* role : {"Name", "Desc"}) {
        // One group per role, so names are matched with names and descriptions with descriptions.
        // The texts are looked up by path, such as "WindIsland/Desc", so these strings must match
        // the card names passed to BuildEntry and the names of the texts inside.
        auto* same = p->AddComponent<GameUIParts::SameFontSize>();
        for (const char* entry : {"WindIsland", "DeepCave"})
            same->Add(p->Find(std::string(entry) + "/" + role)->GetComponent<UIText>());
    }

    // Has no key and starts empty; the shop gets it as HintText.
    UIText* hint = UI::CreateText("Hint", p, "", Theme::FONT_SMALL, Theme::INK_SOFT);
    hint->Wrap = false;
    hint->ShrinkToFit = true;
    hint->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {1100.f, 50.f}, {0.f, 22.f});

    UIButton* close = GameUIParts::BuildCornerCloseButton(p, "CloseButton");

    auto* shop = root->AddComponent<AreaShopUI>();
    AreaShopUI::References r;
    // Field by field, since both cards deliver the same types and a mix-up of the two areas would
    // still compile.
    r.CostText_WindIsland = wind.Buy.Cost;
    r.WindIslandFrame_OFF = wind.Buy.FrameOff;
    r.WindIslandFrame_ON = wind.Buy.FrameOn;
    r.BuyWindIslandButton = wind.Buy.Button;
    r.CostText_DeepCave = cave.Buy.Cost;
    r.DeepCaveFrame_OFF = cave.Buy.FrameOff;
    r.DeepCaveFrame_ON = cave.Buy.FrameOn;
    r.BuyDeepCaveButton = cave.Buy.Button;
    r.CloseButton = close;
    r.OpenedWindIsland = wind.Opened;
    r.OpenedDeepCave = cave.Opened;
    r.HintText = hint;
    shop->SetReferences(r);
    root->SetActive(false);
    return shop;
}

// With null screens the returned Shop stays null. With null hub the shop is built but nothing
// opens it from here.
GameAreaObjects BuildGameAreas(const GameWorldRefs* world, GameObject* screens, UIManager* hub,
                               AreaManager* areas, CameraController* camera) {
    GameAreaObjects out;
    auto* picker = GameObject::Create("AnimalPickController")->AddComponent<AnimalPickController>();
    picker->global = false;
    if (areas != nullptr) areas->SetCameraController(camera);
    if (world != nullptr) {
        // The regions are checked one by one, so a world with only one of them still gets that
        // area's component.
        if (world->WindIsland.Region) world->WindIsland.Region->AddComponent<Area_WindIsland>();
        if (world->DeepCave.Region) world->DeepCave.Region->AddComponent<Area_DeepCave>();
    }
    if (screens != nullptr) {
        out.Shop = BuildAreaShopUI(screens);
        if (hub != nullptr) {
            // The callbacks outlive this function, so they capture the shop's pointer and not the
            // local out.
            AreaShopUI* shop = out.Shop;
            hub->SetAreaShopUI({[shop] { shop->Show(); }, [shop] { shop->Hide(); }});
        }
    }
    return out;
}

}  // namespace mc
