#pragma once
// One "+N" income label of the wallet display, drawn from its pool for every income. Its
// animation plays when the label is activated (it rises and fades out) and calls BackTrans
// at its end, which returns the label to the pool.
//
// Scene set-up: the label object carries this component, its text, its layout rectangle,
// and an Animator whose default state plays the rise and calls the event "BackTrans" at its
// end.
#include <cstdint>

#include "world/object_pool.h"

namespace mc {

class UIRect;
class UIText;

class WalletViewIncomeFX : public ObjectPoolObj {
  public:
    static constexpr const char* BACK_TRANS_EVENT = "BackTrans";

    // Scene settings.
    void SetReferences(UIText* incomeText, UIRect* rectTransform);

    // "+{0}" with the income as a plain decimal number, without group separators.
    void SetIncomeText(std::int64_t income);
    UIRect* GetRectTransform() const { return _rectTransform; }
    UIText* IncomeText() const { return _incomeText; }

    // Back to the pool, and the anchored position back to (0, 0).
    void BackTrans() override;

    // Binds the animation's "BackTrans" event.
    void Awake() override;

  private:
    UIText* _incomeText = nullptr;
    UIRect* _rectTransform = nullptr;
};

}  // namespace mc
