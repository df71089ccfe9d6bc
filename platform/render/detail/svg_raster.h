#pragma once
// Inside the platform layer only: the game's own SVG rasteriser (sdl/svg_raster.cpp).
//
// Why: SDL_image's rasteriser parses the whole text again for every region asked of it and
// fills about 30 ns a pixel; at a start the pictures of the first view (the sky, hills and
// ground in tiles, the figures, the bar) took most of the time to the first frame. Our
// pictures are written in a small part of SVG (by hand and by tools/art): paths of absolute
// M, L, Q, C and Z, circles, ellipses, rectangles (rounded too) and polygons; groups that
// translate and scale; solid fills and strokes with their opacities, strokes with round joins
// and caps; linear and radial gradients over the shape's box. A picture in that part is
// parsed once (kept by its text) and each region is filled by exact area coverage, shape by
// shape over only the pixels it touches. A text using anything else is not parsed (null), and
// the caller rasterises it with SDL_image as before.
//
// What it draws is what SDL_image draws: the same shapes, paints and order, colours not
// premultiplied and clear pixels given their neighbours' colour (so a stretched edge does not
// darken); edges can differ by a few levels of coverage (exact areas against SDL_image's five
// samples a row). The raster is exactly the size asked for, the picture stretched to it (by
// under a pixel where the size's shape is not quite the picture's; SDL_image kept the
// picture's shape and came out a pixel short one way).
#include <SDL.h>

#include <memory>
#include <string>

namespace mc::detail {

struct SvgPicture;

// The picture of `svg`, parsed (kept for texts seen recently, so the tiles of one picture
// parse it once); null when the text uses anything outside the part of SVG drawn here.
std::shared_ptr<const SvgPicture> ParseSvgPicture(const std::string& svg);

// The picture's own size (the root's width and height).
void SvgPictureSize(const SvgPicture& picture, float& width, float& height);

// The pixels of `region` of `picture` rasterised at `fullW` x `fullH`, as an RGBA32 surface
// (owned by the caller; null on failure). Safe to call from any thread.
SDL_Surface* RasteriseSvgPicture(const SvgPicture& picture, int fullW, int fullH,
                                 const SDL_Rect& region);

// The same picture drawn by SDL_image at `w` x `h` (what texts outside the dialect are drawn
// with), as an RGBA32 surface; null on failure.
SDL_Surface* RasteriseSvgWithSdlImage(const std::string& svg, int w, int h);

}  // namespace mc::detail
