/*
 * Keeps the label above a figure in step with its animal. Init links the label to an animal and
 * fills both texts; after that the name follows the animal's change event, while the income text
 * changes only when UpdateIncomeText is called. Each widget is optional, and a missing one is
 * skipped.
 */
#include "voice/animal_canvas.h"

#include "core/animal.h"
#include "platform/animation/animator.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_text.h"

namespace mc {

void AnimalCanvas::SetReferences(UIText* nameText, UIText* incomeText, Animator* animator,
                                 WorldCanvas* nameCanvas) {
    _nameText = nameText;
    _incomeText = incomeText;
    _animator = animator;
    _nameCanvas = nameCanvas;
}

void AnimalCanvas::Init(Animal& animal) {
    Log::Info("动物UI预制体初始化");
    _animal = &animal;
    // The callback uses this object, so the subscription is held in a member and dropped in
    // Release.
    _nameSubscription =
        animal.OnNameChanged.Subscribe([this](const std::string& name) { UpdateNameText(name); });
    // The loader gives names back before the figures are made, so the label starts with the
    // animal's current name rather than empty.
    UpdateNameText(animal.Name());
    UpdateIncomeText();
}

void AnimalCanvas::Release() {
    _nameSubscription.Reset();
    // The texts keep their last content; UpdateIncomeText does nothing from here on.
    _animal = nullptr;
}

void AnimalCanvas::UpdateNameText(const std::string& name) {
    if (_nameText) _nameText->Text = name;
}

void AnimalCanvas::UpdateIncomeText() {
    if (_incomeText && _animal) {
        _incomeText->Text = "+" + std::to_string(_animal->AnimalData().Income);
    }
}

void AnimalCanvas::PlayIncomeTextAnim() {
    if (_animator) _animator->SetTrigger(SHOW_INCOME_TRIGGER);
}

void AnimalCanvas::SetNameCanvasSortingOrder(int sortingOrder) {
    if (_nameCanvas) _nameCanvas->SetSortingOrder(sortingOrder);
}

}  // namespace mc
