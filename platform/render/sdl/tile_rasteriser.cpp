/*
 * Rasterises blocks of picture tiles on one worker thread and keeps the results until the caller
 * collects them. Jobs pass from the queue to the worker and then to the finished list, all under
 * one mutex that is released while pixels are made. A caller that cannot wait its turn may pull a
 * queued job out and run it on its own thread. Whoever takes finished jobs also takes over their
 * pieces; those never taken are freed on clearing or destruction.
 */
#include "platform/render/detail/tile_rasteriser.h"

#include <algorithm>
#include <utility>

namespace mc::detail {

namespace {

DoneJob Make(TileJob job) {
    DoneJob done;
    // A rest job makes a single tile, at C0 and R0; C1, R1 and Only are not read for it.
    if (job.Rest) {
        done.Tiles.push_back(RasteriseTileRest(*job.Svg, job.W, job.H, job.TileW, job.TileH, job.C0,
                                               job.R0, job.Made, job.Formats));
    } else {
        done.Tiles = RasteriseTiles(*job.Svg, job.W, job.H, job.TileW, job.TileH, job.C0, job.C1,
                                    job.R0, job.R1, job.Formats, job.Only);
    }
    done.Job = std::move(job);
    return done;
}

void FreeDone(std::vector<DoneJob>& done) {
    for (DoneJob& d : done)
        for (MadeTile& t : d.Tiles) FreePieces(t.Pieces);
    done.clear();
}

}  // namespace

TileRasteriser::~TileRasteriser() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    FreeDone(_finished);
}

void TileRasteriser::Request(TileJob job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stop) return;
        _queue.push_back(std::move(job));
        // Started under the lock, so two first requests cannot both create the thread.
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

std::vector<DoneJob> TileRasteriser::TakeDone() {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::exchange(_finished, {});
}

// A queued job runs here whole, so its other tiles come back too. Otherwise this returns
// everything finished so far, which may lack the tile or be empty.
std::vector<DoneJob> TileRasteriser::Claim(std::uint64_t id, int w, int h, int col, int row) {
    std::unique_lock<std::mutex> lock(_mutex);
    auto it = std::find_if(_queue.begin(), _queue.end(),
                           [&](const TileJob& j) { return j.Holds(id, w, h, col, row); });
    if (it != _queue.end()) {
        TileJob job = std::move(*it);
        _queue.erase(it);
        lock.unlock();
        std::vector<DoneJob> out;
        out.push_back(Make(std::move(job)));
        return out;
    }
    // Holds is checked as well as _busy because the worker can begin its next job before this
    // thread gets the lock back.
    _done.wait(lock, [&] { return !_busy || !_current.Holds(id, w, h, col, row); });
    return std::exchange(_finished, {});
}

void TileRasteriser::DropOtherSizes(std::uint64_t id, int w, int h) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only queued jobs go; one being made still finishes at its old size.
    _queue.erase(std::remove_if(
                     _queue.begin(), _queue.end(),
                     [&](const TileJob& j) { return j.SourceId == id && (j.W != w || j.H != h); }),
                 _queue.end());
}

void TileRasteriser::Clear() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Emptied before the wait, so the worker finds no next job.
    _queue.clear();
    _done.wait(lock, [&] { return !_busy; });
    FreeDone(_finished);
}

void TileRasteriser::WaitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return !_busy && _queue.empty(); });
}

std::size_t TileRasteriser::Waiting() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Three queued and one being made give 4; finished jobs are not counted.
    return _queue.size() + (_busy ? 1 : 0);
}

void TileRasteriser::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
        if (_stop) return;
        // The newest first: it is for where the view goes now (an older one may be for the
        // way it came from before it turned).
        _current = std::move(_queue.back());
        _queue.pop_back();
        _busy = true;
        // A copy, since Claim compares against _current while the job runs unlocked.
        TileJob job = _current;
        lock.unlock();
        DoneJob done = Make(std::move(job));
        lock.lock();
        _finished.push_back(std::move(done));
        _busy = false;
        _done.notify_all();
    }
}

}  // namespace mc::detail
