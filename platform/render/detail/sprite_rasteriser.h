#pragma once
// Inside the platform layer only: the thread that rasterises whole pictures (a tree, a cloud,
// a figure) a frame is about to draw, beside the drawing thread, which is busy meanwhile with
// the big pictures' tiles of the same frame (a new scene's first frame above all).
//
// The drawing thread asks for the pictures of a pass before it draws them (Request), in
// drawing order, and takes each when it draws it (Take): made already, it is handed over;
// still waiting, it is taken back and made on the spot; being made, it is waited for. The
// thread works from the last asked back to the first, so that the two meet in the middle
// rather than reach for the same picture. Either way the frame shows the same pixels.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace mc::detail {

// A picture's raster: its source, raster width and height, and the cache's flags (mirroring
// and exactness), as the texture cache keys it.
using RasterKey = std::tuple<std::uint64_t, int, int, int>;

struct RasterJob {
    RasterKey Key;
    std::string Svg;  // the picture's text (a copy: the sprite may go meanwhile)
    int W = 0, H = 0;
    int Mirror = 0;  // RenderBackend::Mirror bits
};

// A copy of a 32-bit surface in ARGB8888 with its pixels mirrored (RenderBackend::Mirror bits).
SDL_Surface* MirroredCopy(SDL_Surface* s, int mirror);

// The pixels of `svg` rasterised at w x h, mirrored as asked (RenderBackend::Mirror bits;
// unmirrored, as SDL_image gives them). Null on failure (logged). Safe on any thread.
SDL_Surface* RasteriseSvgSurface(const std::string& svg, int w, int h, int mirror);

class SpriteRasteriser {
  public:
    SpriteRasteriser() = default;
    ~SpriteRasteriser();
    SpriteRasteriser(const SpriteRasteriser&) = delete;
    SpriteRasteriser& operator=(const SpriteRasteriser&) = delete;

    // Queues a picture (the thread starts with the first); one asked for already, waiting,
    // being made or made, is not queued again.
    void Request(RasterJob job);
    // Whether the picture was asked for and not yet taken.
    bool Holds(const RasterKey& key);
    // Whether it is made and waiting to be taken.
    bool Made(const RasterKey& key);
    // The picture asked for, its pixels in `pixels` (owned by the caller; null when it
    // could not be rasterised). Waiting, it is taken off the queue and made on this thread
    // (`madeHere` then says so); being made, it is waited for. False when it was never asked
    // for (or was taken already).
    bool Take(const RasterKey& key, SDL_Surface*& pixels, bool* madeHere = nullptr);
    // Every picture made and not yet taken, with its key (owned by the caller).
    std::vector<std::pair<RasterKey, SDL_Surface*>> TakeMade();
    // Drops every waiting picture, waits for the one being made and frees what was made.
    void Clear();
    // Waits until nothing is waiting or being made.
    void WaitIdle();

  private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;  // work queued, or told to stop
    std::condition_variable _done;  // a picture finished
    std::deque<RasterJob> _queue;
    std::map<RasterKey, SDL_Surface*> _made;
    bool _busy = false;
    RasterKey _current{};
    bool _stop = false;
    std::thread _thread;
};

}  // namespace mc::detail
