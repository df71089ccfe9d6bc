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

constexpr Vector2 SHOP_SIZE{1360.f, 860.f};
constexpr Vector2 ENTRY_SIZE{580.f, 600.f};
constexpr Vector2 PICTURE_SIZE{500.f, 260.f};
constexpr Vector2 BUY_BUTTON_SIZE{420.f, 116.f};

struct Entry {
    UIButton* Buy = nullptr;
    UIText* Cost = nullptr;
    GameObject* FrameOn = nullptr;
    GameObject* FrameOff = nullptr;
    GameObject* Opened = nullptr;
};

// The buy button: "Open", a coin and the price, on the ON (sage) or OFF (grey) frame.
void BuildBuyButton(GameObject* entry, Entry& e) {
    UIImage* hit = UI::CreateImage("BuyButton", entry, nullptr, Color::Clear());
    hit->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, BUY_BUTTON_SIZE, {0.f, 34.f});
    e.Buy = hit->Owner()->AddComponent<UIButton>();
    e.Buy->Looks.Pressed = {0.9f, 0.9f, 0.88f, 1.f};
    const float border = BUY_BUTTON_SIZE.y / Theme::BUTTON_SIZE.y;
    UIImage* on = UI::CreateImage("Frame_ON", hit->Owner());
    on->SetSpritePath("UI/Button");
    on->BorderScale = border;
    on->RaycastTarget = false;
    on->GetRect()->Stretch();
    UIImage* off = UI::CreateImage("Frame_OFF", hit->Owner());
    off->SetSpritePath("UI/Button_Disabled");
    off->BorderScale = border;
    off->RaycastTarget = false;
    off->GetRect()->Stretch();
    e.FrameOn = on->Owner();
    e.FrameOff = off->Owner();
    e.Buy->TargetGraphic = on;

    UIRect* row = UI::CreateRect("Row", hit->Owner());
    row->Stretch(30.f, 14.f, 30.f, 4.f);
    auto* layout = row->Owner()->AddComponent<UIHorizontalLayout>();
    layout->Spacing = 10.f;
    layout->ChildAlignment = TextAlignment::MiddleCenter;
    UIText* label = LocalizedText("Label", row->Owner(), "AREASHOP_OPEN_BUTTON",
                                  Theme::FONT_HEADING, Theme::CREAM_TEXT);
    label->Bold = true;
    label->Wrap = false;
    label->GetRect()->SizeDelta = {160.f, 70.f};
    label->Owner()->AddComponent<GameUIParts::WidthFitsText>()->MaxWidth = 200.f;
    UIImage* coin = UI::CreateImage("Coin", row->Owner(), Theme::UiSprite("Icon_Gold"));
    coin->RaycastTarget = false;
    coin->GetRect()->SizeDelta = {58.f, 58.f};
    e.Cost = UI::CreateText("Cost", row->Owner(), "", Theme::FONT_HEADING, Color::White());
    e.Cost->Bold = true;
    e.Cost->Wrap = false;
    e.Cost->Outline = Theme::Hex(0x3B2A1E, 0.55f);
    e.Cost->GetRect()->SizeDelta = {140.f, 70.f};
    e.Cost->Owner()->AddComponent<GameUIParts::WidthFitsText>()->MaxWidth = 220.f;
}

// One area: its picture, name, what it does, and the buy button (or "Unlocked" once open).
Entry BuildEntry(GameObject* shop, const char* name, const char* picture, const char* nameKey,
                 const char* descKey, float x) {
    Entry e;
    UIImage* card = UI::CreateImage(name, shop, nullptr, Theme::PAPER_DEEP);
    card->CornerRadius = 28.f;
    card->RaycastTarget = false;
    card->GetRect()->Place({0.5f, 0.5f}, ENTRY_SIZE, {x, -20.f});
    GameObject* c = card->Owner();
    UIImage* pic = UI::CreateImage("Picture", c);
    pic->SetSpritePath(picture);
    pic->PreserveAspect = true;
    pic->RaycastTarget = false;
    pic->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, PICTURE_SIZE, {0.f, -24.f});
    UIText* title = LocalizedText("Name", c, nameKey, Theme::FONT_HEADING);
    title->Bold = true;
    title->Wrap = false;
    title->ShrinkToFit = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {520.f, 64.f}, {0.f, -296.f});
    UIText* desc = LocalizedText("Desc", c, descKey, Theme::FONT_SMALL, Theme::INK_SOFT);
    desc->Wrap = true;
    desc->ShrinkToFit = true;
    desc->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {520.f, 90.f}, {0.f, -366.f});
    BuildBuyButton(c, e);
    UIText* opened =
        LocalizedText("Opened", c, "AREASHOP_OPENED", Theme::FONT_HEADING, Theme::SAGE_DEEP);
    opened->Bold = true;
    opened->Wrap = false;
    opened->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, BUY_BUTTON_SIZE, {0.f, 34.f});
    e.Opened = opened->Owner();
    e.Opened->SetActive(false);
    return e;
}

}  // namespace

AreaShopUI* BuildAreaShopUI(GameObject* screens) {
    UIImage* dim = UI::CreateBlocker("AreaShopUI", screens, Theme::DIM);
    GameObject* root = dim->Owner();
    UIImage* panel = UI::CreatePanel("Shop", root, PanelStyle::Paper);
    panel->GetRect()->Place({0.5f, 0.5f}, SHOP_SIZE, {0.f, 20.f});
    GameObject* p = panel->Owner();
    UIText* title = LocalizedText("Title", p, "AREASHOP_TITLE", Theme::FONT_TITLE);
    title->Bold = true;
    title->Wrap = false;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {800.f, 84.f}, {0.f, -30.f});

    const float dx = ENTRY_SIZE.x * 0.5f + 24.f;
    Entry wind = BuildEntry(p, "WindIsland", "World/WindIsland", "AREA_WINDISLAND",
                            "AREA_WINDISLAND_DESC", -dx);
    Entry cave =
        BuildEntry(p, "DeepCave", "World/DeepCave", "AREA_DEEPCAVE", "AREA_DEEPCAVE_DESC", dx);

    UIText* hint = UI::CreateText("Hint", p, "", Theme::FONT_SMALL, Theme::INK_SOFT);
    hint->Wrap = false;
    hint->ShrinkToFit = true;
    hint->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {1100.f, 50.f}, {0.f, 22.f});

    UIButton* close = UI::CreateButton("CloseButton", p, "Icon_Close", ButtonStyle::Round);
    close->GetRect()->Place({1.f, 1.f}, {0.5f, 0.5f}, {104.f, 104.f}, {-52.f, -52.f});

    auto* shop = root->AddComponent<AreaShopUI>();
    AreaShopUI::References r;
    r.CostText_WindIsland = wind.Cost;
    r.WindIslandFrame_OFF = wind.FrameOff;
    r.WindIslandFrame_ON = wind.FrameOn;
    r.BuyWindIslandButton = wind.Buy;
    r.CostText_DeepCave = cave.Cost;
    r.DeepCaveFrame_OFF = cave.FrameOff;
    r.DeepCaveFrame_ON = cave.FrameOn;
    r.BuyDeepCaveButton = cave.Buy;
    r.CloseButton = close;
    r.OpenedWindIsland = wind.Opened;
    r.OpenedDeepCave = cave.Opened;
    r.HintText = hint;
    shop->SetReferences(r);
    root->SetActive(false);
    return shop;
}

GameAreaObjects BuildGameAreas(const GameWorldRefs* world, GameObject* screens, UIManager* hub,
                               AreaManager* areas, CameraController* camera) {
    GameAreaObjects out;
    auto* picker = GameObject::Create("AnimalPickController")->AddComponent<AnimalPickController>();
    picker->global = false;
    if (areas != nullptr) areas->SetCameraController(camera);
    if (world != nullptr) {
        if (world->WindIsland.Region) world->WindIsland.Region->AddComponent<Area_WindIsland>();
        if (world->DeepCave.Region) world->DeepCave.Region->AddComponent<Area_DeepCave>();
    }
    if (screens != nullptr) {
        out.Shop = BuildAreaShopUI(screens);
        if (hub != nullptr) {
            AreaShopUI* shop = out.Shop;
            hub->SetAreaShopUI({[shop] { shop->Show(); }, [shop] { shop->Hide(); }});
        }
    }
    return out;
}

}  // namespace mc
