#pragma once
// The costume screen: one cell per costume (Default, Duck, Reindeer, Frog, Cat, in that
// order) on a scroll view, and the detail panel of the selected one. Opening selects the
// worn costume and scrolls so that it is in view (the cat's cell is the last, at the
// bottom; the others fit at the top). Escape (controller B) or the exit button closes it.
#include <vector>

#include "core/costume_id.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class CostumeCell;
class CostumeDetailPanel;
class UIButton;
class UIScrollView;

class CostumeUI : public Component {
  public:
    // Scene settings: the cells in costume order, the panel, the scroll view, the exit button.
    void SetReferences(std::vector<CostumeCell*> costumeCells, CostumeDetailPanel* detailPanel,
                       UIScrollView* scrollRect, UIButton* exitButton);

    const std::vector<CostumeCell*>& Cells() const { return _costumeCells; }
    CostumeDetailPanel* DetailPanel() const { return _costumeDetailPanel.Get(); }
    UIScrollView* ScrollRect() const { return _scrollRect.Get(); }
    CostumeID SelectedCostumeID() const { return _selectedCostumeID; }
    bool IsShown() const { return Owner()->ActiveSelf(); }

    // Fills the cells, selects the worn costume, scrolls to it, SFX_PaperShow, shows the
    // screen and asks the host for its native advert.
    void Show();
    // SFX_BTNCommon_Down and hides the screen.
    void Hide();
    void OnClick_ExitButton() { Hide(); }
    void SelectCostumeCell(CostumeID costumeID);
    void Handle_OnClickCostumeCell(CostumeID costumeID) { SelectCostumeCell(costumeID); }

    // Escape closes the screen.
    void Update() override;

  private:
    std::vector<CostumeCell*> _costumeCells;
    Weak<CostumeDetailPanel> _costumeDetailPanel;
    Weak<UIScrollView> _scrollRect;
    CostumeID _selectedCostumeID = CostumeID::Default;
    Subscription _exitClick;
};

}  // namespace mc
