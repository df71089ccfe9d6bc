#pragma once
// The area shop: one entry each for the Wind Island and the Deep Cave, with its price and a
// buy button that shows while the area is closed (an "opened" caption takes its place).
//
// Two ways to pay, by what the game runs in:
//   - With a host attached (the phone build), opening costs no gold: the buy button asks
//     the host for a rewarded advert (AdvertisingSystem::ADShowAward("BuyWindIsland") /
//     ("BuyDeepCave")), and the host calls back the operation of the same name once the
//     reward is earned (BuyWindIsland / BuyDeepCave, registered with HostCallbacks while the
//     shop lives). The Wind Island entry is always drawn affordable (white, ON frame); the
//     Deep Cave entry is white with its ON frame when the gold covers its price, red with
//     its OFF frame otherwise.
//   - Without a host (desktop) nothing could ever grant the reward, so the buy button pays
//     the shown price in gold (Wallet::ReduceGold, which saves and plays the buy sound) and
//     then completes the purchase exactly as the reward would; the file is saved once more so
//     it holds the open area along with the gold it cost. Both entries show affordability by
//     the gold; a press without enough gold shows "TOAST_NOT_ENOUGH_GOLD" and opens nothing.
// A completed purchase opens the area (the camera looks at it for 3 s), redraws the shop
// and closes it silently. While open, the shop redraws when the gold changes, and Escape
// closes it like the close button (with the close sound).
#include <cstdint>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIButton;
class UIText;

class AreaShopUI : public Component {
  public:
    static constexpr Color AFFORDABLE{1.f, 1.f, 1.f, 1.f};
    static constexpr Color NOT_AFFORDABLE{1.f, 0.f, 0.f, 1.f};

    // Scene settings, set by the scene builder before the object wakes.
    struct References {
        UIText* CostText_WindIsland = nullptr;
        GameObject* WindIslandFrame_OFF = nullptr;
        GameObject* WindIslandFrame_ON = nullptr;
        UIButton* BuyWindIslandButton = nullptr;
        UIText* CostText_DeepCave = nullptr;
        GameObject* DeepCaveFrame_OFF = nullptr;
        GameObject* DeepCaveFrame_ON = nullptr;
        UIButton* BuyDeepCaveButton = nullptr;
        UIButton* CloseButton = nullptr;
        // Optional: shown in place of an opened area's buy button; the line that says how
        // an area is paid for (an advert, or gold on desktop).
        GameObject* OpenedWindIsland = nullptr;
        GameObject* OpenedDeepCave = nullptr;
        UIText* HintText = nullptr;
    };
    void SetReferences(const References& references);

    // Opens the shop: paper sound, redraw, active, the host's native advert.
    void Show();
    // Closes silently.
    void Hide();
    void OnClickCloseButton();
    // Redraws both entries (the amount is not used: the wallet is asked).
    void UpdateUI(std::int64_t currentGold);

    // The buy buttons (see above for the two ways to pay).
    void OnClickBuyWindIsland();
    void OnClickBuyDeepCave();
    // Completes a purchase: opens the area, redraws, closes silently. The host calls these
    // when it grants the reward of the same name.
    void BuyWindIsland();
    void BuyDeepCave();

    bool IsShown() const { return Owner()->ActiveSelf(); }

    void Update() override;

  private:
    // Desktop: pays `cost` and completes the purchase; false without enough gold.
    bool PayWithGold(std::int64_t cost, void (AreaShopUI::*complete)());
    static bool IsHostAttached();

    Weak<UIText> _costText_WindIsland;
    Weak<GameObject> _windIslandFrame_OFF;
    Weak<GameObject> _windIslandFrame_ON;
    Weak<UIButton> _buyWindIslandButton;
    Weak<UIText> _costText_DeepCave;
    Weak<GameObject> _deepCaveFrame_OFF;
    Weak<GameObject> _deepCaveFrame_ON;
    Weak<UIButton> _buyDeepCaveButton;
    Weak<GameObject> _openedWindIsland;
    Weak<GameObject> _openedDeepCave;
    Weak<UIText> _hintText;
    Subscription _windClick, _caveClick, _closeClick;
    Subscription _hostWindIsland, _hostDeepCave;
    Subscription _goldChanged;
};

}  // namespace mc
