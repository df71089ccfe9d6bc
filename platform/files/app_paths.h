#pragma once
#include <string>

namespace mc {
// The per-user data directory of the game (created when missing), e.g.
// ~/.local/share/MeadowChoir/MeadowChoir/ on Linux. Empty when it cannot be had.
std::string DefaultDataDirectory();
}  // namespace mc
