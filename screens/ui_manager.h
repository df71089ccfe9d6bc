#pragma once
// The hub of the screen layer. It holds every screen and the buttons of the bottom bar,
// and does two jobs:
//   - it joins the animal registry's events to the screens: an adoption opens the
//     unlock view and closes the collection book, and when the unlock view has played
//     it opens the adoption screen for the same animal; a paid re-recording opens the
//     adoption screen at once, over the book;
//   - it carries the click handlers of the bar's buttons and a few show/hide operations
//     that the scene's controls and animations call.
// The host's reward "Add2000Gold" arrives here too. GameManager calls Init once at
// start-up; the hub lives as long as the game scene.
//
// The bar's buttons, left to right: collection book, focus (listen), costumes, camp
// shop, area shop, gift, settings. A button whose screen is not in the scene stays
// hidden. The screens that come with their own code later (settings, area shop, camp
// shop, costumes) join with SetSettingView / SetAreaShopUI / SetCampShopUI /
// SetCostumeUI, which also show their buttons. The gift button shows only while a host
// that can play rewarded adverts is attached (on desktop there is none, and a button
// that can never give anything is not offered).
#include <functional>
#include <string>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class AnimalPrefab;
class Animator;
class CollectionView;
class UIButton;
class UnlockView;

class UIManager : public Component {
  public:
    // A screen that the hub opens and closes (for the screens whose own classes come
    // later: their builders hand the hub these two operations).
    struct ScreenOps {
        std::function<void()> Show;
        std::function<void()> Hide;
        explicit operator bool() const { return bool(Show); }
    };
    // Opens the adoption screen for an animal.
    using AdoptViewOps = std::function<void(Animal&)>;
    // The focus mode: whether a focusable animal is near, open it, close it, and the
    // hub's SetFocusableAnimal.
    struct FocusOps {
        std::function<bool()> HasFocusableAnimal;
        std::function<void()> Show;
        std::function<void()> Hide;
        std::function<void(AnimalPrefab*)> SetFocusableAnimal;
        explicit operator bool() const { return bool(HasFocusableAnimal) && bool(Show); }
    };

    // Scene settings, set by the scene builder before the object wakes.
    struct References {
        mc::CollectionView* CollectionView = nullptr;
        mc::UnlockView* UnlockView = nullptr;
        UIButton* CollectionButton = nullptr;
        UIButton* FocusStartButton = nullptr;
        UIButton* CostumeButton = nullptr;
        UIButton* CampShopButton = nullptr;
        UIButton* AreaShopButton = nullptr;
        UIButton* GiftButton = nullptr;
        UIButton* SettingButton = nullptr;
        GameObject* AllUIBlock = nullptr;        // full-screen blocker over every screen
        Animator* BottomViewAnimator = nullptr;  // the bar's animator (trigger "CollectionInit")
    };
    void SetReferences(const References& references);

    // The screens that join later; each also shows its bar button.
    void SetAdoptView(AdoptViewOps showAdoptView) { _adoptView = std::move(showAdoptView); }
    void SetFocusView(FocusOps focusView);
    void SetSettingView(ScreenOps settingView);
    void SetAreaShopUI(ScreenOps areaShopUI);
    void SetCampShopUI(ScreenOps campShopUI);
    void SetCostumeUI(ScreenOps costumeUI);

    mc::CollectionView* CollectionView() const { return _collectionView.Get(); }
    mc::UnlockView* UnlockView() const { return _unlockView.Get(); }

    // Start-up wiring: no focusable animal; ShowUnlockView and then CollectionView.Hide
    // on OnAdoptAnimal, ShowAdoptView on OnEditAnimal; the host's "Add2000Gold" reward;
    // the gift button shown only with a host attached.
    void Init();

    // AdoptView.Show(animal). Event OnEditAnimal; the end of the unlock view.
    void ShowAdoptView(Animal& animal);
    // UnlockView.Show(animal) with ShowAdoptView as its finish hand-off. Event OnAdoptAnimal.
    void ShowUnlockView(Animal& animal);
    void SetFocusableAnimal(AnimalPrefab* animalPrefab);

    void ShowAllUIBlock();
    void HideAllUIBlock();

    // Bar buttons.
    void OnClickCollectionButton();
    void OnClickSettingButton();     // SFX_BTNCommon_Up, then the settings
    void OnClickFocusStartButton();  // SFX_BTNCommon_Up; the focus mode, or the toast
                                     // "TOAST_NOANIMAL_NEARBY" with no animal near
    void OnClickFocusExitButton();   // SFX_BTNCommon_Down, then closes the focus mode
    void OnClickAreaShopButton();
    void ShowAreaShopUI();
    void HideAreaShopUI();
    void OnClickCampShopButton();
    void OnClickCostumeButton();
    // Asks the host for a rewarded advert under the award "Add2000Gold"; adds nothing.
    void OnClickGiftBtn();
    // The reward of the gift button's advert: 2000 gold. Only the host calls it.
    void Add2000Gold();

    // Hides the collection and settings buttons (the focus mode); the argument is unused.
    void HideBottomButtons(AnimalPrefab* animalPrefab);
    // Shows the collection and settings buttons again.
    void ShowBottomButtons();
    // Hides the collection button only.
    void HideBottomButtons();
    // Changes nothing (the focus button looks the same with or without an animal near).
    void SetFocusStartButtonAlpha(bool hasFocusableAnimal);
    // Shows the collection button and plays the bar's "CollectionInit" animation.
    void UnlockCollectionButton();
    // The five buttons collection, settings, area shop, camp shop and costume (in this
    // order) not clickable / clickable.
    void SetFalseUIInteractable();
    void SetTrueUIInteractable();

    void OnDestroy() override;

  private:
    void SetInteractable(bool interactable);
    static void SetButtonShown(UIButton* button, bool shown);
    void Bind(UIButton* button, void (UIManager::*handler)());

    Weak<mc::CollectionView> _collectionView;
    Weak<mc::UnlockView> _unlockView;
    Weak<UIButton> _collectionButton;
    Weak<UIButton> _focusStartButton;
    Weak<UIButton> _costumeButton;
    Weak<UIButton> _campShopButton;
    Weak<UIButton> _areaShopButton;
    Weak<UIButton> _giftButton;
    Weak<UIButton> _settingButton;
    Weak<GameObject> _allUIBlock;
    Weak<Animator> _bottomViewAnimator;

    AdoptViewOps _adoptView;
    FocusOps _focusView;
    ScreenOps _settingView;
    ScreenOps _areaShopUI;
    ScreenOps _campShopUI;
    ScreenOps _costumeUI;

    std::vector<Subscription> _subscriptions;
    Subscription _add2000GoldCallback;
};

}  // namespace mc
