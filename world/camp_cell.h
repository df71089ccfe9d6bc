#pragma once
// CampCell: one entry of the camp shop. It shows the camp's price (white with the ON frame
// while the gold covers it, red with the OFF frame otherwise; this follows the gold even for
// a bought camp) and a buy button while the camp is not bought (an "owned" caption takes
// its place once it is). The buy button tries the purchase; a purchase that went through
// redraws the entry and calls the action given by the shop (which closes the shop).
#include <functional>

#include "core/camp_type.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIButton;
class UIText;

class CampCell : public Component {
  public:
    static constexpr Color AFFORDABLE{1.f, 1.f, 1.f, 1.f};
    static constexpr Color NOT_AFFORDABLE{1.f, 0.f, 0.f, 1.f};

    // Scene settings, set by the scene builder.
    struct References {
        mc::CampType CampType = mc::CampType::Forest;
        GameObject* Frame_OFF = nullptr;
        GameObject* Frame_ON = nullptr;
        UIText* CostText = nullptr;
        UIButton* BuyButton = nullptr;
        GameObject* Owned = nullptr;  // optional: shown in place of a bought camp's button
    };
    void SetReferences(const References& references);

    // Stores the action called after a purchase that went through.
    void Init(std::function<void()> buyCompleted);
    // Redraws the entry from the camp's state and the gold.
    void UpdateUI();
    // Tries the purchase (CampManager::BuyCamp); without enough gold nothing happens.
    void OnClickBuyButton();

    mc::CampType CampType() const { return _campType; }

  private:
    mc::CampType _campType = mc::CampType::Forest;
    Weak<GameObject> _frame_OFF;
    Weak<GameObject> _frame_ON;
    Weak<UIText> _costText;
    Weak<UIButton> _buyButton;
    Weak<GameObject> _owned;
    std::function<void()> _buyCompleted;
    Subscription _buyClick;
};

}  // namespace mc
