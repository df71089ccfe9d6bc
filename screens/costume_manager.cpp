/*
 * Keeps the purchase map and the worn id, and turns the worn id into the character's look and the
 * figures' voices. Init and EquipCostume share ApplyCostume, while BuyCostume changes only the map
 * and the wallet and then announces it. The lent voice is worked out anew from the worn id on each
 * call, so a changed recording needs just another UpdateAnimalsCostumeVoice.
 */
#include "screens/costume_manager.h"

#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "core/game_hooks.h"
#include "core/wallet.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/log.h"
#include "voice/animal_prefab.h"
#include "voice/sound_manager.h"
#include "world/animal_prefab_controller.h"
#include "world/player.h"

namespace mc {

void CostumeManager::SetReferences(Player* player, AnimalPrefabController* animalPrefabController) {
    _player = player;
    _animalPrefabController = animalPrefabController;
}

Player* CostumeManager::FindPlayer() {
    // Looks again while the weak reference is empty, also after the object it held is gone; the
    // result may still be null.
    if (_player.Get() == nullptr) _player = FindObjectOfType<Player>(true);
    return _player.Get();
}

AnimalPrefabController* CostumeManager::FindAnimalPrefabController() {
    if (_animalPrefabController.Get() == nullptr)
        _animalPrefabController = FindObjectOfType<AnimalPrefabController>(true);
    return _animalPrefabController.Get();
}

void CostumeManager::Init(const CostumeSaveData& costumeSaveData) {
    // Set before ApplyCostume, whose OnEquipCostume lets listeners such as the detail panel read
    // the purchases.
    _costumeBuyStateDict = costumeSaveData.CostumeBuyStateDict;
    ApplyCostume(costumeSaveData.EquippedCostumeID);
}

void CostumeManager::BuyCostume(CostumeID costumeID) {
    const std::string_view name = CostumeIDName(costumeID);
    // No entry and a false entry both mean not bought here, without the error that IsBuyCostume
    // logs.
    const bool* bought = _costumeBuyStateDict.Find(costumeID);
    if (bought != nullptr && *bought) {
        Log::Info(Fmt("이미 구매한 코스튬입니다. {0}", name));
        return;
    }
    if (!CanBuyCostumeCondition(costumeID)) {
        Log::Info(Fmt("코스튬 구매 조건을 충족하지 않습니다. {0}", name));
        return;
    }
    const CostumeData* row = DataManager::Instance().GetCostumeData(costumeID);
    if (row == nullptr) return;
    Wallet& wallet = Wallet::Instance();
    if (!wallet.HasEnoughGold(row->BuyCost)) {
        Log::Info(Fmt("골드가 부족합니다. {0}", name));
        return;
    }
    // Marked before the payment: the payment's save already holds the purchase.
    _costumeBuyStateDict.Set(costumeID, true);
    wallet.ReduceGold(row->BuyCost);
    // Raised last, once the entry is set and the payment made, so listeners read the finished
    // purchase.
    OnBuyCostume.Raise(costumeID);
}

void CostumeManager::EquipCostume(CostumeID costumeID) {
    ApplyCostume(costumeID);
    GameHooks::CallSaveGame(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SFXType::SFX_AdoptComplete);
    GameHooks::CallShowToast(EQUIP_TOAST);
}

void CostumeManager::ApplyCostume(CostumeID costumeID) {
    // Stored first, because the listeners and the voice update below read it. It stays stored when
    // the row or the sprite set is missing; the character then just keeps its look.
    _equippedCostumeID = costumeID;
    const CostumeData* row = DataManager::Instance().GetCostumeData(costumeID);
    if (row != nullptr) {
        if (SpriteLibraryAssetRef set = SpriteLibraryAsset::Load(row->SpriteLibraryPath)) {
            if (Player* player = FindPlayer()) player->ChangeCostume(std::move(set));
        }
    }
    OnEquipCostume.Raise(costumeID);
    UpdateAnimalsCostumeVoice();
}

void CostumeManager::UpdateAnimalsCostumeVoice() {
    AnimalPrefabController* figures = FindAnimalPrefabController();
    if (figures == nullptr) return;
    const CostumeData* row = DataManager::Instance().GetCostumeData(_equippedCostumeID);
    // A missing row counts as 0, no animal, so an earlier costume's voice is taken back.
    const int animalId = row != nullptr ? row->conditionAnimalID : 0;
    if (animalId == 0) {
        figures->ResetAllCostumeVoice();
        return;
    }
    // The voice the player recorded for the costume's animal. Until there is one (the
    // animal is not adopted, or its first take is still to come), nothing is lent: the
    // figures sing with their own voices rather than keep an earlier costume's voice.
    AnimalPrefab* figure = figures->GetAnimalPrefab(animalId);
    if (figure == nullptr || !figure->GetVoiceClip()) {
        figures->ResetAllCostumeVoice();
        return;
    }
    figures->SetAllCostumeVoice(figure->GetVoiceClip());
}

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
    // A costume without a row fails the condition, so BuyCostume already stops there for it.
    if (row == nullptr) return false;
    return row->conditionAnimalID == 0 ||
           AnimalManager::Instance().IsAnimalCollected(row->conditionAnimalID);
}

}  // namespace mc
