#pragma once
// Inside the platform layer only: the thread that rasterises tiles of big pictures ahead of
// the view, so that walking on shows tiles already made instead of stopping a frame to make
// them.
//
// The drawing thread asks for blocks of tiles (Request) and takes what is finished (TakeDone)
// at its next draw, as pieces ready to become textures. A tile it needs on screen now and
// that is still waiting is taken back and made on the spot (Claim), or, once begun, waited
// for: either way the frame shows the right pixels.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/detail/svg_tiles.h"

namespace mc::detail {

// A block of tiles of one picture's raster: columns C0..C1, rows R0..R1.
struct TileJob {
    std::uint64_t SourceId = 0;
    int W = 0, H = 0;          // the raster's size
    int TileW = 0, TileH = 0;  // its tiles'
    int C0 = 0, C1 = -1, R0 = 0, R1 = -1;
    std::shared_ptr<const std::string> Svg;
    PieceFormats Formats;
    std::uint64_t Stamp = 0;  // the asker's (tiles of another stamp are dropped)
    // Only these pixels of the raster of the tiles (when not empty): the part on screen of a
    // view seen for the first time.
    PixelPart Only;
    // The rest of one tile (C0, R0) made in part: its pixels outside Made (the tile's).
    bool Rest = false;
    PixelPart Made;
    // Begun before the view's first frame (RenderBackend::PrepareTiled).
    bool Early = false;

    bool Holds(std::uint64_t id, int w, int h, int col, int row) const {
        return id == SourceId && w == W && h == H && col >= C0 && col <= C1 && row >= R0 &&
               row <= R1;
    }
};

// The tiles a job made.
struct DoneJob {
    TileJob Job;
    std::vector<MadeTile> Tiles;  // empty when the picture could not be rasterised
};

class TileRasteriser {
  public:
    TileRasteriser() = default;
    ~TileRasteriser();
    TileRasteriser(const TileRasteriser&) = delete;
    TileRasteriser& operator=(const TileRasteriser&) = delete;

    // Queues a block (the thread starts with the first); the newest is made first.
    void Request(TileJob job);
    // Finished blocks, in the order they were made.
    std::vector<DoneJob> TakeDone();
    // The tile is wanted now. A block still waiting that holds it is taken off the queue,
    // made on the calling thread and returned; one being made is waited for (it is then in
    // TakeDone). Nothing when neither holds it.
    std::vector<DoneJob> Claim(std::uint64_t id, int w, int h, int col, int row);
    // Drops the waiting blocks of a picture that are not of raster size w x h (a zoom made
    // them useless).
    void DropOtherSizes(std::uint64_t id, int w, int h);
    // Drops every waiting block and waits for the one being made; finished ones go too.
    void Clear();
    // Waits until nothing is waiting or being made.
    void WaitIdle();
    std::size_t Waiting();

  private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;  // work queued, or told to stop
    std::condition_variable _done;  // a block finished
    std::deque<TileJob> _queue;
    std::vector<DoneJob> _finished;
    bool _busy = false;
    TileJob _current;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace mc::detail
