#pragma once
// The small label above an animal's figure: the animal's name, and its income ("+150"),
// which pops up each time the figure earns.
//
// The label lives on a world canvas (the name canvas) that the figure template puts above
// the figure's head; the canvas's sorting order follows the slot's drawing order, so the
// name is drawn with its figure. The label's animator has the trigger "ShowIncome", which
// plays the pop-up of the income text once.
//
// Scene set-up: the figure template gives the label its widgets with SetReferences; the
// figure calls Init(animal) once, right after it is created.
#include <string>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class Animator;
class UIText;
class WorldCanvas;

class AnimalCanvas : public Component {
  public:
    static constexpr const char* SHOW_INCOME_TRIGGER = "ShowIncome";

    // Scene settings.
    void SetReferences(UIText* nameText, UIText* incomeText, Animator* animator,
                       WorldCanvas* nameCanvas);

    // Logs "动物UI预制体初始化", follows the animal's name (OnNameChanged) and shows the
    // animal's current name (a name restored from the save shows at once; "" shows nothing),
    // and writes the income text.
    void Init(Animal& animal);
    // Stops following the name.
    void Release();
    void UpdateNameText(const std::string& name);
    // "+{0}" with the kind's income as a plain integer, no digit grouping: "+1500".
    void UpdateIncomeText();
    // The income pop-up, once (trigger "ShowIncome").
    void PlayIncomeTextAnim();
    void SetNameCanvasSortingOrder(int sortingOrder);

    UIText* NameText() const { return _nameText; }
    UIText* IncomeText() const { return _incomeText; }
    Animator* GetAnimator() const { return _animator; }
    WorldCanvas* NameCanvas() const { return _nameCanvas; }
    Animal* GetAnimal() const { return _animal; }

  private:
    UIText* _nameText = nullptr;
    UIText* _incomeText = nullptr;
    Animator* _animator = nullptr;
    Animal* _animal = nullptr;
    WorldCanvas* _nameCanvas = nullptr;
    Subscription _nameSubscription;
};

}  // namespace mc
