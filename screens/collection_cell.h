#pragma once
// One place in the collection book: the animal's icon once it is adopted, its
// silhouette before, and the frame that marks the selected cell. Pressing the cell's
// button raises OnSelectCollectionCell with the cell.
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "screens/selectable_cell.h"

namespace mc {

class Animal;
class UIButton;
class UIImage;

class CollectionCell : public SelectableCell {
  public:
    // Scene settings.
    struct References {
        UIButton* SelectButton = nullptr;  // its click calls OnClickSelectButton
        UIImage* AnimalIcon = nullptr;
        UIImage* AnimalIconShadow = nullptr;
        GameObject* SelectFrame = nullptr;
    };
    void SetReferences(const References& references);

    // The animal shown; nullptr while the cell is hidden.
    mc::Animal* Animal() const { return _animal; }

    // Shows the animal: its icon and silhouette by the catalogue's paths, the locked or
    // unlocked look, and activates the cell.
    void Show(mc::Animal& animal);
    // Forgets the animal and deactivates the cell.
    void Hide();
    // SetUnlock when the animal is collected, else SetLock.
    void UpdateCellState();
    void SetUnlock();  // icon shown, silhouette hidden
    void SetLock();    // icon hidden, silhouette shown
    void SetSelect();
    void SetUnselect();
    // Raises OnSelectCollectionCell with this cell.
    void OnClickSelectButton();

    Event<CollectionCell&> OnSelectCollectionCell;

  private:
    Weak<UIImage> _animalIcon;
    Weak<UIImage> _animalIconShadow;
    mc::Animal* _animal = nullptr;
};

}  // namespace mc
