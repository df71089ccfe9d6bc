#pragma once
// A one-line text input (an animal's name).
//
// Pressing it gives it the keyboard focus and turns on the system's text input (with the IME,
// whose candidate window is placed at the caret); pressing elsewhere, Enter or Escape ends the
// editing (OnEndEdit). Typed text, pasted text (Ctrl+V) and IME commits are inserted at the
// caret; while the IME composes, its text is shown at the caret, underlined, and is not part
// of the value until committed.
//
// CharacterLimit counts the characters the game stores: Unicode code points of the UTF-8
// value (0 = no limit). Input beyond the limit is cut at a code point, never inside one; an
// over-long commit or paste keeps what fits. Control characters (line breaks, tabs) and
// invalid UTF-8 are dropped. SetText applies the same rules and raises OnValueChanged when
// the value changed; SetTextWithoutNotify is silent. Lowering the limit cuts the value
// silently.
//
// Keys while focused: Left/Right/Home/End move the caret; Backspace/Delete remove one code
// point; Ctrl+A then Backspace clears; Ctrl+C copies the value.
#include <string>
#include <string_view>

#include "platform/runtime/event.h"
#include "platform/ui/ui_selectable.h"

namespace mc {

namespace Utf8 {
// Code points in `text` (each invalid byte counts as one).
int CodePointCount(std::string_view text);
// The byte offset of code point `index` (the end when past it).
std::size_t ByteOffset(std::string_view text, int index);
// `text` with invalid sequences and control characters removed.
std::string Sanitize(std::string_view text);
// The first `count` code points of `text`.
std::string_view Prefix(std::string_view text, int count);
}  // namespace Utf8

class UIInputField : public UISelectable {
  public:
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    std::string Placeholder;
    float FontSize = 36.f;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit);

    // Caret position in code points (0 = before the first character).
    int CaretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    // The IME's text being composed (empty when none).
    const std::string& Composition() const { return _composition; }
    bool IsFocused() const;
    // Gives it the keyboard focus (as a press would).
    void Focus();

    bool TakesFocus() const override;
    void OnPointerDown(const UIPointerEvent& e) override;
    void OnFocus() override;
    void OnBlur() override;
    bool OnKey(Key key, bool ctrl, bool shift) override;
    void OnTextInput(const TextInputEvent& e) override;
    void DrawUI(const UIDrawContext& ctx) override;

  private:
    // Inserts at the caret what fits under the limit; true when something changed.
    bool Insert(std::string_view text);
    bool Set(std::string_view text, bool notify);
    void Changed();
    Rect CaretScreenRect() const;
    Rect TextArea() const;
    int FontPixels() const;

    std::string _text;
    std::string _composition;
    int _compositionCursor = 0;
    int _limit = 0;
    int _caret = 0;
    bool _selectAll = false;
    double _blinkStart = 0.0;
    float _scroll = 0.f;  // pixels the text is moved left to keep the caret in view
    Rect _imeRect{};
};

}  // namespace mc
