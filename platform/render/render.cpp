#include "platform/render/render.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/render/detail/render_backend.h"
#include "platform/runtime/time.h"

namespace mc {

namespace {

// Largest raster edge for an SVG; beyond it a sprite is drawn scaled up.
constexpr int MAX_RASTER_EDGE = 4096;
// A cached texture unused for this many drawn frames is freed.
constexpr std::int64_t EVICT_AFTER_FRAMES = 600;

struct CachedTexture {
    SDL_Texture* Texture = nullptr;
    std::int64_t LastUsed = 0;
};

struct BackendState {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    std::uint64_t Generation = 1;
    std::uint64_t NextId = 0;
    std::int64_t DrawnFrames = 0;
    std::vector<SDL_Texture*> Tracked;
    std::map<std::tuple<std::uint64_t, int, int>, CachedTexture> Cache;
    std::vector<SDL_Rect> Clips;
    bool Suspended = false;
};

BackendState& B() {
    static BackendState state;
    return state;
}

// The renderer for drawing calls: none while drawing is suspended for this frame.
SDL_Renderer* DrawingRenderer() {
    return B().Suspended ? nullptr : B().Renderer;
}

// Rounds a scale up to the next quarter octave, so a zoom re-rasterises a few times only.
float QuantizeScale(float scale) {
    if (!(scale > 0.f)) return 1.f;
    const float steps = std::ceil(std::log2(scale) * 4.f - 1e-4f);
    return std::exp2(steps / 4.f);
}

SDL_Texture* RasteriseSvg(const detail::SpriteSource& src, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.Svg.data(), int(src.Svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) {
        Log::Error(Fmt("Could not rasterise an SVG sprite: {0}", IMG_GetError()));
        return nullptr;
    }
    SDL_Texture* t = RenderBackend::CreateTracked(surface);
    SDL_FreeSurface(surface);
    return t;
}

}  // namespace

detail::SpriteSource::~SpriteSource() {
    if (Surface) SDL_FreeSurface(Surface);
}

// ---- backend ----

std::uint64_t RenderBackend::NextSourceId() {
    return ++B().NextId;
}

void RenderBackend::Attach(SDL_Window* window, SDL_Renderer* renderer) {
    Detach();
    B().Window = window;
    B().Renderer = renderer;
}

void RenderBackend::Detach() {
    auto& b = B();
    for (SDL_Texture* t : b.Tracked) SDL_DestroyTexture(t);
    b.Tracked.clear();
    b.Cache.clear();
    b.Clips.clear();
    b.Window = nullptr;
    b.Renderer = nullptr;
    ++b.Generation;
}

SDL_Renderer* RenderBackend::Renderer() {
    return B().Renderer;
}
SDL_Window* RenderBackend::Window() {
    return B().Window;
}
std::uint64_t RenderBackend::Generation() {
    return B().Generation;
}

SDL_Texture* RenderBackend::CreateTracked(SDL_Surface* surface) {
    if (!B().Renderer || !surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(B().Renderer, surface);
    if (!t) {
        Log::Error(Fmt("Could not create a texture: {0}", SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    B().Tracked.push_back(t);
    return t;
}

SDL_Texture* RenderBackend::CreateTrackedTarget(int width, int height) {
    if (!B().Renderer || width < 1 || height < 1) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(B().Renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error(Fmt("Could not create a render texture: {0}", SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    B().Tracked.push_back(t);
    return t;
}

void RenderBackend::ReleaseTexture(SDL_Texture* texture) {
    if (!texture) return;
    auto& tr = B().Tracked;
    auto it = std::find(tr.begin(), tr.end(), texture);
    if (it == tr.end()) return;  // already freed with its renderer
    tr.erase(it);
    SDL_DestroyTexture(texture);
}

SDL_Texture* RenderBackend::TextureFor(const detail::SpriteSource& src, float drawnW,
                                       float drawnH) {
    auto& b = B();
    if (!b.Renderer) return nullptr;
    if (src.Type == detail::SpriteSource::Kind::Target) {
        return src.TargetGeneration == b.Generation ? src.TargetTexture : nullptr;
    }
    int w = src.Width;
    int h = src.Height;
    if (src.Type == detail::SpriteSource::Kind::Svg && src.Width > 0 && src.Height > 0) {
        const float want =
            std::max(std::abs(drawnW) / float(src.Width), std::abs(drawnH) / float(src.Height));
        float scale = QuantizeScale(want);
        const float edge = float(std::max(src.Width, src.Height));
        scale = std::min(scale, float(MAX_RASTER_EDGE) / edge);
        w = std::max(1, int(std::lround(float(src.Width) * scale)));
        h = std::max(1, int(std::lround(float(src.Height) * scale)));
    }
    const auto key = std::make_tuple(src.Id, w, h);
    auto it = b.Cache.find(key);
    if (it != b.Cache.end()) {
        it->second.LastUsed = b.DrawnFrames;
        return it->second.Texture;
    }
    SDL_Texture* t = nullptr;
    if (src.Type == detail::SpriteSource::Kind::Svg) {
        t = RasteriseSvg(src, w, h);
    } else {
        t = CreateTracked(src.Surface);
    }
    if (t) b.Cache[key] = CachedTexture{t, b.DrawnFrames};
    return t;
}

void RenderBackend::EndFrame() {
    auto& b = B();
    ++b.DrawnFrames;
    if (b.DrawnFrames % 60 != 0) return;
    for (auto it = b.Cache.begin(); it != b.Cache.end();) {
        if (b.DrawnFrames - it->second.LastUsed > EVICT_AFTER_FRAMES) {
            ReleaseTexture(it->second.Texture);
            it = b.Cache.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderBackend::SetSuspended(bool suspended) {
    B().Suspended = suspended;
}

std::size_t RenderBackend::CachedTextureCount() {
    return B().Cache.size();
}

SDL_Color RenderBackend::ToSdl(Color c) {
    auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// ---- Draw ----

bool Draw::Active() {
    return DrawingRenderer() != nullptr;
}

Vector2 Draw::TargetSize() {
    if (!B().Renderer) return {};
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(B().Renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(B().Renderer, &w, &h);
    }
    return {float(w), float(h)};
}

void Draw::FillRect(const Rect& r, Color color) {
    SDL_Renderer* ren = DrawingRenderer();
    if (!ren || color.a <= 0.f) return;
    const SDL_Color c = RenderBackend::ToSdl(color);
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a);
    const SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(ren, &fr);
}

void Draw::RectOutline(const Rect& r, Color color, float t) {
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.y + r.h - t, r.w, t}, color);
    FillRect({r.x, r.y + t, t, r.h - 2.f * t}, color);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2.f * t}, color);
}

void Draw::DrawSprite(const Sprite& sprite, const Rect& r, Color tint, const SpriteDrawOptions& o) {
    SDL_Renderer* ren = DrawingRenderer();
    if (!ren || tint.a <= 0.f || r.w == 0.f || r.h == 0.f) return;
    const float uw = o.Uv.w > 0.f ? o.Uv.w : 1.f;
    const float vh = o.Uv.h > 0.f ? o.Uv.h : 1.f;
    SDL_Texture* tex = RenderBackend::TextureFor(*sprite.Source(), r.w / uw, r.h / vh);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const SDL_Color c = RenderBackend::ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_Rect srcRect{int(std::lround(o.Uv.x * float(tw))), int(std::lround(o.Uv.y * float(th))),
                     int(std::lround(o.Uv.w * float(tw))), int(std::lround(o.Uv.h * float(th)))};
    if (srcRect.w <= 0 || srcRect.h <= 0) return;
    // A flipped part comes from the mirrored side of the picture.
    if (o.FlipX) srcRect.x = tw - srcRect.x - srcRect.w;
    if (o.FlipY) srcRect.y = th - srcRect.y - srcRect.h;
    const SDL_FRect dst{r.x, r.y, r.w, r.h};
    int flip = SDL_FLIP_NONE;
    if (o.FlipX) flip |= SDL_FLIP_HORIZONTAL;
    if (o.FlipY) flip |= SDL_FLIP_VERTICAL;
    SDL_RenderCopyExF(ren, tex, &srcRect, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
}

void Draw::Triangles(const Sprite* sprite, std::span<const DrawVertex> vertices,
                     std::span<const int> indices, Vector2 drawnPixelSize) {
    SDL_Renderer* ren = DrawingRenderer();
    if (!ren || vertices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (sprite) {
        tex = RenderBackend::TextureFor(*sprite->Source(), drawnPixelSize.x, drawnPixelSize.y);
        if (!tex) return;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (const DrawVertex& d : vertices) {
        v.push_back(SDL_Vertex{SDL_FPoint{d.Position.x, d.Position.y}, RenderBackend::ToSdl(d.Tint),
                               SDL_FPoint{d.Uv.x, d.Uv.y}});
    }
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ren, tex, v.data(), int(v.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

void Draw::PushClip(const Rect& r) {
    SDL_Renderer* ren = DrawingRenderer();
    if (!ren) return;
    SDL_Rect next{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.w)),
                  int(std::ceil(r.h))};
    auto& clips = B().Clips;
    if (!clips.empty()) {
        SDL_Rect both{};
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
    SDL_Renderer* ren = DrawingRenderer();
    auto& clips = B().Clips;
    if (!ren || clips.empty()) return;
    clips.pop_back();
    if (clips.empty()) {
        SDL_RenderSetClipRect(ren, nullptr);
    } else {
        SDL_RenderSetClipRect(ren, &clips.back());
    }
}

}  // namespace mc
