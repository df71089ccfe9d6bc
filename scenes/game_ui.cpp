#include "scenes/game_ui.h"

#include <memory>

#include "core/localization_manager_help.h"
#include "platform/animation/animator.h"
#include "platform/runtime/object.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_ui_parts.h"
#include "scenes/game_wallet_ui.h"
#include "screens/toast_manager.h"
#include "screens/toast_message.h"
#include "screens/ui_factory.h"
#include "screens/ui_manager.h"
#include "world/focus_view.h"

namespace mc {

namespace {

// ---- the bottom bar ----

constexpr float BAR_BUTTON_SIZE = 112.f;        // the round button
constexpr Vector2 BAR_SLOT_SIZE{150.f, 160.f};  // the button with its label under it
constexpr float BAR_MARGIN = 24.f;
constexpr float BAR_HEIGHT = BAR_SLOT_SIZE.y + 28.f;  // the places with the padding
// From the screen's bottom edge to the bar's top, in canvas units.
constexpr float BAR_COVER_HEIGHT = BAR_MARGIN + BAR_HEIGHT;

// The bar's "CollectionInit": the book button pops in.
std::shared_ptr<const AnimatorController> BottomBarController() {
    // Built on the first call and then shared as const, so a rebuilt scene reuses the same clip.
    static std::shared_ptr<const AnimatorController> c = [] {
        auto pop = std::make_shared<AnimationClip>("CollectionInit", 0.6f);
        // The path starts at the bar, where the animator sits, and goes through the names given in
        // BarButton and BuildBottomBar. Renaming either object cuts the clip off from the picture.
        const char* path = "Collection/Round";
        // The scale overshoots to 1.18 halfway and settles at 1 at 0.6 s, the clip's full length.
        pop->KeyScale(0.f, 0.3f, path, KeyInterp::Smooth)
            .KeyScale(0.3f, 1.18f, path, KeyInterp::Smooth)
            .KeyScale(0.6f, 1.f, path);
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddTrigger("CollectionInit");
        ctrl->AddState("Idle");
        ctrl->AddState("CollectionInit", pop);
        // Leaving from any state, itself included, lets a second trigger restart the pop while the
        // first is still playing.
        ctrl->AddTransition(std::string(AnimatorController::ANY_STATE), "CollectionInit")
            .When(AnimatorCondition::IsSet("CollectionInit"))
            .AllowSelf();
        ctrl->AddTransition("CollectionInit", "Idle").AtExitTime(1.f);
        return ctrl;
    }();
    return c;
}

// One place of the bar: a round icon button with its name under it. The whole place is
// the button (a press on the label counts), the round picture shows its state.
UIButton* BarButton(GameObject* bar, const char* name, const char* icon, const char* labelKey) {
    // The transparent image covers the whole slot to give the button its click area; the round
    // picture and the icon let the pointer through to it.
    UIImage* hit = UI::CreateImage(name, bar, nullptr, Color::Clear());
    hit->GetRect()->SizeDelta = BAR_SLOT_SIZE;
    GameObject* slot = hit->Owner();
    auto* button = slot->AddComponent<UIButton>();

    UIImage* round = UI::CreateImage("Round", slot, Theme::UiSprite("ButtonRound"));
    round->RaycastTarget = false;
    // Without the sprite a plain disc stands in: a corner radius of 56 on a 112 square makes a
    // circle.
    if (!round->Sprite) {
        round->Color = Theme::PAPER;
        round->CornerRadius = BAR_BUTTON_SIZE * 0.5f;
        round->Shadow = true;
    }
    round->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {BAR_BUTTON_SIZE, BAR_BUTTON_SIZE}, {});
    button->TargetGraphic = round;
    UIImage* picture = UI::CreateImage("Icon", round->Owner(), Theme::UiSprite(icon));
    picture->RaycastTarget = false;
    // Insets of 18 on each side leave a 76 x 76 icon inside the 112 button.
    picture->GetRect()->Stretch(18.f, 18.f, 18.f, 18.f);

    // BuildBottomBar finds this text by the name "Label", so the two must change together.
    UIText* label = GameUIParts::LocalizedText("Label", slot, labelKey, Theme::FONT_SMALL);
    label->Bold = true;
    label->Wrap = false;
    // This holds only until the label joins SameFontSize, which switches it off and sets the size
    // for the whole bar.
    label->ShrinkToFit = true;
    label->Outline = Theme::PAPER;
    label->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {BAR_SLOT_SIZE.x, 40.f}, {0.f, 0.f});
    return button;
}

// ---- toasts ----

constexpr Vector2 TOAST_SIZE{1000.f, 120.f};
constexpr float TOAST_SPACING = 14.f;

// A toast slides down into its place, stays, fades, and its clip's last event removes it.
std::shared_ptr<const AnimatorController> ToastController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto clip = std::make_shared<AnimationClip>("ToastShow", 2.6f);
        clip->KeyAlpha(0.f, 0.f).KeyAlpha(0.25f, 1.f).KeyAlpha(2.1f, 1.f).KeyAlpha(2.6f, 0.f);
        // The bubble starts 40 units above its slot and lands after 0.3 s, just after it has
        // become opaque.
        clip->KeyPosition(0.f, {0.f, 40.f}, "", KeyInterp::Smooth).KeyPosition(0.3f, {0.f, 0.f});
        // The event sits at the clip's very end, where alpha has reached 0, so the removal is not
        // seen. Keep its time equal to the clip length when changing either.
        clip->AddEvent(2.6f, ToastMessage::DESTROY_EVENT);
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Show", clip);
        return ctrl;
    }();
    return c;
}

// The game's toast template: a slot holds the toast's place in the manager's column, and
// the bubble inside it moves and fades with its clip (the column places only the slots).
ToastMessage* MakeToast(GameObject* parent) {
    UIRect* slot = UI::CreateRect("Toast", parent);
    slot->Place({0.5f, 1.f}, TOAST_SIZE);
    auto* toast = slot->Owner()->AddComponent<ToastMessage>();
    UIImage* bubble = UI::CreatePanel("Bubble", slot->Owner(), PanelStyle::Bark);
    bubble->SetSpritePath("UI/Toast");
    bubble->RaycastTarget = false;
    bubble->GetRect()->Stretch();
    // Toasts never catch the pointer: the world and the screens under them stay usable.
    bubble->Owner()->AddComponent<UICanvasGroup>()->BlocksRaycasts = false;
    UIText* label =
        UI::CreateText("Message", bubble->Owner(), "", Theme::FONT_BODY, Theme::CREAM_TEXT);
    // In the 1000 x 120 toast these insets leave 872 x 90 units for one line; a longer message
    // gets smaller instead of wrapping.
    label->GetRect()->Stretch(64.f, 18.f, 64.f, 12.f);
    label->ShrinkToFit = true;
    label->Wrap = false;
    toast->SetMessageText(label);
    auto* anim = bubble->Owner()->AddComponent<Animator>();
    anim->SetController(ToastController());
    // A toast plays out even while the game's clock is stopped.
    anim->UseUnscaledTime = true;
    // The animator is on the bubble and the ToastMessage on the slot above it, so this handler
    // carries the clip's event across. Removing it would leave finished toasts in the column.
    anim->BindEvent(ToastMessage::DESTROY_EVENT, [toast] { toast->DestroyToast(); });
    return toast;
}

}  // namespace

GameBarButtons BuildBottomBar(GameObject* hud) {
    UIImage* bar = UI::CreatePanel("BottomBar", hud, PanelStyle::Plain);
    bar->Color = Theme::Hex(0xFFF6E6, 0.9f);
    bar->CornerRadius = 48.f;
    bar->GetRect()->Place({1.f, 0.f}, {1.f, 0.f}, {BAR_SLOT_SIZE.x, BAR_HEIGHT},
                          {-BAR_MARGIN, BAR_MARGIN});
    auto* row = bar->Owner()->AddComponent<UIHorizontalLayout>();
    row->Spacing = 4.f;
    row->FitContent = true;
    row->ChildAlignment = TextAlignment::MiddleCenter;
    row->Pad = {22.f, 22.f, 14.f, 14.f};

    GameBarButtons b;
    b.Collection = BarButton(bar->Owner(), "Collection", "Icon_Book", "HUB_BOOK_BUTTON");
    b.FocusStart = BarButton(bar->Owner(), "FocusStart", "Icon_Listen", "HUB_FOCUS_BUTTON");
    b.Costume = BarButton(bar->Owner(), "Costume", "Icon_Costume", "HUB_COSTUME_BUTTON");
    b.CampShop = BarButton(bar->Owner(), "CampShop", "Icon_Camp", "HUB_CAMPSHOP_BUTTON");
    b.AreaShop = BarButton(bar->Owner(), "AreaShop", "Icon_Map", "HUB_AREASHOP_BUTTON");
    b.Gift = BarButton(bar->Owner(), "Gift", "Icon_Gift", "HUB_GIFT_BUTTON");
    b.Setting = BarButton(bar->Owner(), "Setting", "Icon_Settings", "HUB_SETTING_BUTTON");
    // The buttons' labels at one size (a long one would otherwise shrink alone).
    auto* labels = bar->Owner()->AddComponent<GameUIParts::SameFontSize>();
    for (UIButton* button :
         {b.Collection, b.FocusStart, b.Costume, b.CampShop, b.AreaShop, b.Gift, b.Setting})
        labels->Add(button->Owner()->Find("Label")->GetComponent<UIText>());
    b.Animator = bar->Owner()->AddComponent<Animator>();
    b.Animator->SetController(BottomBarController());
    return b;
}

float BottomBarCoverPixels(const UICanvas& canvas, Vector2 screenSize) {
    return BAR_COVER_HEIGHT * canvas.ScaleFor(screenSize);
}

ToastManager* BuildToasts(GameObject* toastCanvas) {
    UIRect* column = UI::CreateRect("ToastManager", toastCanvas);
    // The height of 10 is a starting value; the column fits its toasts and grows downwards from
    // its top pivot. Each further toast sits 120 + 14 = 134 units below the one before.
    column->Place({0.5f, 1.f}, {0.5f, 1.f}, {TOAST_SIZE.x, 10.f}, {0.f, -36.f});
    auto* layout = column->Owner()->AddComponent<UIVerticalLayout>();
    layout->Spacing = TOAST_SPACING;
    layout->FitContent = true;
    layout->ChildAlignment = TextAlignment::UpperCenter;
    auto* toasts = column->Owner()->AddComponent<ToastManager>();
    // Bound to the scene: a reload builds a fresh one.
    toasts->global = false;
    // The manager gets the function itself, not a finished object, so no template toast has to be
    // kept in the scene.
    toasts->SetToastPrefab(&MakeToast);
    return toasts;
}

GameUIRefs BuildGameUI() {
    UI::EnsureSystem();
    GameUIRefs ui;
    ui.Canvas = UI::CreateCanvas("GameUI", 10);
    ui.Hud = UI::CreateRect("Hud", ui.Canvas)->Owner();
    ui.WalletArea = UI::CreateRect("WalletArea", ui.Hud)->Owner();
    GameBarButtons bar = BuildBottomBar(ui.Hud);
    ui.Bar = bar;
    // Siblings draw in the order they are created, so this layer must come after the bar to cover
    // it.
    ui.FocusLayer = UI::CreateRect("FocusLayer", ui.Hud)->Owner();

    ui.Screens = UI::CreateRect("Screens", ui.Canvas)->Owner();
    ui.Book = BuildCollectionView(ui.Screens);
    ui.Unlock = BuildUnlockView(ui.Screens);

    // Screens added later go under Screens, not directly under the canvas, so they still end up
    // behind this blocker. Its clear colour stops input without dimming the picture.
    UIImage* block = UI::CreateBlocker("AllUIBlock", ui.Canvas, Color::Clear());
    ui.AllUIBlock = block->Owner();
    ui.AllUIBlock->SetActive(false);

    // The sorting order of 100 against the game canvas's 10 keeps toasts in front even of the
    // blocker.
    ui.ToastCanvas = UI::CreateCanvas("Toasts", 100);
    ui.Toasts = BuildToasts(ui.ToastCanvas);

    ui.Hub = GameObject::Create("UIManager")->AddComponent<UIManager>();
    UIManager::References refs;
    refs.CollectionView = ui.Book;
    refs.UnlockView = ui.Unlock;
    refs.CollectionButton = bar.Collection;
    refs.FocusStartButton = bar.FocusStart;
    refs.CostumeButton = bar.Costume;
    refs.CampShopButton = bar.CampShop;
    refs.AreaShopButton = bar.AreaShop;
    refs.GiftButton = bar.Gift;
    refs.SettingButton = bar.Setting;
    refs.AllUIBlock = ui.AllUIBlock;
    refs.BottomViewAnimator = bar.Animator;
    ui.Hub->SetReferences(refs);
    // Wallet and Focus are still null here; BuildWalletAndFocus fills them.
    return ui;
}

// Joins hub and focus view in both directions: the hub drives the view through the FocusOps
// callbacks, and the view reports back through its show and hide events. Call it with the struct
// BuildGameUI returned.
void BuildWalletAndFocus(GameUIRefs& ui, const FocusViewLinks& links) {
    ui.Wallet = BuildWalletView(ui.WalletArea);
    FocusView* focus = BuildFocusView(ui.FocusLayer, links);
    ui.Focus = focus;
    UIManager* hub = ui.Hub;
    UIManager::FocusOps ops;
    // The callbacks copy the local pointer instead of capturing `ui`, which is the caller's struct
    // and may be gone when they run.
    ops.HasFocusableAnimal = [focus] { return focus->HasFocusableAnimal(); };
    ops.Show = [focus] { focus->Show(); };
    ops.Hide = [focus] { focus->Hide(); };
    ops.SetFocusableAnimal = [focus](AnimalPrefab* animal) { focus->SetFocusableAnimal(animal); };
    hub->SetFocusView(std::move(ops));
    // The focus view and the hub live and go with the scene, so the handlers stay.
    focus->OnShowFocusView
        .Subscribe([hub](AnimalPrefab* animal) { hub->HideBottomButtons(animal); })
        .Release();
    focus->OnHideFocusView.Subscribe([hub] { hub->ShowBottomButtons(); }).Release();
}

}  // namespace mc
