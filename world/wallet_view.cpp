#include "world/wallet_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/number_formatter.h"
#include "core/wallet.h"
#include "platform/animation/animation_clip.h"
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
    const float x = Random::Range(-horizontalOffset, horizontalOffset);
    if (_goldFXPool == nullptr) return;
    GameObject* obj = _goldFXPool->GetObj();
    if (obj == nullptr) return;
    auto* fx = obj->GetComponent<WalletViewIncomeFX>();
    if (fx == nullptr) return;
    fx->SetIncomeText(income);
    if (UIRect* rect = fx->GetRectTransform()) rect->AnchoredPosition = {x, 0.f};
    if (fx->Clip() == nullptr) return;  // no path to keep clear
    // Placed at the next frame's step, not here: a song pays its singers in the middle of
    // starting their voices, which must all start together.
    fx->Hold();
    _waiting.push_back({fx, x});
}

int WalletView::WaitingLabels() const {
    int n = 0;
    for (const Waiting& w : _waiting) n += w.Label.Get() != nullptr && w.Label->IsHeld();
    return n;
}

void WalletView::Update() {
    if (!_waiting.empty()) StartWaiting();
}

void WalletView::StartWaiting() {
    std::size_t started = 0;
    for (; started < _waiting.size(); ++started) {
        WalletViewIncomeFX* fx = _waiting[started].Label.Get();
        // Returned meanwhile (or gone): nothing to start.
        if (fx == nullptr || !fx->IsHeld() || !fx->Owner()->ActiveSelf()) continue;
        float x = 0.f;
        if (!FindPlace(*fx, _waiting[started].X, x)) break;  // the rest wait behind it
        if (UIRect* rect = fx->GetRectTransform()) rect->AnchoredPosition.x = x;
        fx->StartRise();
    }
    _waiting.erase(_waiting.begin(), _waiting.begin() + std::ptrdiff_t(started));
}

namespace {

// A label's path: where its middle is and how large it is drawn, by seconds into it.
struct LabelPath {
    const FloatCurve* Y = nullptr;
    const FloatCurve* ScaleX = nullptr;
    const FloatCurve* ScaleY = nullptr;
    float Length = 0.f;
    float BaseY = 0.f;

    explicit LabelPath(const WalletViewIncomeFX& fx) {
        const AnimationClip* clip = fx.Clip();
        if (const UIRect* rect = fx.GetRectTransform()) BaseY = rect->AnchoredPosition.y;
        if (clip == nullptr) return;
        Length = clip->Length();
        for (const FloatCurve& c : clip->Curves()) {
            if (!c.Path.empty()) continue;
            if (c.Channel == AnimChannel::PositionY) Y = &c;
            if (c.Channel == AnimChannel::ScaleX) ScaleX = &c;
            if (c.Channel == AnimChannel::ScaleY) ScaleY = &c;
        }
    }
    float YAt(float t) const { return Y ? Y->Evaluate(t) : BaseY; }
    Vector2 ScaleAt(float t) const {
        return {ScaleX ? std::abs(ScaleX->Evaluate(t)) : 1.f,
                ScaleY ? std::abs(ScaleY->Evaluate(t)) : 1.f};
    }
};

// Steps through a path: fine enough that no two labels meet between two looks.
constexpr float PATH_STEP = 1.f / 240.f;

}  // namespace

bool WalletView::FindPlace(const WalletViewIncomeFX& label, float wanted, float& x) const {
    const LabelPath path(label);
    const Vector2 size = label.LetterSize();
    // The offsets that the new label may not take: one span around each label in use, as
    // wide as the two come closest across while they are level with each other.
    std::vector<std::pair<float, float>> blocked;
    for (GameObject* c : _goldFXPool->Owner()->Children()) {
        const auto* other = c->GetComponent<WalletViewIncomeFX>();
        if (other == nullptr || other == &label || !c->ActiveSelf() || other->IsHeld()) continue;
        const LabelPath otherPath(*other);
        const Vector2 otherSize = other->LetterSize();
        const float age = other->Age();
        float reach = -1.f;
        for (float t = 0.f; t <= path.Length && age + t <= otherPath.Length; t += PATH_STEP) {
            const Vector2 s = path.ScaleAt(t), o = otherPath.ScaleAt(age + t);
            const float apartY = std::abs(path.YAt(t) - otherPath.YAt(age + t));
            if (apartY >= (size.y * s.y + otherSize.y * o.y) * 0.5f + labelGapUp) continue;
            reach = std::max(reach, (size.x * s.x + otherSize.x * o.x) * 0.5f + labelGapAcross);
        }
        if (reach < 0.f) continue;
        const float at =
            other->GetRectTransform() ? other->GetRectTransform()->AnchoredPosition.x : 0.f;
        blocked.push_back({at - reach, at + reach});
    }
    // Beside a label in the way, at the edge of its span nearest to the wanted offset, so that
    // labels that come together stand in one close row (and as many fit as the range
    // holds); with none in the way, at the wanted offset itself. The ends of the range are
    // the last resort.
    const auto free = [&](float at) {
        if (at < -horizontalOffset - 1e-3f || at > horizontalOffset + 1e-3f) return false;
        for (const auto& [from, to] : blocked)
            if (at > from && at < to) return false;
        return true;
    };
    bool found = false;
    const auto consider = [&](float at) {
        if (!free(at)) return;
        if (!found || std::abs(at - wanted) < std::abs(x - wanted)) x = at;
        found = true;
    };
    if (blocked.empty()) consider(std::clamp(wanted, -horizontalOffset, horizontalOffset));
    for (const auto& [from, to] : blocked) {
        consider(from);
        consider(to);
    }
    if (!found) {
        consider(-horizontalOffset);
        consider(horizontalOffset);
    }
    return found;
}

}  // namespace mc
