/*
 * Fills one collection cell from an animal and swaps its icon and silhouette by the animal's
 * collected state. Show stores the animal before it calls UpdateCellState, which reads that
 * pointer, and Hide clears it again. A click is only passed on through OnSelectCollectionCell with
 * the cell itself; the handler does not touch the select frame, so marking the cell is left to the
 * listener.
 */
#include "screens/collection_cell.h"

#include "core/animal.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"

namespace mc {

namespace {

void SetShown(UIImage* image, bool shown) {
    if (image != nullptr) image->Owner()->SetActive(shown);
}

}  // namespace

void CollectionCell::SetReferences(const References& r) {
    _animalIcon = r.AnimalIcon;
    _animalIconShadow = r.AnimalIconShadow;
    SetSelectParts(r.SelectButton, r.SelectFrame, [this] { OnClickSelectButton(); });
}

void CollectionCell::Show(mc::Animal& animal) {
    _animal = &animal;
    if (UIImage* icon = _animalIcon.Get()) icon->SetSpritePath(animal.AnimalData().IconPath);
    if (UIImage* shadow = _animalIconShadow.Get())
        shadow->SetSpritePath(animal.AnimalData().IconShadowPath);
    UpdateCellState();
    Owner()->SetActive(true);
}

void CollectionCell::Hide() {
    _animal = nullptr;
    Owner()->SetActive(false);
}

void CollectionCell::UpdateCellState() {
    // A cell without an animal takes the locked look, so a call after Hide never reads through the
    // null pointer.
    if (_animal != nullptr && _animal->IsCollected()) {
        SetUnlock();
    } else {
        SetLock();
    }
}

void CollectionCell::SetUnlock() {
    SetShown(_animalIcon.Get(), true);
    SetShown(_animalIconShadow.Get(), false);
}

void CollectionCell::SetLock() {
    SetShown(_animalIcon.Get(), false);
    SetShown(_animalIconShadow.Get(), true);
}

void CollectionCell::SetSelect() {
    ShowSelectFrame(true);
}

void CollectionCell::SetUnselect() {
    ShowSelectFrame(false);
}

void CollectionCell::OnClickSelectButton() {
    OnSelectCollectionCell.Raise(*this);
}

}  // namespace mc
