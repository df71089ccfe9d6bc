#pragma once
// The process-wide state of the libraries under the engine (SDL and its helpers), for the
// program's entry point, which must not reach them directly.
namespace mc {

class PlatformLibraries {
  public:
    // Makes every thread allocate from one heap. The C library's allocator gives each thread
    // that allocates a heap of its own; the rasteriser threads make the big pictures' tiles
    // and the smaller pictures' pixels and the drawing thread frees them, so what is freed
    // stays held in the heap of the thread that made it, on top of the drawing thread's
    // own (some 7 MiB of the peak at 1920 x 1080). Call first, before any thread starts.
    static void ShareOneHeap();
    // Makes every later audio start use the silent output driver (a headless run must not
    // open a sound card, whatever SDL_AUDIODRIVER says). Call before any subsystem starts.
    static void ForceSilentAudio();
    // Releases what the libraries still hold. Call once, last, after every service stopped.
    static void Shutdown();
};

}  // namespace mc
