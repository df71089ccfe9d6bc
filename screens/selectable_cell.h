#pragma once
// What every cell of a screen's grid has (the book's animals, the costumes): the button the
// player presses to select it and the frame that marks it while it is selected. A cell kind
// gives both with SetSelectParts, with what a press does.
#include <functional>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIButton;

class SelectableCell : public Component {
  public:
    UIButton* SelectButton() const { return _selectButton.Get(); }
    // Whether the selection frame shows.
    bool IsSelected() const;
    // Shows or hides the selection frame.
    void ShowSelectFrame(bool shown);

    void OnDestroy() override { _click.Reset(); }

  protected:
    // The cell's button and frame; a press of the button calls `onClick`.
    void SetSelectParts(UIButton* button, GameObject* frame, std::function<void()> onClick);

  private:
    Weak<UIButton> _selectButton;
    Weak<GameObject> _selectFrame;
    Subscription _click;
};

}  // namespace mc
