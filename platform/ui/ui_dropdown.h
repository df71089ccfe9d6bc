#pragma once
// A dropdown: a field showing the chosen option; a click opens a list of the options over
// everything else, and choosing one closes it.
//
// Value is the index of the chosen option (0 with no options). SetValue clamps to the
// options and raises OnValueChanged when the index changed; SetValueWithoutNotify changes it
// silently. ClearOptions empties the list and puts the value back to 0 silently; AddOptions
// appends. The open list is built of UI objects under the root canvas:
// a full-screen blocker that closes it when pressed outside, and a scrolling panel of
// option buttons. Up and Down move the highlight in the open list, Enter chooses and Escape
// closes it (Escape is then used up: UI::EscapeDown() stays false).
#include <string>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_selectable.h"

namespace mc {

class UIDropdown : public UISelectable {
  public:
    Event<int> OnValueChanged;

    // Height of one row of the open list, and the most rows shown before it scrolls.
    float ItemHeight = 64.f;
    int MaxVisibleItems = 6;
    float FontSize = 32.f;

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    void AddOption(std::string option);
    const std::vector<std::string>& Options() const { return _options; }

    int Value() const { return _value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The text shown in the field: the chosen option, or empty.
    std::string CaptionText() const;

    bool IsExpanded() const { return _expanded; }
    void Show();  // opens the list
    void Hide();  // closes it without choosing
    // The open list's option buttons, in order (empty while closed).
    std::vector<class UIButton*> ItemButtons() const;
    int HighlightedItem() const { return _highlight; }

    void OnPointerClick(const UIPointerEvent& e) override;
    bool OnKey(Key key, bool ctrl, bool shift) override;
    void DrawUI(const UIDrawContext& ctx) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: keys while the list is open come here first.
    bool HandleListKey(Key key);

  private:
    bool Set(int index, bool notify);
    void Choose(int index);
    std::vector<std::string> _options;
    int _value = 0;
    int _highlight = 0;
    bool _expanded = false;
    Weak<GameObject> _list;  // the blocker, root of the open list
};

}  // namespace mc
