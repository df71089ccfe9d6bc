/*
 * Keeps a bought flag and a price per camp type and applies the flags to the Camp objects of the
 * scene. Both Init overloads fill the flags and then switch the objects, so SetCampList has to run
 * first, or the objects keep their state until the next refresh. BuyCamp changes one flag and goes
 * through the same refresh.
 */
#include "world/camp_manager.h"

#include "core/wallet.h"
#include "voice/camp.h"
#include "world/camera_controller.h"

namespace mc {

// Prices are set here so that GetCampCost works before either Init. A new camp type needs its own
// price, since a missing one reads as 0.
CampManager::CampManager() {
    _campCostDict.Add(CampType::Jungle, 2000);
    _campCostDict.Add(CampType::Forest, 4000);
    _campCostDict.Add(CampType::Snow, 6000);
    _campCostDict.Add(CampType::Savannah, 8000);
}

void CampManager::SetCampList(const std::vector<Camp*>& campList) {
    _campList.assign(campList.begin(), campList.end());
}

void CampManager::SetCameraController(CameraController* cameraController) {
    _cameraController = cameraController;
}

void CampManager::Init() {
    _campStateDict.clear();
    for (CampType type : ALL_CAMP_TYPES) _campStateDict.Add(type, false);
    RefreshSetActive_AllCamps();
}

// The flags are copied one by one, not through ALL_CAMP_TYPES, so a new type needs a line here as
// well.
void CampManager::Init(const CampSaveData& campSaveData) {
    _campStateDict.clear();
    _campStateDict.Add(CampType::Forest, campSaveData.IsBuy_Forest);
    _campStateDict.Add(CampType::Snow, campSaveData.IsBuy_Snow);
    _campStateDict.Add(CampType::Jungle, campSaveData.IsBuy_Jungle);
    _campStateDict.Add(CampType::Savannah, campSaveData.IsBuy_Savannah);
    RefreshSetActive_AllCamps();
}

// Inactive camps are returned too; the refresh depends on this to show a camp that was hidden
// until now.
Camp* CampManager::GetCamp(CampType campType) const {
    for (const Weak<Camp>& camp : _campList)
        if (camp.Get() != nullptr && camp.Get()->CampType() == campType) return camp.Get();
    return nullptr;
}

void CampManager::RefreshSetActive_AllCamps() {
    // Walks the flags, not the camp list: a camp whose type has no flag is left as it is, and
    // before Init nothing is switched.
    for (const auto& [type, bought] : _campStateDict) {
        if (Camp* camp = GetCamp(type)) camp->Owner()->SetActive(bought);
    }
}

bool CampManager::BuyCamp(CampType campType) {
    const std::int64_t cost = GetCampCost(campType);
    Wallet& wallet = Wallet::Instance();
    if (!wallet.HasEnoughGold(cost)) return false;
    // Find points at the stored flag, so writing through it updates the map; the other branch
    // covers a type that has no flag yet.
    if (bool* state = _campStateDict.Find(campType)) {
        *state = true;
    } else {
        _campStateDict.Add(campType, true);
    }
    RefreshSetActive_AllCamps();
    // Comes after the flag is set because the wallet saves during this call; the other way round,
    // the save would hold the reduced gold without the camp. With 5000 gold, Forest at 4000 leaves
    // 1000.
    wallet.ReduceGold(cost);
    CameraController* camera = _cameraController.Get();
    if (camera == nullptr) camera = FindObjectOfType<CameraController>();
    Camp* camp = GetCamp(campType);
    // Without a camera or a camp object just the look is skipped; the purchase still counts.
    if (camera != nullptr && camp != nullptr) camera->StartFocusOnCamp(camp->Owner());
    return true;
}

bool CampManager::GetCampState(CampType campType) const {
    const bool* state = _campStateDict.Find(campType);
    return state != nullptr && *state;
}

std::int64_t CampManager::GetCampCost(CampType campType) const {
    const std::int64_t* cost = _campCostDict.Find(campType);
    return cost != nullptr ? *cost : 0;
}

}  // namespace mc
