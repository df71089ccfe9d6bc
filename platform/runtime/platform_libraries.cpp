#include "platform/runtime/platform_libraries.h"

#include <SDL.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mc {

void PlatformLibraries::ShareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void PlatformLibraries::ForceSilentAudio() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

void PlatformLibraries::Shutdown() { SDL_Quit(); }

}  // namespace mc
