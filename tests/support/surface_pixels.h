#pragma once
// A 32-bit surface's pixels as one run of rows without the padding its pitch may add (the
// window's own pixels on the software renderer, a picture made for SDL to blit), written and
// read back whole, for drawing tests that compare pixels exactly.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/render/detail/render_backend.h"  // SDL's surfaces

namespace mc::test {

// `px` holds s->w x s->h pixels, row after row.
inline void WriteSurfacePixels(SDL_Surface* s, const std::vector<Uint32>& px) {
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                    px.data() + std::size_t(y) * std::size_t(s->w), std::size_t(s->w) * 4);
}

inline std::vector<Uint32> SurfacePixels(const SDL_Surface* s) {
    std::vector<Uint32> out(std::size_t(s->w) * std::size_t(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + std::size_t(y) * std::size_t(s->w),
                    static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                    std::size_t(s->w) * 4);
    return out;
}

}  // namespace mc::test
