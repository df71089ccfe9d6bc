/*
 * Shows one costume in a selectable cell and keeps its worn mark current. Init stores the costume
 * and the callback, subscribes to OnEquipCostume and draws the cell; later equip events redraw it
 * through UpdateUI. Release drops the callback and the subscription but keeps the costume ID.
 */
#include "screens/costume_cell.h"

#include "core/data_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "screens/costume_manager.h"

namespace mc {

void CostumeCell::SetReferences(const References& r) {
    _costumeIcon = r.CostumeIcon;
    _equipGO = r.EquipGO;
    SetSelectParts(r.SelectButton, r.SelectFrame, [this] { OnClick_SelectButton(); });
}

bool CostumeCell::IsEquippedShown() const {
    GameObject* mark = _equipGO.Get();
    return mark != nullptr && mark->ActiveSelf();
}

void CostumeCell::Init(mc::CostumeID costumeID,
                       std::function<void(mc::CostumeID)> onSelectCostumeCell) {
    Release();
    _costumeID = costumeID;
    _onSelectCostumeCell = std::move(onSelectCostumeCell);
    if (CostumeManager* costumes = CostumeManager::Instance()) {
        _equipSubscription = costumes->OnEquipCostume.Subscribe(
            [this](mc::CostumeID id) { Handle_OnEquipCostume(id); });
    }
    UpdateUI();
}

void CostumeCell::Release() {
    _onSelectCostumeCell = nullptr;
    _equipSubscription.Reset();
}

void CostumeCell::UpdateUI() {
    if (const CostumeData* row = DataManager::Instance().GetCostumeData(_costumeID)) {
        if (UIImage* icon = _costumeIcon.Get()) icon->SetSpritePath(row->IconPath);
    }
    CostumeManager* costumes = CostumeManager::Instance();
    if (GameObject* mark = _equipGO.Get())
        mark->SetActive(costumes != nullptr && costumes->IsEquippedCostume(_costumeID));
}

void CostumeCell::SetSelect(bool isSelect) {
    ShowSelectFrame(isSelect);
}

// The ID is ignored on purpose: the cell of the costume just taken off must clear its mark too,
// and the event may carry another cell's ID.
void CostumeCell::Handle_OnEquipCostume(mc::CostumeID) {
    UpdateUI();
}

void CostumeCell::OnClick_SelectButton() {
    // The callback is empty before Init and after Release, and calling an empty std::function
    // throws.
    if (_onSelectCostumeCell) _onSelectCostumeCell(_costumeID);
}

void CostumeCell::OnDestroy() {
    Release();
    SelectableCell::OnDestroy();
}

}  // namespace mc
