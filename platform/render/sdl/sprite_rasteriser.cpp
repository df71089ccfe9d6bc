/*
 * Draws SVG sprites into SDL surfaces, on a worker thread or on the calling thread when a sprite
 * is wanted before the worker gets to it. Request queues a job, Run draws it without holding the
 * lock and files the surface in `_made`, and Take or TakeMade hands it over. One mutex guards the
 * queue, the finished surfaces and the busy marks; `_wake` tells the worker of new work or the
 * stop, and `_done` tells waiting callers that a drawing has ended.
 */
#include "platform/render/detail/sprite_rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <utility>

#include "platform/render/detail/render_backend.h"
#include "platform/render/detail/svg_raster.h"
#include "platform/runtime/log.h"

namespace mc::detail {

// Gives back a new surface even when there is nothing to mirror; the caller frees it and still
// owns `s`. The conversion to a 32-bit format is what lets the rows be handled as Uint32 pixels.
SDL_Surface* MirroredCopy(SDL_Surface* s, int mirror) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!out || mirror == RenderBackend::MIRROR_NONE) return out;
    auto row = [out](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                         std::ptrdiff_t(y) * out->pitch);
    };
    if (mirror & RenderBackend::MIRROR_X)
        for (int y = 0; y < out->h; ++y) std::reverse(row(y), row(y) + out->w);
    // Only half the rows are walked, since each swap settles two of them; in a height of 5 rows 0
    // and 1 swap with 4 and 3, and row 2 stays.
    if (mirror & RenderBackend::MIRROR_Y)
        for (int y = 0; y < out->h / 2; ++y)
            std::swap_ranges(row(y), row(y) + out->w, row(out->h - 1 - y));
    return out;
}

SDL_Surface* RasteriseSvgSurface(const std::string& svg, int w, int h, int mirror) {
    SDL_Surface* surface = nullptr;
    if (const auto picture = ParseSvgPicture(svg)) {
        // Our own pictures: the game's rasteriser.
        surface = RasteriseSvgPicture(*picture, w, h, SDL_Rect{0, 0, w, h});
        if (!surface) {
            Log::Error(Fmt("Could not rasterise an SVG sprite at {0} x {1}", w, h));
            return nullptr;
        }
    } else if (!(surface = RasteriseSvgWithSdlImage(svg, w, h))) {
        Log::Error(Fmt("Could not rasterise an SVG sprite: {0}", IMG_GetError()));
        return nullptr;
    }
    if (mirror == RenderBackend::MIRROR_NONE) return surface;
    SDL_Surface* m = MirroredCopy(surface, mirror);
    // The unmirrored surface is freed whether or not the copy succeeded, so a failed copy returns
    // null without a leak.
    SDL_FreeSurface(surface);
    return m;
}

SpriteRasteriser::~SpriteRasteriser() {
    {
        // The lock ends before the join: Run must take the mutex again to see `_stop`, so joining
        // while holding it would hang.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    for (auto& [key, s] : _made)
        if (s) SDL_FreeSurface(s);
}

void SpriteRasteriser::Request(RasterJob job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A key that is finished, being drawn or queued is not taken again, so no sprite is drawn
        // twice while its result waits here.
        if (_stop || _made.count(job.Key) || (_busy && _current == job.Key)) return;
        for (const RasterJob& j : _queue)
            if (j.Key == job.Key) return;
        _queue.push_back(std::move(job));
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

bool SpriteRasteriser::Holds(const RasterKey& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_made.count(key) || (_busy && _current == key)) return true;
    return std::any_of(_queue.begin(), _queue.end(),
                       [&](const RasterJob& j) { return j.Key == key; });
}

bool SpriteRasteriser::Made(const RasterKey& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _made.count(key) > 0;
}

// A queued job is pulled out and drawn on the calling thread; one being drawn is waited for. True
// with null `pixels` means the drawing failed, false that the key is not held. The caller owns the
// surface.
bool SpriteRasteriser::Take(const RasterKey& key, SDL_Surface*& pixels, bool* madeHere) {
    pixels = nullptr;
    if (madeHere) *madeHere = false;
    std::unique_lock<std::mutex> lock(_mutex);
    auto q = std::find_if(_queue.begin(), _queue.end(),
                          [&](const RasterJob& j) { return j.Key == key; });
    if (q != _queue.end()) {
        RasterJob job = std::move(*q);
        _queue.erase(q);
        lock.unlock();
        pixels = RasteriseSvgSurface(job.Svg, job.W, job.H, job.Mirror);
        if (madeHere) *madeHere = true;
        return true;
    }
    _done.wait(lock, [&] { return !_busy || _current != key; });
    auto m = _made.find(key);
    if (m == _made.end()) return false;
    pixels = m->second;
    _made.erase(m);
    return true;
}

std::vector<std::pair<RasterKey, SDL_Surface*>> SpriteRasteriser::TakeMade() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::pair<RasterKey, SDL_Surface*>> out(_made.begin(), _made.end());
    _made.clear();
    return out;
}

void SpriteRasteriser::Clear() {
    std::unique_lock<std::mutex> lock(_mutex);
    _queue.clear();
    // The drawing under way cannot be called back, so its result is awaited and freed with the
    // others.
    _done.wait(lock, [&] { return !_busy; });
    for (auto& [key, s] : _made)
        if (s) SDL_FreeSurface(s);
    _made.clear();
}

void SpriteRasteriser::WaitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return !_busy && _queue.empty(); });
}

void SpriteRasteriser::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
        if (_stop) return;
        // From the last asked for back: the drawing thread takes them from the first on.
        RasterJob job = std::move(_queue.back());
        _queue.pop_back();
        // The key is marked before the lock is released; otherwise it would be in neither the
        // queue nor `_made` while being drawn, and Request would queue it again.
        _current = job.Key;
        _busy = true;
        lock.unlock();
        SDL_Surface* pixels = RasteriseSvgSurface(job.Svg, job.W, job.H, job.Mirror);
        lock.lock();
        _made[job.Key] = pixels;
        _busy = false;
        _done.notify_all();
    }
}

}  // namespace mc::detail
