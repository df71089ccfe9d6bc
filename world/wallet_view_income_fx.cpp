/*
 * Fills in a pooled income label and sends it back when its animation event fires. The text and
 * rectangle are optional, and each use checks for null.
 */
#include "world/wallet_view_income_fx.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace mc {

void WalletViewIncomeFX::SetReferences(UIText* incomeText, UIRect* rectTransform) {
    _incomeText = incomeText;
    _rectTransform = rectTransform;
}

void WalletViewIncomeFX::Awake() {
    if (auto* animator = Owner()->GetComponent<Animator>()) {
        animator->BindEvent(BACK_TRANS_EVENT, [this] { BackTrans(); });
    }
}

void WalletViewIncomeFX::SetIncomeText(std::int64_t income) {
    // An income of 1500 gives "+1500"; the plus sign is fixed text, whatever the value.
    if (_incomeText) _incomeText->Text = "+" + std::to_string(income);
}

void WalletViewIncomeFX::BackTrans() {
    ObjectPoolObj::BackTrans();
    if (_rectTransform) _rectTransform->AnchoredPosition = {0.f, 0.f};
}

}  // namespace mc
