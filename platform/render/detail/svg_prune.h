#pragma once
// Inside the platform layer only: leaving out of an SVG text the shapes that cannot touch a
// part of the picture.
//
// The rasteriser walks every scanline of the raster for every shape, wherever the shape is,
// so a part of a wide picture (a tile of the ground, which has some two thousand tufts and
// pebbles) costs as much as the shapes of the whole picture. A shape whose outline, with its
// stroke, lies wholly outside the part adds nothing to its pixels and can be left out.
//
// Only shapes whose extent is plain to see are left out: <circle>, <ellipse>, <rect> and
// <path> elements that are direct children of the root <svg>, closed in their own tag, with
// no transform, style or class, and (for paths) only absolute move, line, cubic and
// quadratic commands. Everything else stays, so the result draws exactly what the whole
// text draws inside the part.
#include <string>

namespace mc::detail {

struct SvgBox {
    float X0 = 0.f, Y0 = 0.f, X1 = 0.f, Y1 = 0.f;  // user units of the picture
};

// The root element's view box (x, y, x + width, y + height); false when it has none.
bool SvgViewBox(const std::string& svg, SvgBox& box);

// `svg` without the shapes that lie wholly outside `keep` grown by `margin` user units (the
// rasteriser's smoothing reaches about a pixel past an edge). Returns `svg` unchanged when
// it has a <style> element or no root <svg>.
std::string SvgWithoutShapesOutside(const std::string& svg, const SvgBox& keep, float margin);

}  // namespace mc::detail
