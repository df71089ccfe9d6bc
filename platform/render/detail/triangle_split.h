#pragma once
// Inside the platform layer only: textured triangles cut small enough for SDL's software
// renderer (sdl/triangle_split.cpp).
//
// Why: SDL 2's software renderer finds the picture's pixel for each pixel of a textured
// triangle from the third corner's texel times the triangle's doubled area in its half-pixel
// fixed point, held in an int. A nine-sliced panel's middle over most of a 1920 x 1080 window
// with a picture of a few hundred pixels passes 2^31: its rows come out torn (the window
// under it showing through) and are read from outside the picture. Pieces of a fraction of
// the area stay within it and draw the same picture.
#include <SDL.h>

#include <span>
#include <vector>

namespace mc::detail {

// Whether SDL's software renderer maps the triangle a, b, c of a texW x texH picture without
// overflowing (its own truncation of corners to pixels and texels, and its fixed point).
bool FitsSoftwareTexturing(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                           int texW, int texH);

// Cuts every triangle of `vertices` (by `indices`, or three by three when there are none)
// into n x n pieces of a grid over it, with the least n that makes every piece fit; the same
// n for all, so that an edge two triangles share is cut at the same points on both sides and
// no pixel along it is lost. Positions, texture coordinates and colours are interpolated
// across each triangle. True when cut: `vertices` are then the pieces' and `cutIndices` list
// them. False, nothing changed, when every triangle fits already (or no n up to a bound makes
// them fit: then they are left as they were).
bool SplitForSoftwareTexturing(std::vector<SDL_Vertex>& vertices, std::span<const int> indices,
                               std::vector<int>& cutIndices, int texW, int texH);

}  // namespace mc::detail
