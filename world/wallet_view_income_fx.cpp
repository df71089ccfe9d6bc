/*
 * Freezes and releases one pooled label through its Animator's speed, with a flag that tells the
 * display which state it is in. The text must be set before the display looks for a place, because
 * the label's width is measured from it. The clip's end event, bound on waking, leads back to the
 * pool.
 */
#include "world/wallet_view_income_fx.h"

#include <algorithm>
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/render/text.h"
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
    if (_incomeText) _incomeText->Text = "+" + std::to_string(income);
}

Animator* WalletViewIncomeFX::GetAnimator() const {
    return Owner()->GetComponent<Animator>();
}

void WalletViewIncomeFX::Hold() {
    _held = true;
    if (Animator* a = GetAnimator()) a->Speed = 0.f;
}

void WalletViewIncomeFX::StartRise() {
    _held = false;
    if (Animator* a = GetAnimator()) a->Speed = 1.f;
}

float WalletViewIncomeFX::Age() const {
    const Animator* a = GetAnimator();
    return a && !_held ? a->StateTime() : 0.f;
}

const AnimationClip* WalletViewIncomeFX::Clip() const {
    const Animator* a = GetAnimator();
    const AnimatorController* c = a ? a->Controller() : nullptr;
    if (c == nullptr || c->States().empty()) return nullptr;
    // The empty check above must come first: with no states the upper bound would be -1, below the
    // lower one. With three states, an index of 5 becomes 2.
    const int state = std::clamp(c->DefaultState(), 0, int(c->States().size()) - 1);
    return c->States()[std::size_t(state)].Clip.get();
}

Vector2 WalletViewIncomeFX::LetterSize() const {
    if (_incomeText == nullptr || _incomeText->Text.empty()) return {};
    const int px = UIText::ScaledPixelSize(_incomeText->FontSize, 1.f);
    const Vector2 letters = Text::Measure(_incomeText->Text, px, 0.f, _incomeText->Bold);
    // A 32 pixel font gives a rim of 2, so 4 is added to each dimension; at 8 pixels the minimum
    // of 1 applies.
    const float rim = std::max(1.f, float(px) / 16.f);
    return {letters.x + 2.f * rim, letters.y + 2.f * rim};
}

void WalletViewIncomeFX::BackTrans() {
    // Clearing the flag also makes the display drop a label that came back while still waiting.
    _held = false;
    if (Animator* a = GetAnimator()) a->Speed = 1.f;
    ObjectPoolObj::BackTrans();
    if (_rectTransform) _rectTransform->AnchoredPosition = {0.f, 0.f};
}

}  // namespace mc
