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
    _selectButton = r.SelectButton;
    _animalIcon = r.AnimalIcon;
    _animalIconShadow = r.AnimalIconShadow;
    _selectFrame = r.SelectFrame;
    _click.Reset();
    if (r.SelectButton != nullptr)
        _click = r.SelectButton->OnClick.Subscribe([this] { OnClickSelectButton(); });
}

bool CollectionCell::IsSelected() const {
    GameObject* frame = _selectFrame.Get();
    return frame != nullptr && frame->ActiveSelf();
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
    if (GameObject* frame = _selectFrame.Get()) frame->SetActive(true);
}

void CollectionCell::SetUnselect() {
    if (GameObject* frame = _selectFrame.Get()) frame->SetActive(false);
}

void CollectionCell::OnClickSelectButton() {
    OnSelectCollectionCell.Raise(*this);
}

}  // namespace mc
