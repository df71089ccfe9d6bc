/*
 * Runs the costume screen: Show sets up the cells and selects the worn costume, a cell click goes
 * through SelectCostumeCell, and the selection is passed to the detail panel, which then follows
 * the game by itself. The exit button and Escape both end in Hide.
 */
#include "screens/costume_ui.h"

#include "core/advertising_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_system.h"
#include "screens/costume_cell.h"
#include "screens/costume_detail_panel.h"
#include "screens/costume_manager.h"
#include "voice/sound_manager.h"

namespace mc {

namespace {

void PlaySFX(SFXType type) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

}  // namespace

void CostumeUI::SetReferences(std::vector<CostumeCell*> costumeCells,
                              CostumeDetailPanel* detailPanel, UIScrollView* scrollRect,
                              UIButton* exitButton) {
    _costumeCells = std::move(costumeCells);
    _costumeDetailPanel = detailPanel;
    _scrollRect = scrollRect;
    _exitClick.Reset();
    if (exitButton != nullptr)
        _exitClick = exitButton->OnClick.Subscribe([this] { OnClick_ExitButton(); });
}

void CostumeUI::Show() {
    const auto& ids = ALL_COSTUME_IDS;
    // Cells and ids are paired by position, up to the shorter list: with 4 cells and 5 ids the
    // last id gets no cell.
    for (std::size_t i = 0; i < _costumeCells.size() && i < ids.size(); ++i) {
        // A cell may still be set up from the last opening.
        _costumeCells[i]->Release();
        _costumeCells[i]->Init(ids[i], [this](CostumeID id) { Handle_OnClickCostumeCell(id); });
    }
    CostumeManager* costumes = CostumeManager::Instance();
    const CostumeID worn = costumes != nullptr ? costumes->EquippedCostumeID() : CostumeID::Default;
    SelectCostumeCell(worn);
    // 0 is the bottom of the list and 1 the top.
    if (UIScrollView* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(worn == CostumeID::Cat ? 0.f : 1.f);
    PlaySFX(SFXType::SFX_PaperShow);
    Owner()->SetActive(true);
    AdvertisingSystem::ADShowNative();
    // The keyboard starts on the worn costume's cell.
    for (CostumeCell* cell : _costumeCells) {
        if (cell->CostumeID() == worn && cell->SelectButton() != nullptr)
            UI::SetFocus(cell->SelectButton());
    }
}

void CostumeUI::Hide() {
    PlaySFX(SFXType::SFX_BTNCommon_Down);
    // The panel and the cells are not released here; the next Show does that.
    Owner()->SetActive(false);
}

void CostumeUI::SelectCostumeCell(CostumeID costumeID) {
    _selectedCostumeID = costumeID;
    // Goes over every cell, so the former selection is cleared in the same pass.
    for (CostumeCell* cell : _costumeCells) cell->SetSelect(cell->CostumeID() == costumeID);
    if (CostumeDetailPanel* panel = _costumeDetailPanel.Get()) {
        panel->Release();
        panel->Init(costumeID);
    }
}

void CostumeUI::Update() {
    if (UI::EscapeDown()) Hide();
}

}  // namespace mc
