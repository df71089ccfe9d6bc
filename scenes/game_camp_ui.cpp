/*
 * Turns the world's camp sites into working camps and builds the shop screen that lists the four
 * kinds. BuildGameCamps is the entry point: it wires each site that has a root object, hands the
 * resulting list and the camera to the manager, then builds the shop and gives the hub its show
 * and hide calls. The two halves meet only in CampType, which picks a site's component and a shop
 * entry's picture and name. The world, manager, screens and hub may each be null, and the steps
 * that need them are then skipped.
 */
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
#include "voice/camp_label_layout.h"
#include "voice/spot.h"
#include "world/camp_cell.h"
#include "world/camp_manager.h"
#include "world/camp_shop_ui.h"

namespace mc {

namespace {

using GameUIParts::LocalizedText;

constexpr Vector2 SHOP_SIZE{1600.f, 860.f};
constexpr Vector2 ENTRY_SIZE{360.f, 600.f};
// Four entries and three gaps take 4 * 360 + 3 * 24 = 1512 units of the panel's 1600, which leaves
// 44 at either side.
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
    // A value outside the four cases falls back to the forest, as in AddCampOfKind, so the name
    // and the component still agree.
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

// The site's Root must not be null; BuildGameCamps filters those sites out. Spots and the music
// icon may be missing.
Camp* WireCamp(const CampSite& site) {
    Camp* camp = AddCampOfKind(site.Root, site.Type);
    Camp::References r;
    r.CampType = site.Type;
    for (int k = 0; k < CAMP_SPOT_COUNT; ++k) {
        GameObject* spotObj = site.Spots[std::size_t(k)];
        // A missing spot leaves its entry unset instead of moving the later ones up, so index k
        // means the same place in Spots, SpotMarkers and the camp's references.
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
    auto* labels = site.Root->AddComponent<CampLabelLayout>();
    labels->SetCamp(camp);
    labels->SetBadge(site.MusicIcon);
    return camp;
}

// One camp: its picture, its name, the buy button with the price (or "Yours" once bought).
CampCell* BuildEntry(GameObject* shop, CampType type, float x) {
    const std::string name = std::string(CampTypeName(type)) + "Cell";
    // The picture's path holds the enum's number, so renumbering CampType would give the entries
    // other pictures.
    GameObject* c = GameUIParts::BuildShopCard(
        shop, name, "World/Camp_" + std::to_string(int(type)), CampNameKey(type),
        {ENTRY_SIZE, {x, -10.f}, PICTURE_SIZE, 30.f, {330.f, 64.f}, 290.f});
    GameUIParts::PriceButtonLook look;
    look.Size = BUY_BUTTON_SIZE;
    look.Position = {0.f, 40.f};
    look.Row = {20.f, 20.f, 4.f, 12.f};
    look.Spacing = 8.f;
    look.LabelSize = {100.f, 70.f};
    look.LabelMaxWidth = 120.f;
    look.CoinSize = 52.f;
    look.CostMaxWidth = 150.f;
    const GameUIParts::PriceButton buy =
        GameUIParts::BuildPriceButton(c, "BuyButton", "CAMPSHOPUI_BUY_BUTTON", look);

    UIText* owned =
        LocalizedText("Owned", c, "CAMPSHOPUI_OWNED", Theme::FONT_HEADING, Theme::SAGE_DEEP);
    owned->Bold = true;
    owned->Wrap = false;
    owned->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {BUY_BUTTON_SIZE.x, 60.f}, {0.f, 160.f});
    // Starts hidden; the cell receives this whole object as Owned, beside the buy button.
    owned->Owner()->SetActive(false);

    auto* cell = c->AddComponent<CampCell>();
    CampCell::References r;
    r.CampType = type;
    r.Frame_OFF = buy.FrameOff;
    r.Frame_ON = buy.FrameOn;
    r.CostText = buy.Cost;
    r.BuyButton = buy.Button;
    r.Owned = owned->Owner();
    cell->SetReferences(r);
    return cell;
}

}  // namespace

CampShopUI* BuildCampShopUI(GameObject* screens) {
    const GameUIParts::ScreenPanel screen =
        GameUIParts::BuildScreenPanel(screens, "CampShopUI", "Shop", "CAMPSHOPUI_TITLE",
                                      {SHOP_SIZE, {0.f, 20.f}, {800.f, 84.f}, -30.f, false});
    GameObject* root = screen.Root;
    GameObject* p = screen.Panel;

    // Cheapest first, as the prices climb: jungle, forest, snow, savannah.
    const CampType order[] = {CampType::Jungle, CampType::Forest, CampType::Snow,
                              CampType::Savannah};
    std::vector<CampCell*> cells;
    const float step = ENTRY_SIZE.x + ENTRY_GAP;
    auto* names = p->AddComponent<GameUIParts::SameFontSize>();
    // The entries are centred on the panel: 1.5 is (4 - 1) / 2, so with a step of 384 they stand
    // at -576, -192, 192 and 576. The count, the 1.5 and the length of `order` have to change
    // together.
    for (int i = 0; i < 4; ++i) {
        cells.push_back(BuildEntry(p, order[i], (float(i) - 1.5f) * step));
        // Relies on the shop card having a child called "Name" that carries a UIText; the result
        // is used unchecked.
        names->Add(cells.back()->Owner()->Find("Name")->GetComponent<UIText>());
    }

    UIText* hint = LocalizedText("Hint", p, "CAMPSHOPUI_HINT", Theme::FONT_SMALL, Theme::INK_SOFT);
    // The hint stays on one line and shrinks when a translation is wider than its 1400 units.
    hint->Wrap = false;
    hint->ShrinkToFit = true;
    hint->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {1400.f, 50.f}, {0.f, 22.f});

    UIButton* close = GameUIParts::BuildCornerCloseButton(p, "CloseButton");

    auto* shop = root->AddComponent<CampShopUI>();
    shop->SetReferences(cells, close);
    root->SetActive(false);
    return shop;
}

CampShopUI* BuildGameCamps(const GameWorldRefs* world, GameObject* screens, UIManager* hub,
                           CampManager* camps, CameraController* camera) {
    // Sites without a root are left out, so a camp's index here can differ from its site's index
    // in the world.
    std::vector<Camp*> campList;
    if (world != nullptr)
        for (const CampSite& site : world->Camps)
            if (site.Root != nullptr) campList.push_back(WireCamp(site));
    if (camps != nullptr) {
        // Set even when the list is empty, as it is without a world.
        camps->SetCampList(campList);
        camps->SetCameraController(camera);
    }
    // The camps are already wired by now, so a caller without screens loses only the shop.
    if (screens == nullptr) return nullptr;
    CampShopUI* shop = BuildCampShopUI(screens);
    // The handlers hold a plain pointer to the shop, so the hub may call them only while the shop
    // exists.
    if (hub != nullptr) hub->SetCampShopUI({[shop] { shop->Show(); }, [shop] { shop->Hide(); }});
    return shop;
}

}  // namespace mc
