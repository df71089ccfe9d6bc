#pragma once
// Inside the platform layer only: pieces of the input system shared between its files.
#include "platform/input/input.h"

namespace mc::InputBackend {
// The key for an SDL scancode; Key::None for keys the game does not use.
Key KeyFromScancode(int scancode);
// Lets go of the game controller with this joystick instance id, if it is open.
void ClosePad(int instanceId);
}  // namespace mc::InputBackend
