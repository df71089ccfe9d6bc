#pragma once
// CampShopUI: the camp shop, one CampCell per camp. The hub's camp shop button opens it
// (paper sound, every entry redrawn, the host's native advert); its close button and
// Escape close it with the close sound, and so does a purchase that went through. While it
// is open the entries follow the gold: income keeps coming in, and an entry that could not
// be paid turns white (and back) as the gold changes.
#include <cstdint>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class CampCell;
class UIButton;

class CampShopUI : public Component {
  public:
    // Scene settings: the entries in list order and the close button.
    void SetReferences(const std::vector<CampCell*>& campCellList, UIButton* closeButton);

    void Show();
    // Closes silently.
    void Hide();
    // Closes with the close sound (the close button, Escape, a finished purchase).
    void OnClickCloseButton();
    // Redraws every entry (the amount is not used: each entry asks the wallet).
    void UpdateCampCells(std::int64_t currentGold);

    bool IsShown() const { return Owner()->ActiveSelf(); }
    const std::vector<Weak<CampCell>>& CampCellList() const { return _campCellList; }

    // Escape closes the open shop.
    void Update() override;

  private:
    std::vector<Weak<CampCell>> _campCellList;
    Subscription _closeClick;
    Subscription _goldChanged;
};

}  // namespace mc
