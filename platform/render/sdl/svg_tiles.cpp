/*
 * Turns an SVG's text into small SDL surfaces for drawing a large picture tile by tile. A region
 * of the scaled picture is rasterised on its own, then cut into opaque and blended rectangles,
 * with fully transparent areas dropped so that they cost nothing to draw. RasteriseTiles makes a
 * block of tiles from one raster, and RasteriseTileRest later fills in what a partly made tile
 * still lacks. Regions are in pixels of the whole scaled picture, while finished pieces are placed
 * relative to their tile. The pieces hold raw surfaces, which whoever receives them releases with
 * FreePieces.
 */
#include "platform/render/detail/svg_tiles.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/render/detail/svg_prune.h"
#include "platform/render/detail/svg_raster.h"
#include "platform/runtime/log.h"

namespace mc::detail {

namespace {

// The value of attribute `name` in the tag text, and where the whole attribute (with its
// leading space) starts and ends; false when absent.
bool FindAttribute(std::string_view tag, std::string_view name, std::size_t& begin,
                   std::size_t& end, std::string_view& value) {
    // Only a whole attribute name counts: searching for "width" passes over "stroke-width", where
    // a '-' comes before the match, because a blank must precede the name and '=' must follow it.
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                           tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (!startsWord || p >= tag.size() || tag[p] != '=') {
            at += name.size();
            continue;
        }
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return false;
        const char quote = tag[p];
        const std::size_t close = tag.find(quote, p + 1);
        if (close == std::string_view::npos) return false;
        // Taking the blank before the name as well lets the caller erase [begin, end) and leave
        // the other attributes properly separated. The value is a view into the tag, so it must be
        // read before that erase.
        begin = at - 1;
        end = close + 1;
        value = tag.substr(p + 1, close - p - 1);
        return true;
    }
    return false;
}

// Parsing stops at the first character that is not part of a number, so "48px" gives 48 and text
// without a leading number gives 0. The copy is there because strtof needs a terminated string.
float Number(std::string_view text) {
    return std::strtof(std::string(text).c_str(), nullptr);
}

}  // namespace

// Rewrites the opening <svg> tag so that the picture's view box covers just the region and its
// size is the region's size in pixels; the body is left as it is. Returns an empty string when
// there is no such tag, the full size is below 1, or no positive user-space size can be found.
std::string SvgRegionText(const std::string& svg, int fullW, int fullH, const SDL_Rect& region) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string::npos || fullW < 1 || fullH < 1) return {};
    const std::size_t close = svg.find('>', open);
    if (close == std::string::npos) return {};
    std::string tag = svg.substr(open, close - open);

    // The picture's user space: its view box, else its width and height.
    float vx = 0.f, vy = 0.f, vw = 0.f, vh = 0.f;
    std::size_t b = 0, e = 0;
    std::string_view value;
    if (FindAttribute(tag, "viewBox", b, e, value)) {
        std::sscanf(std::string(value).c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &vx, &vy, &vw, &vh);
        tag.erase(b, e - b);
    }
    // Both attributes are removed even when the view box has already given the size, since new
    // ones are appended below and XML forbids duplicates.
    for (const char* name : {"width", "height"}) {
        if (FindAttribute(tag, name, b, e, value)) {
            const float v = Number(value);
            if (name[0] == 'w' && vw <= 0.f) vw = v;
            if (name[0] == 'h' && vh <= 0.f) vh = v;
            tag.erase(b, e - b);
        }
    }
    if (vw <= 0.f || vh <= 0.f) return {};
    // User units per raster pixel on each axis. With a view box of "0 0 200 100" drawn at 400x200
    // both are 0.5, so region {100, 50, 64, 32} gets the view box "50 25 32 16" and a size of
    // 64x32.
    const double sx = double(vw) / fullW, sy = double(vh) / fullH;
    char attrs[256];
    std::snprintf(attrs, sizeof attrs,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\"", region.w, region.h,
                  vx + region.x * sx, vy + region.y * sy, region.w * sx, region.h * sy);
    tag += attrs;
    return svg.substr(0, open) + tag + svg.substr(close);
}

// Tries the in-house parser first; a picture it does not take goes through SDL_image with a
// rewritten tag instead. The caller owns the returned surface, and null means an empty region or a
// failure.
SDL_Surface* RasteriseSvgRegion(const std::string& svg, int fullW, int fullH,
                                const SDL_Rect& region) {
    if (region.w < 1 || region.h < 1) return nullptr;
    // Our own pictures: parsed once, only the region filled.
    if (const auto picture = ParseSvgPicture(svg)) {
        SDL_Surface* s = RasteriseSvgPicture(*picture, fullW, fullH, region);
        if (!s) Log::Error("Could not rasterise part of an SVG sprite");
        return s;
    }
    std::string text = SvgRegionText(svg, fullW, fullH, region);
    if (text.empty()) {
        Log::Error("Could not rasterise part of an SVG sprite: no <svg> size");
        return nullptr;
    }
    // Shapes wholly outside the region cost a pass over every scanline each and draw nothing
    // in it: left out (with two pixels to spare for the smoothing of edges).
    SvgBox view;
    if (SvgViewBox(text, view)) {
        // The user units one output pixel covers, on the coarser axis: 32 units across 64 pixels
        // give 0.5, so the margin passed on is 1 unit.
        const float pixel =
            std::max((view.X1 - view.X0) / float(region.w), (view.Y1 - view.Y0) / float(region.h));
        text = SvgWithoutShapesOutside(text, view, 2.f * pixel);
    }
    // The stream reads straight from the string's memory, so the text must stay alive and
    // unchanged until the stream is closed. The loader does not close it.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, region.w, region.h);
    SDL_RWclose(rw);
    if (!s) Log::Error(Fmt("Could not rasterise part of an SVG sprite: {0}", IMG_GetError()));
    return s;
}

// True when every pixel in the rectangle has full alpha, which includes any surface without an
// alpha channel. The rectangle must lie inside the surface, as nothing here clips it.
bool SurfaceOpaque(const SDL_Surface& surface, const SDL_Rect& rect) {
    const SDL_PixelFormat* f = surface.format;
    if (!f || f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;
    const Uint32 mask = f->Amask;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                            std::ptrdiff_t(y) * surface.pitch) +
            rect.x;
        // ANDing the pixels keeps an alpha bit only if all of them have it, so one comparison per
        // row is enough.
        Uint32 all = mask;
        for (int x = 0; x < rect.w; ++x) all &= row[x];
        if ((all & mask) != mask) return false;
    }
    return true;
}

// Picks surface formats that suit the window's pixel layout. Formats that are not plain packed
// 32-bit colour keep the defaults of PieceFormats.
PieceFormats PieceFormatsFor(Uint32 windowFormat) {
    PieceFormats f;
    if (SDL_BITSPERPIXEL(windowFormat) == 24 || SDL_BYTESPERPIXEL(windowFormat) != 4 ||
        SDL_ISPIXELFORMAT_INDEXED(windowFormat) || SDL_ISPIXELFORMAT_FOURCC(windowFormat))
        return f;
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(windowFormat, &bpp, &r, &g, &b, &a)) return f;
    // Opaque pieces need no alpha: the window's format, whatever its alpha.
    f.Opaque = windowFormat;
    // Blended pieces need real alpha, so they take an 8888 format with red at the same end as the
    // window's when red is its lowest byte, and ARGB otherwise.
    f.Blended = r == 0x000000ffu ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    return f;
}

namespace {

// Strips of a tile are classified on their own, so a hill's slope leaves less to blend.
constexpr int STRIP_WIDTH = 64;
// Runs of rows shorter than this are not worth a piece of their own: they join the blended
// neighbours.
constexpr int MIN_RUN_ROWS = 16;

// Opaque means full alpha in the whole row, Clear means zero alpha in the whole row, and Partial
// is everything else.
enum class RowKind { Clear, Partial, Opaque };

// Rows Y0 up to but not including Y1, counted from the top of the strip.
struct Run {
    RowKind Kind;
    int Y0, Y1;
};

// The AND shows whether all alphas are full, the OR whether any is above zero. Alphas 255, 255,
// 128 AND to 128 and OR to 255, so the row is Partial.
RowKind ClassifyRow(const Uint32* row, int n, Uint32 amask) {
    Uint32 all = amask, any = 0;
    for (int x = 0; x < n; ++x) {
        all &= row[x];
        any |= row[x];
    }
    if ((all & amask) == amask) return RowKind::Opaque;
    if ((any & amask) == 0) return RowKind::Clear;
    return RowKind::Partial;
}

// The runs of rows of one strip, short ones merged into blended runs.
std::vector<Run> StripRuns(const SDL_Surface& s, int x, int y, int w, int h) {
    const Uint32 amask = s.format->Amask;
    std::vector<Run> runs;
    for (int row = 0; row < h; ++row) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                        std::ptrdiff_t(y + row) * s.pitch) +
                        x;
        // Without an alpha mask there is nothing to blend, so each row counts as opaque.
        const RowKind k = amask ? ClassifyRow(p, w, amask) : RowKind::Opaque;
        if (!runs.empty() && runs.back().Kind == k) {
            runs.back().Y1 = row + 1;
        } else {
            runs.push_back({k, row, row + 1});
        }
    }
    // A short opaque or clear run between others is blended with them.
    for (Run& r : runs)
        if (r.Kind != RowKind::Partial && r.Y1 - r.Y0 < MIN_RUN_ROWS && runs.size() > 1)
            r.Kind = RowKind::Partial;
    // Turning short runs into Partial can leave Partial neighbours, joined here. Clear 0-40,
    // Partial 40-43, Opaque 43-50, Partial 50-52, Opaque 52-100 becomes Clear 0-40, Partial 40-52,
    // Opaque 52-100. Blending is right for any pixel, so this direction is harmless. A strip with
    // a single run keeps its kind however short it is.
    std::vector<Run> merged;
    for (const Run& r : runs) {
        if (!merged.empty() && merged.back().Kind == r.Kind) {
            merged.back().Y1 = r.Y1;
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

// The view borrows the source's pixels without copying, and the conversion then makes an
// independent surface, so the source may be freed afterwards. The offset assumes 4 bytes per
// pixel, which CutIntoPieces checks.
SDL_Surface* CopyPart(SDL_Surface& s, const SDL_Rect& r, Uint32 format) {
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(s.pixels) + std::ptrdiff_t(r.y) * s.pitch + std::ptrdiff_t(r.x) * 4,
        r.w, r.h, 32, s.pitch, s.format->format);
    if (!view) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(view, format, 0);
    SDL_FreeSurface(view);
    // With blending off, a blit from the piece copies its pixels and alpha unchanged.
    if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    return out;
}

}  // namespace

// Cuts `part` of the surface into pieces whose rectangles are relative to the part's corner. Clear
// runs yield no piece. If any copy fails, all pieces are freed and the result is empty.
std::vector<TilePiece> CutIntoPieces(SDL_Surface& surface, const SDL_Rect& part,
                                     const PieceFormats& formats) {
    std::vector<TilePiece> pieces;
    if (!surface.format || surface.format->BytesPerPixel != 4) return pieces;
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    // Each strip's runs, as pieces; a piece that continues the one of the strip before it
    // (same rows, same kind) widens that one instead.
    std::vector<std::size_t> open;  // pieces ending at the current strip's left edge
    for (int sx = 0; sx < part.w; sx += STRIP_WIDTH) {
        const int sw = std::min(STRIP_WIDTH, part.w - sx);
        // Holds indexes rather than pointers, because push_back may move the pieces. Only pieces
        // made or widened in this strip go in, so a piece that skips a strip can't be widened
        // across the gap.
        std::vector<std::size_t> next;
        for (const Run& r : StripRuns(surface, part.x + sx, part.y, sw, part.h)) {
            if (r.Kind == RowKind::Clear) continue;
            const bool opaque = r.Kind == RowKind::Opaque;
            bool joined = false;
            for (std::size_t i : open) {
                TilePiece& p = pieces[i];
                if (p.Opaque == opaque && p.Rect.y == r.Y0 && p.Rect.h == r.Y1 - r.Y0) {
                    p.Rect.w += sw;
                    next.push_back(i);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                pieces.push_back(TilePiece{SDL_Rect{sx, r.Y0, sw, r.Y1 - r.Y0}, opaque, nullptr});
                next.push_back(pieces.size() - 1);
            }
        }
        open = std::move(next);
    }
    // Pixels are copied only once the rectangles have reached their final width, so a piece
    // spanning four strips is one 256-pixel copy.
    for (TilePiece& p : pieces) {
        const SDL_Rect at{part.x + p.Rect.x, part.y + p.Rect.y, p.Rect.w, p.Rect.h};
        p.Pixels = CopyPart(surface, at, p.Opaque ? formats.Opaque : formats.Blended);
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    if (std::any_of(pieces.begin(), pieces.end(), [](const TilePiece& p) { return !p.Pixels; }))
        FreePieces(pieces);
    return pieces;
}

void FreePieces(std::vector<TilePiece>& pieces) {
    for (TilePiece& p : pieces)
        if (p.Pixels) SDL_FreeSurface(p.Pixels);
    pieces.clear();
}

namespace {

// Rasterises `band` (raster pixels) of tile (col, row) and adds its pieces to `tile`, placed
// in the tile's own pixels. False on failure.
bool MakeBand(const std::string& svg, int fullW, int fullH, int tileW, int tileH, int col, int row,
              const PixelPart& band, const PieceFormats& formats, MadeTile& tile) {
    // A band is empty when the part already made touches that side of the tile; that counts as
    // success.
    if (band.Empty()) return true;
    const SDL_Rect region{band.X0, band.Y0, band.X1 - band.X0, band.Y1 - band.Y0};
    SDL_Surface* pixels = RasteriseSvgRegion(svg, fullW, fullH, region);
    if (!pixels) return false;
    for (TilePiece& p : CutIntoPieces(*pixels, SDL_Rect{0, 0, region.w, region.h}, formats)) {
        // Pieces come back relative to the band. With 256-pixel tiles, a band starting at x 704 in
        // column 2 shifts them by 704 - 512 = 192.
        p.Rect.x += band.X0 - col * tileW;
        p.Rect.y += band.Y0 - row * tileH;
        // The surface now belongs to the tile, so it is not freed here.
        tile.Pieces.push_back(p);
    }
    SDL_FreeSurface(pixels);
    return true;
}

}  // namespace

// Makes tiles c0..c1 by r0..r1, both ends included, from a single raster. A non-empty `only`
// limits the work to that area, in raster pixels; tiles it doesn't touch are left out of the
// result.
std::vector<MadeTile> RasteriseTiles(const std::string& svg, int fullW, int fullH, int tileW,
                                     int tileH, int c0, int c1, int r0, int r1,
                                     const PieceFormats& formats, const PixelPart& only) {
    std::vector<MadeTile> tiles;
    // Clipped to the picture, so edge tiles may be smaller: at a full width of 700 with 256-pixel
    // tiles, column 2 spans 512 to 700, 188 pixels.
    PixelPart block{c0 * tileW, r0 * tileH, std::min(fullW, (c1 + 1) * tileW),
                    std::min(fullH, (r1 + 1) * tileH)};
    if (!only.Empty()) {
        block = PixelPart{std::max(block.X0, only.X0), std::max(block.Y0, only.Y0),
                          std::min(block.X1, only.X1), std::min(block.Y1, only.Y1)};
    }
    if (block.Empty()) return tiles;
    const SDL_Rect region{block.X0, block.Y0, block.X1 - block.X0, block.Y1 - block.Y0};
    SDL_Surface* pixels = RasteriseSvgRegion(svg, fullW, fullH, region);
    if (!pixels) return tiles;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            // The tile's pixels made, in raster pixels.
            const int tx = col * tileW, ty = row * tileH;
            const PixelPart made{std::max(tx, block.X0), std::max(ty, block.Y0),
                                 std::min(tx + tileW, block.X1), std::min(ty + tileH, block.Y1)};
            if (made.Empty()) continue;
            // The same area in three frames: `made` in the whole raster, `part` in the block's
            // surface, and the tile's Made in the tile. If the block starts at x 300, column 1 has
            // made.X0 300, part.x 0 and Made.X0 44, so its pieces shift right by 44.
            const SDL_Rect part{made.X0 - block.X0, made.Y0 - block.Y0, made.X1 - made.X0,
                                made.Y1 - made.Y0};
            MadeTile tile{col, row, CutIntoPieces(*pixels, part, formats),
                          PixelPart{made.X0 - tx, made.Y0 - ty, made.X1 - tx, made.Y1 - ty}};
            for (TilePiece& p : tile.Pieces) {
                p.Rect.x += tile.Made.X0;
                p.Rect.y += tile.Made.Y0;
            }
            tiles.push_back(std::move(tile));
        }
    }
    SDL_FreeSurface(pixels);
    return tiles;
}

// Makes only the pixels outside `made`, which is given in the tile's own pixels. The returned Made
// covers the whole tile, but the pieces cover just the rest, so they are meant to join those
// already held.
MadeTile RasteriseTileRest(const std::string& svg, int fullW, int fullH, int tileW, int tileH,
                           int col, int row, const PixelPart& made, const PieceFormats& formats) {
    const int tx = col * tileW, ty = row * tileH;
    const int tw = std::min(tileW, fullW - tx), th = std::min(tileH, fullH - ty);
    MadeTile tile{col, row, {}, PixelPart{0, 0, tw, th}};
    // Above and below the part made across the whole tile; left and right of it beside it.
    const PixelPart bands[] = {
        {tx, ty, tx + tw, ty + made.Y0},
        {tx, ty + made.Y1, tx + tw, ty + th},
        {tx, ty + made.Y0, tx + made.X0, ty + made.Y1},
        {tx + made.X1, ty + made.Y0, tx + tw, ty + made.Y1},
    };
    // The bands don't overlap, so no pixel is blended twice. For a 256x256 tile with 64..192 made
    // on both axes they are two of 256x64 and two of 64x128. A failed band discards the pieces of
    // the earlier ones.
    for (const PixelPart& band : bands) {
        if (!MakeBand(svg, fullW, fullH, tileW, tileH, col, row, band, formats, tile)) {
            FreePieces(tile.Pieces);
            tile.Made = PixelPart{};  // nothing made
            break;
        }
    }
    return tile;
}

}  // namespace mc::detail
