#pragma once
// Which costumes the player has bought and which one is worn. Buying, equipping
// with its sound and toast, the character's look and the costume voice come with
// the costumes' own code; the start-up restores the saved state here.
#include "core/costume_id.h"
#include "core/game_save_data.h"
#include "core/mono_singleton.h"
#include "core/ordered_dict.h"
#include "platform/runtime/event.h"

namespace mc {

class CostumeManager : public MonoSingleton<CostumeManager> {
  public:
    // A costume is bought when its entry exists and is true.
    const OrderedDict<CostumeID, bool>& CostumeBuyStateDict() const { return _costumeBuyStateDict; }
    CostumeID EquippedCostumeID() const { return _equippedCostumeID; }

    // Restores a saved game: takes the record's purchases and puts on its worn
    // costume without the equip's save, sound and toast (nothing was changed by
    // the player, and no save may be written during the start-up anyway).
    void Init(const CostumeSaveData& costumeSaveData);

    // Makes every animal sing with the worn costume's animal voice, or with its own
    // voice again; the figures' part comes with the costume voice code.
    void UpdateAnimalsCostumeVoice();

    // The map's entry; false with the error "코스튬을 찾을 수 없습니다. {0}" when absent.
    bool IsBuyCostume(CostumeID costumeID) const;
    bool IsEquippedCostume(CostumeID costumeID) const { return costumeID == _equippedCostumeID; }
    // True when the costume has no condition or its animal has been adopted.
    bool CanBuyCostumeCondition(CostumeID costumeID) const;

    Event<CostumeID> OnBuyCostume;
    Event<CostumeID> OnEquipCostume;

  private:
    // The equip's first steps: wear it, announce it, let the voices follow.
    void ApplyCostume(CostumeID costumeID);

    OrderedDict<CostumeID, bool> _costumeBuyStateDict;
    CostumeID _equippedCostumeID = CostumeID::Default;
};

}  // namespace mc
