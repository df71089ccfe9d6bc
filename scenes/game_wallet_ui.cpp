// The gold pill, its income labels, and the focus overlay.
#include "scenes/game_wallet_ui.h"

#include <memory>

#include "core/game_hooks.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/ui/ui_canvas_group.h"
#include "screens/ui_factory.h"
#include "voice/animal_prefab.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"
#include "world/focus_view.h"
#include "world/focusable_animal_tracker.h"
#include "world/object_pool.h"
#include "world/player.h"
#include "world/wallet_view.h"
#include "world/wallet_view_income_fx.h"

namespace mc {

namespace {

// ---- the look (canvas units, 1920 x 1080 reference) ----
constexpr Vector2 PILL_SIZE{400.f, 104.f};
constexpr Vector2 PILL_MARGIN{36.f, 30.f};
constexpr float COIN_SIZE = 88.f;
constexpr float GOLD_FONT = 46.f;
constexpr float INCOME_FONT = 36.f;
constexpr Vector2 INCOME_SIZE{260.f, 56.f};
constexpr Color INCOME_COLOR = Theme::Hex(0xFFD257);
constexpr Color INCOME_OUTLINE = Theme::Hex(0x6B3F12);
// A label pops up below the pill and rises toward it, but stops short of it: it never
// covers the gold number (its top stays INCOME_GAP below the pill at any size it takes).
constexpr float INCOME_FROM_Y = -140.f;
constexpr float INCOME_GAP = 14.f;
constexpr float INCOME_TO_Y = -(INCOME_SIZE.y * 0.5f + INCOME_GAP);
constexpr float INCOME_SECONDS = 0.9f;
// Over a busy meadow a half-transparent label cannot be read: it turns opaque at once,
// and at the end it shrinks away before it fades, so it is never large and faint.
constexpr float INCOME_IN_SECONDS = 0.05f;
constexpr float INCOME_SHRINK_SECONDS = 0.2f;
constexpr float INCOME_FADE_SECONDS = 0.08f;
constexpr float BAR_HEIGHT = 120.f;
constexpr Color BAR_COLOR = Theme::Hex(0x2B2018, 0.62f);

std::shared_ptr<const AnimatorController> IncomeFXController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        const float T = INCOME_SECONDS;
        auto rise = std::make_shared<AnimationClip>("WalletIncomeFX", T, false);
        rise->Key(AnimChannel::PositionY, 0.f, INCOME_FROM_Y, "", KeyInterp::Smooth)
            .Key(AnimChannel::PositionY, T, INCOME_TO_Y);
        rise->KeyAlpha(0.f, 0.f)
            .KeyAlpha(INCOME_IN_SECONDS, 1.f)
            .KeyAlpha(T - INCOME_FADE_SECONDS, 1.f)
            .KeyAlpha(T, 0.f);
        rise->KeyScale(0.f, 0.7f, "", KeyInterp::Smooth)
            .KeyScale(0.16f, 1.12f, "", KeyInterp::Smooth)
            .KeyScale(0.32f, 1.f)
            .KeyScale(T - INCOME_SHRINK_SECONDS, 1.f)
            .KeyScale(T - INCOME_FADE_SECONDS, 0.5f)
            .KeyScale(T, 0.2f);
        rise->AddEvent(T, WalletViewIncomeFX::BACK_TRANS_EVENT);
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Rise", rise);
        return c;
    }();
    return controller;
}

// One "+N" label: its text, faded as a group (so the outline fades with the digits), and
// the animation that floats it up and hands it back to its pool.
GameObject* BuildIncomeFX(GameObject* parent) {
    UIText* text = UI::CreateText("IncomeFX", parent, "+0", INCOME_FONT, INCOME_COLOR);
    text->GetRect()->Place({0.5f, 0.5f}, INCOME_SIZE);
    text->Bold = true;
    text->Wrap = false;
    text->Outline = INCOME_OUTLINE;
    GameObject* obj = text->Owner();
    obj->AddComponent<UICanvasGroup>()->BlocksRaycasts = false;
    obj->AddComponent<Animator>()->SetController(IncomeFXController());
    obj->AddComponent<WalletViewIncomeFX>()->SetReferences(text, text->GetRect());
    return obj;
}

}  // namespace

WalletView* BuildWalletView(GameObject* parent) {
    UIImage* pill = UI::CreatePanel("WalletView", parent, PanelStyle::Plain);
    pill->GetRect()->Place({0.f, 1.f}, {0.f, 1.f}, PILL_SIZE, {PILL_MARGIN.x, -PILL_MARGIN.y});
    pill->CornerRadius = PILL_SIZE.y * 0.5f;
    pill->RaycastTarget = false;

    UIImage* coin = UI::CreateImage("Coin", pill->Owner(), Theme::UiSprite("Icon_Gold"));
    coin->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {COIN_SIZE, COIN_SIZE}, {10.f, 0.f});
    coin->PreserveAspect = true;
    coin->RaycastTarget = false;

    UIText* gold = UI::CreateText("CurrentGold", pill->Owner(), "0", GOLD_FONT, Theme::INK);
    gold->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f},
                           {PILL_SIZE.x - COIN_SIZE - 44.f, PILL_SIZE.y - 16.f},
                           {COIN_SIZE + 22.f, 0.f});
    gold->Alignment = TextAlignment::MiddleLeft;
    gold->Bold = true;
    gold->Wrap = false;
    gold->ShrinkToFit = true;
    gold->MinFontSize = 24.f;

    // The labels float up from below the pill, anywhere along it.
    UIRect* poolRect = UI::CreateRect("GoldFXPool", pill->Owner());
    poolRect->Place({0.5f, 0.f}, {0.f, 0.f});
    auto* pool = poolRect->Owner()->AddComponent<ObjectPool>();
    pool->SetPrefab(BuildIncomeFX);
    pool->SetCount(ObjectPool::DEFAULT_COUNT);

    auto* view = pill->Owner()->AddComponent<WalletView>();
    view->SetReferences(gold, pool);
    // Canvas units: side by side under the pill, so that a song's labels rise together.
    view->horizontalOffset = 170.f;
    return view;
}

FocusView* BuildFocusView(GameObject* parent, const FocusViewLinks& links) {
    UIRect* root = UI::CreateRect("FocusView", parent);
    root->Stretch();

    UIImage* top = UI::CreateImage("TopBar", root->Owner(), nullptr, BAR_COLOR);
    top->GetRect()->AnchorMin = {0.f, 1.f};
    top->GetRect()->AnchorMax = {1.f, 1.f};
    top->GetRect()->Pivot = {0.5f, 1.f};
    top->GetRect()->SizeDelta = {0.f, BAR_HEIGHT};
    UIImage* bottom = UI::CreateImage("BottomBar", root->Owner(), nullptr, BAR_COLOR);
    bottom->GetRect()->AnchorMin = {0.f, 0.f};
    bottom->GetRect()->AnchorMax = {1.f, 0.f};
    bottom->GetRect()->Pivot = {0.5f, 0.f};
    bottom->GetRect()->SizeDelta = {0.f, BAR_HEIGHT};

    UIText* caption =
        UI::CreateText("Caption", bottom->Owner(), "", Theme::FONT_HEADING, Theme::CREAM_TEXT);
    caption->GetRect()->Stretch(160.f, 0.f, 160.f, 0.f);
    caption->Bold = true;
    caption->Wrap = false;
    caption->ShrinkToFit = true;

    UIButton* close =
        UI::CreateButton("FocusExitButton", top->Owner(), "Icon_Close", ButtonStyle::Round);
    close->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {96.f, 96.f}, {-36.f, 0.f});

    auto* view = root->Owner()->AddComponent<FocusView>();
    view->SetCaption(caption);
    close->OnClick
        .Subscribe([view] {
            GameHooks::CallPlaySFX(SFXType::SFX_BTNCommon_Down);
            view->Hide();
        })
        .Release();

    // Opening looks at the animal and holds the character; closing gives both back. Only
    // a close that follows an opening does so: the overlay also "closes" whenever no animal
    // is near, and that must not pull the camera off a guide or an area look.
    Weak<CameraController> camera = links.Camera;
    Weak<Player> player = links.Player;
    auto opened = std::make_shared<bool>(false);
    auto cameraOf = [camera] {
        CameraController* c = camera.Get();
        return c ? c : FindObjectOfType<CameraController>();
    };
    auto playerOf = [player] {
        Player* p = player.Get();
        return p ? p : FindObjectOfType<Player>();
    };
    view->OnShowFocusView
        .Subscribe([opened, cameraOf, playerOf](AnimalPrefab* animal) {
            *opened = true;
            if (CameraController* c = cameraOf()) c->FocusOnAnimal(animal);
            if (Player* p = playerOf()) p->MoveLock();
        })
        .Release();
    view->OnHideFocusView
        .Subscribe([opened, cameraOf, playerOf] {
            if (!*opened) return;
            *opened = false;
            if (CameraController* c = cameraOf()) c->FocusOnPlayer();
            if (Player* p = playerOf()) p->MoveUnlock();
        })
        .Release();

    // The tracker lives beside the overlay (which is inactive while hidden).
    GameObject* trackerObj = GameObject::Create("FocusableAnimalTracker", parent);
    auto* tracker = trackerObj->AddComponent<FocusableAnimalTracker>();
    tracker->SetReferences(links.Player, links.Figures, view);
    tracker->OnFocusableAnimalChanged
        .Subscribe([view](AnimalPrefab* animal) { view->SetFocusableAnimal(animal); })
        .Release();

    root->Owner()->SetActive(false);
    return view;
}

FocusableAnimalTracker* FindFocusableAnimalTracker(GameObject* parent) {
    GameObject* obj = parent ? parent->Find("FocusableAnimalTracker") : nullptr;
    return obj ? obj->GetComponent<FocusableAnimalTracker>() : nullptr;
}

}  // namespace mc
