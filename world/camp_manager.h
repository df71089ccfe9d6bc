#pragma once
// CampManager: which of the four camps the player has bought, what each costs, and the
// purchase. Only bought camps exist in the world: a camp not bought is inactive (no trigger,
// no spots, no song), and its for-sale sign stands in its place (the scene shows the sign
// while the camp is inactive). A purchase takes the gold through the wallet (which saves,
// with the camp already marked bought, and plays the buy sound), shows the camp and has the
// camera look at it for 3 s.
//
// Prices: Jungle 2000, Forest 4000, Snow 6000, Savannah 8000.
#include <cstdint>
#include <vector>

#include "core/camp_type.h"
#include "core/game_save_data.h"
#include "core/mono_singleton.h"
#include "core/ordered_dict.h"
#include "platform/runtime/object.h"

namespace mc {

class Camp;
class CameraController;

class CampManager : public MonoSingleton<CampManager> {
  public:
    CampManager();

    // Scene settings: the camp objects (one per type), the camera that looks at a new camp.
    void SetCampList(const std::vector<Camp*>& campList);
    void SetCameraController(CameraController* cameraController);

    // First run: no camp bought; every camp hidden.
    void Init();
    // The states of a saved game; the camps shown accordingly.
    void Init(const CampSaveData& campSaveData);

    // Takes the price and shows the camp; false (nothing changes) without enough gold.
    bool BuyCamp(CampType campType);
    // Shows the bought camps and hides the others.
    void RefreshSetActive_AllCamps();

    // Bought or not; false for a type missing from the map.
    bool GetCampState(CampType campType) const;
    // The price, or 0 for a type missing from the map.
    std::int64_t GetCampCost(CampType campType) const;
    const OrderedDict<CampType, bool>& CampStateDict() const { return _campStateDict; }
    // The first camp of the list of that type, or null.
    Camp* GetCamp(CampType campType) const;

  private:
    std::vector<Weak<Camp>> _campList;
    OrderedDict<CampType, bool> _campStateDict;
    OrderedDict<CampType, std::int64_t> _campCostDict;
    Weak<CameraController> _cameraController;
};

}  // namespace mc
