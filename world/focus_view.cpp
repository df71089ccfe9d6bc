/*
 * Opens and closes the close-up overlay for the stored animal and tells its listeners through two
 * events. SetFocusableAnimal supplies the figure that Show later uses, and passing null goes
 * straight to Hide.
 */
#include "world/focus_view.h"

#include "core/animal.h"
#include "core/locale_helper.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "voice/animal_prefab.h"

namespace mc {

namespace {
// "Listening to Pip": the name the player gave, else the kind's name.
std::string CaptionFor(const AnimalPrefab* figure) {
    const Animal* animal = figure->Animal();
    if (animal == nullptr) return "";
    const std::string name = animal->Name().empty()
                                 ? LocaleHelper::Get(animal->AnimalData().NameLocalKey)
                                 : animal->Name();
    return Fmt(LocaleHelper::Get("FOCUS_TITLE"), name);
}
}  // namespace

// Swapping one animal for another does not redraw an open overlay. FocusableAnimalTracker avoids
// that case by not reporting while IsFocusing is true.
void FocusView::SetFocusableAnimal(AnimalPrefab* animalPrefab) {
    _focusableAnimalPrefab = animalPrefab;
    if (animalPrefab == nullptr) Hide();
}

void FocusView::Show() {
    AnimalPrefab* animal = FocusableAnimal();
    if (animal == nullptr) return;
    if (_caption) _caption->Text = CaptionFor(animal);
    Owner()->SetActive(true);
    OnShowFocusView.Raise(animal);
    // Set after the event, so a listener that asks IsFocusing during OnShowFocusView still gets
    // false.
    _isFocusing = true;
}

// Does not check whether the overlay is open, so listeners can get OnHideFocusView when it is
// already closed and must cope with a repeat.
void FocusView::Hide() {
    _isFocusing = false;
    OnHideFocusView.Raise();
    Owner()->SetActive(false);
}

void FocusView::Update() {
    if (UI::EscapeDown()) Hide();
}

}  // namespace mc
