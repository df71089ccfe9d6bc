#pragma once
// The small label above an animal's figure: the animal's name, and its income ("+150"),
// which pops up each time the figure earns.
//
// The label lives on a world canvas (the name canvas) that the figure template puts above
// the figure's head; the canvas's sorting order follows the slot's drawing order, so the
// name is drawn with its figure. The label's animator has the trigger "ShowIncome", which
// plays the pop-up of the income text once.
//
// Among other labels (the figures on a camp's spots stand close together) the label can be
// given a layout: less room across for the name (which then shrinks, and past its smallest
// size is cut short: "Bartholo..."), a lift of the whole label, and a lift of the income pop-up
// over the names around it. CampLabelLayout works these out; ResetLayout gives the label its
// own place back.
//
// Scene set-up: the figure template gives the label its widgets with SetReferences (and the
// row that carries the income pop-up with SetIncomeRow); the figure calls Init(animal) once,
// right after it is created.
#include <string>

#include "platform/runtime/event.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class Animator;
class UIRect;
class UIText;
class WorldCanvas;

// Where a label stands among others, in canvas units. Zero everywhere is the label's own
// place: the name over the head with the whole label width, the income just above it.
struct LabelLayout {
    float NameRoom = 0.f;         // width the name may take; 0: the label's own
    float NameMinFontSize = 0.f;  // smallest size before the name is cut short; 0: the text's
    float NameLift = 0.f;         // the whole label this much higher
    float IncomeLift = 0.f;       // the income pop-up this much higher again
    float IncomeRoom = 0.f;       // width the income may take (it shrinks to it); 0: its own
    bool operator==(const LabelLayout&) const = default;
};

class AnimalCanvas : public Component {
  public:
    static constexpr const char* SHOW_INCOME_TRIGGER = "ShowIncome";

    // Scene settings. The income text stands where its pop-up starts.
    void SetReferences(UIText* nameText, UIText* incomeText, Animator* animator,
                       WorldCanvas* nameCanvas);
    // The row the income pop-up rises in (its parent); lifted by LabelLayout::IncomeLift.
    void SetIncomeRow(UIRect* incomeRow) { _incomeRow = incomeRow; }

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

    // Places the label among others (see LabelLayout); the name is fitted to its room again.
    void SetLayout(const LabelLayout& layout);
    // The label's own place back.
    void ResetLayout() { SetLayout(LabelLayout{}); }
    const LabelLayout& Layout() const { return _layout; }

    // The animal's whole name (the name text may show it cut short).
    const std::string& Name() const { return _name; }
    // Where the name's letters stand in the world, as the label is laid out now (x, y =
    // bottom-left, world units), the soft outline included; an empty name stands nowhere
    // (zero width). `lift` (canvas units) is added to the layout's NameLift.
    Rect NameWorldRect(float lift = 0.f) const;
    // Where the income's letters stand in the world at the start of the pop-up, drawn at
    // `scale` (about the text's pivot), as the label is laid out now; `lift` (canvas units)
    // is added to the layout's IncomeLift.
    Rect IncomeWorldRect(float scale, float lift = 0.f) const;

    // `name` as a text of `fontSize` (shrinking down to `minFontSize`) shows it in `room`
    // canvas units: whole when it fits at some size, otherwise cut after as many whole
    // characters as fit at the smallest size (no space before the cut), with dots after
    // them: "…" after Chinese, Japanese or Korean, "..." after letters.
    static std::string FitName(const std::string& name, float fontSize, float minFontSize,
                               bool bold, float room);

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
    UIRect* _incomeRow = nullptr;
    Vector2 _incomeStart{};  // the pop-up's first anchored position
    Subscription _nameSubscription;
    std::string _name;
    LabelLayout _layout;
    // The label's own place, kept when the first layout moves it.
    bool _restKept = false;
    Vector3 _restPosition{};
    Vector2 _restNameSize{};
    float _restNameMinFont = 0.f;
    Vector2 _restIncomeSize{};
    bool _restIncomeShrinks = false;

    void KeepRest();
    void ShowName();
};

}  // namespace mc
