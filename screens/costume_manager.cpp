#include "screens/costume_manager.h"

#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "platform/runtime/log.h"

namespace mc {

void CostumeManager::Init(const CostumeSaveData& costumeSaveData) {
    _costumeBuyStateDict = costumeSaveData.CostumeBuyStateDict;
    ApplyCostume(costumeSaveData.EquippedCostumeID);
}

void CostumeManager::ApplyCostume(CostumeID costumeID) {
    _equippedCostumeID = costumeID;
    OnEquipCostume.Raise(costumeID);
    UpdateAnimalsCostumeVoice();
}

void CostumeManager::UpdateAnimalsCostumeVoice() {}

bool CostumeManager::IsBuyCostume(CostumeID costumeID) const {
    const bool* bought = _costumeBuyStateDict.Find(costumeID);
    if (bought == nullptr) {
        Log::Error(Fmt("코스튬을 찾을 수 없습니다. {0}", CostumeIDName(costumeID)));
        return false;
    }
    return *bought;
}

bool CostumeManager::CanBuyCostumeCondition(CostumeID costumeID) const {
    const CostumeData* row = DataManager::Instance().GetCostumeData(costumeID);
    if (row == nullptr) return false;
    return row->conditionAnimalID == 0 ||
           AnimalManager::Instance().IsAnimalCollected(row->conditionAnimalID);
}

}  // namespace mc
