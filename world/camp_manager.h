#pragma once
// Which of the four camps the player has bought, and their prices. Showing the
// bought camps and the purchase come with the camps' own code.
#include <cstdint>

#include "core/camp_type.h"
#include "core/game_save_data.h"
#include "core/mono_singleton.h"
#include "core/ordered_dict.h"

namespace mc {

class CampManager : public MonoSingleton<CampManager> {
  public:
    CampManager();

    // First run: no camp bought.
    void Init();
    // The states of a saved game.
    void Init(const CampSaveData& campSaveData);

    // Bought or not; false for a type missing from the map.
    bool GetCampState(CampType campType) const;
    // The price, or 0 for a type missing from the map.
    std::int64_t GetCampCost(CampType campType) const;
    const OrderedDict<CampType, bool>& CampStateDict() const { return _campStateDict; }

  private:
    OrderedDict<CampType, bool> _campStateDict;
    OrderedDict<CampType, std::int64_t> _campCostDict;
};

}  // namespace mc
