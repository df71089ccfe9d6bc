#pragma once
// The collection book: every animal kind of the catalogue, adopted or not, on a
// scrolling grid of cells, with the selected one on the detail panel. It is the one
// place where animals are adopted and voices re-recorded.
//
// Opening selects the first cell and scrolls to the top, whatever was selected last
// time. Escape (controller B) or the exit button closes it, except while an adoption
// or re-recording is in progress: the book follows the registry's
// OnProcessStartAdoptEdit / OnProcessEndAdoptEdit for its whole life, so Escape
// pressed on the adoption screen (which opens over the book for a re-recording) cannot
// close the book underneath. Tab and Shift+Tab move the keyboard focus through the
// cells and buttons; a focused cell is selected, so the arrow of the focus and the
// detail page agree.
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class CollectionCell;
class CollectionCellsPanel;
class CollectionDetailPanel;
class UIButton;

class CollectionView : public Component {
  public:
    // Scene settings.
    void SetCellsPanel(CollectionCellsPanel* cellsPanel);
    void SetDetailPanel(CollectionDetailPanel* detailPanel);
    void SetExitButton(UIButton* exitButton);

    CollectionCellsPanel* CellsPanel() const { return _cellsPanel.Get(); }
    CollectionDetailPanel* DetailPanel() const { return _detailPanel.Get(); }
    bool IsShown() const { return Owner()->ActiveSelf(); }
    bool IsAdoptEditProcessing() const { return _isAdoptEditProcessing; }

    // Opens the book on the first animal (SFX_PaperShow; asks the host for its native advert).
    void Show();
    // Closes the book.
    void Hide();
    // The same; the hub's handler of OnAdoptAnimal.
    void Hide(Animal& obj);
    // Hide, then SFX_BTNCommon_Down. The exit button, and Escape.
    void OnClickExitButton();
    // Shows the cell's animal on the detail panel.
    void ShowDetailPanel(CollectionCell& collectionCell);
    void SetIsAdoptEditProcessing_Start(Animal& animal);
    void SetIsAdoptEditProcessing_End(Animal& animal);

    void Awake() override;
    // Escape, and the keyboard focus selecting the cell it lands on.
    void Update() override;
    void OnDestroy() override;

  private:
    Weak<CollectionCellsPanel> _cellsPanel;
    Weak<CollectionDetailPanel> _detailPanel;
    bool _isAdoptEditProcessing = false;

    Weak<CollectionCell> _focusedCell;
    Subscription _showDetailPanel;
    Subscription _exitClick;
    Subscription _processStart;
    Subscription _processEnd;
};

}  // namespace mc
