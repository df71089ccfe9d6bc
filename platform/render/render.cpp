/*
 * Turns rectangles, sprites and triangles in screen pixels into SDL calls on the backend's
 * renderer. Without one, the drawing calls return early, so callers need no check of their own.
 * Fills, sprites and triangles are first offered to a special path in the backend (window fills,
 * tiles, kept pictures) and go on to the ordinary one when it declines. Copies the backend holds
 * back must be written before SDL draws directly, or the layers would change order. Clips form a
 * stack in the backend, each entry already cut to the one around it.
 */
#include "platform/render/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/detail/render_backend.h"
#include "platform/render/detail/triangle_split.h"

namespace mc {

// ---- Draw ----

bool Draw::Active() {
    return RenderBackend::DrawingRenderer() != nullptr;
}

Vector2 Draw::TargetSize() {
    if (!RenderBackend::Renderer()) return {};
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(RenderBackend::Renderer())) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        // Output size rather than window size: on a high-density display the window's size may
        // count points, not pixels.
        SDL_GetRendererOutputSize(RenderBackend::Renderer(), &w, &h);
    }
    return {float(w), float(h)};
}

void Draw::FillRect(const Rect& r, Color color) {
    SDL_Renderer* ren = RenderBackend::DrawingRenderer();
    if (!ren || color.a <= 0.f) return;
    const SDL_Color c = RenderBackend::ToSdl(color);
    // Copies still waiting belong below this fill; written after it, they would cover it.
    RenderBackend::WriteWaitingCopies();
    const SDL_FRect fr{r.x, r.y, r.w, r.h};
    if (RenderBackend::FillIntoWindow(ren, fr, c)) return;
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(ren, &fr);
}

void Draw::RectOutline(const Rect& r, Color color, float t) {
    // The border lies inside the rect. The sides leave out the corners, so a translucent colour is
    // not blended twice there: a 10 x 6 rect with t = 1 gets two 10 x 1 bars and two 1 x 4 sides.
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.y + r.h - t, r.w, t}, color);
    FillRect({r.x, r.y + t, t, r.h - 2.f * t}, color);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2.f * t}, color);
}

void Draw::DrawSprite(const Sprite& sprite, const Rect& r, Color tint, const SpriteDrawOptions& o) {
    SDL_Renderer* ren = RenderBackend::DrawingRenderer();
    if (!ren || tint.a <= 0.f || r.w == 0.f || r.h == 0.f) return;
    // The source is dereferenced unchecked, so the sprite must have one. True means the tiles have
    // drawn it all.
    if (RenderBackend::DrawTiled(ren, *sprite.Source(), r, tint, o)) return;
    // The raster is chosen for the whole sprite, not the part: half its width (Uv.w 0.5) drawn 100
    // pixels wide asks for one 200 wide. The fallback to 1 avoids dividing by zero.
    const float uw = o.Uv.w > 0.f ? o.Uv.w : 1.f;
    const float vh = o.Uv.h > 0.f ? o.Uv.h : 1.f;
    int mirror = RenderBackend::MIRROR_NONE;
    if (o.FlipX) mirror |= RenderBackend::MIRROR_X;
    if (o.FlipY) mirror |= RenderBackend::MIRROR_Y;
    RenderBackend::TextureInfo info;
    SDL_Texture* tex =
        RenderBackend::TextureFor(*sprite.Source(), r.w / uw, r.h / vh, mirror, &info);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const SDL_Color c = RenderBackend::ToSdl(tint);
    // The tint stays set on the texture after the draw, so it is set anew each time, white
    // included.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_Rect srcRect{int(std::lround(o.Uv.x * float(tw))), int(std::lround(o.Uv.y * float(th))),
                     int(std::lround(o.Uv.w * float(tw))), int(std::lround(o.Uv.h * float(th)))};
    // A thin part can round to no texels: 0.002 of 200 is 0.4, which gives 0.
    if (srcRect.w <= 0 || srcRect.h <= 0) return;
    // A flipped part comes from the mirrored side of the picture.
    if (o.FlipX) srcRect.x = tw - srcRect.x - srcRect.w;
    if (o.FlipY) srcRect.y = th - srcRect.y - srcRect.h;
    // What the texture's pixels are not yet mirrored by is left to the renderer (slow on the
    // software renderer, which copies and flips the picture on each draw).
    const int flip = mirror & ~info.Mirrored;
    if (flip != RenderBackend::MIRROR_NONE) {
        int sdlFlip = SDL_FLIP_NONE;
        if (flip & RenderBackend::MIRROR_X) sdlFlip |= SDL_FLIP_HORIZONTAL;
        if (flip & RenderBackend::MIRROR_Y) sdlFlip |= SDL_FLIP_VERTICAL;
        const SDL_FRect dst{r.x, r.y, r.w, r.h};
        RenderBackend::WriteWaitingCopies();
        SDL_RenderCopyExF(ren, tex, &srcRect, &dst, 0.0, nullptr, SDL_RendererFlip(sdlFlip));
    } else if (info.Exact) {
        // Pixel for pixel: whole pixels on the target, the raster's own size.
        const SDL_Rect dst{int(std::lround(std::min(r.x, r.x + r.w))),
                           int(std::lround(std::min(r.y, r.y + r.h))), srcRect.w, srcRect.h};
        // Taking the smaller edge lets a negative size through: x 50 with w -20 starts at 30.
        RenderBackend::CopyExact(ren, tex, srcRect, dst, c, true);
    } else {
        const SDL_FRect dst{r.x, r.y, r.w, r.h};
        RenderBackend::CopyScaled(ren, tex, srcRect, dst, c);
    }
}

void Draw::Triangles(const Sprite* sprite, std::span<const DrawVertex> vertices,
                     std::span<const int> indices, Vector2 drawnPixelSize) {
    SDL_Renderer* ren = RenderBackend::DrawingRenderer();
    if (!ren || vertices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (sprite) {
        tex = RenderBackend::TextureFor(*sprite->Source(), drawnPixelSize.x, drawnPixelSize.y);
        if (!tex) return;
        // The vertices carry the tints here, so one left by DrawSprite must not multiply in as
        // well.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (const DrawVertex& d : vertices) {
        v.push_back(SDL_Vertex{SDL_FPoint{d.Position.x, d.Position.y}, RenderBackend::ToSdl(d.Tint),
                               SDL_FPoint{d.Uv.x, d.Uv.y}});
    }
    // A big textured triangle overflows the software renderer's texturing: cut into pieces.
    std::vector<int> cut;
    // May come to view `cut`, which therefore has to stay unchanged until the draw.
    std::span<const int> order = indices;
    if (tex && RenderBackend::SoftwareRenderer()) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (detail::SplitForSoftwareTexturing(v, indices, cut, tw, th)) order = cut;
    }
    RenderBackend::WriteWaitingCopies();
    // With null indices SDL takes the vertices in order, three to a triangle.
    const int* idx = order.empty() ? nullptr : order.data();
    if (RenderBackend::DrawKept(ren, tex, sprite ? sprite->Source()->Id : 0, v, idx,
                                int(order.size())))
        return;
    // Matters for untextured triangles; textured ones blend by the texture's own mode.
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ren, tex, v.data(), int(v.size()), idx, int(order.size()));
}

void Draw::PushClip(const Rect& r) {
    SDL_Renderer* ren = RenderBackend::DrawingRenderer();
    if (!ren) return;
    SDL_Rect next{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.w)),
                  int(std::ceil(r.h))};
    auto& clips = RenderBackend::ClipStack();
    if (!clips.empty()) {
        SDL_Rect both{};
        // Rects that do not meet leave an empty clip.
        if (!SDL_IntersectRect(&clips.back(), &next, &both)) both = SDL_Rect{0, 0, 0, 0};
        next = both;
    }
    clips.push_back(next);
    if (next.w <= 0 || next.h <= 0) {
        // An empty clip: SDL takes a zero rect as "no clip", so clip to one pixel off-target.
        const SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(ren, &none);
    } else {
        SDL_RenderSetClipRect(ren, &next);
    }
}

void Draw::PopClip() {
    SDL_Renderer* ren = RenderBackend::DrawingRenderer();
    auto& clips = RenderBackend::ClipStack();
    // PushClip stores nothing without a renderer, so its matching pop has nothing to remove; a
    // surplus pop is ignored.
    if (!ren || clips.empty()) return;
    clips.pop_back();
    if (clips.empty()) {
        SDL_RenderSetClipRect(ren, nullptr);
    } else {
        SDL_RenderSetClipRect(ren, &clips.back());
    }
}

}  // namespace mc
