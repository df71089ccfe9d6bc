#pragma once
// Inside the platform layer only: rasterising a region of an SVG picture.
//
// Big pictures (the sky, the ground, the hills) are drawn as tiles of a raster at the exact
// drawn size, and only the tiles on screen are made. A region is rasterised by giving the
// picture a view box around that region alone, so the shapes outside cost parsing only.
#include <SDL.h>

#include <string>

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

}  // namespace mc::detail
