#pragma once
// Inside the input service (platform/ only): what the input state (input.cpp) and its SDL
// side (sdl/: the event pump, the controllers, the key table) share.
#include <cstdint>
#include <string>

#include "platform/input/input.h"
#include "platform/runtime/math.h"

namespace mc::InputBackend {

// One event as the SDL pump or a simulation delivers it.
struct RawEvent {
    enum class Type {
        KeyDown,
        KeyRepeat,
        KeyUp,
        Move,
        ButtonDown,
        ButtonUp,
        Scroll,
        Text,
        Compose
    };
    Type Kind = Type::KeyDown;
    Key K = Key::None;
    int Button = 0;
    Vector2 Point;
    std::string Text;
    int Cursor = 0;
    int Selection = 0;
    std::int64_t Frame = 0;  // taken in at the first frame after this one
};

// ---- input.cpp ----
// Queues an event for the frame being started (taken in at its first query).
void Push(RawEvent e);
// Every held key and button goes up (the window lost the keyboard).
void ReleaseAllHeld();

// ---- sdl/input_pump.cpp ----
// Polls SDL's events into Push, while SDL's events run (nothing otherwise); starts SDL's
// controller subsystem once in a real window, so plugged-in controllers arrive.
void Pump();
// The strongest left-stick or d-pad deflection over the open controllers, -1..1, with the
// stick's dead zone; `vertical` reads y with up positive.
float PadAxis(bool vertical);
// Tells SDL where the caret is (drawable pixels) and starts or stops its text input (IME).
void StartTextInput(const Rect& caret);
void StopTextInput();
// Lets go of the game controller with this joystick instance id, if it is open.
void ClosePad(int instanceId);

// ---- sdl/input_keys.cpp ----
// The key for an SDL scancode; Key::None for keys the game does not use.
Key KeyFromScancode(int scancode);

}  // namespace mc::InputBackend
