#include "scenes/game_camp_ui.h"

#include <string>
#include <vector>

#include "core/camp_type.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/runtime/object.h"
#include "scenes/game_ui_parts.h"
#include "scenes/game_world.h"
#include "screens/ui_factory.h"
#include "screens/ui_manager.h"
#include "voice/camp.h"
#include "voice/spot.h"
#include "world/camp_cell.h"
#include "world/camp_manager.h"
#include "world/camp_shop_ui.h"

namespace mc {

namespace {

using GameUIParts::LocalizedText;

constexpr Vector2 SHOP_SIZE{1600.f, 860.f};
constexpr Vector2 ENTRY_SIZE{360.f, 600.f};
constexpr float ENTRY_GAP = 24.f;
constexpr Vector2 PICTURE_SIZE{320.f, 230.f};
constexpr Vector2 BUY_BUTTON_SIZE{310.f, 110.f};
// The play badge's press area, in world units (the badge is drawn about this wide).
constexpr float BADGE_RADIUS = 0.45f;

const char* CampNameKey(CampType type) {
    switch (type) {
        case CampType::Forest:
            return "CAMP_FOREST";
        case CampType::Snow:
            return "CAMP_SNOW";
        case CampType::Jungle:
            return "CAMP_JUNGLE";
        case CampType::Savannah:
            return "CAMP_SAVANNAH";
    }
    return "CAMP_FOREST";
}

Camp* AddCampOfKind(GameObject* obj, CampType type) {
    switch (type) {
        case CampType::Forest:
            return obj->AddComponent<ForestCamp>();
        case CampType::Snow:
            return obj->AddComponent<SnowCamp>();
        case CampType::Jungle:
            return obj->AddComponent<JungleCamp>();
        case CampType::Savannah:
            return obj->AddComponent<SavannahCamp>();
    }
    return obj->AddComponent<ForestCamp>();
}

Camp* WireCamp(const CampSite& site) {
    Camp* camp = AddCampOfKind(site.Root, site.Type);
    Camp::References r;
    r.CampType = site.Type;
    for (int k = 0; k < CAMP_SPOT_COUNT; ++k) {
        GameObject* spotObj = site.Spots[std::size_t(k)];
        if (spotObj == nullptr) continue;
        Spot* spot = spotObj->AddComponent<Spot>();
        spot->SetInCircleGO(site.SpotMarkers[std::size_t(k)]);
        r.Spots[std::size_t(k)] = spot;
    }
    r.ActiveMusicIcon = site.MusicIcon;
    if (site.MusicIcon != nullptr) {
        auto* press = site.MusicIcon->AddComponent<CircleCollider2D>();
        press->SetRadius(BADGE_RADIUS);
        press->SetIsTrigger(true);
        site.MusicIcon->AddComponent<CampPlayBadge>()->SetCamp(camp);
    }
    camp->SetReferences(r);
    return camp;
}

// One camp: its picture, its name, the buy button with the price (or "Yours" once bought).
CampCell* BuildEntry(GameObject* shop, CampType type, float x) {
    const std::string name = std::string(CampTypeName(type)) + "Cell";
    UIImage* card = UI::CreateImage(name, shop, nullptr, Theme::PAPER_DEEP);
    card->CornerRadius = 28.f;
    card->RaycastTarget = false;
    card->GetRect()->Place({0.5f, 0.5f}, ENTRY_SIZE, {x, -10.f});
    GameObject* c = card->Owner();
    UIImage* pic = UI::CreateImage("Picture", c);
    pic->SetSpritePath("World/Camp_" + std::to_string(int(type)));
    pic->PreserveAspect = true;
    pic->RaycastTarget = false;
    pic->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, PICTURE_SIZE, {0.f, -30.f});
    UIText* title = LocalizedText("Name", c, CampNameKey(type), Theme::FONT_HEADING);
    title->Bold = true;
    title->Wrap = false;
    title->ShrinkToFit = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {330.f, 64.f}, {0.f, -290.f});

    UIImage* hit = UI::CreateImage("BuyButton", c, nullptr, Color::Clear());
    hit->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, BUY_BUTTON_SIZE, {0.f, 40.f});
    auto* buy = hit->Owner()->AddComponent<UIButton>();
    buy->Looks.Pressed = {0.9f, 0.9f, 0.88f, 1.f};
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
    buy->TargetGraphic = on;

    UIRect* row = UI::CreateRect("Row", hit->Owner());
    row->Stretch(20.f, 12.f, 20.f, 4.f);
    auto* layout = row->Owner()->AddComponent<UIHorizontalLayout>();
    layout->Spacing = 8.f;
    layout->ChildAlignment = TextAlignment::MiddleCenter;
    UIText* label = LocalizedText("Label", row->Owner(), "CAMPSHOPUI_BUY_BUTTON",
                                  Theme::FONT_HEADING, Theme::CREAM_TEXT);
    label->Bold = true;
    label->Wrap = false;
    label->GetRect()->SizeDelta = {100.f, 70.f};
    label->Owner()->AddComponent<GameUIParts::WidthFitsText>()->MaxWidth = 120.f;
    UIImage* coin = UI::CreateImage("Coin", row->Owner(), Theme::UiSprite("Icon_Gold"));
    coin->RaycastTarget = false;
    coin->GetRect()->SizeDelta = {52.f, 52.f};
    UIText* cost = UI::CreateText("Cost", row->Owner(), "", Theme::FONT_HEADING, Color::White());
    cost->Bold = true;
    cost->Wrap = false;
    cost->Outline = Theme::Hex(0x3B2A1E, 0.55f);
    cost->GetRect()->SizeDelta = {120.f, 70.f};
    cost->Owner()->AddComponent<GameUIParts::WidthFitsText>()->MaxWidth = 150.f;

    UIText* owned =
        LocalizedText("Owned", c, "CAMPSHOPUI_OWNED", Theme::FONT_HEADING, Theme::SAGE_DEEP);
    owned->Bold = true;
    owned->Wrap = false;
    owned->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {BUY_BUTTON_SIZE.x, 60.f}, {0.f, 160.f});
    owned->Owner()->SetActive(false);

    auto* cell = c->AddComponent<CampCell>();
    CampCell::References r;
    r.CampType = type;
    r.Frame_OFF = off->Owner();
    r.Frame_ON = on->Owner();
    r.CostText = cost;
    r.BuyButton = buy;
    r.Owned = owned->Owner();
    cell->SetReferences(r);
    return cell;
}

}  // namespace

CampShopUI* BuildCampShopUI(GameObject* screens) {
    UIImage* dim = UI::CreateBlocker("CampShopUI", screens, Theme::DIM);
    GameObject* root = dim->Owner();
    UIImage* panel = UI::CreatePanel("Shop", root, PanelStyle::Paper);
    panel->GetRect()->Place({0.5f, 0.5f}, SHOP_SIZE, {0.f, 20.f});
    GameObject* p = panel->Owner();
    UIText* title = LocalizedText("Title", p, "CAMPSHOPUI_TITLE", Theme::FONT_TITLE);
    title->Bold = true;
    title->Wrap = false;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {800.f, 84.f}, {0.f, -30.f});

    // Cheapest first, as the prices climb: jungle, forest, snow, savannah.
    const CampType order[] = {CampType::Jungle, CampType::Forest, CampType::Snow,
                              CampType::Savannah};
    std::vector<CampCell*> cells;
    const float step = ENTRY_SIZE.x + ENTRY_GAP;
    for (int i = 0; i < 4; ++i) cells.push_back(BuildEntry(p, order[i], (float(i) - 1.5f) * step));

    UIText* hint = LocalizedText("Hint", p, "CAMPSHOPUI_HINT", Theme::FONT_SMALL, Theme::INK_SOFT);
    hint->Wrap = false;
    hint->ShrinkToFit = true;
    hint->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {1400.f, 50.f}, {0.f, 22.f});

    UIButton* close = UI::CreateButton("CloseButton", p, "Icon_Close", ButtonStyle::Round);
    close->GetRect()->Place({1.f, 1.f}, {0.5f, 0.5f}, {104.f, 104.f}, {-52.f, -52.f});

    auto* shop = root->AddComponent<CampShopUI>();
    shop->SetReferences(cells, close);
    root->SetActive(false);
    return shop;
}

CampShopUI* BuildGameCamps(const GameWorldRefs* world, GameObject* screens, UIManager* hub,
                           CampManager* camps, CameraController* camera) {
    std::vector<Camp*> campList;
    if (world != nullptr)
        for (const CampSite& site : world->Camps)
            if (site.Root != nullptr) campList.push_back(WireCamp(site));
    if (camps != nullptr) {
        camps->SetCampList(campList);
        camps->SetCameraController(camera);
    }
    if (screens == nullptr) return nullptr;
    CampShopUI* shop = BuildCampShopUI(screens);
    if (hub != nullptr) hub->SetCampShopUI({[shop] { shop->Show(); }, [shop] { shop->Hide(); }});
    return shop;
}

}  // namespace mc
