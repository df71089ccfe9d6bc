#pragma once
// The gold display: the player's gold with digit grouping ("1,234,567"), and for every
// income a small "+N" label that pops up beside it, drawn from a pool of labels.
//
// It listens to the wallet while it is active: it subscribes to Wallet.OnGoldChanged and
// OnGoldAdd each time it becomes active (showing the balance at once) and unsubscribes each
// time it becomes inactive, so a hidden display neither updates nor shows labels.
//
// Labels never cross each other, however many incomes come at once (a camp's song pays all
// its singers in one frame). A label starts at the random offset it drew when the path of
// its whole animation stays clear of every label already rising; otherwise right beside a
// label in its way (the place nearest to its offset, within the same range, that keeps the
// whole path clear), so labels that come together rise in one close row; and when there is
// no such place, it waits, unseen at the start of its animation, and starts as soon as
// there is one, in the order the incomes came. Labels are placed in the display's frame
// step, so an income starts its label at the next step (unseen until then). Labels without an animation have no path and
// start at once.
//
// Scene set-up: the builder gives the gold text and the label pool before the display
// wakes (see scenes/game_wallet_ui.h).
#include <cstdint>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class ObjectPool;
class UIText;
class WalletViewIncomeFX;

class WalletView : public Component {
  public:
    // Scene settings.
    void SetReferences(UIText* currentGoldText, ObjectPool* goldFXPool);
    // Largest sideways offset of an income label, in layout units.
    float horizontalOffset = 10.f;
    // Space kept between two labels, in layout units: side by side, and one above the other.
    float labelGapAcross = 10.f;
    float labelGapUp = 4.f;

    // The amount written with digit grouping.
    void UpdateGoldText(std::int64_t currentGold);
    // One "+income" label from the pool, at a random sideways offset in
    // [-horizontalOffset, +horizontalOffset] (its animation returns it to the pool), or,
    // with labels in its way, beside them in that range; held until there is room.
    void PlayIncomeFX(std::int64_t income);
    // Labels drawn from the pool that wait for a place.
    int WaitingLabels() const;

    UIText* CurrentGoldText() const { return _currentGoldText; }
    ObjectPool* GoldFXPool() const { return _goldFXPool; }

    void OnEnable() override;
    void OnDisable() override;
    // Starts the waiting labels that have a place now.
    void Update() override;

  private:
    struct Waiting {
        Weak<WalletViewIncomeFX> Label;
        float X = 0.f;  // the offset it drew
    };
    std::vector<Waiting> _waiting;
    void StartWaiting();
    // Where in the range `label`, starting now, crosses no label in use: `wanted`, or
    // beside a label in the way (nearest to `wanted`); false when there is no such place.
    bool FindPlace(const WalletViewIncomeFX& label, float wanted, float& x) const;

    UIText* _currentGoldText = nullptr;
    ObjectPool* _goldFXPool = nullptr;
    Subscription _goldChanged;
    Subscription _goldAdd;
};

}  // namespace mc
