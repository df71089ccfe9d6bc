#pragma once
// Rows of 32-bit pixels copied and blended the way SDL's software renderer does it, pixel for
// pixel the same, for the window's own drawing when it writes straight into the window's
// pixels (render_backend.cpp): a plain copy for opaque pieces, the blend of a picture with
// alpha whose red and blue lie the other way round from the window's (a rasterised SVG's
// ABGR8888 onto an XRGB8888 or ARGB8888 window), which SDL blends one pixel at a time, and
// the blend of one whose colours lie as the window's do (a tile's partly clear piece).
#include <SDL.h>

namespace mc::detail {

// Blends `n` ABGR8888 pixels with their alpha over `n` pixels of an XRGB8888 or ARGB8888
// row, as SDL_BlitSurface does with SDL_BLENDMODE_BLEND (a clear pixel leaves the row as it
// is, an opaque one replaces it with its alpha byte 255, the others mix with a shift by 8 and
// give the row's alpha byte a + d * (255 - a) / 256). Eight pixels at a time with AVX2
// where the processor has it.
void BlendSwappedRow(const Uint32* src, Uint32* dst, int n);
// The same one pixel at a time (what the fast one is held to).
void BlendSwappedRowPlain(const Uint32* src, Uint32* dst, int n);
// Blends `n` ARGB8888 pixels over an XRGB8888 or ARGB8888 row as SDL's blend for the same
// channel order does it on x86 (each channel s * a / 256 + d * (255 - a) / 256, alpha too with
// 255 for a; a clear pixel leaves the row, an opaque one is copied as it is). Only where SDL
// has that blend: SameOrderBlendIsSdls().
void BlendSameOrderRow(const Uint32* src, Uint32* dst, int n);
void BlendSameOrderRowPlain(const Uint32* src, Uint32* dst, int n);
// Whether SDL blends the same channel order that way here (its MMX blend, on x86).
bool SameOrderBlendIsSdls();
// Blends `n` ARGB8888 pixels tinted by `tint` (colour and alpha multiplied in) over an
// XRGB8888 (`windowAlpha` false) or ARGB8888 row as SDL's blend with modulation does it: each
// product divided by 255, the colours multiplied by the alpha, then s + (255 - a) * d / 255;
// an XRGB8888 row's alpha byte left 0 on every pixel, as SDL leaves it.
void BlendTintedRow(const Uint32* src, Uint32* dst, int n, SDL_Color tint, bool windowAlpha);
void BlendTintedRowPlain(const Uint32* src, Uint32* dst, int n, SDL_Color tint, bool windowAlpha);
// The same for ABGR8888 pixels (a rasterised SVG tinted: a shadow, a faded picture), which SDL
// blends with modulation by the same sums, its channels read the other way round.
void BlendTintedSwappedRow(const Uint32* src, Uint32* dst, int n, SDL_Color tint, bool windowAlpha);
void BlendTintedSwappedRowPlain(const Uint32* src, Uint32* dst, int n, SDL_Color tint,
                                bool windowAlpha);
// Fills `n` pixels of an XRGB8888 (`windowAlpha` false) or ARGB8888 row with `colour` blended
// over them as SDL's blended rectangle fill does it: the colour multiplied by its alpha
// (/ 255), then each channel d * (255 - a) / 255 + that; an XRGB8888 row's alpha byte left 0,
// an ARGB8888 row's mixed the same way.
void BlendFillRow(Uint32* dst, int n, SDL_Color colour, bool windowAlpha);
void BlendFillRowPlain(Uint32* dst, int n, SDL_Color colour, bool windowAlpha);
// Whether the rows take the AVX2 way on this processor.
bool BlendRowsUseAvx2();

}  // namespace mc::detail
