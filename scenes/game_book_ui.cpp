// The collection book and the unlock view of the game scene: their objects, look and
// animation (BuildCollectionView, BuildUnlockView in scenes/game_ui.h).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/ui/ui_canvas_group.h"
#include "scenes/game_ui.h"
#include "scenes/game_ui_parts.h"
#include "screens/collection_cell.h"
#include "screens/collection_cells_panel.h"
#include "screens/collection_detail_panel.h"
#include "screens/collection_view.h"
#include "screens/ui_factory.h"
#include "screens/unlock_view.h"

namespace mc {

namespace {

using GameUIParts::LocalizedText;

// ---- the book ----

constexpr Vector2 BOOK_SIZE{1600.f, 920.f};
// Fixed number of cells made up front: 20 in 4 columns gives 5 rows, of which 3 are in view. More
// kinds than this need a higher count here.
constexpr int BOOK_CELL_COUNT = 20;  // one per kind of the shipped catalogue
constexpr int BOOK_COLUMNS = 4;
constexpr float CELL_SIZE = 184.f;
constexpr float CELL_SPACING = 16.f;
constexpr float CELL_PAD = 14.f;  // above the first row and below the last
// The list shows three whole rows; the wheel moves it one row a notch and the keyboard
// whole rows too (CollectionCellsPanel::ScrollToCell), so at rest no row is cut.
constexpr int VISIBLE_ROWS = 3;
// The height follows from the rows: 3 * 184 + 2 * 16 + 2 * 14 = 612. The width is set by hand and
// has to hold 4 * 184 + 3 * 16 = 784 for the columns plus 32 for the side padding, 816 of 850.
constexpr Vector2 CELLS_SIZE{
    850.f, VISIBLE_ROWS* CELL_SIZE + (VISIBLE_ROWS - 1) * CELL_SPACING + 2.f * CELL_PAD};
// Centred in the height the page takes beside it.
constexpr Vector2 CELLS_POSITION{44.f, 44.f + (740.f - CELLS_SIZE.y) * 0.5f};
// Placed 44 in from the right, the page starts at 1600 - 44 - 620 = 936, just right of the list,
// which ends at 44 + 850 = 894.
constexpr Vector2 DETAIL_SIZE{620.f, 760.f};
constexpr Vector2 BUY_BUTTON_SIZE{460.f, 120.f};
// The title's rectangle is a line of the title's size high (a lower one would shrink it).
constexpr Vector2 TITLE_SIZE{900.f, 90.f};
constexpr float TITLE_TOP = -31.f;

// Makes one hidden cell; the index only goes into its name. Shadow and icon share one 150-unit
// square, so the silhouette covers the same spot as the animal, and the selection frame comes last
// to lie on top.
CollectionCell* BuildCell(GameObject* content, int index) {
    UIButton* button =
        GameUIParts::BuildCellButton(content, "Cell_" + std::to_string(index), CELL_SIZE);
    GameObject* cell = button->Owner();
    UIImage* shadow = UI::CreateImage("Shadow", cell);
    // The pictures ignore the pointer, so a click on them counts as one on the cell's button.
    shadow->RaycastTarget = false;
    shadow->PreserveAspect = true;
    shadow->GetRect()->Place({0.5f, 0.5f}, {150.f, 150.f});
    UIImage* icon = UI::CreateImage("Icon", cell);
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    icon->GetRect()->Place({0.5f, 0.5f}, {150.f, 150.f});
    GameObject* frame = GameUIParts::BuildSelectFrame(cell);

    auto* c = cell->AddComponent<CollectionCell>();
    // Filled by position: button, icon, shadow, frame. Icon and shadow have the same type, so
    // swapping them would compile and show the wrong picture.
    c->SetReferences({button, icon, shadow, frame});
    cell->SetActive(false);
    return c;
}

// Builds the scrolling grid, fills its content with the cells and puts the panel component on the
// scroll view's own object. The cells are handed over in index order.
CollectionCellsPanel* BuildCellsPanel(GameObject* book) {
    UIScrollView* scroll = GameUIParts::BuildCellGrid(book, {CELLS_SIZE,
                                                             CELLS_POSITION,
                                                             CELL_SIZE,
                                                             BOOK_COLUMNS,
                                                             CELL_SPACING,
                                                             {8.f, 24.f, CELL_PAD, CELL_PAD}});
    // One row with its gap, 184 + 16 = 200. It has to follow the cell size, or the list would come
    // to rest with a row cut.
    scroll->ScrollSensitivity = CELL_SIZE + CELL_SPACING;
    GameObject* content = scroll->Content->Owner();
    std::vector<CollectionCell*> cells;
    for (int i = 0; i < BOOK_CELL_COUNT; ++i) cells.push_back(BuildCell(content, i));
    auto* panel = scroll->Owner()->AddComponent<CollectionCellsPanel>();
    panel->SetCells(std::move(cells));
    panel->SetScrollRect(scroll);
    return panel;
}

// A wide pill with its action, a coin and the price, which pulses while affordable.
GameUIParts::PriceButton BuildBuyButton(GameObject* parent, const char* name,
                                        const char* labelKey) {
    GameUIParts::PriceButtonLook look;
    look.Size = BUY_BUTTON_SIZE;
    look.Position = {0.f, 8.f};
    look.Pulse = true;
    return GameUIParts::BuildPriceButton(parent, name, labelKey, look);
}

// Lays out the page for one animal, from the top down: well 6 to 306, name 311 to 401, income from
// 400, description 472 to 612. The buy buttons stand on the bottom and reach up to 760 - 8 - 120 =
// 632, so a taller description would run into them.
CollectionDetailPanel* BuildDetailPanel(GameObject* book) {
    UIRect* page = UI::CreateRect("Detail", book);
    page->Place({1.f, 0.f}, {1.f, 0.f}, DETAIL_SIZE, {-44.f, 40.f});
    GameObject* p = page->Owner();

    UIImage* well = UI::CreateImage("Well", p, nullptr, Theme::PAPER_DEEP);
    // Half the side of 300, which makes the square a circle.
    well->CornerRadius = 150.f;
    well->RaycastTarget = false;
    well->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {300.f, 300.f}, {0.f, -6.f});
    UIImage* shadow = UI::CreateImage("Shadow", well->Owner());
    shadow->RaycastTarget = false;
    shadow->PreserveAspect = true;
    // The shadow and the icon get the same inset, so they lie exactly over each other; the icon is
    // made later and is in front.
    shadow->GetRect()->Stretch(24.f, 24.f, 24.f, 24.f);
    UIImage* icon = UI::CreateImage("Icon", well->Owner());
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    icon->GetRect()->Stretch(24.f, 24.f, 24.f, 24.f);

    UIText* name = UI::CreateText("Name", p, "", Theme::FONT_TITLE);
    name->Bold = true;
    name->Wrap = false;
    name->ShrinkToFit = true;
    // As tall as a line of the title's size, so only a name too wide for it shrinks.
    name->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {600.f, TITLE_SIZE.y}, {0.f, -311.f});

    UIRect* incomeRow = UI::CreateRect("Income", p);
    incomeRow->Place({0.5f, 1.f}, {0.5f, 1.f}, {600.f, 56.f}, {0.f, -400.f});
    GameUIParts::CoinAmount income =
        GameUIParts::BuildCoinAmount(incomeRow->Owner(), 48.f, Theme::FONT_BODY, Theme::SAGE_DEEP);

    // Text of any length has to fit 560 by 140: it wraps first and then shrinks.
    UIText* desc = UI::CreateText("Desc", p, "", Theme::FONT_SMALL, Theme::INK_SOFT);
    desc->Wrap = true;
    desc->ShrinkToFit = true;
    desc->Alignment = TextAlignment::UpperCenter;
    desc->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {560.f, 140.f}, {0.f, -472.f});

    // Both buttons are built at the same position, so they are meant to be shown one at a time.
    // The panel gets both and has to choose.
    GameUIParts::PriceButton adopt = BuildBuyButton(p, "AdoptButton", "BOOK_ADOPT_BUTTON");
    GameUIParts::PriceButton edit = BuildBuyButton(p, "EditButton", "BOOK_EDIT_BUTTON");

    auto* panel = p->AddComponent<CollectionDetailPanel>();
    CollectionDetailPanel::References r;
    r.NameText = name;
    r.IncomeText = income.Amount;
    r.DescText = desc;
    r.AnimalIcon = icon;
    r.AnimalIconShadow = shadow;
    r.AdoptButton = adopt.Button;
    r.AdoptCostText = adopt.Cost;
    r.AdoptButtonFrame_ON = adopt.FrameOn;
    r.AdoptButtonFrame_OFF = adopt.FrameOff;
    r.EditButton = edit.Button;
    r.EditCostText = edit.Cost;
    r.EditButtonFrame_ON = edit.FrameOn;
    r.EditButtonFrame_OFF = edit.FrameOff;
    // Takes the Pulse part of the price button, not the button's own object.
    r.AdoptGO = adopt.Pulse;
    panel->SetReferences(r);
    // Hidden at first, as the name, income and description are still empty.
    p->SetActive(false);
    return panel;
}

// ---- the unlock view ----

constexpr Vector2 CARD_SIZE{900.f, 780.f};
// Shared by the glow, the well, the confetti and the clip's position keys, so the burst starts at
// the middle of the well wherever that is moved.
constexpr Vector2 WELL_CENTRE{0.f, 60.f};  // from the card's centre

// One bit of confetti. BuildUnlockView takes size and tint from it, and the clip takes the
// flight's end.
struct Confetto {
    Vector2 To;  // from the well's centre
    float Size;
    Color Tint;
};
constexpr std::array<Confetto, 8> CONFETTI{{
    {{-250.f, 150.f}, 26.f, Theme::HONEY},
    {{-300.f, -20.f}, 20.f, Theme::SAGE},
    {{-230.f, -170.f}, 24.f, Theme::BERRY},
    {{250.f, 160.f}, 22.f, Theme::SAGE},
    {{310.f, 10.f}, 26.f, Theme::BERRY},
    {{220.f, -160.f}, 20.f, Theme::HONEY},
    {{-130.f, -210.f}, 18.f, Theme::BERRY},
    {{140.f, -214.f}, 18.f, Theme::HONEY},
}};
// Falls between 0.85 s, when the silhouette begins to go, and 1.2 s, when the animal is fully
// there.
constexpr float UNLOCK_SOUND_TIME = 0.95f;
// The last fade ends at 2.6 s, so the finished card stands still for 0.8 s before the view hands
// over.
constexpr float UNLOCK_LENGTH = 3.4f;

// The card arrives, the silhouette turns into the animal with a little pop (and its
// sound), the name and the next step fade in; at the end the view hands over.
std::shared_ptr<const AnimatorController> UnlockController() {
    // Made once and shared. The paths in the clip start at the object with the Animator and are
    // built from the names given in BuildUnlockView, so a rename there has to be repeated here.
    static std::shared_ptr<const AnimatorController> c = [] {
        auto clip = std::make_shared<AnimationClip>("UnlockShow", UNLOCK_LENGTH);
        // The root is the dimming image itself, so its alpha stops a little above the theme's dim
        // value; going to 1 would hide the game completely. The card has alpha keys of its own on
        // the next line.
        clip->KeyAlpha(0.f, 0.f).KeyAlpha(0.3f, Theme::DIM.a + 0.15f);
        clip->KeyAlpha(0.f, 0.f, "Card").KeyAlpha(0.3f, 1.f, "Card");
        clip->KeyScale(0.f, 0.82f, "Card", KeyInterp::Smooth).KeyScale(0.35f, 1.f, "Card");
        const char* shadow = "Card/Well/Shadow";
        const char* icon = "Card/Well/Icon";
        // The key at 0.85 s repeats the first value to hold it; without it the change would begin
        // at 0. The silhouette fades out until 1.25 s while the animal fades in until 1.2 s, so
        // the two overlap and the well is not empty in between.
        clip->KeyAlpha(0.f, 1.f, shadow).KeyAlpha(0.85f, 1.f, shadow).KeyAlpha(1.25f, 0.f, shadow);
        clip->KeyAlpha(0.f, 0.f, icon).KeyAlpha(0.85f, 0.f, icon).KeyAlpha(1.2f, 1.f, icon);
        // The animal waits at 70 %, still invisible, overshoots to 114 % at 1.15 s and settles at
        // 100 % at 1.4 s. This is the pop.
        clip->KeyScale(0.f, 0.7f, icon).KeyScale(0.85f, 0.7f, icon, KeyInterp::Smooth);
        clip->KeyScale(1.15f, 1.14f, icon, KeyInterp::Smooth).KeyScale(1.4f, 1.f, icon);
        struct FadeIn {
            const char* Path;
            float From;
        };
        // The name fades in from 1.05 to 1.4 s and the next step from 1.5 to 1.85 s, so they are
        // read one after the other. The second key holds the text invisible until its start.
        for (FadeIn f : {FadeIn{"Card/Name", 1.05f}, FadeIn{"Card/Next", 1.5f}}) {
            clip->KeyAlpha(0.f, 0.f, f.Path).KeyAlpha(f.From, 0.f, f.Path);
            clip->KeyAlpha(f.From + 0.35f, 1.f, f.Path);
        }
        // A warm glow swells behind the animal and bits of confetti fly out as it appears.
        const char* glow = "Card/Glow";
        clip->KeyAlpha(0.f, 0.f, glow).KeyAlpha(0.85f, 0.f, glow).KeyAlpha(1.15f, 0.55f, glow);
        // Sinks back to a faint 0.3 and stays there until the end of the clip.
        clip->KeyAlpha(2.4f, 0.3f, glow);
        clip->KeyScale(0.f, 0.5f, glow).KeyScale(0.85f, 0.5f, glow, KeyInterp::Smooth);
        clip->KeyScale(1.3f, 1.f, glow);
        // Runs over the same array as the loop that creates the bits, so the numbers in the names
        // agree. The first bit, for example, flies from (0, 60) to (-250, 210).
        for (std::size_t i = 0; i < CONFETTI.size(); ++i) {
            const std::string path = "Card/Confetti_" + std::to_string(i);
            clip->KeyPosition(0.f, WELL_CENTRE, path);
            clip->KeyPosition(0.85f, WELL_CENTRE, path, KeyInterp::Smooth);
            clip->KeyPosition(1.5f, WELL_CENTRE + CONFETTI[i].To, path);
            // Invisible while the bits wait in the middle, fully there 0.1 s after they set off,
            // then held until 1.9 s and gone at 2.6 s, well after they have landed at 1.5 s.
            clip->KeyAlpha(0.f, 0.f, path).KeyAlpha(0.85f, 0.f, path).KeyAlpha(0.95f, 1.f, path);
            clip->KeyAlpha(1.9f, 1.f, path).KeyAlpha(2.6f, 0.f, path);
        }
        clip->AddEvent(UNLOCK_SOUND_TIME, UnlockView::SOUND_EVENT);
        // Placed at the very end of the clip. Shortening the clip without this constant would
        // leave the event behind its end, and the view waits for it to hand over.
        clip->AddEvent(UNLOCK_LENGTH, UnlockView::FINISH_EVENT);
        auto ctrl = std::make_shared<AnimatorController>();
        // One state with no transitions and no trigger, so the clip is all this controller can
        // play.
        ctrl->AddState("Show", clip);
        return ctrl;
    }();
    return c;
}

}  // namespace

// Puts the list on the left and the page on the right of the divider, then gives both panels and
// the exit button to the view on the root. The book is returned hidden.
CollectionView* BuildCollectionView(GameObject* screens) {
    const GameUIParts::ScreenPanel screen =
        GameUIParts::BuildScreenPanel(screens, "CollectionView", "Book", "BOOK_TITLE",
                                      {BOOK_SIZE, {0.f, 0.f}, TITLE_SIZE, TITLE_TOP});
    // 44 + 850 + 38 = 932, between the list's right edge at 894 and the page's left edge at 936.
    GameUIParts::BuildDivider(screen.Panel, 700.f, {44.f + CELLS_SIZE.x + 38.f, 60.f});

    CollectionCellsPanel* cells = BuildCellsPanel(screen.Panel);
    CollectionDetailPanel* detail = BuildDetailPanel(screen.Panel);
    UIButton* exit = GameUIParts::BuildCornerCloseButton(screen.Panel, "ExitButton");

    auto* view = screen.Root->AddComponent<CollectionView>();
    view->SetCellsPanel(cells);
    view->SetDetailPanel(detail);
    view->SetExitButton(exit);
    screen.Root->SetActive(false);
    return view;
}

// Creates the objects that UnlockController animates, so the names and the nesting here are the
// clip's paths: root, then Card, then Well with Shadow and Icon. The order of creation sets the
// depth: glow, confetti, well, then the texts.
UnlockView* BuildUnlockView(GameObject* screens) {
    UIImage* dim = UI::CreateBlocker("UnlockView", screens, Theme::DIM);
    GameObject* root = dim->Owner();
    // The whole view is one button: a click skips to the hand-off once the animal shows.
    auto* skip = root->AddComponent<UIButton>();
    // The button covers the whole window, so the usual looks would tint the dimming on hover and
    // shrink the entire view on a press. White and a scale of 1 leave it unchanged.
    skip->Looks = SelectableLooks{};
    skip->Looks.Highlighted = skip->Looks.Pressed = Color::White();
    skip->Looks.PressedScale = 1.f;

    UIImage* card = UI::CreatePanel("Card", root, PanelStyle::Paper);
    card->RaycastTarget = false;
    card->GetRect()->Place({0.5f, 0.5f}, CARD_SIZE, {0.f, 10.f});
    // The group is what the clip fades as "Card". It also lets clicks through, so a click on the
    // card reaches the root's button like one beside it.
    card->Owner()->AddComponent<UICanvasGroup>()->BlocksRaycasts = false;
    UIImage* glow = UI::CreateImage("Glow", card->Owner(), nullptr, Theme::HONEY);
    // Half of 440, a circle. It is 30 units wider than the well on each side, which is the ring of
    // light that can be seen.
    glow->CornerRadius = 220.f;
    glow->RaycastTarget = false;
    glow->GetRect()->Place({0.5f, 0.5f}, {440.f, 440.f}, WELL_CENTRE);
    // Made before the well, so the bits come out from behind it. The radius follows the size: a
    // bit of 20 gets corners of 6.
    for (std::size_t i = 0; i < CONFETTI.size(); ++i) {
        UIImage* bit = UI::CreateImage("Confetti_" + std::to_string(i), card->Owner(), nullptr,
                                       CONFETTI[i].Tint);
        bit->CornerRadius = CONFETTI[i].Size * 0.3f;
        bit->RaycastTarget = false;
        bit->GetRect()->Place({0.5f, 0.5f}, {CONFETTI[i].Size, CONFETTI[i].Size}, WELL_CENTRE);
    }
    UIImage* well = UI::CreateImage("Well", card->Owner(), nullptr, Theme::PAPER_DEEP);
    well->CornerRadius = 190.f;
    well->RaycastTarget = false;
    well->GetRect()->Place({0.5f, 0.5f}, {380.f, 380.f}, WELL_CENTRE);
    // Silhouette and animal fill the same rectangle, inset by 30 to a 320-unit square, so one can
    // turn into the other without a jump.
    UIImage* shadow = UI::CreateImage("Shadow", well->Owner());
    shadow->RaycastTarget = false;
    shadow->PreserveAspect = true;
    shadow->GetRect()->Stretch(30.f, 30.f, 30.f, 30.f);
    UIImage* icon = UI::CreateImage("Icon", well->Owner());
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    icon->GetRect()->Stretch(30.f, 30.f, 30.f, 30.f);

    // After the glow, so the title stays on top of it.
    UIText* title =
        LocalizedText("Title", card->Owner(), "UNLOCK_TITLE", Theme::FONT_TITLE, Theme::SAGE_DEEP);
    title->Bold = true;
    title->Wrap = false;
    title->ShrinkToFit = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {780.f, 84.f}, {0.f, -44.f});

    // Left empty for the view to fill in. Counted from the card's bottom it spans 140 to 224,
    // above the next step at 66 to 126 and below the well, which starts at 260.
    UIText* name = UI::CreateText("Name", card->Owner(), "", Theme::FONT_TITLE);
    name->Bold = true;
    name->Wrap = false;
    name->ShrinkToFit = true;
    name->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {780.f, 84.f}, {0.f, 140.f});
    UIText* next =
        LocalizedText("Next", card->Owner(), "UNLOCK_NEXT", Theme::FONT_BODY, Theme::INK_SOFT);
    next->Wrap = false;
    next->ShrinkToFit = true;
    next->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {780.f, 60.f}, {0.f, 66.f});

    // Sits on the root, because the clip's paths begin with "Card" and its keys without a path
    // fade the root's own image.
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(UnlockController());
    auto* view = root->AddComponent<UnlockView>();
    UnlockView::References r;
    r.NameText = name;
    r.AnimalIcon = icon;
    r.AnimalShadowIcon = shadow;
    r.Animator = animator;
    r.SkipButton = skip;
    view->SetReferences(r);
    // Switched off last, when the view has its references and the animator its controller.
    root->SetActive(false);
    return view;
}

}  // namespace mc
