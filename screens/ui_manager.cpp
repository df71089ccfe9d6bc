/*
 * Routes registry events, bar clicks and the host's reward to the screens. SetReferences stores
 * the scene's objects and subscribes the clicks; screens without a class here join as bundles of
 * functions, whose bool conversion tells whether they can be opened. A screen may join before or
 * after SetReferences, since both sides set the button's visibility from the same bundle. Init
 * comes after SetReferences, because it sets the gift button's visibility through the stored
 * reference. The subscriptions capture this, so OnDestroy drops them.
 */
#include "screens/ui_manager.h"

#include "core/advertising_system.h"
#include "core/animal_manager.h"
#include "core/host_activity.h"
#include "core/locale_helper.h"
#include "core/wallet.h"
#include "platform/animation/animator.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "screens/collection_view.h"
#include "screens/toast_manager.h"
#include "screens/unlock_view.h"
#include "voice/sound_manager.h"

namespace mc {

namespace {

void PlaySFX(SFXType type) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

}  // namespace

// Meant to run once: each call adds click subscriptions to those already held and does not replace
// them.
void UIManager::SetReferences(const References& r) {
    _collectionView = r.CollectionView;
    _unlockView = r.UnlockView;
    _collectionButton = r.CollectionButton;
    _focusStartButton = r.FocusStartButton;
    _costumeButton = r.CostumeButton;
    _campShopButton = r.CampShopButton;
    _areaShopButton = r.AreaShopButton;
    _giftButton = r.GiftButton;
    _settingButton = r.SettingButton;
    _allUIBlock = r.AllUIBlock;
    _bottomViewAnimator = r.BottomViewAnimator;

    Bind(r.CollectionButton, &UIManager::OnClickCollectionButton);
    Bind(r.FocusStartButton, &UIManager::OnClickFocusStartButton);
    Bind(r.CostumeButton, &UIManager::OnClickCostumeButton);
    Bind(r.CampShopButton, &UIManager::OnClickCampShopButton);
    Bind(r.AreaShopButton, &UIManager::OnClickAreaShopButton);
    Bind(r.GiftButton, &UIManager::OnClickGiftBtn);
    Bind(r.SettingButton, &UIManager::OnClickSettingButton);

    // Until their screens join, those buttons are not offered.
    SetButtonShown(r.FocusStartButton, bool(_focusView));
    SetButtonShown(r.CostumeButton, bool(_costumeUI));
    SetButtonShown(r.CampShopButton, bool(_campShopUI));
    SetButtonShown(r.AreaShopButton, bool(_areaShopUI));
    SetButtonShown(r.SettingButton, bool(_settingView));
}

// Pairs a click with a member function through a lambda that captures this; the subscription goes
// into _subscriptions so that OnDestroy can end it.
void UIManager::Bind(UIButton* button, void (UIManager::*handler)()) {
    if (button == nullptr) return;
    _subscriptions.push_back(button->OnClick.Subscribe([this, handler] { (this->*handler)(); }));
}

void UIManager::SetButtonShown(UIButton* button, bool shown) {
    if (button != nullptr) button->Owner()->SetActive(shown);
}

void UIManager::SetFocusView(FocusOps focusView) {
    _focusView = std::move(focusView);
    // Tests the member, since the parameter has just been moved from. The bundle counts as present
    // only with both HasFocusableAnimal and Show set; passing an empty one hides the button again.
    SetButtonShown(_focusStartButton.Get(), bool(_focusView));
}

void UIManager::SetSettingView(ScreenOps settingView) {
    _settingView = std::move(settingView);
    SetButtonShown(_settingButton.Get(), bool(_settingView));
}

void UIManager::SetAreaShopUI(ScreenOps areaShopUI) {
    _areaShopUI = std::move(areaShopUI);
    SetButtonShown(_areaShopButton.Get(), bool(_areaShopUI));
}

void UIManager::SetCampShopUI(ScreenOps campShopUI) {
    _campShopUI = std::move(campShopUI);
    SetButtonShown(_campShopButton.Get(), bool(_campShopUI));
}

void UIManager::SetCostumeUI(ScreenOps costumeUI) {
    _costumeUI = std::move(costumeUI);
    SetButtonShown(_costumeButton.Get(), bool(_costumeUI));
}

void UIManager::Init() {
    // Reaches the focus mode only if SetFocusView has already run; otherwise this does nothing.
    SetFocusableAnimal(nullptr);
    AnimalManager& animals = AnimalManager::Instance();
    // The unlock view opens before the book closes behind it; the figure's spawning,
    // subscribed later by the spawner, comes after both.
    _subscriptions.push_back(
        animals.OnAdoptAnimal.Subscribe([this](Animal& animal) { ShowUnlockView(animal); }));
    _subscriptions.push_back(
        animals.OnEditAnimal.Subscribe([this](Animal& animal) { ShowAdoptView(animal); }));
    _subscriptions.push_back(animals.OnAdoptAnimal.Subscribe([this](Animal& animal) {
        if (mc::CollectionView* book = _collectionView.Get()) book->Hide(animal);
    }));

    // Registered under the same key that OnClickGiftBtn sends with its request, which is how the
    // finished advert finds its way back to Add2000Gold.
    _add2000GoldCallback =
        HostCallbacks::Register(HostCallbacks::ADD_2000_GOLD, [this] { Add2000Gold(); });
    // Without a host nothing can play the advert, so the gift could never be given.
    SetButtonShown(_giftButton.Get(), HostBridge::CurrentActivity() != nullptr);
}

void UIManager::OnDestroy() {
    // The registry outlives the scene: its events must not call a destroyed hub.
    _subscriptions.clear();
    // Held apart from _subscriptions, so clearing that list does not end it; its callback captures
    // this as well.
    _add2000GoldCallback.Reset();
}

void UIManager::ShowAdoptView(Animal& animal) {
    // Calling an empty std::function throws, so a scene without the adoption screen gets a warning
    // instead and the animal goes no further.
    if (_adoptView) {
        _adoptView(animal);
    } else {
        Log::Warning("UIManager: no adoption screen in the scene");
    }
}

void UIManager::ShowUnlockView(Animal& animal) {
    mc::UnlockView* unlock = _unlockView.Get();
    if (unlock == nullptr) {
        // Without the view the hand-off still has to happen.
        ShowAdoptView(animal);
        return;
    }
    // The lambda captures only this: the view hands back the animal it was showing. The view keeps
    // a pointer to that animal until it ends, so the animal must live at least that long.
    unlock->Show(animal, [this](Animal& unlocked) { ShowAdoptView(unlocked); });
}

void UIManager::SetFocusableAnimal(AnimalPrefab* animalPrefab) {
    // Tested on its own because the bundle's bool conversion does not cover this function. A null
    // animal is passed on and means that none is focusable.
    if (_focusView.SetFocusableAnimal) _focusView.SetFocusableAnimal(animalPrefab);
}

void UIManager::ShowAllUIBlock() {
    if (GameObject* block = _allUIBlock.Get()) block->SetActive(true);
}

void UIManager::HideAllUIBlock() {
    if (GameObject* block = _allUIBlock.Get()) block->SetActive(false);
}

void UIManager::OnClickCollectionButton() {
    if (mc::CollectionView* book = _collectionView.Get()) book->Show();
}

void UIManager::OnClickSettingButton() {
    // Plays before the check, so the click is heard even when no settings screen has joined.
    PlaySFX(SFXType::SFX_BTNCommon_Up);
    if (_settingView) _settingView.Show();
}

void UIManager::OnClickFocusStartButton() {
    PlaySFX(SFXType::SFX_BTNCommon_Up);
    // The order matters: the bundle's bool conversion proves that HasFocusableAnimal and Show are
    // set before either is called. A missing focus mode therefore ends in the same toast as having
    // no animal near.
    if (_focusView && _focusView.HasFocusableAnimal()) {
        _focusView.Show();
        return;
    }
    ToastManager::ShowToast(LocaleHelper::Get("TOAST_NOANIMAL_NEARBY"));
}

void UIManager::OnClickFocusExitButton() {
    PlaySFX(SFXType::SFX_BTNCommon_Down);
    // Hide is optional in the bundle, so it is tested directly: a focus mode that can be opened
    // may still lack it.
    if (_focusView.Hide) _focusView.Hide();
}

void UIManager::OnClickAreaShopButton() {
    ShowAreaShopUI();
}

void UIManager::ShowAreaShopUI() {
    if (_areaShopUI) _areaShopUI.Show();
}

void UIManager::HideAreaShopUI() {
    if (_areaShopUI.Hide) _areaShopUI.Hide();
}

void UIManager::OnClickCampShopButton() {
    if (_campShopUI) _campShopUI.Show();
}

void UIManager::OnClickCostumeButton() {
    if (_costumeUI) _costumeUI.Show();
}

void UIManager::OnClickGiftBtn() {
    // Only starts the request. The gold is added later, in Add2000Gold, when the host calls back
    // under this key.
    AdvertisingSystem::ADShowAward(std::string(HostCallbacks::ADD_2000_GOLD));
}

void UIManager::Add2000Gold() {
    Wallet::Instance().AddGold(2000);
}

// The parameter selects the overload: called with an argument, even a null one, it hides the
// settings button too, while the call without arguments leaves that button alone.
void UIManager::HideBottomButtons(AnimalPrefab*) {
    SetButtonShown(_collectionButton.Get(), false);
    SetButtonShown(_settingButton.Get(), false);
}

void UIManager::ShowBottomButtons() {
    SetButtonShown(_collectionButton.Get(), true);
    // A settings button without its screen stays hidden.
    SetButtonShown(_settingButton.Get(), bool(_settingView));
}

void UIManager::HideBottomButtons() {
    SetButtonShown(_collectionButton.Get(), false);
}

void UIManager::SetFocusStartButtonAlpha(bool) {}

void UIManager::UnlockCollectionButton() {
    SetButtonShown(_collectionButton.Get(), true);
    // The animation is optional: without an animator the button simply appears.
    if (Animator* animator = _bottomViewAnimator.Get()) animator->SetTrigger("CollectionInit");
}

void UIManager::SetFalseUIInteractable() {
    SetInteractable(false);
}

void UIManager::SetTrueUIInteractable() {
    SetInteractable(true);
}

// Changes whether the buttons react, not whether they show, so a hidden button keeps the setting
// for when it appears. The focus and gift buttons are not in the list and stay as they were.
void UIManager::SetInteractable(bool interactable) {
    for (UIButton* button : {_collectionButton.Get(), _settingButton.Get(), _areaShopButton.Get(),
                             _campShopButton.Get(), _costumeButton.Get()}) {
        if (button != nullptr) button->Interactable = interactable;
    }
}

}  // namespace mc
