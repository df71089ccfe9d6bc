// The SDL side of the input service: the event pump that turns SDL's events into the input
// state's raw events, the game controllers, and the system's text input (IME).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/input/detail/input_backend.h"
#include "platform/render/screen.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"

namespace mc::InputBackend {

namespace {

// Stick deflection below this fraction reads as rest.
constexpr float STICK_DEAD_ZONE = 0.25f;

// What the pump keeps between frames. The handles in Pads are opened by OpenPad and must be closed
// before they leave the list, as ClosePadWithId does.
struct PumpState {
    std::vector<SDL_GameController*> Pads;
    // Set at the first attempt to start the controller subsystem, whether or not it succeeds.
    bool PadsTried = false;
};

PumpState& P() {
    static PumpState state;
    return state;
}

// SDL gives a null driver name while video is not initialized; that becomes an empty name and
// counts as not headless.
bool HeadlessDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    const std::string_view name = d ? d : "";
    return name == "offscreen" || name == "dummy";
}

// SDL reports the mouse in window units, while the input state works in drawable pixels. At a
// density of 2, (100, 50) becomes (200, 100).
Vector2 WindowToDrawable(float x, float y) {
    const float k = Screen::PixelDensity();
    return {x * k, y * k};
}

// Takes a device index, which is good only at the moment of the "added" event; later lookups go by
// instance id. Joysticks that SDL has no controller mapping for are skipped, and a controller that
// fails to open is left out of the list.
void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        P().Pads.push_back(pad);
        Log::Info(Fmt("Game controller connected: {0}", SDL_GameControllerName(pad)));
    }
}

// An id that is not in the list is ignored. That happens when VirtualPad::Detach has already
// closed the pad here and SDL's own "removed" event comes in afterwards.
void ClosePadWithId(SDL_JoystickID id) {
    auto& pads = P().Pads;
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            pads.erase(it);
            // Leaves at once, since the erase has made the iterator invalid.
            return;
        }
    }
}

// Controller buttons stand for the keys the game listens to.
Key KeyOfPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Enter;
        // The shoulders move the screens' keyboard focus: the right one as Tab, the left
        // one as Shift+Tab (its Shift is added where the event is taken apart).
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::Tab;
        // The d-pad also ends here: it gives no key events, because StickAxis reads its buttons as
        // a direction.
        default:
            return Key::None;
    }
}

// Turns one SDL event into raw events. Cases that break fill in r and share the Push at the end;
// cases that return have either done their work already or drop the event.
void Translate(const SDL_Event& e) {
    RawEvent r;
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the focus may send no key-up here, so what
                // is held is released now, before the focus changes.
                ReleaseAllHeld();
                Engine::SetFocus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Engine::SetFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                Screen::SyncFromWindow();
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            r.K = InputBackend::KeyFromScancode(e.key.keysym.scancode);
            if (r.K == Key::None) return;
            if (e.type == SDL_KEYUP) {
                r.Kind = RawEvent::Type::KeyUp;
            } else {
                // SDL sends further key-downs while a key is held; marking them as repeats keeps
                // them apart from a real press.
                r.Kind = e.key.repeat ? RawEvent::Type::KeyRepeat : RawEvent::Type::KeyDown;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            r.K = KeyOfPadButton(e.cbutton.button);
            if (r.K == Key::None) return;
            r.Kind =
                e.type == SDL_CONTROLLERBUTTONUP ? RawEvent::Type::KeyUp : RawEvent::Type::KeyDown;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) {
                // Shift+Tab: Shift is held around the Tab, as on a keyboard.
                RawEvent shift = r;
                shift.K = Key::LeftShift;
                // The Tab goes down after Shift and up before it, so both of its edges fall while
                // Shift is held.
                if (r.Kind == RawEvent::Type::KeyDown) {
                    Push(shift);
                    Push(std::move(r));
                } else {
                    Push(std::move(r));
                    Push(shift);
                }
                return;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL uses the same field for two things: here it is a device index, in the "removed"
            // event below an instance id.
            OpenPad(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePadWithId(e.cdevice.which);
            return;
        case SDL_MOUSEMOTION:
            r.Kind = RawEvent::Type::Move;
            r.Point = WindowToDrawable(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Renumbers SDL's buttons to 0 left, 1 right, 2 middle. Other buttons get -1 and are
            // dropped before the move is pushed.
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) return;
            // The press happens where the button went down, even without a motion event.
            RawEvent move;
            move.Kind = RawEvent::Type::Move;
            move.Point = WindowToDrawable(float(e.button.x), float(e.button.y));
            Push(move);
            r.Kind = e.type == SDL_MOUSEBUTTONDOWN ? RawEvent::Type::ButtonDown
                                                   : RawEvent::Type::ButtonUp;
            r.Button = b;
            break;
        }
        case SDL_MOUSEWHEEL: {
            r.Kind = RawEvent::Type::Scroll;
            // With reversed ("natural") scrolling SDL negates the amounts, so they are turned
            // back: a reported 1 becomes -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            r.Point = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            break;
        }
        case SDL_TEXTINPUT:
            r.Kind = RawEvent::Type::Text;
            r.Text = e.text.text;
            break;
        case SDL_TEXTEDITING:
            // Text still being composed in the IME; the finished text comes separately as
            // SDL_TEXTINPUT.
            r.Kind = RawEvent::Type::Compose;
            r.Text = e.edit.text;
            r.Cursor = e.edit.start;
            r.Selection = e.edit.length;
            break;
        default:
            return;
    }
    Push(std::move(r));
}

float StickAxis(SDL_GameControllerAxis stick, SDL_GameControllerButton neg,
                SDL_GameControllerButton pos, bool invert) {
    // The strongest deflection of all open pads wins, so an idle controller cannot mask one in
    // use. With no pads the result stays 0.
    float best = 0.f;
    for (SDL_GameController* pad : P().Pads) {
        float v = float(SDL_GameControllerGetAxis(pad, stick)) / 32767.f;
        if (invert) v = -v;
        const float mag = std::abs(v);
        // The range beyond the dead zone is stretched back to 0..1, so the value grows from 0
        // instead of jumping to 0.25. A deflection of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5. The
        // min also catches a raw -32768, which is slightly past -1.
        v = mag < STICK_DEAD_ZONE
                ? 0.f
                : std::copysign(std::min(1.f, (mag - STICK_DEAD_ZONE) / (1.f - STICK_DEAD_ZONE)),
                                v);
        // Gives -1, 0 or 1. Opposite buttons held together cancel out, and the stick's value then
        // stands.
        const float dpad = float(SDL_GameControllerGetButton(pad, pos)) -
                           float(SDL_GameControllerGetButton(pad, neg));
        if (dpad != 0.f) v = dpad;
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

}  // namespace

// Runs SDL's queue dry and passes each event to Translate. Does nothing until SDL's events are
// initialized.
void Pump() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Controllers are started late, once video is up, and not under a headless driver. If
    // VirtualPad::Attach has started the subsystem already, this is skipped.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER) && !P().PadsTried &&
        !HeadlessDriver()) {
        // Set before the call, so a failed start is not tried again on every pump.
        P().PadsTried = true;
        // Controllers already plugged in arrive as "added" events on the next pump.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    Screen::SyncFromWindow();
}

// The d-pad pair is given as (negative, positive), and invert turns only the stick. For the
// vertical axis, up is therefore 1 from either: a raw y of -32767 is negated, and the up button is
// passed as the positive one.
float PadAxis(bool vertical) {
    // The stick's y grows downward; the game's up is positive.
    return vertical ? StickAxis(SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                SDL_CONTROLLER_BUTTON_DPAD_UP, true)
                    : StickAxis(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
}

// The caret comes in drawable pixels and SDL wants window units, so this divides where
// WindowToDrawable multiplies; at a density of 2, x = 301 becomes 150. The rectangle tells the IME
// where to put its candidate list.
void StartTextInput(const Rect& caret) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    const float k = Screen::PixelDensity();
    SDL_Rect r{int(caret.x / k), int(caret.y / k), int(caret.w / k), int(caret.h / k)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void StopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

// Lets VirtualPad::Detach close the pump's handle before the device goes away.
void ClosePad(int instanceId) {
    ClosePadWithId(SDL_JoystickID(instanceId));
}

}  // namespace mc::InputBackend
