// Key names (scripts, logs) and the SDL scancode table.
#include <SDL.h>

#include <array>
#include <cctype>
#include <string>

#include "platform/input/input.h"
#include "platform/input/detail/input_backend.h"

namespace mc {

namespace {

// Indexed by the numeric value of Key, so the order here must follow the enum exactly: KeyName
// reads NAMES[i] and KeyFromName turns i back into Key(i). One name too many does not compile, but
// a forgotten one leaves an empty entry at the end without an error.
constexpr std::array<std::string_view, std::size_t(Key::Count)> NAMES = {
    "None",    "A",        "B",     "C",         "D",          "E",           "F",
    "G",       "H",        "I",     "J",         "K",          "L",           "M",
    "N",       "O",        "P",     "Q",         "R",          "S",           "T",
    "U",       "V",        "W",     "X",         "Y",          "Z",           "0",
    "1",       "2",        "3",     "4",         "5",          "6",           "7",
    "8",       "9",        "Space", "Enter",     "Escape",     "Backspace",   "Tab",
    "Delete",  "Insert",   "Home",  "End",       "PageUp",     "PageDown",    "Left",
    "Right",   "Up",       "Down",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "F1",    "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",       "F8",    "F9",        "F10",        "F11",         "F12",
};

// A second spelling for a key that NAMES already lists.
struct Alias {
    std::string_view Name;
    Key K;
};
// Spellings must be in lower case, because KeyFromName lowers only the wanted name and compares it
// with these as they stand. Names without a side, such as "shift" or "ctrl", mean the left key.
constexpr Alias ALIASES[] = {
    {"return", Key::Enter},          {"esc", Key::Escape},      {"leftarrow", Key::LeftArrow},
    {"rightarrow", Key::RightArrow}, {"uparrow", Key::UpArrow}, {"downarrow", Key::DownArrow},
    {"alpha0", Key::Alpha0},         {"alpha1", Key::Alpha1},   {"alpha2", Key::Alpha2},
    {"alpha3", Key::Alpha3},         {"alpha4", Key::Alpha4},   {"alpha5", Key::Alpha5},
    {"alpha6", Key::Alpha6},         {"alpha7", Key::Alpha7},   {"alpha8", Key::Alpha8},
    {"alpha9", Key::Alpha9},         {"shift", Key::LeftShift}, {"ctrl", Key::LeftControl},
    {"control", Key::LeftControl},   {"alt", Key::LeftAlt},
};

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Tries the main names, then the aliases, both without regard to case. "ESC" becomes "esc",
// matches nothing in NAMES and is found as the alias of Key::Escape.
std::optional<Key> KeyFromName(std::string_view name) {
    const std::string want = Lower(name);
    if (want.empty()) return std::nullopt;
    // Starts at 1 to skip "None", so that word gives nullopt like an unknown name and callers
    // never get Key::None from here.
    for (std::size_t i = 1; i < NAMES.size(); ++i)
        if (Lower(NAMES[i]) == want) return Key(i);
    for (const Alias& a : ALIASES)
        if (a.Name == want) return a.K;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A value outside the
// table reads as "None".
std::string_view KeyName(Key key) {
    const auto i = std::size_t(key);
    return i < NAMES.size() ? NAMES[i] : "None";
}

// Scancodes stand for physical key positions, so the result does not depend on the keyboard
// layout. The range checks rely on Key having its letters, digits and function keys in unbroken
// runs: the scancode of C is two past A, which gives Key::A + 2.
Key InputBackend::KeyFromScancode(int scancode) {
    const auto sc = SDL_Scancode(scancode);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL puts 0 after 9 while Key has it before 1, so zero cannot share this offset and is
    // handled in the switch.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return Key(int(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        // Both Enter keys become one Key, so the game cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        // Keys without an entry, the keypad digits among them, end here, and Translate drops their
        // events.
        default:
            return Key::None;
    }
}

}  // namespace mc
