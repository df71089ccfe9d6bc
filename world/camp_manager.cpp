#include "world/camp_manager.h"

namespace mc {

CampManager::CampManager() {
    _campCostDict.Add(CampType::Jungle, 2000);
    _campCostDict.Add(CampType::Forest, 4000);
    _campCostDict.Add(CampType::Snow, 6000);
    _campCostDict.Add(CampType::Savannah, 8000);
}

void CampManager::Init() {
    _campStateDict.clear();
    for (CampType type : ALL_CAMP_TYPES) _campStateDict.Add(type, false);
}

void CampManager::Init(const CampSaveData& campSaveData) {
    _campStateDict.clear();
    _campStateDict.Add(CampType::Forest, campSaveData.IsBuy_Forest);
    _campStateDict.Add(CampType::Snow, campSaveData.IsBuy_Snow);
    _campStateDict.Add(CampType::Jungle, campSaveData.IsBuy_Jungle);
    _campStateDict.Add(CampType::Savannah, campSaveData.IsBuy_Savannah);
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
