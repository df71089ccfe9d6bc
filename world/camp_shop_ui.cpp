/*
 * Opens and closes the camp shop and keeps its entries drawn while it is open. Show gives each
 * CampCell the close action, so a finished purchase ends in OnClickCloseButton just like the close
 * button and Escape. The gold subscription is made in Show and dropped in Hide.
 */
#include "world/camp_shop_ui.h"

#include "core/advertising_system.h"
#include "core/game_hooks.h"
#include "core/wallet.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "world/camp_cell.h"

namespace mc {

void CampShopUI::SetReferences(const std::vector<CampCell*>& campCellList, UIButton* closeButton) {
    _campCellList.assign(campCellList.begin(), campCellList.end());
    _closeClick.Reset();
    if (closeButton != nullptr)
        _closeClick = closeButton->OnClick.Subscribe([this] { OnClickCloseButton(); });
}

void CampShopUI::Show() {
    // The entries are redrawn before the shop becomes visible, since they missed the gold changes
    // that came while it was hidden.
    for (const Weak<CampCell>& cell : _campCellList) {
        if (CampCell* c = cell.Get()) {
            c->Init([this] { OnClickCloseButton(); });
            c->UpdateUI();
        }
    }
    Owner()->SetActive(true);
    _goldChanged = Wallet::Instance().OnGoldChanged.Subscribe(
        [this](std::int64_t gold) { UpdateCampCells(gold); });
    GameHooks::CallPlaySFX(SFXType::SFX_PaperShow);
    AdvertisingSystem::ADShowNative();
}

void CampShopUI::Hide() {
    // Stops the redraws for a hidden shop; nothing is lost, because the next Show draws the
    // entries afresh.
    _goldChanged.Reset();
    Owner()->SetActive(false);
}

void CampShopUI::OnClickCloseButton() {
    Hide();
    GameHooks::CallPlaySFX(SFXType::SFX_BTNCommon_Down);
}

void CampShopUI::UpdateCampCells(std::int64_t /*currentGold*/) {
    for (const Weak<CampCell>& cell : _campCellList)
        if (CampCell* c = cell.Get()) c->UpdateUI();
}

void CampShopUI::Update() {
    if (UI::EscapeDown()) OnClickCloseButton();
}

}  // namespace mc
