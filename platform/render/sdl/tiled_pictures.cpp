// Big SVG pictures (the sky, the ground, the hills) drawn as tiles of a raster at their exact
// drawn size: only the tiles on the draw target are made, each in one rasterisation of the
// region the missing ones cover, and opaque tiles are copied without blending.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/detail/render_backend.h"
#include "platform/render/detail/svg_tiles.h"
#include "platform/render/render.h"

namespace mc {

namespace {

// Big SVG pictures are drawn as tiles of a raster at their exact drawn size: drawn at least
// this many pixels, a picture goes the tiled way (smaller ones are one cached texture).
constexpr long TILED_FROM_PIXELS = 512L * 512L;
constexpr int TILE_WIDTH = 512;
constexpr int TILE_HEIGHT = 1024;
// The tiles kept, in bytes per pixel of the window: what is on screen (the layers overlap
// several times over) and what was seen last, so walking back and forth rasterises nothing
// again; beyond it the tiles unused for longest are freed. About 22 MiB at 1280 x 720.
constexpr std::size_t TILE_BUDGET_BYTES_PER_WINDOW_PIXEL = 24;
// A picture whose drawn size changed within this many frames (a zoom or a resize under way)
// is drawn from the quarter-octave cache meanwhile rather than rasterised every frame.
constexpr std::int64_t STABLE_SIZE_FRAMES = 30;

struct CachedTile {
    SDL_Texture* Texture = nullptr;
    std::int64_t LastUsed = 0;
    std::size_t Bytes = 0;
    bool Opaque = false;
};
// Source, raster width and height, column, row.
using TileKey = std::tuple<std::uint64_t, int, int, int, int>;

// The exact drawn size a picture was last tiled at, and since when.
struct DrawnSize {
    int W = 0, H = 0;
    std::int64_t Since = 0;
};

struct TileState {
    std::uint64_t Generation = 0;  // the renderer's the tiles were made for
    std::map<TileKey, CachedTile> Tiles;
    std::size_t Bytes = 0;  // of all the tiles
    std::unordered_map<std::uint64_t, DrawnSize> TiledSizes;
};

// The tiles of the renderer now attached (those of a closed renderer went with it).
TileState& T() {
    static TileState state;
    if (state.Generation != RenderBackend::Generation()) {
        state.Tiles.clear();
        state.Bytes = 0;
        state.TiledSizes.clear();
        state.Generation = RenderBackend::Generation();
    }
    return state;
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

// Makes the missing tiles among columns c0..c1 and rows r0..r1 of a `w` x `h` raster:
// one rasterisation of the smallest region covering them, cut into tiles.
void MakeTiles(const detail::SpriteSource& src, int w, int h, int c0, int c1, int r0, int r1) {
    auto& t = T();
    const std::int64_t now = RenderBackend::DrawnFrames();
    int mc0 = c1 + 1, mc1 = -1, mr0 = r1 + 1, mr1 = -1;
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (!t.Tiles.count(TileKey{src.Id, w, h, col, row})) {
                mc0 = std::min(mc0, col), mc1 = std::max(mc1, col);
                mr0 = std::min(mr0, row), mr1 = std::max(mr1, row);
            }
    if (mc1 < 0) return;
    const SDL_Rect region{mc0 * TILE_WIDTH, mr0 * TILE_HEIGHT,
                          std::min(w, (mc1 + 1) * TILE_WIDTH) - mc0 * TILE_WIDTH,
                          std::min(h, (mr1 + 1) * TILE_HEIGHT) - mr0 * TILE_HEIGHT};
    SDL_Surface* pixels = detail::RasteriseSvgRegion(src.Svg, w, h, region);
    if (!pixels) return;
    const int bpp = pixels->format->BytesPerPixel;
    for (int row = mr0; row <= mr1; ++row) {
        for (int col = mc0; col <= mc1; ++col) {
            const TileKey key{src.Id, w, h, col, row};
            if (t.Tiles.count(key)) continue;
            const SDL_Rect part{col * TILE_WIDTH - region.x, row * TILE_HEIGHT - region.y,
                                std::min(TILE_WIDTH, w - col * TILE_WIDTH),
                                std::min(TILE_HEIGHT, h - row * TILE_HEIGHT)};
            SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<Uint8*>(pixels->pixels) + std::ptrdiff_t(part.y) * pixels->pitch +
                    std::ptrdiff_t(part.x) * bpp,
                part.w, part.h, pixels->format->BitsPerPixel, pixels->pitch,
                pixels->format->format);
            if (!view) continue;
            CachedTile tile;
            tile.Texture = RenderBackend::CreateTracked(view);
            tile.Opaque = detail::SurfaceOpaque(*pixels, part);
            tile.LastUsed = now;
            SDL_FreeSurface(view);
            tile.Bytes = std::size_t(part.w) * std::size_t(part.h) * 4;
            if (tile.Texture) {
                t.Tiles[key] = tile;
                t.Bytes += tile.Bytes;
            }
        }
    }
    SDL_FreeSurface(pixels);
}

}  // namespace

bool RenderBackend::DrawTiled(SDL_Renderer* ren, const detail::SpriteSource& src, const Rect& r,
                              Color tint, const SpriteDrawOptions& o) {
    if (src.Type != detail::SpriteSource::Kind::Svg || src.Svg.empty()) return false;
    if (o.Uv.x != 0.f || o.Uv.y != 0.f || o.Uv.w != 1.f || o.Uv.h != 1.f) return false;
    const int w = int(std::lround(std::abs(r.w)));
    const int h = int(std::lround(std::abs(r.h)));
    if (long(w) * long(h) < TILED_FROM_PIXELS) return false;
    auto& t = T();
    const std::int64_t now = RenderBackend::DrawnFrames();
    // A size still changing is drawn the scaled way until it settles.
    // The first size counts as settled.
    DrawnSize& size = t.TiledSizes[src.Id];
    if (size.W != w || size.H != h) {
        const bool first = size.W == 0;
        size = DrawnSize{w, h, first ? now - STABLE_SIZE_FRAMES : now};
    }
    if (now - size.Since < STABLE_SIZE_FRAMES) return false;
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
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
    if (x0 >= x1 || y0 >= y1) return true;
    const int c0 = x0 / TILE_WIDTH, c1 = (x1 - 1) / TILE_WIDTH;
    const int r0 = y0 / TILE_HEIGHT, r1 = (y1 - 1) / TILE_HEIGHT;
    MakeTiles(src, w, h, c0, c1, r0, r1);

    const SDL_Color c = RenderBackend::ToSdl(tint);
    int flip = SDL_FLIP_NONE;
    if (o.FlipX) flip |= SDL_FLIP_HORIZONTAL;
    if (o.FlipY) flip |= SDL_FLIP_VERTICAL;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            auto it = t.Tiles.find(TileKey{src.Id, w, h, col, row});
            if (it == t.Tiles.end()) continue;
            CachedTile& tile = it->second;
            tile.LastUsed = now;
            const int tx = col * TILE_WIDTH, ty = row * TILE_HEIGHT;
            const int tw = std::min(TILE_WIDTH, w - tx), th = std::min(TILE_HEIGHT, h - ty);
            SDL_Rect dst{left + (o.FlipX ? w - tx - tw : tx), top + (o.FlipY ? h - ty - th : ty),
                         tw, th};
            SDL_SetTextureColorMod(tile.Texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tile.Texture, c.a);
            // An opaque tile at full alpha replaces what is under it: no blending needed.
            SDL_SetTextureBlendMode(
                tile.Texture, tile.Opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (flip == SDL_FLIP_NONE) {
                SDL_RenderCopy(ren, tile.Texture, nullptr, &dst);
            } else {
                SDL_RenderCopyEx(ren, tile.Texture, nullptr, &dst, 0.0, nullptr,
                                 SDL_RendererFlip(flip));
            }
        }
    }
    return true;
}

void RenderBackend::EvictTiles() {
    auto& t = T();
    SDL_Renderer* ren = Renderer();
    int w = 0, h = 0;
    if (!ren || SDL_GetRendererOutputSize(ren, &w, &h) != 0) return;
    const std::size_t budget = TILE_BUDGET_BYTES_PER_WINDOW_PIXEL * std::size_t(w) * std::size_t(h);
    if (t.Bytes <= budget) return;
    // Oldest first; what was drawn in the last frame stays whatever the budget.
    std::vector<std::pair<std::int64_t, TileKey>> byAge;
    byAge.reserve(t.Tiles.size());
    for (const auto& [key, tile] : t.Tiles) byAge.emplace_back(tile.LastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    const std::int64_t now = DrawnFrames();
    for (const auto& [used, key] : byAge) {
        if (t.Bytes <= budget || used >= now - 1) break;
        auto it = t.Tiles.find(key);
        ReleaseTexture(it->second.Texture);
        t.Bytes -= it->second.Bytes;
        t.Tiles.erase(it);
    }
}

std::size_t RenderBackend::CachedTileCount() {
    return T().Tiles.size();
}

}  // namespace mc
