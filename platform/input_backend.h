#pragma once
// Inside the platform layer only: pieces of the input system shared between its files.
#include "platform/input.h"

namespace mc::InputBackend {
// The key for an SDL scancode; Key::None for keys the game does not use.
Key KeyFromScancode(int scancode);
}  // namespace mc::InputBackend
