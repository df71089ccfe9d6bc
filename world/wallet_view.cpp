/*
 * Turns wallet events into display changes: a balance change rewrites the gold text, and an income
 * takes a pooled label, fills it in and places it. Both subscriptions live from OnEnable to
 * OnDisable, and a missing text or pool merely skips its part.
 */
#include "world/wallet_view.h"

#include "core/number_formatter.h"
#include "core/wallet.h"
#include "platform/runtime/random.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "world/object_pool.h"
#include "world/wallet_view_income_fx.h"

namespace mc {

void WalletView::SetReferences(UIText* currentGoldText, ObjectPool* goldFXPool) {
    _currentGoldText = currentGoldText;
    _goldFXPool = goldFXPool;
}

void WalletView::OnEnable() {
    Wallet& wallet = Wallet::Instance();
    // Both callbacks capture this, so the subscriptions must end before the view does.
    _goldChanged = wallet.OnGoldChanged.Subscribe([this](std::int64_t g) { UpdateGoldText(g); });
    _goldAdd = wallet.OnGoldAdd.Subscribe([this](std::int64_t g) { PlayIncomeFX(g); });
    // Shown again after a while away, the display starts from the balance as it is now.
    UpdateGoldText(wallet.CurrentGold());
}

void WalletView::OnDisable() {
    _goldChanged.Reset();
    _goldAdd.Reset();
}

void WalletView::UpdateGoldText(std::int64_t currentGold) {
    if (_currentGoldText) _currentGoldText->Text = NumberFormatter::FormatWithComma(currentGold);
}

void WalletView::PlayIncomeFX(std::int64_t income) {
    // Drawn ahead of the null checks, so every call uses up one random number even when no label
    // appears.
    const float x = Random::Range(-horizontalOffset, horizontalOffset);
    if (_goldFXPool == nullptr) return;
    GameObject* obj = _goldFXPool->GetObj();
    if (obj == nullptr) return;
    if (auto* fx = obj->GetComponent<WalletViewIncomeFX>()) {
        fx->SetIncomeText(income);
        if (UIRect* rect = fx->GetRectTransform()) rect->AnchoredPosition = {x, 0.f};
    }
}

}  // namespace mc
