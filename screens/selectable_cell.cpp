/*
 * Holds a cell's button and frame weakly and keeps one press subscription at a time:
 * SetSelectParts drops the earlier one before joining the new button, and a null button leaves
 * none.
 */
#include "screens/selectable_cell.h"

#include "platform/ui/ui_button.h"

namespace mc {

void SelectableCell::SetSelectParts(UIButton* button, GameObject* frame,
                                    std::function<void()> onClick) {
    _selectButton = button;
    _selectFrame = frame;
    _click.Reset();
    if (button != nullptr) _click = button->OnClick.Subscribe(std::move(onClick));
}

bool SelectableCell::IsSelected() const {
    GameObject* frame = _selectFrame.Get();
    return frame != nullptr && frame->ActiveSelf();
}

void SelectableCell::ShowSelectFrame(bool shown) {
    if (GameObject* frame = _selectFrame.Get()) frame->SetActive(shown);
}

}  // namespace mc
