#include "world/focus_view.h"

#include "core/animal.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "voice/animal_prefab.h"

namespace mc {

void FocusView::SetFocusableAnimal(AnimalPrefab* animalPrefab) {
    _focusableAnimalPrefab = animalPrefab;
    if (animalPrefab == nullptr) Hide();
}

void FocusView::Show() {
    AnimalPrefab* animal = FocusableAnimal();
    if (animal == nullptr) return;
    if (_caption) _caption->Text = animal->Animal() ? animal->Animal()->Name() : "";
    Owner()->SetActive(true);
    OnShowFocusView.Raise(animal);
    _isFocusing = true;
}

void FocusView::Hide() {
    _isFocusing = false;
    OnHideFocusView.Raise();
    Owner()->SetActive(false);
}

void FocusView::Update() {
    if (UI::EscapeDown()) Hide();
}

}  // namespace mc
