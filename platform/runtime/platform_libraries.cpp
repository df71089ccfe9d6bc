/*
 * Passes two process-wide steps, silent audio and final release, to SDL.
 */
#include "platform/runtime/platform_libraries.h"

#include <SDL.h>

namespace mc {

void PlatformLibraries::ForceSilentAudio() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

void PlatformLibraries::Shutdown() { SDL_Quit(); }

}  // namespace mc
