/*
 * Keeps the balance and announces its changes. The new value is stored before an event is raised,
 * so a listener that reads the wallet sees it already.
 */
#include "core/wallet.h"

#include <algorithm>
#include <limits>

#include "core/game_hooks.h"
#include "platform/runtime/log.h"

namespace mc {

Wallet& Wallet::Instance() {
    static Wallet instance;
    return instance;
}

void Wallet::Init(std::int64_t gold) {
    _currentGold = gold;
    OnGoldChanged.Raise(gold);
}

void Wallet::AddGold(std::int64_t amount) {
    // A sum beyond the 64-bit range saturates on its way to the cap instead of
    // wrapping around.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(_currentGold, amount, &sum)) {
        sum = amount > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
    }
    // Only the upper side is capped. At 999,999,999,999,990 adding 20 stops at MAX_GOLD, yet
    // OnGoldAdd still reports 20.
    _currentGold = std::min(sum, MAX_GOLD);
    OnGoldChanged.Raise(_currentGold);
    OnGoldAdd.Raise(amount);
}

void Wallet::ReduceGold(std::int64_t amount) {
    // A balance equal to the price is enough and ends at 0.
    if (_currentGold < amount) {
        Log::Error("골드가 부족합니다.");
        return;
    }
    _currentGold -= amount;
    GameHooks::CallSaveGame(false);
    GameHooks::CallPlaySFX(SFXType::SFX_Buy);
    OnGoldChanged.Raise(_currentGold);
}

}  // namespace mc
