#pragma once
// Inside the platform layer only: rasterising a region of an SVG picture.
//
// Big pictures (the sky, the ground, the hills) are drawn as tiles of a raster at the exact
// drawn size, and only the tiles on screen are made. A region is rasterised by giving the
// picture a view box around that region alone, so the shapes outside cost parsing only.
#include <SDL.h>

#include <string>
#include <vector>

namespace mc::detail {

// The SVG text with its root element's size set to `region` (pixels of a `fullW` x `fullH`
// raster of the whole picture) and its view box narrowed to the same part of the picture.
// Empty when the text has no root <svg> element.
std::string SvgRegionText(const std::string& svg, int fullW, int fullH, const SDL_Rect& region);

// The pixels of `region` of the picture rasterised at `fullW` x `fullH` (owned by the caller;
// null on failure). Pixels line up with the same region cut from a raster of the whole.
SDL_Surface* RasteriseSvgRegion(const std::string& svg, int fullW, int fullH,
                                const SDL_Rect& region);

// True when every pixel of `rect` in `surface` is fully opaque (or the format has no alpha).
bool SurfaceOpaque(const SDL_Surface& surface, const SDL_Rect& rect);

// The pixel formats the pieces of a tile are kept in: opaque pieces in the window's own
// format (the software renderer copies them row by row), the others in the 32-bit format
// with alpha whose colours lie as the window's do (blended without reordering bytes).
struct PieceFormats {
    Uint32 Opaque = SDL_PIXELFORMAT_RGB888;
    Uint32 Blended = SDL_PIXELFORMAT_ARGB8888;
};
PieceFormats PieceFormatsFor(Uint32 windowFormat);

// A part of a tile: fully opaque (copied without blending) or not (blended). Fully clear
// parts are left out.
struct TilePiece {
    SDL_Rect Rect{};  // in the tile's pixels
    bool Opaque = false;
    SDL_Surface* Pixels = nullptr;  // owned
};
// The pieces of `part` of a 32-bit surface with alpha: in strips a few dozen pixels wide,
// the rows of each strip split where they go from clear to partly clear to opaque, the
// strips' pieces that line up joined again. Pixel for pixel what `part` holds.
std::vector<TilePiece> CutIntoPieces(SDL_Surface& surface, const SDL_Rect& part,
                                     const PieceFormats& formats);
void FreePieces(std::vector<TilePiece>& pieces);

// A rectangle of pixels, X0 <= x < X1 and Y0 <= y < Y1.
struct PixelPart {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    bool operator==(const PixelPart&) const = default;
};

// One tile of a picture's raster, cut into pieces.
struct MadeTile {
    int Column = 0, Row = 0;
    std::vector<TilePiece> Pieces;
    // The tile's pixels the pieces were made for (the whole tile unless it was made in part).
    PixelPart Made;
};
// Rasterises columns c0..c1, rows r0..r1 of the tiles of a `fullW` x `fullH` raster in one
// go (the smallest region covering them) and cuts each tile into pieces. Empty on failure.
// With `only` given, just those pixels of the raster are made of them (the tiles' Made say
// which). Safe to call from any thread: it touches no renderer.
std::vector<MadeTile> RasteriseTiles(const std::string& svg, int fullW, int fullH, int tileW,
                                     int tileH, int c0, int c1, int r0, int r1,
                                     const PieceFormats& formats, const PixelPart& only = {});
// The rest of tile (col, row) made in part (`made`, in the tile's pixels): the pieces of its
// pixels outside it, rasterised in bands of their own, so what was made stays as it is. Its
// Made is then the whole tile; empty on failure.
MadeTile RasteriseTileRest(const std::string& svg, int fullW, int fullH, int tileW, int tileH,
                           int col, int row, const PixelPart& made, const PieceFormats& formats);

}  // namespace mc::detail
