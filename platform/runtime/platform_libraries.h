#pragma once
// The process-wide state of the libraries under the engine (SDL and its helpers), for the
// program's entry point, which must not reach them directly.
namespace mc {

class PlatformLibraries {
  public:
    // Makes every later audio start use the silent output driver (a headless run must not
    // open a sound card, whatever SDL_AUDIODRIVER says). Call before any subsystem starts.
    static void ForceSilentAudio();
    // Releases what the libraries still hold. Call once, last, after every service stopped.
    static void Shutdown();
};

}  // namespace mc
