#include "platform/render/detail/svg_tiles.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/runtime/log.h"

namespace mc::detail {

namespace {

// The value of attribute `name` in the tag text, and where the whole attribute (with its
// leading space) starts and ends; false when absent.
bool FindAttribute(std::string_view tag, std::string_view name, std::size_t& begin,
                   std::size_t& end, std::string_view& value) {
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
        begin = at - 1;
        end = close + 1;
        value = tag.substr(p + 1, close - p - 1);
        return true;
    }
    return false;
}

float Number(std::string_view text) {
    return std::strtof(std::string(text).c_str(), nullptr);
}

}  // namespace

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
    for (const char* name : {"width", "height"}) {
        if (FindAttribute(tag, name, b, e, value)) {
            const float v = Number(value);
            if (name[0] == 'w' && vw <= 0.f) vw = v;
            if (name[0] == 'h' && vh <= 0.f) vh = v;
            tag.erase(b, e - b);
        }
    }
    if (vw <= 0.f || vh <= 0.f) return {};
    const double sx = double(vw) / fullW, sy = double(vh) / fullH;
    char attrs[256];
    std::snprintf(attrs, sizeof attrs,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\"", region.w, region.h,
                  vx + region.x * sx, vy + region.y * sy, region.w * sx, region.h * sy);
    tag += attrs;
    return svg.substr(0, open) + tag + svg.substr(close);
}

SDL_Surface* RasteriseSvgRegion(const std::string& svg, int fullW, int fullH,
                                const SDL_Rect& region) {
    if (region.w < 1 || region.h < 1) return nullptr;
    const std::string text = SvgRegionText(svg, fullW, fullH, region);
    if (text.empty()) {
        Log::Error("Could not rasterise part of an SVG sprite: no <svg> size");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, region.w, region.h);
    SDL_RWclose(rw);
    if (!s) Log::Error(Fmt("Could not rasterise part of an SVG sprite: {0}", IMG_GetError()));
    return s;
}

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
        Uint32 all = mask;
        for (int x = 0; x < rect.w; ++x) all &= row[x];
        if ((all & mask) != mask) return false;
    }
    return true;
}

}  // namespace mc::detail
