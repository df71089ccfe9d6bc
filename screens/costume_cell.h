#pragma once
// One place on the costume screen: the costume's icon, the frame of the selected cell and
// the mark of the worn costume. Its button calls the selection callback with the cell's
// costume. Each Init subscribes the cell to the equip event once; Release (also called by
// the next Init, and on destruction) ends that subscription, so a screen opened many times
// leaves one subscription per cell.
#include <functional>

#include "core/costume_id.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "screens/selectable_cell.h"

namespace mc {

class UIButton;
class UIImage;

class CostumeCell : public SelectableCell {
  public:
    struct References {
        UIButton* SelectButton = nullptr;  // its click calls OnClick_SelectButton
        UIImage* CostumeIcon = nullptr;
        GameObject* SelectFrame = nullptr;
        GameObject* EquipGO = nullptr;
    };
    void SetReferences(const References& references);

    mc::CostumeID CostumeID() const { return _costumeID; }
    bool IsEquippedShown() const;
    // Whether the cell follows the equip event now (for tests of the subscriptions).
    bool IsSubscribed() const { return _equipSubscription.Connected(); }

    // Stores both, follows OnEquipCostume, UpdateUI.
    void Init(mc::CostumeID costumeID, std::function<void(mc::CostumeID)> onSelectCostumeCell);
    // Forgets the callback and stops following OnEquipCostume.
    void Release();
    // The icon from the catalogue, the worn mark exactly when this costume is worn.
    void UpdateUI();
    void SetSelect(bool isSelect);
    void Handle_OnEquipCostume(mc::CostumeID costumeID);
    void OnClick_SelectButton();

    void OnDestroy() override;

  private:
    Weak<UIImage> _costumeIcon;
    Weak<GameObject> _equipGO;
    std::function<void(mc::CostumeID)> _onSelectCostumeCell;
    mc::CostumeID _costumeID = mc::CostumeID::Default;
    Subscription _equipSubscription;
};

}  // namespace mc
