/*
 * Keeps a one-line text as UTF-8 and edits it by code points: the caret and the limit count
 * characters, and ByteOffset turns them into places to cut the string. Typed, pasted and committed
 * text goes through Sanitize and Insert, while whole values go through Sanitize and Set. Text
 * still being composed is held apart and only joined to the value for drawing. Gaining and losing
 * focus start and stop the system's text input. DrawUI updates the sideways scroll that the caret
 * rectangle and the press-to-caret search both rely on.
 */
#include "platform/ui/ui_input_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/render.h"
#include "platform/render/text.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_style.h"

namespace mc {

// ---- UTF-8 ----

namespace Utf8 {

namespace {
// Bytes after the first of a UTF-8 character have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

int CodePointCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Stops at the first byte of the wanted character, so a cut there never splits one: with the
// two-byte é followed by a, index 1 gives offset 2. A negative index gives 0.
std::size_t ByteOffset(std::string_view s, int index) {
    if (index <= 0) return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == index) return i;
            ++n;
        }
    }
    return s.size();
}

std::string_view Prefix(std::string_view s, int count) {
    return s.substr(0, ByteOffset(s, count));
}

// Decodes one sequence at a time. After a bad one it steps a single byte, not the expected length,
// so a good character behind a broken lead byte survives: C3 41 gives A.
std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            len = 1;
            cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2
            // and length 2 needs no range check below.
            len = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            ++i;  // a stray continuation or an invalid lead byte
            continue;
        }
        // Tested before the loop, so a sequence cut off by the end of the string is not read past
        // it.
        bool ok = i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if (!IsContinuation(b)) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            ++i;
            continue;
        }
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        if (!control) out.append(s.substr(i, std::size_t(len)));
        i += std::size_t(len);
    }
    return out;
}

}  // namespace Utf8

// ---- the field ----

bool UIInputField::Set(std::string_view text, bool notify) {
    std::string clean = Utf8::Sanitize(text);
    if (_limit > 0) clean = std::string(Utf8::Prefix(clean, _limit));
    // Compared after cleaning and cutting, so a text that comes down to the current value raises
    // nothing and leaves caret and selection alone.
    if (clean == _text) return false;
    _text = std::move(clean);
    _caret = std::min(_caret, Utf8::CodePointCount(_text));
    if (IsFocused()) _caret = Utf8::CodePointCount(_text);
    _selectAll = false;
    // Raised last, so a handler that reads the field finds text, caret and selection in agreement.
    if (notify) OnValueChanged.Raise(_text);
    return true;
}

void UIInputField::SetText(std::string_view text) {
    Set(text, true);
}

void UIInputField::SetTextWithoutNotify(std::string_view text) {
    Set(text, false);
}

void UIInputField::SetCharacterLimit(int limit) {
    _limit = std::max(0, limit);
    if (_limit > 0 && Utf8::CodePointCount(_text) > _limit) {
        _text = std::string(Utf8::Prefix(_text, _limit));
        _caret = std::min(_caret, _limit);
    }
}

void UIInputField::SetCaretPosition(int position) {
    _caret = std::clamp(position, 0, Utf8::CodePointCount(_text));
    _selectAll = false;
}

bool UIInputField::IsFocused() const {
    return UI::Focused() == this;
}

void UIInputField::Focus() {
    if (IsActiveAndEnabled() && IsInteractable()) UI::SetFocus(this);
}

bool UIInputField::TakesFocus() const {
    return IsInteractable();
}

// The common end of a user's edit: restarting the blink clock shows the caret at once, then the
// handlers are told.
void UIInputField::Changed() {
    _blinkStart = Time::RealtimeSinceStartup();
    OnValueChanged.Raise(_text);
}

// Changes the text without raising anything; the caller runs Changed when this returns true.
// Selected text is cleared before the room is counted, so it frees its own space: with a limit of
// 10, 8 characters held and 5 pasted, 2 go in, but after Ctrl+A all 5 do.
bool UIInputField::Insert(std::string_view raw) {
    std::string add = Utf8::Sanitize(raw);
    // Input that cleans to nothing, such as a lone line break, stops here before it can wipe the
    // selected text.
    if (add.empty()) return false;
    bool changed = false;
    if (_selectAll) {
        changed = !_text.empty();
        _text.clear();
        _caret = 0;
        _selectAll = false;
    }
    if (_limit > 0) {
        const int room = _limit - Utf8::CodePointCount(_text);
        if (room <= 0) return changed;
        add = std::string(Utf8::Prefix(add, room));
    }
    _text.insert(Utf8::ByteOffset(_text, _caret), add);
    _caret += Utf8::CodePointCount(add);
    return true;
}

void UIInputField::OnPointerDown(const UIPointerEvent& e) {
    if (!IsInteractable()) return;
    // Put the caret at the character boundary nearest to the press.
    const Rect area = TextArea();
    const int px = FontPixels();
    // Adding the scroll undoes the shift used in drawing, so x is measured from the start of the
    // text like the prefix widths below.
    const float x = e.Position.x - area.x + _scroll;
    const int n = Utf8::CodePointCount(_text);
    int best = n;
    float bestDist = 1e9f;
    // Tries the boundaries from before the first character to after the last. With boundaries at
    // 0, 10 and 22 and a press at 17, the distances are 17, 7 and 5, so the caret goes to 2. On a
    // tie the earlier one stays.
    for (int i = 0; i <= n; ++i) {
        const float w = Text::Measure(Utf8::Prefix(_text, i), px).x;
        if (std::fabs(w - x) < bestDist) {
            bestDist = std::fabs(w - x);
            best = i;
        }
    }
    _caret = best;
    _selectAll = false;
    _blinkStart = Time::RealtimeSinceStartup();
}

void UIInputField::OnFocus() {
    _caret = Utf8::CodePointCount(_text);
    _blinkStart = Time::RealtimeSinceStartup();
    // The caret is set first because this rectangle is worked out from it.
    Input::StartTextInput(CaretScreenRect());
}

// An uncommitted composition is dropped, not inserted. OnEndEdit is raised whether or not the
// value changed, after the editing state is cleared.
void UIInputField::OnBlur() {
    Input::StopTextInput();
    _composition.clear();
    _selectAll = false;
    OnEndEdit.Raise(_text);
}

bool UIInputField::OnKey(Key key, bool ctrl, bool) {
    if (!IsInteractable()) return false;
    // While the IME composes, the editing keys are its own.
    if (!_composition.empty() && key != Key::Escape) return true;
    const int n = Utf8::CodePointCount(_text);
    _blinkStart = Time::RealtimeSinceStartup();
    switch (key) {
        case Key::Backspace:
        case Key::Delete: {
            if (_selectAll) {
                _selectAll = false;
                if (_text.empty()) return true;
                _text.clear();
                _caret = 0;
                Changed();
                return true;
            }
            // Both keys remove the code point at this index. In abc with the caret at 1, Backspace
            // removes index 0 and the caret moves to 0; Delete removes index 1 and the caret
            // stays.
            const int at = key == Key::Backspace ? _caret - 1 : _caret;
            // At either end there is nothing to remove, but the key still counts as used.
            if (at < 0 || at >= n) return true;
            const std::size_t a = Utf8::ByteOffset(_text, at), b = Utf8::ByteOffset(_text, at + 1);
            _text.erase(a, b - a);
            _caret = at;
            Changed();
            return true;
        }
        case Key::LeftArrow:
            // SetCaretPosition clamps, so a step past either end stays there, and it also drops
            // the selection.
            SetCaretPosition(_caret - 1);
            return true;
        case Key::RightArrow:
            SetCaretPosition(_caret + 1);
            return true;
        case Key::Home:
            SetCaretPosition(0);
            return true;
        case Key::End:
            SetCaretPosition(n);
            return true;
        case Key::Space:
            return true;  // typed as text
        case Key::A:
            if (!ctrl) return false;
            _selectAll = true;
            return true;
        case Key::C:
            if (!ctrl) return false;
            SDL_SetClipboardText(_text.c_str());
            return true;
        case Key::V: {
            if (!ctrl) return false;
            if (char* clip = SDL_GetClipboardText()) {
                const bool changed = Insert(clip);
                // SDL allocated this string, so SDL must free it; Insert has already copied what
                // it keeps.
                SDL_free(clip);
                if (changed) Changed();
            }
            return true;
        }
        case Key::Enter:
        case Key::Escape:
            // Editing ends; the key goes on to the open screen.
            UI::ClearFocus();
            return false;
        default:
            return false;
    }
}

void UIInputField::OnTextInput(const TextInputEvent& e) {
    if (!IsInteractable()) return;
    if (e.Type == TextInputEvent::Kind::Composition) {
        // Each such event replaces the whole composition, and an empty one hands the editing keys
        // back to OnKey. The cursor is clamped because cleaning may have shortened the text.
        _composition = Utf8::Sanitize(e.Text);
        _compositionCursor = std::clamp(e.Cursor, 0, Utf8::CodePointCount(_composition));
        return;
    }
    // Cleared before the commit goes in, so handlers of OnValueChanged don't see the same text as
    // both composed and stored.
    _composition.clear();
    if (Insert(e.Text)) Changed();
}

// ---- drawing ----

int UIInputField::FontPixels() const {
    const UIRect* r = GetRect();
    const float ps = r ? r->PixelScale() : 1.f;
    return std::max(1, int(std::lround(FontSize * ps)));
}

Rect UIInputField::TextArea() const {
    const UIRect* r = GetRect();
    if (!r) return {};
    const Rect& s = r->ScreenRect();
    const float pad = 24.f * r->PixelScale();
    // The padding is in canvas units: a field 300 wide at scale 1 leaves 252 for text. One
    // narrower than both pads gets width 0, not a negative one.
    return {s.x + pad, s.y, std::max(0.f, s.w - 2.f * pad), s.h};
}

Rect UIInputField::CaretScreenRect() const {
    const Rect area = TextArea();
    const int px = FontPixels();
    // While the IME composes, the caret stands at the IME's own cursor inside the composition. The
    // result also depends on the scroll, so DrawUI asks for it after updating that.
    const std::string before = std::string(Utf8::Prefix(_text, _caret)) +
                               std::string(Utf8::Prefix(_composition, _compositionCursor));
    const float x = area.x + Text::Measure(before, px).x - _scroll;
    const float h = Text::LineHeight(px);
    return {x, area.y + (area.h - h) * 0.5f, std::max(1.f, float(px) / 14.f), h};
}

void UIInputField::DrawUI(const UIDrawContext& ctx) {
    if (!Draw::Active()) return;
    const Rect& r = ctx.ScreenRect;
    Color tint = Looks.Normal;
    if (!IsInteractable()) tint = Looks.Disabled;
    tint = UIDraw::WithAlpha(tint, ctx.Alpha);
    UIDraw::Piece("InputField", r, ctx.PixelScale, tint, UIStyle::Current().Well);
    if (IsFocused()) {
        UIDraw::RoundedRect({r.x, r.y + r.h - 4.f * ctx.PixelScale, r.w, 4.f * ctx.PixelScale},
                            2.f * ctx.PixelScale, UIDraw::WithAlpha(UIStyle::Current().Highlight, ctx.Alpha));
    }

    const Rect area = TextArea();
    const int px = FontPixels();
    const std::string before(Utf8::Prefix(_text, _caret));
    // The size of before is in bytes, so it is also where the rest begins: abcd with the caret at
    // 2 and X being composed shows abXcd.
    const std::string shown = before + _composition + _text.substr(before.size());
    TextStyle style;
    style.PixelSize = px;
    style.Alignment = TextAlignment::MiddleLeft;
    style.Wrap = false;
    if (shown.empty()) {
        if (!IsFocused() && !Placeholder.empty()) {
            style.Tint = UIDraw::WithAlpha(UIStyle::Current().InkSoft, ctx.Alpha);
            Draw::PushClip(area);
            Text::Draw(Placeholder, area, style);
            Draw::PopClip();
        }
    } else {
        // Scroll sideways so the caret stays inside the field.
        const float caretX =
            Text::Measure(before + std::string(Utf8::Prefix(_composition, _compositionCursor)), px)
                .x;
        // Scrolls by the least that brings the caret in. With a width of 200 and no scroll, a
        // caret at 260 gives 60; moving it back to 40 then gives 40. The last test wins over both:
        // a text that fits whole is not scrolled.
        if (caretX - _scroll > area.w) _scroll = caretX - area.w;
        if (caretX - _scroll < 0.f) _scroll = caretX;
        if (Text::Measure(shown, px).x <= area.w) _scroll = 0.f;
        style.Tint = UIDraw::WithAlpha(UIStyle::Current().Ink, ctx.Alpha);
        Draw::PushClip(area);
        // Starts left of the field by the scroll and runs well past its right edge; the clip does
        // the cutting.
        Text::Draw(shown, {area.x - _scroll, area.y, area.w + _scroll + 4096.f, area.h}, style);
        if (_selectAll && !_text.empty()) {
            const float w = Text::Measure(_text, px).x;
            UIDraw::RoundedRect({area.x - _scroll, area.y + area.h * 0.2f, w, area.h * 0.6f}, 4.f,
                                UIDraw::WithAlpha(UIStyle::Current().Highlight, 0.35f * ctx.Alpha));
        }
        if (!_composition.empty()) {
            // The text being composed is underlined until the IME commits it.
            const float x0 = Text::Measure(before, px).x - _scroll;
            const float w = Text::Measure(_composition, px).x;
            const float y = area.y + area.h * 0.5f + Text::LineHeight(px) * 0.45f;
            UIDraw::RoundedRect({area.x + x0, y, w, std::max(1.f, float(px) / 16.f)}, 0.f,
                                UIDraw::WithAlpha(UIStyle::Current().Ink, ctx.Alpha));
        }
        Draw::PopClip();
    }
    if (IsFocused()) {
        const Rect caret = CaretScreenRect();
        // The system is told only when the caret has moved since the last call from here, not on
        // each frame.
        if (caret.x != _imeRect.x || caret.y != _imeRect.y) {
            _imeRect = caret;
            Input::StartTextInput(caret);  // moves the IME's candidate window with the caret
        }
        const double t = Time::RealtimeSinceStartup() - _blinkStart;
        // Shown in the first half of each period: with 0.5 seconds it is on from 0 to 0.5 and off
        // until 1, so resetting _blinkStart makes it visible.
        const bool on = std::fmod(t, 2.0 * UIStyle::Current().CaretBlinkSeconds) < UIStyle::Current().CaretBlinkSeconds;
        if (on) UIDraw::RoundedRect(caret, 0.f, UIDraw::WithAlpha(UIStyle::Current().Ink, ctx.Alpha));
    }
}

}  // namespace mc
