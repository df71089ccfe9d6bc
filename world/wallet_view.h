#pragma once
// The gold display: the player's gold with digit grouping ("1,234,567"), and for every
// income a small "+N" label that pops up beside it, drawn from a pool of labels.
//
// It listens to the wallet while it is active: it subscribes to Wallet.OnGoldChanged and
// OnGoldAdd each time it becomes active (showing the balance at once) and unsubscribes each
// time it becomes inactive, so a hidden display neither updates nor shows labels.
//
// Scene set-up: the builder gives the gold text and the label pool before the display
// wakes (see scenes/game_wallet_ui.h).
#include <cstdint>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class ObjectPool;
class UIText;

class WalletView : public Component {
  public:
    // Scene settings.
    void SetReferences(UIText* currentGoldText, ObjectPool* goldFXPool);
    // Largest sideways offset of an income label, in layout units.
    float horizontalOffset = 10.f;

    // The amount written with digit grouping.
    void UpdateGoldText(std::int64_t currentGold);
    // One "+income" label from the pool, at a random sideways offset in
    // [-horizontalOffset, +horizontalOffset] (its animation returns it to the pool).
    void PlayIncomeFX(std::int64_t income);

    UIText* CurrentGoldText() const { return _currentGoldText; }
    ObjectPool* GoldFXPool() const { return _goldFXPool; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    UIText* _currentGoldText = nullptr;
    ObjectPool* _goldFXPool = nullptr;
    Subscription _goldChanged;
    Subscription _goldAdd;
};

}  // namespace mc
