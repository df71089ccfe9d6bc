/*
 * Asks SDL for the per-user data directory and strips trailing slashes, leaving a lone "/" intact.
 */
#include "platform/files/app_paths.h"

#include <SDL.h>

namespace mc {
std::string DefaultDataDirectory() {
    char* p = SDL_GetPrefPath("MeadowChoir", "MeadowChoir");
    if (!p) return {};
    std::string path(p);
    SDL_free(p);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace mc
