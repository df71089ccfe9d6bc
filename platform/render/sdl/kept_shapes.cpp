// Kept shapes: triangles drawn the same way frame after frame, drawn once into a picture and
// copied from then on (RenderBackend::DrawKept in detail/render_backend.h).
//
// Why: SDL's software renderer blends each untextured triangle through a temporary surface
// the size of the triangle's bounding box (allocated, cleared, filled, blitted), and a
// textured one pixel by pixel with divisions; a rounded panel is a fan of 36 long triangles
// whose boxes overlap many times over, so the open screens' panels and shadows took most of
// a frame. A copy of the finished picture into the window's pixels is one pass.
//
// Same pixels: the picture is drawn by the same renderer with the same triangles moved by
// whole pixels (SDL truncates each vertex to a pixel; a shift by whole pixels of points that
// stay at or right of and below the origin truncates to the same shift), without blending,
// so each pixel holds what the triangle wrote into SDL's temporary surface (or, textured, the
// modulated picture), and the copy blends it the way SDL blends that surface (or the textured
// triangle). Triangles of one shape do not overlap (the fan and the shadow's rim share edges,
// which SDL's top-left rule gives to one of them), so blending them all at once is blending
// each.
//
// Data: one entry per look, keyed by the vertices relative to their whole-pixel corner (the
// truncated pixels SDL draws between, or, textured, the exact floats), colours, texture
// coordinates, indices and the picture's id and raster size. A look gets its picture the second
// frame in a row it is drawn; looks that change every frame (an opening animation, a fade) stay
// triangles and are forgotten soon.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/render/detail/render_backend.h"

namespace mc {

namespace {

// A kept picture unused for this many drawn frames is freed; a look seen only once is
// forgotten after a few.
constexpr std::int64_t KEEP_UNUSED_FRAMES = 120;
constexpr std::int64_t FORGET_SEEN_FRAMES = 3;
// Pictures kept at most: this many times the window's own pixels (the open screen's panels
// with their shadows and buttons come to about one window).
constexpr std::size_t KEPT_WINDOWS = 3;
constexpr int MAX_EDGE = 4096;

struct Kept {
    std::vector<std::uint32_t> Key;
    SDL_Texture* Texture = nullptr;  // null until drawn in two frames in a row
    int Width = 0;
    int Height = 0;
    std::int64_t LastUsed = 0;
    bool Modulated = false;  // textured: blended as SDL blends a textured triangle
};

struct KeptState {
    std::unordered_map<std::uint64_t, Kept> Looks;
    std::size_t PixelsKept = 0;
    std::size_t Made = 0;
    std::size_t Copies = 0;
    bool On = true;
};

KeptState& K() {
    static KeptState state;
    return state;
}

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::uint64_t Hash(const std::vector<std::uint32_t>& key) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
    for (std::uint32_t w : key) {
        h ^= w;
        h *= 1099511628211ull;
    }
    return h;
}

void Free(Kept& k) {
    if (k.Texture) {
        RenderBackend::ReleaseTexture(k.Texture);
        K().PixelsKept -= std::size_t(k.Width) * std::size_t(k.Height);
    }
    k.Texture = nullptr;
}

// Draws the shape into a new picture of w x h (its vertices already moved to it), without
// blending, and returns a texture of those pixels that copies into the window can read.
SDL_Texture* Make(SDL_Renderer* ren, SDL_Texture* tex, const std::vector<SDL_Vertex>& local,
                  const int* indices, int indexCount, int w, int h) {
    SDL_Texture* target = RenderBackend::CreateTrackedTarget(w, h);
    if (!target) return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
        RenderBackend::ReleaseTexture(target);
        return nullptr;
    }
    SDL_BlendMode texBlend = SDL_BLENDMODE_BLEND;
    if (tex) {
        SDL_GetTextureBlendMode(tex, &texBlend);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    }
    bool drawn = SDL_SetRenderTarget(ren, target) == 0;
    if (drawn) {
        SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 0);
        SDL_RenderClear(ren);
        drawn = SDL_RenderGeometry(ren, tex, local.data(), int(local.size()), indices,
                                   indexCount) == 0 &&
                SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                                     pixels->pitch) == 0;
        SDL_SetRenderTarget(ren, nullptr);
    }
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    if (tex) SDL_SetTextureBlendMode(tex, texBlend);
    RenderBackend::ReleaseTexture(target);
    SDL_Texture* kept = drawn ? RenderBackend::CreateTracked(pixels) : nullptr;
    SDL_FreeSurface(pixels);
    return kept;
}

}  // namespace

bool RenderBackend::DrawKept(SDL_Renderer* ren, SDL_Texture* tex, std::uint64_t sourceId,
                             const std::vector<SDL_Vertex>& v, const int* indices, int indexCount) {
    auto& k = K();
    if (!k.On || v.empty() || !WindowCopiesPossible(ren)) return false;
    float minX = v[0].position.x, minY = v[0].position.y;
    float maxX = minX, maxY = minY;
    for (const SDL_Vertex& p : v) {
        minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y), maxY = std::max(maxY, p.position.y);
    }
    // SDL truncates toward zero, which is a whole-pixel shift only at or right of the origin;
    // what lies left of or above it is drawn as triangles.
    if (!(minX >= 0.f) || !(minY >= 0.f) || !(maxX < float(1 << 20)) || !(maxY < float(1 << 20)))
        return false;
    const float ox = std::floor(minX), oy = std::floor(minY);
    // Pixels lie within the truncated vertices; a quad SDL draws as a copy may reach one more.
    const int w = int(maxX - ox) + 2, h = int(maxY - oy) + 2;
    if (w > MAX_EDGE || h > MAX_EDGE) return false;

    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    std::vector<SDL_Vertex> local(v);
    std::vector<std::uint32_t> key;
    key.reserve(6 + v.size() * 5 + std::size_t(std::max(indexCount, 0)));
    key.insert(key.end(),
               {std::uint32_t(sourceId), std::uint32_t(sourceId >> 32), std::uint32_t(tw),
                std::uint32_t(th), std::uint32_t(v.size()), std::uint32_t(indexCount)});
    for (SDL_Vertex& p : local) {
        if (!tex) {
            // Untextured, SDL draws triangles between the truncated vertices only, so the
            // same whole-pixel outline anywhere is the same look.
            p.position.x = std::trunc(p.position.x);
            p.position.y = std::trunc(p.position.y);
        }
        // Exact: a float less a whole number it is not below needs no more bits than it had
        // (textured, SDL also makes rectangles of quads, from the differences of the floats,
        // which the shift leaves as they were).
        p.position.x -= ox;
        p.position.y -= oy;
        std::uint32_t colour = 0;
        std::memcpy(&colour, &p.color, sizeof colour);
        key.insert(key.end(), {Bits(p.position.x), Bits(p.position.y), colour,
                               tex ? Bits(p.tex_coord.x) : 0u, tex ? Bits(p.tex_coord.y) : 0u});
    }
    for (int i = 0; i < indexCount; ++i) key.push_back(std::uint32_t(indices[i]));

    const std::int64_t frame = DrawnFrames();
    const std::uint64_t hash = Hash(key);
    auto it = k.Looks.find(hash);
    if (it == k.Looks.end()) {
        Kept seen;
        seen.Key = std::move(key);
        seen.LastUsed = frame;
        k.Looks.emplace(hash, std::move(seen));
        return false;
    }
    Kept& look = it->second;
    if (look.Key != key) return false;  // another look with the same hash: drawn as it is
    if (!look.Texture) {
        // Kept from its second frame in a row on (a look drawn twice in one frame waits).
        const bool again = look.LastUsed == frame - 1;
        look.LastUsed = frame;
        if (!again) return false;
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(ren, &ww, &wh);
        const std::size_t pixels = std::size_t(w) * std::size_t(h);
        if (k.PixelsKept + pixels > KEPT_WINDOWS * std::size_t(ww) * std::size_t(wh)) return false;
        look.Texture = Make(ren, tex, local, indices, indexCount, w, h);
        if (!look.Texture) return false;
        look.Width = w;
        look.Height = h;
        look.Modulated = tex != nullptr;
        k.PixelsKept += pixels;
        ++k.Made;
    }
    look.LastUsed = frame;
    const SDL_Rect src{0, 0, look.Width, look.Height};
    const SDL_Rect dst{int(ox), int(oy), look.Width, look.Height};
    if (look.Modulated) {
        if (!BlendModulatedIntoWindow(ren, look.Texture, src, dst)) return false;
    } else {
        // SDL's own copy of the picture is the same blit as its triangles' temporary surface.
        CopyExact(ren, look.Texture, src, dst, SDL_Color{255, 255, 255, 255}, true);
    }
    ++k.Copies;
    return true;
}

void RenderBackend::SetKeptShapes(bool on) {
    K().On = on;
}

std::size_t RenderBackend::KeptShapeCount() {
    std::size_t n = 0;
    for (const auto& [hash, look] : K().Looks) n += look.Texture != nullptr;
    return n;
}

std::size_t RenderBackend::KeptShapesMade() {
    return K().Made;
}

std::size_t RenderBackend::KeptShapeCopies() {
    return K().Copies;
}

void RenderBackend::EvictKeptShapes() {
    auto& k = K();
    const std::int64_t frame = DrawnFrames();
    for (auto it = k.Looks.begin(); it != k.Looks.end();) {
        Kept& look = it->second;
        const std::int64_t idle = frame - look.LastUsed;
        if (idle > (look.Texture ? KEEP_UNUSED_FRAMES : FORGET_SEEN_FRAMES)) {
            Free(look);
            it = k.Looks.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderBackend::ForgetKeptShapes() {
    // The renderer's textures are already freed with it.
    auto& k = K();
    k.Looks.clear();
    k.PixelsKept = 0;
    k.Made = 0;
    k.Copies = 0;
}

}  // namespace mc
