#pragma once
// Which costumes the player has bought and which one is worn, and what wearing one does:
// the character's sprite set changes to the costume's, and a costume tied to an animal
// lends that animal's recorded voice to every figure in the meadow (until the animal has
// a voice, the figures keep their own). The lent voice follows a re-recording at once:
// the registry calls UpdateAnimalsCostumeVoice after every adoption and voice change.
//
//   costumes.BuyCostume(CostumeID::Duck);   // refusals are logged; buying does not equip
//   costumes.EquipCostume(CostumeID::Duck); // re-skin, voices, light save, sound, toast
#include "core/costume_id.h"
#include "core/game_save_data.h"
#include "core/mono_singleton.h"
#include "core/ordered_dict.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class AnimalPrefabController;
class Player;

class CostumeManager : public MonoSingleton<CostumeManager> {
  public:
    // Scene settings: the character that wears the costume and the figures' spawner.
    // Either may be left out; it is then looked up in the scene when needed.
    void SetReferences(Player* player, AnimalPrefabController* animalPrefabController);

    // A costume is bought when its entry exists and is true.
    const OrderedDict<CostumeID, bool>& CostumeBuyStateDict() const { return _costumeBuyStateDict; }
    CostumeID EquippedCostumeID() const { return _equippedCostumeID; }

    // Restores a saved game: takes the record's purchases and puts on its worn
    // costume (look and voice) without the equip's save, sound and toast (nothing was
    // changed by the player, and no save may be written during the start-up anyway).
    void Init(const CostumeSaveData& costumeSaveData);

    // Refused, with one information line and nothing changed, when already bought
    // ("이미 구매한 코스튬입니다. {0}"), when its animal is not adopted ("코스튬 구매 조건을
    // 충족하지 않습니다. {0}") or the gold is short ("골드가 부족합니다. {0}"). Otherwise
    // marks it bought, pays (the wallet saves in full and plays the buy sound) and raises
    // OnBuyCostume. It does not put the costume on.
    void BuyCostume(CostumeID costumeID);
    // Wears it (whether bought or not: the screen offers only bought ones): the sprite set,
    // OnEquipCostume, the voices, a light save, SFX_AdoptComplete and the toast "已更改服装".
    void EquipCostume(CostumeID costumeID);

    // Every figure sings with the worn costume's animal voice; with a costume without an
    // animal, or while that animal has no figure or no voice yet, with its own voice.
    void UpdateAnimalsCostumeVoice();

    // The map's entry; false with the error "코스튬을 찾을 수 없습니다. {0}" when absent.
    bool IsBuyCostume(CostumeID costumeID) const;
    bool IsEquippedCostume(CostumeID costumeID) const { return costumeID == _equippedCostumeID; }
    // True when the costume has no condition or its animal has been adopted.
    bool CanBuyCostumeCondition(CostumeID costumeID) const;

    Event<CostumeID> OnBuyCostume;
    Event<CostumeID> OnEquipCostume;

    // The toast shown after every equip, in every language.
    static constexpr const char* EQUIP_TOAST = "已更改服装";

  private:
    // The equip's first steps: wear it, dress the character, announce it, voices follow.
    void ApplyCostume(CostumeID costumeID);
    Player* FindPlayer();
    AnimalPrefabController* FindAnimalPrefabController();

    Weak<Player> _player;
    Weak<AnimalPrefabController> _animalPrefabController;
    OrderedDict<CostumeID, bool> _costumeBuyStateDict;
    CostumeID _equippedCostumeID = CostumeID::Default;
};

}  // namespace mc
