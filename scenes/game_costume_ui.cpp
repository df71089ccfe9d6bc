// The costume screen and the tutorial's dialogue box (scenes/game_costume_ui.h).
#include "scenes/game_costume_ui.h"

#include <string>
#include <vector>

#include "core/costume_id.h"
#include "scenes/game_ui.h"
#include "scenes/game_ui_parts.h"
#include "screens/costume_buy_notice_view.h"
#include "screens/costume_cell.h"
#include "screens/costume_detail_panel.h"
#include "screens/costume_ui.h"
#include "screens/dialogue_view.h"
#include "screens/tutorial_manager.h"
#include "screens/ui_factory.h"
#include "screens/ui_manager.h"

namespace mc {

namespace {

using GameUIParts::LocalizedText;

constexpr Vector2 PANEL_SIZE{1500.f, 900.f};
// With 24 between them, two columns take 524, and the 60 added in CELLS_SIZE makes the grid 584
// wide. A third row would need 3 * 250 + 2 * 24 = 798, more than the 640 of height, hence the
// scroll view.
constexpr float CELL_SIZE = 250.f;
constexpr float CELL_SPACING = 24.f;
constexpr int COLUMNS = 2;
// Two rows fit; the cat's row lies below them.
constexpr Vector2 CELLS_SIZE{CELL_SIZE * COLUMNS + CELL_SPACING + 60.f, 640.f};
constexpr Vector2 DETAIL_SIZE{700.f, 760.f};
constexpr Vector2 ACTION_SIZE{460.f, 116.f};
// The dialogue box, from the top of the window: below the first toasts, clear of the gold
// display (top left) and of the bottom bar; the tutor stands to its right.
constexpr Vector2 DIALOGUE_BOX_SIZE{1100.f, 290.f};
constexpr Vector2 DIALOGUE_BOX_POSITION{40.f, -190.f};

// Builds one costume's button. The layers are made from back to front, icon, selection frame, worn
// badge, since a later sibling is drawn over an earlier one.
CostumeCell* BuildCell(GameObject* content, CostumeID id) {
    UIButton* button = GameUIParts::BuildCellButton(
        content, std::string("Cell_") + std::string(CostumeIDName(id)), CELL_SIZE);
    GameObject* cell = button->Owner();
    UIImage* icon = UI::CreateImage("Icon", cell);
    // The pictures on the cell ignore the pointer, so a press on them goes to the button beneath.
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    icon->GetRect()->Stretch(26.f, 26.f, 26.f, 26.f);
    GameObject* frame = GameUIParts::BuildSelectFrame(cell);
    // The worn mark: a sage badge with a tick in the top-right corner.
    UIImage* equip = UI::CreateImage("Equip", cell, nullptr, Theme::SAGE);
    // Half of the badge's 64, which makes it a circle; the tick's margins of 12 leave it 40 wide.
    equip->CornerRadius = 32.f;
    equip->RaycastTarget = false;
    equip->GetRect()->Place({1.f, 1.f}, {1.f, 1.f}, {64.f, 64.f}, {-10.f, -10.f});
    UIImage* tick =
        UI::CreateImage("Tick", equip->Owner(), Theme::UiSprite("Icon_Check"), Theme::CREAM_TEXT);
    tick->RaycastTarget = false;
    tick->GetRect()->Stretch(12.f, 12.f, 12.f, 12.f);
    // The tick is a child of the badge, so switching this one object shows or hides both.
    equip->Owner()->SetActive(false);

    auto* c = cell->AddComponent<CostumeCell>();
    c->SetReferences({button, icon, frame, equip->Owner()});
    return c;
}

// What BuildAction hands back. Cost stays null for a button built without a price.
struct Action {
    UIButton* Button = nullptr;
    UIText* Cost = nullptr;
};

// A wide sage pill; the buy button also carries a coin and the price.
Action BuildAction(GameObject* parent, const char* name, const char* labelKey, bool withPrice) {
    Action a;
    a.Button = UI::CreateButton(name, parent, "", ButtonStyle::Primary);
    a.Button->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, ACTION_SIZE, {0.f, 0.f});
    // The factory's own label goes because the text must sit in the row, beside the coin. The
    // lookup runs before the new "Label" is made, so it can't find that one by mistake.
    GameObject::Destroy(a.Button->Owner()->Find("Label"));
    UIRect* row = UI::CreateRect("Row", a.Button->Owner());
    row->Stretch(30.f, 8.f, 30.f, 8.f);
    auto* layout = row->Owner()->AddComponent<UIHorizontalLayout>();
    layout->Spacing = 12.f;
    layout->ChildAlignment = TextAlignment::MiddleCenter;
    UIText* label =
        LocalizedText("Label", row->Owner(), labelKey, Theme::FONT_HEADING, Theme::CREAM_TEXT);
    label->Bold = true;
    label->Wrap = false;
    label->GetRect()->SizeDelta = {200.f, 70.f};
    // The width follows the text up to this limit, so the row can centre label, coin and price as
    // one group whatever the language.
    label->Owner()->AddComponent<GameUIParts::WidthFitsText>()->MaxWidth = 250.f;
    if (withPrice) {
        UIImage* coin = UI::CreateImage("Coin", row->Owner(), Theme::UiSprite("Icon_Gold"));
        coin->RaycastTarget = false;
        coin->GetRect()->SizeDelta = {56.f, 56.f};
        // Starts empty; the detail panel receives this text as BuyCostText and fills in the price.
        a.Cost = UI::CreateText("Cost", row->Owner(), "", Theme::FONT_HEADING, Color::White());
        a.Cost->Bold = true;
        a.Cost->Wrap = false;
        a.Cost->Outline = Theme::Hex(0x3B2A1E, 0.55f);
        a.Cost->GetRect()->SizeDelta = {140.f, 70.f};
        a.Cost->Owner()->AddComponent<GameUIParts::WidthFitsText>()->MaxWidth = 220.f;
    }
    return a;
}

// The confirmation card shown after a purchase. The caller passes the whole panel, not the detail
// column, so the card is centred over the grid as well, and being made after both it is drawn in
// front of them.
CostumeBuyNoticeView* BuildBuyNotice(GameObject* page) {
    UIImage* card = UI::CreatePanel("BuyNotice", page, PanelStyle::Paper);
    card->GetRect()->Place({0.5f, 0.5f}, {620.f, 640.f}, {0.f, 20.f});
    UIText* title = LocalizedText("Title", card->Owner(), "COSTUME_BUY_NOTICE_TITLE",
                                  Theme::FONT_TITLE, Theme::SAGE_DEEP);
    title->Bold = true;
    title->Wrap = false;
    title->ShrinkToFit = true;
    // From the card's top the title takes 36 to 116, the well 130 to 370 and the name 386 to 450.
    // The button's top edge is at 640 - 40 - 100 = 500, which leaves 50 free above it.
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {540.f, 80.f}, {0.f, -36.f});
    UIImage* well = UI::CreateImage("Well", card->Owner(), nullptr, Theme::HONEY);
    well->CornerRadius = 120.f;
    well->RaycastTarget = false;
    well->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {240.f, 240.f}, {0.f, -130.f});
    UIImage* icon = UI::CreateImage("Icon", well->Owner());
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    icon->GetRect()->Stretch(20.f, 20.f, 20.f, 20.f);
    UIText* name = UI::CreateText("Name", card->Owner(), "", Theme::FONT_HEADING);
    name->Bold = true;
    name->Wrap = false;
    name->ShrinkToFit = true;
    name->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {540.f, 64.f}, {0.f, -386.f});
    UIButton* ok = UI::CreateButton("OkButton", card->Owner(), "", ButtonStyle::Primary);
    ok->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {320.f, 100.f}, {0.f, 40.f});
    // The factory's label is replaced by a localised one, which is looked up by key instead of
    // holding fixed text.
    if (UIText* label = UI::ButtonLabel(ok)) {
        GameObject::Destroy(label->Owner());
    }
    UIText* okLabel = LocalizedText("Label", ok->Owner(), "COSTUME_BUY_NOTICE_OK",
                                    Theme::FONT_HEADING, Theme::CREAM_TEXT);
    okLabel->Bold = true;
    okLabel->Wrap = false;
    okLabel->ShrinkToFit = true;
    okLabel->GetRect()->Stretch(20.f, 6.f, 20.f, 6.f);
    auto* notice = card->Owner()->AddComponent<CostumeBuyNoticeView>();
    notice->SetReferences(icon, name, ok);
    // Hidden only after the references are set, so the view is complete before anything shows it.
    card->Owner()->SetActive(false);
    return notice;
}

// Builds the right-hand column for the selected costume. From its top the well takes 0 to 300, the
// name 309 to 399 and the description 400 to 520; the condition and the buttons are placed from
// the bottom, at 548 to 628 and 636 to 752. A taller description box has only 28 to grow into
// before it meets the condition.
CostumeDetailPanel* BuildDetailPanel(GameObject* panel) {
    UIRect* page = UI::CreateRect("Detail", panel);
    // Anchored to the panel's right edge: its left side is at 1500 - 50 - 700 = 750.
    page->Place({1.f, 0.f}, {1.f, 0.f}, DETAIL_SIZE, {-50.f, 40.f});
    GameObject* p = page->Owner();

    UIImage* well = UI::CreateImage("Well", p, nullptr, Theme::PAPER_DEEP);
    well->CornerRadius = 150.f;
    well->RaycastTarget = false;
    well->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {300.f, 300.f}, {0.f, 0.f});
    UIImage* icon = UI::CreateImage("Icon", well->Owner());
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    icon->GetRect()->Stretch(28.f, 28.f, 28.f, 28.f);
    // While the costume's animal is not adopted: the picture is dimmed under a padlock.
    UIImage* lock = UI::CreateImage("LockDimd", well->Owner(), nullptr, Theme::DIM);
    // The same radius as the well, so the dim covers exactly the round picture. The padlock is its
    // child and comes and goes with it.
    lock->CornerRadius = 150.f;
    lock->RaycastTarget = false;
    lock->GetRect()->Stretch();
    UIImage* padlock = UI::CreateImage("Padlock", lock->Owner(), Theme::UiSprite("Icon_Lock"));
    padlock->RaycastTarget = false;
    padlock->PreserveAspect = true;
    padlock->GetRect()->Place({0.5f, 0.5f}, {120.f, 120.f});

    UIText* name = UI::CreateText("Name", p, "", Theme::FONT_TITLE);
    name->Bold = true;
    name->Wrap = false;
    name->ShrinkToFit = true;
    // A line of the title's size high, so only a name too wide for it shrinks.
    name->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {660.f, 90.f}, {0.f, -309.f});
    UIText* desc = UI::CreateText("Desc", p, "", Theme::FONT_SMALL, Theme::INK_SOFT);
    desc->Wrap = true;
    desc->ShrinkToFit = true;
    desc->Alignment = TextAlignment::UpperCenter;
    desc->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {620.f, 120.f}, {0.f, -400.f});
    UIText* condition = UI::CreateText("Condition", p, "", Theme::FONT_SMALL, Theme::BERRY);
    condition->Bold = true;
    condition->Wrap = true;
    condition->ShrinkToFit = true;
    condition->Alignment = TextAlignment::MiddleCenter;
    condition->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {640.f, 80.f}, {0.f, 132.f});

    // The buy button and the dim laid over it while the condition is not met (a sibling
    // drawn after it, so it also takes the clicks).
    UIRect* actions = UI::CreateRect("Actions", p);
    // The area is exactly one button in size, and both buttons are placed at its bottom centre, so
    // they cover each other and only one should be active at a time.
    actions->Place({0.5f, 0.f}, {0.5f, 0.f}, ACTION_SIZE, {0.f, 8.f});
    Action buy = BuildAction(actions->Owner(), "BuyButton", "COSTUME_BUY_BUTTON", true);
    Action equip = BuildAction(actions->Owner(), "EquipButton", "COSTUME_EQUIP_BUTTON", false);
    UIImage* buyDim =
        UI::CreateImage("BuyButtonDimd", actions->Owner(), nullptr, Theme::Hex(0xFFF6E6, 0.6f));
    // Half the button's height, 58, gives the dim the same round ends as a pill of that size. It
    // also lies over the equip button, so it has to be off while that one is offered.
    buyDim->CornerRadius = ACTION_SIZE.y * 0.5f;
    buyDim->GetRect()->Stretch();
    // The worn costume: neither button, the "Wearing" note instead.
    UIText* wearing = LocalizedText("Wearing", actions->Owner(), "COSTUME_EQUIPPED",
                                    Theme::FONT_HEADING, Theme::SAGE_DEEP);
    wearing->Bold = true;
    wearing->Wrap = false;
    wearing->GetRect()->Stretch();

    CostumeBuyNoticeView* notice = BuildBuyNotice(panel);

    auto* detail = p->AddComponent<CostumeDetailPanel>();
    // The dim, the padlock layer, the condition and the "Wearing" note go in as objects because
    // they are switched as a whole. This function leaves them all active; which of them fit the
    // selected costume is for the panel to settle.
    CostumeDetailPanel::References r;
    r.CostumeIcon = icon;
    r.NameText = name;
    r.DescText = desc;
    r.BuyCostText = buy.Cost;
    r.BuyButton = buy.Button;
    r.EquipButton = equip.Button;
    r.BuyButtonDimd = buyDim->Owner();
    r.LockDimd = lock->Owner();
    r.ConditionTextGO = condition->Owner();
    r.ConditionText = condition;
    r.CostumeBuyNoticeView = notice;
    r.WearingGO = wearing->Owner();
    detail->SetReferences(r);
    return detail;
}

}  // namespace

// Builds the grid on the left, the divider and the detail column, then gives them to one CostumeUI
// on the screen's root.
CostumeUI* BuildCostumeUI(GameObject* screens) {
    const GameUIParts::ScreenPanel screen =
        GameUIParts::BuildScreenPanel(screens, "CostumeUI", "Panel", "COSTUME_TITLE",
                                      {PANEL_SIZE, {0.f, 0.f}, {900.f, 90.f}, -31.f});
    UIScrollView* scroll = GameUIParts::BuildCellGrid(
        screen.Panel,
        {CELLS_SIZE, {50.f, 60.f}, CELL_SIZE, COLUMNS, CELL_SPACING, {10.f, 30.f, 16.f, 16.f}});
    GameObject* content = scroll->Content->Owner();
    std::vector<CostumeCell*> cells;
    // Cells follow the order of ALL_COSTUME_IDS, two to a row, so reordering that list rearranges
    // the screen and a new id gets a cell without a change here.
    for (CostumeID id : ALL_COSTUME_IDS) cells.push_back(BuildCell(content, id));
    // Repeats the grid's offset of 50: 50 + 584 + 40 = 674, which leaves 76 before the detail
    // column at 750. Moving the grid means changing this number too.
    GameUIParts::BuildDivider(screen.Panel, 700.f, {50.f + CELLS_SIZE.x + 40.f, 70.f});

    CostumeDetailPanel* detail = BuildDetailPanel(screen.Panel);
    UIButton* exit = GameUIParts::BuildCornerCloseButton(screen.Panel, "ExitButton");

    auto* view = screen.Root->AddComponent<CostumeUI>();
    // The list is moved into the view, so cells must not be used after this line.
    view->SetReferences(std::move(cells), detail, scroll, exit);
    screen.Root->SetActive(false);
    return view;
}

// Builds the tutorial's speech box and the tutor's picture under the HUD, hidden until the view is
// shown.
DialogueView* BuildDialogueView(GameObject* hud) {
    UIRect* layer = UI::CreateRect("DialogueView", hud);
    GameObject* root = layer->Owner();

    // The text box is the skip button; the rest of the window stays free, so the player
    // can open the book while reading.
    UIImage* box = UI::CreateImage("Box", root, Theme::UiSprite("DialogueBox"));
    box->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, DIALOGUE_BOX_SIZE, DIALOGUE_BOX_POSITION);
    // The button is added to a plain image instead of coming from the factory, so its
    // TargetGraphic is set by hand.
    auto* skip = box->Owner()->AddComponent<UIButton>();
    skip->TargetGraphic = box;
    // A slight press is enough on a box this wide: at 0.99 it shrinks from 1100 to 1089.
    skip->Looks.PressedScale = 0.99f;
    UIText* text = UI::CreateText("Text", box->Owner(), "", Theme::FONT_HEADING);
    text->Wrap = true;
    text->ShrinkToFit = true;
    text->Alignment = TextAlignment::MiddleLeft;
    text->GetRect()->Stretch(70.f, 70.f, 70.f, 40.f);
    UIText* arrow =
        LocalizedText("Arrow", box->Owner(), "DIALOGUE_NEXT", Theme::FONT_SMALL, Theme::SAGE_DEEP);
    arrow->Bold = true;
    arrow->Wrap = false;
    arrow->Alignment = TextAlignment::MiddleRight;
    arrow->GetRect()->Place({1.f, 0.f}, {1.f, 0.f}, {300.f, 44.f}, {-60.f, 26.f});
    // The hint starts hidden; the view gets its object and can show it when there is something to
    // go on to.
    arrow->Owner()->SetActive(false);

    // The tutor leans in from the right of the box.
    UIImage* tutor = UI::CreateImage("Character", root, Theme::UiSprite("Tutor_Happy"));
    // The picture overlaps the box and is drawn over it, so it must let presses through to the
    // skip button.
    tutor->RaycastTarget = false;
    tutor->PreserveAspect = true;
    // The picture's left edge hangs from the window's top centre at 40 + 550 - 30 = 560. The box
    // ends at 590, so the two overlap by 30, and the picture's top is 10 above the box's. Both
    // values derive from the box constants, so the tutor moves along with the box.
    tutor->GetRect()->Place({0.5f, 1.f}, {0.f, 1.f}, {320.f, 320.f},
                            {DIALOGUE_BOX_POSITION.x + DIALOGUE_BOX_SIZE.x * 0.5f - 30.f,
                             DIALOGUE_BOX_POSITION.y + 10.f});

    auto* view = root->AddComponent<DialogueView>();
    DialogueView::References r;
    r.DialogueText = text;
    r.Arrow = arrow->Owner();
    r.CharacterImage = tutor;
    r.HappyImage = Theme::UiSprite("Tutor_Happy");
    r.SadImage = Theme::UiSprite("Tutor_Sad");
    r.SkipButton = skip;
    view->SetReferences(r);
    root->SetActive(false);
    return view;
}

// Needs ui.Screens and ui.Hud as parents. The hub and the tutorial manager may be missing: both
// views are still built, just not connected. TutorialManager has to exist before this call for the
// dialogue to reach it.
void BuildCostumeAndTutorialUI(GameUIRefs& ui) {
    CostumeUI* costumes = BuildCostumeUI(ui.Screens);
    if (ui.Hub != nullptr) {
        ui.Hub->SetCostumeUI({[costumes] { costumes->Show(); }, [costumes] { costumes->Hide(); }});
    }
    DialogueView* dialogue = BuildDialogueView(ui.Hud);
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->SetDialogueView(dialogue);
        // The first adoption ends the tutorial: a dialogue still open has said its piece.
        tutorial->OnEndTutorial
            .Subscribe([dialogue] {
                // The tutorial can end with no dialogue open, and then there is nothing to close.
                if (dialogue->IsShown()) dialogue->Close();
            })
            .Release();
    }
}

}  // namespace mc
