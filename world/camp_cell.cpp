/*
 * Draws one camp's price, frames and button from CampManager and Wallet, and turns a click on the
 * button into CampManager::BuyCamp. UpdateUI keeps no copy of price, state or gold: it asks both
 * singletons again on each call, so a change to either shows once UpdateUI is called.
 */
#include "world/camp_cell.h"

#include "core/number_formatter.h"
#include "core/wallet.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "world/camp_manager.h"

namespace mc {

void CampCell::SetReferences(const References& r) {
    _campType = r.CampType;
    _frame_OFF = r.Frame_OFF;
    _frame_ON = r.Frame_ON;
    _costText = r.CostText;
    _buyButton = r.BuyButton;
    _owned = r.Owned;
    // Ends the subscription to an earlier button even when the new reference is null, so the old
    // button can no longer start a purchase here.
    _buyClick.Reset();
    if (r.BuyButton != nullptr)
        _buyClick = r.BuyButton->OnClick.Subscribe([this] { OnClickBuyButton(); });
}

void CampCell::Init(std::function<void()> buyCompleted) {
    _buyCompleted = std::move(buyCompleted);
}

void CampCell::UpdateUI() {
    CampManager* camps = CampManager::Instance();
    if (camps == nullptr) return;
    const bool bought = camps->GetCampState(_campType);
    const std::int64_t cost = camps->GetCampCost(_campType);
    if (UIButton* button = _buyButton.Get()) button->Owner()->SetActive(!bought);
    if (GameObject* owned = _owned.Get()) owned->SetActive(bought);
    const bool affordable = Wallet::Instance().HasEnoughGold(cost);
    if (UIText* text = _costText.Get()) {
        text->Color = affordable ? AFFORDABLE : NOT_AFFORDABLE;
        text->Text = NumberFormatter::FormatWithComma(double(cost));
    }
    if (GameObject* off = _frame_OFF.Get()) off->SetActive(!affordable);
    if (GameObject* on = _frame_ON.Get()) on->SetActive(affordable);
}

void CampCell::OnClickBuyButton() {
    CampManager* camps = CampManager::Instance();
    // A refused purchase leaves the entry as drawn and the shop open, because the callback below
    // is not reached.
    if (camps == nullptr || !camps->BuyCamp(_campType)) return;
    // BuyCamp has already set the bought flag, so this redraw swaps the button for the caption
    // before the callback closes the shop.
    UpdateUI();
    if (_buyCompleted) _buyCompleted();
}

}  // namespace mc
