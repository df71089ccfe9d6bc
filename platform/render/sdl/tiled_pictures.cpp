// Big SVG pictures (the sky, the ground, the hills) drawn as tiles of a raster at their exact
// drawn size. Only the tiles on the draw target are drawn; the tiles next to them, on the
// side the view moves to, are rasterised ahead on another thread, so walking on finds them
// made. A tile on screen and missing is made in the frame, the columns of a new view shared
// with that thread; under a loading cover it is asked of the other thread instead.
// Each tile is kept in pieces: opaque ones copied without blending, the rest blended, clear
// ones left out.
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/detail/render_backend.h"
#include "platform/render/detail/svg_tiles.h"
#include "platform/render/detail/tile_rasteriser.h"
#include "platform/render/render.h"

namespace mc {

namespace {

// Big SVG pictures are drawn as tiles of a raster at their exact drawn size: drawn at least
// this many pixels, a picture goes the tiled way (smaller ones are one cached texture).
constexpr long TILED_FROM_PIXELS = 512L * 512L;
using RenderBackend::TILE_HEIGHT;
using RenderBackend::TILE_WIDTH;
// The tiles kept, in bytes per pixel of the window: what is on screen (the layers overlap
// several times over) and what was seen last, so walking back and forth rasterises nothing
// again; beyond it the tiles unused for longest are freed. About 14 MiB at 1280 x 720 and
// 32 MiB at 1920 x 1080, where a view of the meadow draws from about 20 MiB of tiles.
constexpr std::size_t TILE_BUDGET_BYTES_PER_WINDOW_PIXEL = 16;
// A picture whose drawn size changed within this many frames (a zoom or a resize under way)
// is drawn from the quarter-octave cache meanwhile rather than rasterised every frame.
constexpr std::int64_t STABLE_SIZE_FRAMES = 30;
// A tile made ahead counts as just drawn for this many frames, so the budget does not free
// it before the view gets there.
constexpr std::int64_t AHEAD_KEPT_FRAMES = 120;
// A view seen for the first time (the start of the game above all) makes only the columns of
// its tiles on screen and this many pixels around them; the rest of each tile follows on the
// rasteriser's thread, so a tile 20 pixels on screen does not cost a whole one's time.
constexpr int FIRST_VIEW_MARGIN = 64;

struct Piece {
    SDL_Rect Rect{};  // in the tile
    bool Opaque = false;
    SDL_Texture* Texture = nullptr;
};
struct CachedTile {
    std::vector<Piece> Pieces;
    std::int64_t LastUsed = 0;
    std::size_t Bytes = 0;
    detail::PixelPart Made;  // its pixels made (all but in a view's first frame)
    // Made before any frame drew it, for the view a scene was expected to start at
    // (PrepareTiled). A first frame that shows more of it makes it afresh instead of adding
    // its rest, so it shows exactly what it would have without it.
    bool Early = false;
};
// Source, raster width and height, column, row.
using TileKey = std::tuple<std::uint64_t, int, int, int, int>;

// Where a picture was drawn last on one target, to tell which way the view moves. The window
// and every preview camera's texture keep their own: a preview draws the same world pictures
// at another scale, and one state for both would see the size change every frame, never
// settle, and draw both from whole-picture rasters instead of tiles.
struct PictureState {
    int W = 0, H = 0;        // the exact drawn size it was last tiled at
    std::int64_t Since = 0;  // since when it has that size
    int Left = 0, Top = 0;   // the raster's top-left on the target, last time
    std::int64_t LastDrawn = -1;
};

// A piece's part to draw: what later opaque pieces leave of it.
struct PlannedCopy {
    SDL_Texture* Texture = nullptr;
    SDL_Rect Src{}, Dst{};
    bool Opaque = false;
};
// How a big picture is drawn this pass.
struct Plan {
    std::uint64_t Id = 0;
    SDL_Rect Raster{};  // left, top, width and height on the target
    SDL_Color Tint{};
    std::vector<PlannedCopy> Copies;
    std::set<std::pair<int, int>> Hidden;  // tiles (column, row) later pictures cover whole
};

struct TileState {
    std::uint64_t Generation = 0;  // the renderer's the tiles were made for
    std::map<TileKey, CachedTile> Tiles;
    std::size_t Bytes = 0;        // of all the tiles
    std::set<TileKey> Requested;  // asked of the rasteriser, not yet back
    // Source and draw target (the window: null).
    std::map<std::pair<std::uint64_t, const SDL_Texture*>, PictureState> Pictures;
    std::unordered_map<std::uint64_t, std::shared_ptr<const std::string>> Texts;
    RenderBackend::TileCounts Counts;
    std::vector<struct Plan> Plans;  // of the pass being drawn
    // The pass's big pictures just outside the view, asked for once its own tiles are made.
    std::vector<RenderBackend::TiledDraw> Coming;
    // What a frame asks for ahead (the tiles next to the view, the rest of tiles made in part,
    // pictures about to come in) is handed to the rasteriser once the frame is shown, so its
    // thread does not take the second core from the frame (a new view's first above all).
    // The tiles a frame shares with that thread, and those asked for under a loading cover,
    // go at once (`Now`).
    std::vector<detail::TileJob> Held;
    bool Now = false;
    bool AnyEarly = false;  // tiles were begun before a view's first frame (PrepareTiled)
    bool Planning = true;
    std::size_t Pixels = 0, LastFramePixels = 0;  // copied this frame, and in the last
};

detail::TileRasteriser& Rasteriser() {
    static detail::TileRasteriser rasteriser;
    return rasteriser;
}

// The pixels of tile (col, row) of a `w` x `h` raster, in its own pixels.
detail::PixelPart TileArea(int w, int h, int col, int row) {
    return {0, 0, std::min(TILE_WIDTH, w - col * TILE_WIDTH),
            std::min(TILE_HEIGHT, h - row * TILE_HEIGHT)};
}

bool Whole(const CachedTile& tile, int w, int h, int col, int row) {
    const detail::PixelPart a = TileArea(w, h, col, row);
    return tile.Made.X0 <= 0 && tile.Made.Y0 <= 0 && tile.Made.X1 >= a.X1 && tile.Made.Y1 >= a.Y1;
}

// Whether a tile made in part lacks some of the raster's pixels `shown` (all of them when
// null).
bool Lacks(const CachedTile& tile, int w, int h, int col, int row, const detail::PixelPart* shown) {
    if (Whole(tile, w, h, col, row)) return false;
    if (!shown) return true;
    const int tx = col * TILE_WIDTH, ty = row * TILE_HEIGHT;
    const detail::PixelPart a = TileArea(w, h, col, row);
    const detail::PixelPart need{std::max(shown->X0 - tx, 0), std::max(shown->Y0 - ty, 0),
                                 std::min(shown->X1 - tx, a.X1), std::min(shown->Y1 - ty, a.Y1)};
    const detail::PixelPart& m = tile.Made;
    return !need.Empty() && (need.X0 < m.X0 || need.Y0 < m.Y0 || need.X1 > m.X1 || need.Y1 > m.Y1);
}

void FreeTile(TileState& t, std::map<TileKey, CachedTile>::iterator it) {
    for (Piece& p : it->second.Pieces) RenderBackend::ReleaseTexture(p.Texture);
    t.Bytes -= it->second.Bytes;
    t.Tiles.erase(it);
}

// The state of picture `id` on what `ren` draws into now.
std::pair<std::uint64_t, const SDL_Texture*> PictureKey(SDL_Renderer* ren, std::uint64_t id) {
    return {id, SDL_GetRenderTarget(ren)};
}

// The tiles of the renderer now attached (those of a closed renderer went with it).
TileState& T() {
    static TileState state;
    if (state.Generation != RenderBackend::Generation()) {
        Rasteriser().Clear();
        state.Tiles.clear();
        state.Bytes = 0;
        state.Requested.clear();
        state.Pictures.clear();
        state.Texts.clear();
        state.Counts = {};
        state.Plans.clear();
        state.Held.clear();
        state.AnyEarly = false;
        state.Generation = RenderBackend::Generation();
    }
    return state;
}

detail::PieceFormats Formats() {
    SDL_Window* window = RenderBackend::Window();
    return detail::PieceFormatsFor(window ? SDL_GetWindowPixelFormat(window)
                                          : Uint32(SDL_PIXELFORMAT_RGB888));
}

// Turns made tiles into textures (the drawing thread's part: a copy of the pixels).
void Store(TileState& t, detail::DoneJob& done, bool ahead) {
    const detail::TileJob& job = done.Job;
    if (job.Stamp != t.Generation) {
        for (auto& tile : done.Tiles) detail::FreePieces(tile.Pieces);
        return;
    }
    const std::int64_t now = RenderBackend::DrawnFrames();
    for (int row = job.R0; row <= job.R1; ++row)
        for (int col = job.C0; col <= job.C1; ++col)
            t.Requested.erase(TileKey{job.SourceId, job.W, job.H, col, row});
    for (detail::MadeTile& made : done.Tiles) {
        const TileKey key{job.SourceId, job.W, job.H, made.Column, made.Row};
        auto it = t.Tiles.find(key);
        // The rest of a tile joins the part made before (whose pixels stay as they are); it
        // is dropped when that part is gone or was made again otherwise.
        const bool rest = job.Rest;
        if (made.Made.Empty() ||
            (rest ? it == t.Tiles.end() || !(it->second.Made == job.Made) : it != t.Tiles.end())) {
            detail::FreePieces(made.Pieces);
            continue;
        }
        CachedTile tile;
        tile.LastUsed = ahead ? now + AHEAD_KEPT_FRAMES : now;
        tile.Made = made.Made;
        tile.Early = job.Early;
        bool ok = true;
        for (detail::TilePiece& p : made.Pieces) {
            Piece piece{p.Rect, p.Opaque, RenderBackend::CreateTracked(p.Pixels)};
            ok = ok && piece.Texture;
            tile.Bytes += std::size_t(p.Rect.w) * std::size_t(p.Rect.h) * 4;
            tile.Pieces.push_back(piece);
        }
        detail::FreePieces(made.Pieces);
        if (!ok) {
            for (Piece& p : tile.Pieces) RenderBackend::ReleaseTexture(p.Texture);
            continue;
        }
        t.Bytes += tile.Bytes;
        if (rest) {
            CachedTile& part = it->second;
            part.Pieces.insert(part.Pieces.end(), tile.Pieces.begin(), tile.Pieces.end());
            part.Bytes += tile.Bytes;
            part.Made = tile.Made;
            part.LastUsed = std::max(part.LastUsed, tile.LastUsed);
        } else {
            t.Tiles.emplace(key, std::move(tile));
        }
        if (ahead) {
            ++t.Counts.MadeAhead;
        } else {
            ++t.Counts.MadeInFrame;
        }
    }
}

void StoreAll(TileState& t, std::vector<detail::DoneJob> done, bool ahead) {
    for (detail::DoneJob& d : done) Store(t, d, ahead);
}

// The part of the draw target that can show anything: the target and the clip.
SDL_Rect VisibleArea(SDL_Renderer* ren) {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(ren)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(ren, &w, &h);
    }
    SDL_Rect area{0, 0, w, h};
    const auto& clips = RenderBackend::ClipStack();
    if (!clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&area, &clips.back(), &both)) both = SDL_Rect{0, 0, 0, 0};
        area = both;
    }
    return area;
}

detail::TileJob Job(TileState& t, const detail::SpriteSource& src, int w, int h, int c0, int c1,
                    int r0, int r1, const detail::PixelPart& only = {}) {
    auto& text = t.Texts[src.Id];
    if (!text) text = std::make_shared<const std::string>(src.Svg);
    detail::TileJob job;
    job.SourceId = src.Id;
    job.W = w, job.H = h;
    job.TileW = TILE_WIDTH, job.TileH = TILE_HEIGHT;
    job.C0 = c0, job.C1 = c1, job.R0 = r0, job.R1 = r1;
    job.Svg = text;
    job.Formats = Formats();
    job.Stamp = t.Generation;
    job.Only = only;
    return job;
}

// Hands a job to the rasteriser, or keeps it for the end of the frame (TileState::Held).
void Submit(TileState& t, detail::TileJob job) {
    if (t.Now) {
        Rasteriser().Request(std::move(job));
    } else {
        t.Held.push_back(std::move(job));
    }
}

// Drops the kept jobs that hold a tile among columns c0..c1 and rows r0..r1 (a frame needs
// it now and makes it itself); their tiles are no longer asked for.
void DropHeld(TileState& t, std::uint64_t id, int w, int h, int c0, int c1, int r0, int r1) {
    auto overlaps = [&](const detail::TileJob& j) {
        return j.SourceId == id && j.W == w && j.H == h && j.C0 <= c1 && j.C1 >= c0 && j.R0 <= r1 &&
               j.R1 >= r0;
    };
    for (const detail::TileJob& j : t.Held)
        if (overlaps(j))
            for (int row = j.R0; row <= j.R1; ++row)
                for (int col = j.C0; col <= j.C1; ++col)
                    t.Requested.erase(TileKey{j.SourceId, j.W, j.H, col, row});
    t.Held.erase(std::remove_if(t.Held.begin(), t.Held.end(), overlaps), t.Held.end());
}

// The rest of a tile made in part, asked of the rasteriser (unless it is asked already).
void RequestRest(TileState& t, const detail::SpriteSource& src, int w, int h, int col, int row) {
    const TileKey key{src.Id, w, h, col, row};
    auto it = t.Tiles.find(key);
    if (it == t.Tiles.end() || Whole(it->second, w, h, col, row) || t.Requested.count(key)) return;
    detail::TileJob job = Job(t, src, w, h, col, col, row, row);
    job.Rest = true;
    job.Made = it->second.Made;
    t.Requested.insert(key);
    Submit(t, std::move(job));
}

// The rest of a tile made in part, made now.
void MakeRestNow(TileState& t, const detail::SpriteSource& src, int w, int h, int col, int row) {
    auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
    if (it == t.Tiles.end() || Whole(it->second, w, h, col, row)) return;
    detail::DoneJob done;
    done.Job = Job(t, src, w, h, col, col, row, row);
    done.Job.Rest = true;
    done.Job.Made = it->second.Made;
    done.Tiles.push_back(detail::RasteriseTileRest(src.Svg, w, h, TILE_WIDTH, TILE_HEIGHT, col, row,
                                                   it->second.Made, done.Job.Formats));
    Store(t, done, false);
}

// The cores this process may run on (its affinity, not the machine's count).
int UsableCores() {
    static const int cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
        return int(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return cores;
}

void RequestAhead(TileState& t, const detail::SpriteSource& src, int w, int h, int c0, int c1,
                  int r0, int r1, const detail::PixelPart& only = {}, bool early = false);

// Makes the missing tiles among columns c0..c1 and rows r0..r1 of a `w` x `h` raster now:
// those asked of the rasteriser are taken back (or waited for), the rest made in the block of
// columns and rows covering them, a column per rasterisation, shared with the rasteriser's
// thread when there is a core for it. `shown` (if any) are the raster columns on screen: a
// tile made in part that has them is not missing; in a view's `first` frame only they (and a
// margin) are made.
void MakeTilesNow(TileState& t, const detail::SpriteSource& src, int w, int h, int c0, int c1,
                  int r0, int r1, const std::set<std::pair<int, int>>* hidden = nullptr,
                  const detail::PixelPart* shown = nullptr, bool first = false) {
    auto missing = [&](int col, int row) {
        if (hidden && hidden->count({col, row})) return false;
        auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
        return it == t.Tiles.end() || Lacks(it->second, w, h, col, row, shown);
    };
    DropHeld(t, src.Id, w, h, c0, c1, r0, r1);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (missing(col, row) && t.Requested.count(TileKey{src.Id, w, h, col, row}))
                StoreAll(t, Rasteriser().Claim(src.Id, w, h, col, row), false);
    // Tiles begun for a view the scene did not start at: made afresh for this one; those it
    // shows as they are drawn from now on like any other. Those later pictures cover whole
    // were begun before anything was known of what covers them, and are freed: the frame
    // would not have made them (the sky behind the ground is most of it).
    for (int row = r0; row <= r1 && t.AnyEarly; ++row)
        for (int col = c0; col <= c1; ++col) {
            auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
            if (it == t.Tiles.end() || !it->second.Early) continue;
            if (missing(col, row) || (hidden && hidden->count({col, row}))) {
                FreeTile(t, it);
            } else {
                it->second.Early = false;
            }
        }
    // Tiles made in part that now show more: their rest.
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (missing(col, row) && t.Tiles.count(TileKey{src.Id, w, h, col, row}))
                MakeRestNow(t, src, w, h, col, row);
    int mc0 = c1 + 1, mc1 = -1, mr0 = r1 + 1, mr1 = -1;
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (missing(col, row)) {
                mc0 = std::min(mc0, col), mc1 = std::max(mc1, col);
                mr0 = std::min(mr0, row), mr1 = std::max(mr1, row);
            }
    if (mc1 < 0) return;
    detail::PixelPart only;
    if (first && shown)
        only = detail::PixelPart{
            std::max(shown->X0 - FIRST_VIEW_MARGIN, 0), std::max(shown->Y0 - FIRST_VIEW_MARGIN, 0),
            std::min(shown->X1 + FIRST_VIEW_MARGIN, w), std::min(shown->Y1 + FIRST_VIEW_MARGIN, h)};
    // The pixels of column `col` to make.
    auto width = [&](int col) {
        const int tx = col * TILE_WIDTH, tw = std::min(TILE_WIDTH, w - tx);
        if (only.Empty()) return tw;
        return std::max(0, std::min(tx + tw, only.X1) - std::max(tx, only.X0));
    };
    // A column per rasterisation: with a core to spare, the columns are shared out between
    // this thread and the rasteriser's (the widest first, each to the one with less to do),
    // and those handed over are then taken back (or waited for). A new view's tiles are the
    // slow part of its first frame.
    auto makeHere = [&](int col) {
        detail::DoneJob done;
        done.Job = Job(t, src, w, h, col, col, mr0, mr1, only);
        done.Tiles = detail::RasteriseTiles(src.Svg, w, h, TILE_WIDTH, TILE_HEIGHT, col, col, mr0,
                                            mr1, done.Job.Formats, only);
        Store(t, done, false);
    };
    std::vector<int> here, there;
    for (int col = mc0; col <= mc1; ++col) here.push_back(col);
    if (UsableCores() > 1 && mc1 > mc0) {
        std::vector<int> byWidth = here;
        std::stable_sort(byWidth.begin(), byWidth.end(),
                         [&](int a, int b) { return width(a) > width(b); });
        here.clear();
        int mine = 0, theirs = 0;
        for (int col : byWidth) {
            if (mine <= theirs) {
                here.push_back(col), mine += width(col);
            } else {
                there.push_back(col), theirs += width(col);
            }
        }
    }
    t.Now = true;
    for (int col : there) RequestAhead(t, src, w, h, col, col, mr0, mr1, only);
    t.Now = false;
    for (int col : here) makeHere(col);
    if (there.empty()) return;
    for (int col : there)
        for (int row = mr0; row <= mr1; ++row)
            if (missing(col, row)) StoreAll(t, Rasteriser().Claim(src.Id, w, h, col, row), false);
    StoreAll(t, Rasteriser().TakeDone(), true);
    for (int col : there) {
        bool any = false;
        for (int row = mr0; row <= mr1; ++row) any = any || missing(col, row);
        if (any) makeHere(col);
    }
}

// Whether a tile among columns c0..c1 and rows r0..r1 is missing (not counting those that
// later pictures hide whole).
bool TilesMissing(TileState& t, const detail::SpriteSource& src, int w, int h, int c0, int c1,
                  int r0, int r1, const std::set<std::pair<int, int>>* hidden,
                  const detail::PixelPart* shown) {
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            if (hidden && hidden->count({col, row})) continue;
            auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
            if (it == t.Tiles.end() || Lacks(it->second, w, h, col, row, shown)) return true;
        }
    return false;
}

// Asks the rasteriser for the block's tiles that are neither made nor asked for yet (only
// their columns `only` when given), and for the rest of those made in part. `early`: for a
// view before its first frame (PrepareTiled).
void RequestAhead(TileState& t, const detail::SpriteSource& src, int w, int h, int c0, int c1,
                  int r0, int r1, const detail::PixelPart& only, bool early) {
    const int cols = (w + TILE_WIDTH - 1) / TILE_WIDTH, rows = (h + TILE_HEIGHT - 1) / TILE_HEIGHT;
    c0 = std::max(c0, 0), r0 = std::max(r0, 0);
    c1 = std::min(c1, cols - 1), r1 = std::min(r1, rows - 1);
    // One block per column (or row) of wanted tiles, so each arrives as soon as it can.
    for (int col = c0; col <= c1; ++col) {
        int b0 = -1;
        for (int row = r0; row <= r1 + 1; ++row) {
            const TileKey key{src.Id, w, h, col, row};
            if (row <= r1) RequestRest(t, src, w, h, col, row);
            const bool wanted = row <= r1 && !t.Tiles.count(key) && !t.Requested.count(key);
            if (wanted && b0 < 0) b0 = row;
            if (!wanted && b0 >= 0) {
                for (int r = b0; r < row; ++r) t.Requested.insert(TileKey{src.Id, w, h, col, r});
                detail::TileJob job = Job(t, src, w, h, col, col, b0, row - 1, only);
                job.Early = early;
                Submit(t, std::move(job));
                b0 = -1;
            }
        }
    }
}

// The exact drawn size of a big picture drawn at `r`, if it is drawn tiled at all.
bool TiledSize(const detail::SpriteSource& src, const Rect& r, int& w, int& h) {
    if (src.Type != detail::SpriteSource::Kind::Svg || src.Svg.empty()) return false;
    w = int(std::lround(std::abs(r.w)));
    h = int(std::lround(std::abs(r.h)));
    return long(w) * long(h) >= TILED_FROM_PIXELS;
}

// What of `r` the rectangles `cover` leave, as rectangles: `r` is cut into slabs at the
// covering rectangles' left and right edges, and each slab loses the rows of those that
// span it whole.
void Subtract(const SDL_Rect& r, const std::vector<SDL_Rect>& cover, std::vector<SDL_Rect>& out) {
    std::vector<int> xs{r.x, r.x + r.w};
    for (const SDL_Rect& c : cover) {
        if (c.x + c.w <= r.x || c.x >= r.x + r.w || c.y + c.h <= r.y || c.y >= r.y + r.h) continue;
        if (c.x > r.x) xs.push_back(c.x);
        if (c.x + c.w < r.x + r.w) xs.push_back(c.x + c.w);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<std::pair<int, int>> rows;
    const std::size_t firstOut = out.size();
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int xa = xs[i], xb = xs[i + 1];
        rows.clear();
        for (const SDL_Rect& c : cover)
            if (c.x <= xa && c.x + c.w >= xb && c.y < r.y + r.h && c.y + c.h > r.y)
                rows.emplace_back(std::max(c.y, r.y), std::min(c.y + c.h, r.y + r.h));
        std::sort(rows.begin(), rows.end());
        int y = r.y;
        auto emit = [&](int y0, int y1) {
            if (y1 <= y0) return;
            // Joined to the slab before when it has the same rows.
            for (std::size_t k = firstOut; k < out.size(); ++k) {
                SDL_Rect& o = out[k];
                if (o.x + o.w == xa && o.y == y0 && o.h == y1 - y0) {
                    o.w += xb - xa;
                    return;
                }
            }
            out.push_back(SDL_Rect{xa, y0, xb - xa, y1 - y0});
        };
        for (const auto& [y0, y1] : rows) {
            emit(y, y0);
            y = std::max(y, y1);
        }
        emit(y, r.y + r.h);
    }
}

// Asks for the tiles nearest the view of big pictures just outside it (RequestComing).
void RequestComingNow(TileState& t, const std::vector<RenderBackend::TiledDraw>& draws);

bool PlanPass(TileState& t, const std::vector<RenderBackend::TiledDraw>& draws);

}  // namespace

bool RenderBackend::PlanTiled(const std::vector<TiledDraw>& draws) {
    auto& t = T();
    // What lies just outside the view waits until the tiles on screen are made: the
    // rasteriser's thread is then free to share the view's columns (a new view's first frame,
    // the start of the game above all) instead of being busy with pictures not yet shown.
    const std::vector<TiledDraw> coming = std::exchange(t.Coming, {});
    const bool covered = PlanPass(t, draws);
    RequestComingNow(t, coming);
    return covered;
}

namespace {

bool PlanPass(TileState& t, const std::vector<RenderBackend::TiledDraw>& draws) {
    using namespace RenderBackend;
    t.Plans.clear();
    SDL_Renderer* ren = DrawingRenderer();
    if (!ren || !t.Planning || draws.empty() || !ClipStack().empty()) return false;
    // What the rasteriser finished since the last draw (a view begun before its first
    // frame above all) is in before the pass looks for what is missing.
    StoreAll(t, Rasteriser().TakeDone(), true);
    const SDL_Rect area = VisibleArea(ren);
    if (area.w <= 0 || area.h <= 0) return false;
    const std::int64_t now = DrawnFrames();
    // Front to back: each picture is cut by the opaque pieces of those drawn after it.
    std::vector<SDL_Rect> cover, parts;
    for (auto d = draws.rbegin(); d != draws.rend(); ++d) {
        int w = 0, h = 0;
        if (!d->Source || d->Flipped || !TiledSize(*d->Source, d->Screen, w, h)) continue;
        // Only a picture DrawTiled will draw tiled: its size settled.
        auto pic = t.Pictures.find(PictureKey(ren, d->Source->Id));
        if (pic != t.Pictures.end() && (pic->second.W != w || pic->second.H != h ||
                                        now - pic->second.Since < STABLE_SIZE_FRAMES))
            continue;
        const int left = int(std::lround(std::min(d->Screen.x, d->Screen.x + d->Screen.w)));
        const int top = int(std::lround(std::min(d->Screen.y, d->Screen.y + d->Screen.h)));
        const int x0 = std::max(area.x - left, 0), x1 = std::min(area.x + area.w - left, w);
        const int y0 = std::max(area.y - top, 0), y1 = std::min(area.y + area.h - top, h);
        if (x0 >= x1 || y0 >= y1) continue;
        const int c0 = x0 / TILE_WIDTH, c1 = (x1 - 1) / TILE_WIDTH;
        const int r0 = y0 / TILE_HEIGHT, r1 = (y1 - 1) / TILE_HEIGHT;
        Plan plan;
        plan.Id = d->Source->Id;
        plan.Raster = SDL_Rect{left, top, w, h};
        plan.Tint = ToSdl(d->Tint);
        // A tile the later pictures cover whole is not even made (the sky behind the ground
        // stays behind it, as both stand still in the world).
        for (int row = r0; row <= r1; ++row) {
            for (int col = c0; col <= c1; ++col) {
                const SDL_Rect tile{left + col * TILE_WIDTH, top + row * TILE_HEIGHT,
                                    std::min(TILE_WIDTH, w - col * TILE_WIDTH),
                                    std::min(TILE_HEIGHT, h - row * TILE_HEIGHT)};
                SDL_Rect shown{};
                if (!SDL_IntersectRect(&tile, &area, &shown)) continue;
                parts.clear();
                Subtract(shown, cover, parts);
                if (parts.empty()) plan.Hidden.insert({col, row});
            }
        }
        // Under a loading cover the tiles come from the rasteriser's thread (DrawTiled). A
        // picture not drawn in the frame before is a view seen for the first time.
        const bool first = pic == t.Pictures.end() || pic->second.LastDrawn < now - 1;
        const detail::PixelPart shown{x0, y0, x1, y1};
        if (!(FramesCovered() && PicturesMayWait()))
            MakeTilesNow(t, *d->Source, w, h, c0, c1, r0, r1, &plan.Hidden, &shown, first);
        std::vector<SDL_Rect> hides;
        for (int row = r0; row <= r1; ++row) {
            for (int col = c0; col <= c1; ++col) {
                auto it = t.Tiles.find(TileKey{plan.Id, w, h, col, row});
                if (it == t.Tiles.end()) continue;
                for (const Piece& p : it->second.Pieces) {
                    const SDL_Rect dst{left + col * TILE_WIDTH + p.Rect.x,
                                       top + row * TILE_HEIGHT + p.Rect.y, p.Rect.w, p.Rect.h};
                    SDL_Rect shown{};
                    if (!SDL_IntersectRect(&dst, &area, &shown)) continue;
                    parts.clear();
                    Subtract(shown, cover, parts);
                    for (const SDL_Rect& part : parts)
                        plan.Copies.push_back(
                            {p.Texture, SDL_Rect{part.x - dst.x, part.y - dst.y, part.w, part.h},
                             part, p.Opaque});
                    if (p.Opaque && plan.Tint.a == 255) hides.push_back(shown);
                }
            }
        }
        cover.insert(cover.end(), hides.begin(), hides.end());
        t.Plans.push_back(std::move(plan));
    }
    parts.clear();
    Subtract(area, cover, parts);
    return parts.empty();
}

void RequestComingNow(TileState& t, const std::vector<RenderBackend::TiledDraw>& draws) {
    using namespace RenderBackend;
    SDL_Renderer* ren = DrawingRenderer();
    if (!ren || draws.empty()) return;
    StoreAll(t, Rasteriser().TakeDone(), true);
    const SDL_Rect area = VisibleArea(ren);
    const std::int64_t now = DrawnFrames();
    for (const TiledDraw& d : draws) {
        int w = 0, h = 0;
        if (!d.Source || d.Flipped || !TiledSize(*d.Source, d.Screen, w, h)) continue;
        PictureState& pic = t.Pictures[PictureKey(ren, d.Source->Id)];
        if (pic.W == 0) pic = PictureState{w, h, now - STABLE_SIZE_FRAMES, 0, 0, -1};
        if (pic.W != w || pic.H != h) continue;  // DrawTiled settles a new size once shown
        const int left = int(std::lround(std::min(d.Screen.x, d.Screen.x + d.Screen.w)));
        const int top = int(std::lround(std::min(d.Screen.y, d.Screen.y + d.Screen.h)));
        // How far the picture is from the view, now and in the frame before.
        auto gap = [&](int l, int tp) {
            const int gx = std::max({area.x - (l + w), l - (area.x + area.w), 0});
            const int gy = std::max({area.y - (tp + h), tp - (area.y + area.h), 0});
            return gx + gy;
        };
        const bool approaching =
            pic.LastDrawn == now - 1 && gap(left, top) < gap(pic.Left, pic.Top);
        pic.Left = left, pic.Top = top, pic.LastDrawn = now;
        const bool room =
            t.Bytes + 2 * std::size_t(TILE_WIDTH) * TILE_HEIGHT * 4 <= TileBudgetBytes();
        if (!approaching && !room) continue;
        const int x0 = std::max(area.x - TILE_AHEAD_PIXELS - left, 0);
        const int x1 = std::min(area.x + area.w + TILE_AHEAD_PIXELS - left, w);
        const int y0 = std::max(area.y - TILE_AHEAD_PIXELS - top, 0);
        const int y1 = std::min(area.y + area.h + TILE_AHEAD_PIXELS - top, h);
        if (x0 >= x1 || y0 >= y1) continue;
        RequestAhead(t, *d.Source, w, h, x0 / TILE_WIDTH, (x1 - 1) / TILE_WIDTH, y0 / TILE_HEIGHT,
                     (y1 - 1) / TILE_HEIGHT);
    }
}

}  // namespace

void RenderBackend::RequestComing(const std::vector<TiledDraw>& draws) {
    // Asked for when the pass has planned (and made) its own tiles: PlanTiled.
    T().Coming = draws;
}

void RenderBackend::PrepareTiled(const std::vector<TiledDraw>& draws) {
    SDL_Renderer* ren = Renderer();
    if (!ren || SDL_GetRenderTarget(ren)) return;
    auto& t = T();
    int ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(ren, &ww, &wh) != 0 || ww <= 0 || wh <= 0) return;
    // Back to front: the rasteriser makes the newest first, so the front picture (whose
    // opaque parts hide what is behind) comes first.
    t.AnyEarly = true;
    t.Now = true;
    for (const TiledDraw& d : draws) {
        int w = 0, h = 0;
        if (!d.Source || d.Flipped || d.Tint.a <= 0.f || !TiledSize(*d.Source, d.Screen, w, h))
            continue;
        const int left = int(std::lround(std::min(d.Screen.x, d.Screen.x + d.Screen.w)));
        const int top = int(std::lround(std::min(d.Screen.y, d.Screen.y + d.Screen.h)));
        const int x0 = std::max(-left, 0), x1 = std::min(ww - left, w);
        const int y0 = std::max(-top, 0), y1 = std::min(wh - top, h);
        if (x0 >= x1 || y0 >= y1) continue;
        // The pixels a view's first frame makes of its tiles (MakeTilesNow).
        const detail::PixelPart only{
            std::max(x0 - FIRST_VIEW_MARGIN, 0), std::max(y0 - FIRST_VIEW_MARGIN, 0),
            std::min(x1 + FIRST_VIEW_MARGIN, w), std::min(y1 + FIRST_VIEW_MARGIN, h)};
        RequestAhead(t, *d.Source, w, h, x0 / TILE_WIDTH, (x1 - 1) / TILE_WIDTH, y0 / TILE_HEIGHT,
                     (y1 - 1) / TILE_HEIGHT, only, true);
    }
    t.Now = false;
}

bool RenderBackend::BigPicture(const detail::SpriteSource& src, const Rect& r) {
    int w = 0, h = 0;
    return TiledSize(src, r, w, h);
}

bool RenderBackend::DrawTiled(SDL_Renderer* ren, const detail::SpriteSource& src, const Rect& r,
                              Color tint, const SpriteDrawOptions& o) {
    if (o.Uv.x != 0.f || o.Uv.y != 0.f || o.Uv.w != 1.f || o.Uv.h != 1.f) return false;
    int w = 0, h = 0;
    if (!TiledSize(src, r, w, h)) return false;
    auto& t = T();
    // What the rasteriser finished since the last draw.
    StoreAll(t, Rasteriser().TakeDone(), true);
    const std::int64_t now = RenderBackend::DrawnFrames();
    // A size still changing is drawn the scaled way until it settles.
    // The first size counts as settled.
    PictureState& pic = t.Pictures[PictureKey(ren, src.Id)];
    if (pic.W != w || pic.H != h) {
        const bool first = pic.W == 0;
        pic.W = w, pic.H = h;
        pic.Since = first ? now - STABLE_SIZE_FRAMES : now;
        pic.LastDrawn = -1;
        // A zoom makes the waiting blocks of the old size useless; a first draw on a new
        // target does not (the other targets still want theirs).
        if (!first) {
            Rasteriser().DropOtherSizes(src.Id, w, h);
            t.Held.erase(std::remove_if(t.Held.begin(), t.Held.end(),
                                        [&](const detail::TileJob& j) {
                                            return j.SourceId == src.Id && (j.W != w || j.H != h);
                                        }),
                         t.Held.end());
        }
    }
    if (now - pic.Since < STABLE_SIZE_FRAMES) return false;
    // The raster's top-left pixel on the target.
    const int left = int(std::lround(std::min(r.x, r.x + r.w)));
    const int top = int(std::lround(std::min(r.y, r.y + r.h)));
    const SDL_Rect area = VisibleArea(ren);
    if (area.w <= 0 || area.h <= 0) return true;
    // Visible raster pixels (mirrored back when flipped), then the tiles over them.
    int x0 = area.x - left, x1 = area.x + area.w - left;
    int y0 = area.y - top, y1 = area.y + area.h - top;
    if (o.FlipX) std::tie(x0, x1) = std::make_pair(w - x1, w - x0);
    if (o.FlipY) std::tie(y0, y1) = std::make_pair(h - y1, h - y0);
    // Which way the raster moves on the target, in raster pixels (left: the view goes right).
    int dx = 0, dy = 0;
    const bool first = !(pic.LastDrawn == now - 1 || pic.LastDrawn == now);
    if (!first) {
        dx = (left - pic.Left) * (o.FlipX ? -1 : 1);
        dy = (top - pic.Top) * (o.FlipY ? -1 : 1);
    }
    pic.Left = left, pic.Top = top, pic.LastDrawn = now;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
    if (x0 >= x1 || y0 >= y1) return true;
    const int c0 = x0 / TILE_WIDTH, c1 = (x1 - 1) / TILE_WIDTH;
    const int r0 = y0 / TILE_HEIGHT, r1 = (y1 - 1) / TILE_HEIGHT;
    const detail::PixelPart shown{x0, y0, x1, y1};
    const SDL_Color c = RenderBackend::ToSdl(tint);
    // Planned for this pass: only what later pictures leave showing.
    Plan* planned = nullptr;
    for (Plan& plan : t.Plans) {
        const SDL_Rect raster{left, top, w, h};
        if (plan.Id == src.Id && !o.FlipX && !o.FlipY && SDL_RectEquals(&plan.Raster, &raster) &&
            plan.Tint.r == c.r && plan.Tint.g == c.g && plan.Tint.b == c.b && plan.Tint.a == c.a) {
            planned = &plan;
            break;
        }
    }
    // Under a loading cover no frame waits for a rasterisation: the tiles on screen are asked
    // of the rasteriser's thread and drawn from the frame they are back; the tiles around the
    // view wait until the view is seen, so the thread makes these first.
    const auto* hidden = planned ? &planned->Hidden : nullptr;
    const bool covered = RenderBackend::FramesCovered() && RenderBackend::PicturesMayWait();
    if (covered) {
        t.Now = true;
        for (int col = c0; col <= c1; ++col)
            for (int row = r0; row <= r1; ++row)
                if (!(hidden && hidden->count({col, row})))
                    RequestAhead(t, src, w, h, col, col, row, row);
        t.Now = false;
        if (TilesMissing(t, src, w, h, c0, c1, r0, r1, hidden, &shown))
            RenderBackend::PostponePicture();
    } else {
        MakeTilesNow(t, src, w, h, c0, c1, r0, r1, hidden, &shown, first);
    }
    // The tiles next to the view on the side it moves to; while it stands, on both sides as
    // long as the budget has room for them (else they would be freed and made again). Rows
    // whose tile at that edge is hidden behind later pictures are likely hidden beyond it too
    // and are left for the frame that may show them.
    const bool room = t.Bytes + 2 * std::size_t(TILE_WIDTH) * std::size_t(TILE_HEIGHT) * 4 *
                                    std::size_t(r1 - r0 + 1) <=
                      TileBudgetBytes();
    if (!covered) {
        auto ahead = [&](int col, int edge) {
            int first = r1 + 1, last = r0 - 1;
            for (int row = r0; row <= r1; ++row)
                if (!planned || !planned->Hidden.count({edge, row}))
                    first = std::min(first, row), last = std::max(last, row);
            if (first <= last) RequestAhead(t, src, w, h, col, col, first, last);
        };
        if (dx < 0 || (dx == 0 && room)) ahead(c1 + 1, c1);
        if (dx > 0 || (dx == 0 && room)) ahead(c0 - 1, c0);
        if (dy < 0) RequestAhead(t, src, w, h, c0, c1, r1 + 1, r1 + 1);
        if (dy > 0) RequestAhead(t, src, w, h, c0, c1, r0 - 1, r0 - 1);
        // The rest of the tiles on screen made in part, before all that (the newest first).
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) RequestRest(t, src, w, h, col, row);
    }

    if (Plan* plan = planned) {
        for (const PlannedCopy& p : plan->Copies) {
            // An opaque piece at full alpha replaces what is under it: no blending needed.
            RenderBackend::CopyExact(ren, p.Texture, p.Src, p.Dst, c, !(p.Opaque && c.a == 255));
            t.Pixels += std::size_t(p.Dst.w) * std::size_t(p.Dst.h);
        }
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
                if (it != t.Tiles.end()) it->second.LastUsed = std::max(it->second.LastUsed, now);
            }
        plan->Id = 0;  // drawn
        return true;
    }
    int flip = SDL_FLIP_NONE;
    if (o.FlipX) flip |= SDL_FLIP_HORIZONTAL;
    if (o.FlipY) flip |= SDL_FLIP_VERTICAL;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
            if (it == t.Tiles.end()) continue;
            CachedTile& tile = it->second;
            tile.LastUsed = std::max(tile.LastUsed, now);
            const int tx = col * TILE_WIDTH, ty = row * TILE_HEIGHT;
            for (const Piece& p : tile.Pieces) {
                const SDL_Rect dst{left + (o.FlipX ? w - tx - p.Rect.x - p.Rect.w : tx + p.Rect.x),
                                   top + (o.FlipY ? h - ty - p.Rect.y - p.Rect.h : ty + p.Rect.y),
                                   p.Rect.w, p.Rect.h};
                SDL_Rect shown{};
                if (!SDL_IntersectRect(&dst, &area, &shown)) continue;
                t.Pixels += std::size_t(shown.w) * std::size_t(shown.h);
                const bool blend = !(p.Opaque && c.a == 255);
                if (flip == SDL_FLIP_NONE) {
                    RenderBackend::CopyExact(ren, p.Texture, SDL_Rect{0, 0, p.Rect.w, p.Rect.h},
                                             dst, c, blend);
                } else {
                    SDL_SetTextureColorMod(p.Texture, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(p.Texture, c.a);
                    SDL_SetTextureBlendMode(p.Texture,
                                            blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    RenderBackend::WriteWaitingCopies();
                    SDL_RenderCopyEx(ren, p.Texture, nullptr, &dst, 0.0, nullptr,
                                     SDL_RendererFlip(flip));
                }
            }
        }
    }
    return true;
}

void RenderBackend::SetTiledPlanning(bool on) {
    T().Planning = on;
}

std::size_t RenderBackend::TiledPixelsLastFrame() {
    return T().LastFramePixels;
}

void RenderBackend::EvictTiles() {
    auto& t = T();
    t.Coming.clear();  // a pass that planned nothing asks for nothing ahead
    // The frame is shown: what it asked for ahead goes to the rasteriser, in the order asked.
    for (detail::TileJob& job : t.Held) Rasteriser().Request(std::move(job));
    t.Held.clear();
    t.LastFramePixels = std::exchange(t.Pixels, 0);
    SDL_Renderer* ren = Renderer();
    int w = 0, h = 0;
    if (!ren || SDL_GetRendererOutputSize(ren, &w, &h) != 0) return;
    const std::size_t budget = TileBudgetBytes();
    if (t.Bytes <= budget) return;
    // Oldest first; what was drawn in the last frame (or made ahead a moment ago) stays
    // whatever the budget.
    std::vector<std::pair<std::int64_t, TileKey>> byAge;
    byAge.reserve(t.Tiles.size());
    for (const auto& [key, tile] : t.Tiles) byAge.emplace_back(tile.LastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    const std::int64_t now = DrawnFrames();
    for (const auto& [used, key] : byAge) {
        if (t.Bytes <= budget || used >= now - 1) break;
        FreeTile(t, t.Tiles.find(key));
    }
}

std::size_t RenderBackend::CachedTileCount() {
    return T().Tiles.size();
}

std::size_t RenderBackend::CachedTileBytes() {
    return T().Bytes;
}

std::size_t RenderBackend::TileBudgetBytes() {
    int w = 0, h = 0;
    SDL_Renderer* ren = Renderer();
    if (!ren || SDL_GetRendererOutputSize(ren, &w, &h) != 0) return 0;
    return TILE_BUDGET_BYTES_PER_WINDOW_PIXEL * std::size_t(w) * std::size_t(h);
}

RenderBackend::TileCounts RenderBackend::TilesMade() {
    return T().Counts;
}

std::size_t Draw::TilesMadeInFrames() {
    return T().Counts.MadeInFrame;
}

std::size_t Draw::TilesMadeAhead() {
    return T().Counts.MadeAhead;
}

std::size_t RenderBackend::TilesWaiting() {
    return Rasteriser().Waiting();
}

void RenderBackend::DropTileWork() {
    Rasteriser().Clear();
}

void RenderBackend::WaitForTilesAhead() {
    auto& t = T();
    for (detail::TileJob& job : t.Held) Rasteriser().Request(std::move(job));
    t.Held.clear();
    Rasteriser().WaitIdle();
}

}  // namespace mc
