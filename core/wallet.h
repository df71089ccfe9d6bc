#pragma once
// The player's gold, the one currency. Animals earn it; adoptions, re-recordings,
// camps and costumes cost it. Every payment saves the game at once. One instance
// for the whole run; the restore or the first-run data set the balance.
#include <cstdint>

#include "platform/runtime/event.h"

namespace mc {

class Wallet {
  public:
    // Adding never takes the balance above this (10^15 − 1).
    static constexpr std::int64_t MAX_GOLD = 999'999'999'999'999;

    static Wallet& Instance();

    std::int64_t CurrentGold() const { return _currentGold; }

    // Sets the balance (no cap) and raises OnGoldChanged.
    void Init(std::int64_t gold);
    // Adds up to the cap, raises OnGoldChanged(balance) then OnGoldAdd(amount asked).
    // Does not save.
    void AddGold(std::int64_t amount);
    // Pays: with too little gold logs "골드가 부족합니다." and changes nothing.
    // Otherwise takes the amount, saves in full, plays the buy sound, and raises
    // OnGoldChanged, in that order (the file holds the new balance before any
    // display shows it).
    void ReduceGold(std::int64_t amount);
    bool HasEnoughGold(std::int64_t amount) const { return _currentGold >= amount; }

    Event<std::int64_t> OnGoldChanged;  // the new balance, after every change
    Event<std::int64_t> OnGoldAdd;      // the amount added, after OnGoldChanged, by AddGold only

  private:
    Wallet() = default;
    std::int64_t _currentGold = 0;
};

}  // namespace mc
