#pragma once
// The scrolling grid of the collection book: one cell per animal kind, in the
// registry's (catalogue) order. The number of cells set in the scene bounds how many
// kinds are listed. Exactly one shown cell is marked as selected.
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class CollectionCell;
class UIScrollView;

class CollectionCellsPanel : public Component {
  public:
    // Scene settings.
    void SetCells(std::vector<CollectionCell*> cells);
    void SetScrollRect(UIScrollView* scrollRect) { _scrollRect = scrollRect; }

    const std::vector<CollectionCell*>& Cells() const { return _cells; }
    UIScrollView* ScrollRect() const { return _scrollRect.Get(); }

    // Fills cell i with animal i of AnimalManager::GetAnimalList() (the extra cells are
    // hidden), selects the first cell and scrolls to the top.
    void Show();
    // Hides every cell and stops listening to them.
    void Hide();
    // Unmarks every cell, marks `collectionCell`, raises OnSelectCollectionCell.
    void SelectCell(CollectionCell& collectionCell);
    // Refreshes the locked or unlocked look of the cells that show this animal kind.
    void UpdateCellByCollectAnimal(Animal& collectAnimal);
    // Scrolls so that the cell and the rows next to it are inside the viewport (the
    // keyboard's focus moving through the grid).
    void ScrollToCell(const CollectionCell& collectionCell);

    Event<CollectionCell&> OnSelectCollectionCell;

  private:
    void ScrollToTop();

    std::vector<CollectionCell*> _cells;
    Weak<UIScrollView> _scrollRect;
    std::vector<Subscription> _cellSubscriptions;  // parallel to _cells
};

}  // namespace mc
