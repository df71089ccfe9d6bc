// The SDL renderer behind drawing: the window's renderer, every texture made for it, and the
// sprite texture cache (SVGs rasterised at the size they are drawn).
#include "platform/render/detail/render_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/detail/pixel_rows.h"
#include "platform/render/render.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

// Largest raster edge for an SVG; beyond it a sprite is drawn scaled up.
constexpr int MAX_RASTER_EDGE = 4096;
// A cached texture unused for this many drawn frames is freed.
constexpr std::int64_t EVICT_AFTER_FRAMES = 600;
// A quarter-octave raster that an exact raster of the same picture and mirroring has stood in
// for this many frames, the exact one still drawn, is freed sooner: the picture rests at one size
// (a figure standing, a tree), and keeping both would hold every such picture twice, the larger
// copy unused.
constexpr std::int64_t SUPERSEDED_AFTER_FRAMES = 120;

// A picture drawn at the same size in this many frames in a row gets an exact-size raster.
constexpr int EXACT_AFTER_FRAMES = 30;
// Cache key flags beside the mirroring bits.
constexpr int EXACT_RASTER = 4;

struct CachedTexture {
    SDL_Texture* Texture = nullptr;
    std::int64_t LastUsed = 0;
};
// Source, raster width and height, mirroring and exactness.
using TextureKey = std::tuple<std::uint64_t, int, int, int>;
// How many frames in a row a picture was asked for at one exact size.
struct SizeStreak {
    std::int64_t LastFrame = -1;
    int Frames = 0;
};

struct BackendState {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    std::uint64_t Generation = 1;
    std::uint64_t NextId = 0;
    std::int64_t DrawnFrames = 0;
    std::vector<SDL_Texture*> Tracked;
    std::map<TextureKey, CachedTexture> Cache;
    std::map<TextureKey, SizeStreak> Streaks;
    std::vector<SDL_Rect> Clips;
    bool Suspended = false;
    // Rasterising pictures for the first time is the slow part of drawing a new scene: past
    // this much of a frame (0: no limit) the rest wait for the next frames.
    double RasterBudget = 0.0;
    double RasterSpent = 0.0;
    int Postponed = 0;
    int LastPostponed = 0;
    bool FrameMustBeWhole = false;
    bool Covered = false;
    // SDL's software renderer: its textures are kept where their pixels can be read (streaming
    // ones, whose pixels are the renderer's own), so that copies into the window can be made
    // here, in the texture formats it takes as they are.
    bool Software = false;
    std::vector<Uint32> SoftwareFormats;
    bool DirectOn = true;
    std::size_t DirectCount = 0;
};

BackendState& B() {
    static BackendState state;
    return state;
}

// Rounds a scale up to the next quarter octave, so a zoom re-rasterises a few times only.
float QuantizeScale(float scale) {
    if (!(scale > 0.f)) return 1.f;
    const float steps = std::ceil(std::log2(scale) * 4.f - 1e-4f);
    return std::exp2(steps / 4.f);
}

// A copy of a 32-bit surface with its pixels mirrored (`mirror`: MIRROR_X and/or MIRROR_Y).
SDL_Surface* Mirrored(SDL_Surface* s, int mirror) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!out || mirror == RenderBackend::MIRROR_NONE) return out;
    auto row = [out](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                         std::ptrdiff_t(y) * out->pitch);
    };
    if (mirror & RenderBackend::MIRROR_X)
        for (int y = 0; y < out->h; ++y) std::reverse(row(y), row(y) + out->w);
    if (mirror & RenderBackend::MIRROR_Y)
        for (int y = 0; y < out->h / 2; ++y)
            std::swap_ranges(row(y), row(y) + out->w, row(out->h - 1 - y));
    return out;
}

SDL_Texture* TextureFromSurface(SDL_Surface* surface, int mirror) {
    if (mirror == RenderBackend::MIRROR_NONE) return RenderBackend::CreateTracked(surface);
    SDL_Surface* m = Mirrored(surface, mirror);
    if (!m) return nullptr;
    SDL_Texture* t = RenderBackend::CreateTracked(m);
    SDL_FreeSurface(m);
    return t;
}

SDL_Texture* RasteriseSvg(const detail::SpriteSource& src, int w, int h, int mirror) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.Svg.data(), int(src.Svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) {
        Log::Error(Fmt("Could not rasterise an SVG sprite: {0}", IMG_GetError()));
        return nullptr;
    }
    SDL_Texture* t = TextureFromSurface(surface, mirror);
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
    auto& b = B();
    b.Window = window;
    b.Renderer = renderer;
    SDL_RendererInfo info{};
    b.Software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                 std::strcmp(info.name, "software") == 0;
    b.SoftwareFormats.clear();
    if (b.Software)
        b.SoftwareFormats.assign(info.texture_formats,
                                 info.texture_formats + info.num_texture_formats);
}

void RenderBackend::Detach() {
    auto& b = B();
    for (SDL_Texture* t : b.Tracked) SDL_DestroyTexture(t);
    b.Tracked.clear();
    b.Cache.clear();
    b.Streaks.clear();
    b.Clips.clear();
    ForgetKeptShapes();
    b.Window = nullptr;
    b.Renderer = nullptr;
    b.Software = false;
    b.SoftwareFormats.clear();
    b.DirectCount = 0;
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

namespace {

// On the software renderer, a streaming texture of the surface's own format holding its
// pixels (what SDL_CreateTextureFromSurface makes, as a static texture, for such a surface);
// null where the format is not one the renderer takes as it is.
SDL_Texture* ReadableTexture(SDL_Surface* surface) {
    const auto& b = B();
    const Uint32 format = surface->format->format;
    if (!b.Software || SDL_MUSTLOCK(surface) || SDL_HasColorKey(surface) ||
        SDL_BYTESPERPIXEL(format) != 4 ||
        std::find(b.SoftwareFormats.begin(), b.SoftwareFormats.end(), format) ==
            b.SoftwareFormats.end())
        return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(b.Renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!t) return nullptr;
    Uint8 r = 255, g = 255, bl = 255, a = 255;
    SDL_GetSurfaceColorMod(surface, &r, &g, &bl);
    SDL_GetSurfaceAlphaMod(surface, &a);
    if (SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureColorMod(t, r, g, bl);
    SDL_SetTextureAlphaMod(t, a);
    return t;
}

}  // namespace

SDL_Texture* RenderBackend::CreateTracked(SDL_Surface* surface) {
    if (!B().Renderer || !surface) return nullptr;
    SDL_Texture* t = ReadableTexture(surface);
    if (!t) t = SDL_CreateTextureFromSurface(B().Renderer, surface);
    if (!t) {
        Log::Error(Fmt("Could not create a texture: {0}", SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    B().Tracked.push_back(t);
    return t;
}

namespace {

// How SDL's software renderer blends a texture of format `src` into a window of format `dst`,
// where a row blend here gives the same: red and blue swapped (BlendSwappedRow) or not
// (BlendSameOrderRow); null where none does.
using RowBlend = void (*)(const Uint32*, Uint32*, int);
RowBlend BlendFor(Uint32 src, Uint32 dst) {
    if (dst != SDL_PIXELFORMAT_RGB888 && dst != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    if (src == SDL_PIXELFORMAT_ABGR8888) return &detail::BlendSwappedRow;
    if (src == SDL_PIXELFORMAT_ARGB8888 && detail::SameOrderBlendIsSdls())
        return &detail::BlendSameOrderRow;
    return nullptr;
}

// The window's surface when the renderer draws into it unscaled and copies into its pixels
// may be made here (RenderBackend::WindowCopiesPossible); null otherwise.
SDL_Surface* CopiableWindow(SDL_Renderer* ren) {
    auto& b = B();
    if (!b.Software || !b.DirectOn || ren != b.Renderer || !b.Window) return nullptr;
    if (SDL_GetRenderTarget(ren) != nullptr) return nullptr;
    SDL_Surface* window = SDL_GetWindowSurface(b.Window);
    if (!window || SDL_MUSTLOCK(window) || !window->pixels) return nullptr;
    const Uint32 wf = window->format->format;
    if (wf != SDL_PIXELFORMAT_RGB888 && wf != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    // The renderer draws the whole surface, unscaled, at its top-left.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(ren, &ow, &oh);
    if (ow != window->w || oh != window->h) return nullptr;
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(ren, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(ren, &viewport);
    if (sx != 1.f || sy != 1.f || viewport.x != 0 || viewport.y != 0 || viewport.w != ow ||
        viewport.h != oh)
        return nullptr;
    return window;
}

// CopyExact's own way: straight into the window's pixels. False (nothing drawn) where it
// cannot give what SDL would.
bool CopyIntoWindow(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                    SDL_Color tint, bool blend) {
    auto& b = B();
    SDL_Surface* window = CopiableWindow(ren);
    if (!window) return false;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(tex, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    if (src.w != dst.w || src.h != dst.h || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
        src.y + src.h > th)
        return false;
    const Uint32 wf = window->format->format;
    // Tinted, only a picture whose colours lie as the window's (text) is blended here.
    const bool windowAlpha = wf == SDL_PIXELFORMAT_ARGB8888;
    const bool tintHere = tinted && blend && format == SDL_PIXELFORMAT_ARGB8888 &&
                          (wf == SDL_PIXELFORMAT_RGB888 || windowAlpha);
    if (tinted && !tintHere) return false;
    const RowBlend blendRow = blend && !tinted ? BlendFor(format, wf) : nullptr;
    if (blend && !tinted && !blendRow) return false;
    if (!blend && format != wf) return false;
    SDL_Rect area{0, 0, window->w, window->h};
    if (SDL_RenderIsClipEnabled(ren)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(ren, &clip);
        SDL_Rect both{};
        if (!SDL_IntersectRect(&area, &clip, &both))
            area = SDL_Rect{0, 0, 0, 0};
        else
            area = both;
    }
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&dst, &area, &shown)) {
        ++b.DirectCount;  // nothing of it shows
        return true;
    }
    // What SDL has queued is drawn first, so the order of drawing stays.
    SDL_RenderFlush(ren);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    const int fromX = src.x + (shown.x - dst.x), fromY = src.y + (shown.y - dst.y);
    for (int y = 0; y < shown.h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                           std::ptrdiff_t(fromY + y) * pitch) +
                           fromX;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) +
                                             std::ptrdiff_t(shown.y + y) * window->pitch) +
                   shown.x;
        if (tintHere) {
            detail::BlendTintedRow(from, to, shown.w, tint, windowAlpha);
        } else if (blend) {
            blendRow(from, to, shown.w);
        } else {
            std::memcpy(to, from, std::size_t(shown.w) * 4);
        }
    }
    SDL_UnlockTexture(tex);
    ++b.DirectCount;
    return true;
}

}  // namespace

void RenderBackend::CopyExact(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& src,
                              const SDL_Rect& dst, SDL_Color tint, bool blend) {
    if (!ren || !tex || CopyIntoWindow(ren, tex, src, dst, tint, blend)) return;
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(ren, tex, &src, &dst);
}

bool RenderBackend::WindowCopiesPossible(SDL_Renderer* renderer) {
    return CopiableWindow(renderer) != nullptr;
}

SDL_Surface* RenderBackend::BeginWindowCopy(SDL_Renderer* ren, SDL_Rect* area) {
    SDL_Surface* window = CopiableWindow(ren);
    if (!window) return nullptr;
    *area = SDL_Rect{0, 0, window->w, window->h};
    if (SDL_RenderIsClipEnabled(ren)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(ren, &clip);
        SDL_Rect both{};
        if (!SDL_IntersectRect(area, &clip, &both)) both = SDL_Rect{0, 0, 0, 0};
        *area = both;
    }
    SDL_RenderFlush(ren);  // what SDL has queued is drawn first
    ++B().DirectCount;
    return window;
}

bool RenderBackend::FillIntoWindow(SDL_Renderer* ren, const SDL_FRect& rect, SDL_Color colour) {
    if (colour.a == 0 || !CopiableWindow(ren)) return false;
    SDL_Rect area{};
    SDL_Surface* window = BeginWindowCopy(ren, &area);
    // The rectangle SDL's software renderer fills: each of x, y, w and h truncated, at least
    // one pixel wide and high.
    const SDL_Rect want{int(rect.x), int(rect.y), std::max(int(rect.w), 1),
                        std::max(int(rect.h), 1)};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&want, &area, &shown)) return true;  // nothing of it shows
    const bool windowAlpha = window->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = 0; y < shown.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) +
                                              std::ptrdiff_t(shown.y + y) * window->pitch) +
                    shown.x;
        detail::BlendFillRow(row, shown.w, colour, windowAlpha);
    }
    return true;
}

void RenderBackend::SetDirectCopies(bool on) {
    B().DirectOn = on;
}

std::size_t RenderBackend::DirectCopies() {
    return B().DirectCount;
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

std::size_t RenderBackend::TrackedTextureCount() {
    return B().Tracked.size();
}

void RenderBackend::ReleaseTexture(SDL_Texture* texture) {
    if (!texture) return;
    auto& tr = B().Tracked;
    auto it = std::find(tr.begin(), tr.end(), texture);
    if (it == tr.end()) return;  // already freed with its renderer
    tr.erase(it);
    SDL_DestroyTexture(texture);
}

SDL_Texture* RenderBackend::TextureFor(const detail::SpriteSource& src, float drawnW, float drawnH,
                                       int mirror, TextureInfo* info) {
    auto& b = B();
    if (info) *info = TextureInfo{};
    if (!b.Renderer) return nullptr;
    if (src.Type == detail::SpriteSource::Kind::Target) {
        return src.TargetGeneration == b.Generation ? src.TargetTexture : nullptr;
    }
    const bool svg = src.Type == detail::SpriteSource::Kind::Svg;
    int w = src.Width;
    int h = src.Height;
    int flags = mirror;
    if (svg && src.Width > 0 && src.Height > 0) {
        const float want =
            std::max(std::abs(drawnW) / float(src.Width), std::abs(drawnH) / float(src.Height));
        float scale = QuantizeScale(want);
        const float edge = float(std::max(src.Width, src.Height));
        scale = std::min(scale, float(MAX_RASTER_EDGE) / edge);
        w = std::max(1, int(std::lround(float(src.Width) * scale)));
        h = std::max(1, int(std::lround(float(src.Height) * scale)));
        // The same size again and again (a tree, a resting figure): a raster of exactly that
        // size is copied as it is, which is much cheaper than scaling one every frame.
        const int ew = int(std::lround(std::abs(drawnW)));
        const int eh = int(std::lround(std::abs(drawnH)));
        if (ew >= 1 && eh >= 1 && ew <= MAX_RASTER_EDGE && eh <= MAX_RASTER_EDGE) {
            const TextureKey exact{src.Id, ew, eh, mirror | EXACT_RASTER};
            auto it = b.Cache.find(exact);
            bool stable = it != b.Cache.end();
            if (!stable) {
                SizeStreak& streak = b.Streaks[exact];
                if (streak.LastFrame != b.DrawnFrames) {
                    streak.Frames = streak.LastFrame == b.DrawnFrames - 1 ? streak.Frames + 1 : 1;
                    streak.LastFrame = b.DrawnFrames;
                }
                stable = streak.Frames >= EXACT_AFTER_FRAMES;
            }
            if (stable) w = ew, h = eh, flags |= EXACT_RASTER;
        }
    }
    if (src.Type == detail::SpriteSource::Kind::Raster && !src.Surface) return nullptr;
    const TextureKey key{src.Id, w, h, flags};
    auto it = b.Cache.find(key);
    if (it != b.Cache.end()) {
        it->second.LastUsed = b.DrawnFrames;
        if (info) *info = TextureInfo{mirror, (flags & EXACT_RASTER) != 0};
        return it->second.Texture;
    }
    SDL_Texture* t = nullptr;
    if (svg) {
        if (RasterBudgetSpent()) {
            // Over budget: a raster of another size stands in, else the picture comes later.
            ++b.Postponed;
            for (auto& [k, cached] : b.Cache) {
                if (std::get<0>(k) != src.Id || (std::get<3>(k) & ~EXACT_RASTER) != mirror)
                    continue;
                if (info) *info = TextureInfo{mirror, false};
                return cached.Texture;
            }
            return nullptr;
        }
        const auto start = std::chrono::steady_clock::now();
        t = RasteriseSvg(src, w, h, mirror);
        b.RasterSpent +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        t = TextureFromSurface(src.Surface, mirror);
    }
    if (t) {
        b.Cache[key] = CachedTexture{t, b.DrawnFrames};
        b.Streaks.erase(key);
        if (info) *info = TextureInfo{mirror, (flags & EXACT_RASTER) != 0};
    }
    return t;
}

int Draw::PicturesPostponed() {
    return B().LastPostponed;
}

void RenderBackend::SetRasterBudget(double secondsPerFrame) {
    B().RasterBudget = secondsPerFrame > 0.0 ? secondsPerFrame : 0.0;
}

void RenderBackend::SetFrameMustBeWhole(bool whole) {
    B().FrameMustBeWhole = whole;
}

bool RenderBackend::PicturesMayWait() {
    const auto& b = B();
    return b.RasterBudget > 0.0 && !b.FrameMustBeWhole;
}

bool RenderBackend::RasterBudgetSpent() {
    return PicturesMayWait() && B().RasterSpent >= B().RasterBudget;
}

void RenderBackend::SpendRaster(double seconds) {
    B().RasterSpent += seconds;
}

void RenderBackend::PostponePicture() {
    ++B().Postponed;
}

bool RenderBackend::FramesCovered() {
    return B().Covered;
}

void Draw::SetFramesCovered(bool covered) {
    B().Covered = covered;
}

void RenderBackend::EndFrame() {
    auto& b = B();
    ++b.DrawnFrames;
    EvictTiles();
    EvictKeptShapes();
    b.RasterSpent = 0.0;
    b.LastPostponed = b.Postponed;
    b.Postponed = 0;
    if (b.DrawnFrames % 60 != 0) return;
    for (auto it = b.Streaks.begin(); it != b.Streaks.end();) {
        if (b.DrawnFrames - it->second.LastFrame > 1) {
            it = b.Streaks.erase(it);
        } else {
            ++it;
        }
    }
    // The last frame each picture (source and mirroring) was drawn from an exact raster.
    std::map<std::pair<std::uint64_t, int>, std::int64_t> exactUsed;
    for (const auto& [key, cached] : b.Cache) {
        if (!(std::get<3>(key) & EXACT_RASTER)) continue;
        std::int64_t& used = exactUsed[{std::get<0>(key), std::get<3>(key) & ~EXACT_RASTER}];
        used = std::max(used, cached.LastUsed);
    }
    auto superseded = [&](const TextureKey& key, const CachedTexture& cached) {
        if (std::get<3>(key) & EXACT_RASTER) return false;
        if (b.DrawnFrames - cached.LastUsed <= SUPERSEDED_AFTER_FRAMES) return false;
        auto e = exactUsed.find({std::get<0>(key), std::get<3>(key)});
        // Only while the exact one is still drawn: the pair of a picture gone from view is
        // freed together, later.
        return e != exactUsed.end() && b.DrawnFrames - e->second <= 1;
    };
    for (auto it = b.Cache.begin(); it != b.Cache.end();) {
        if (b.DrawnFrames - it->second.LastUsed > EVICT_AFTER_FRAMES ||
            superseded(it->first, it->second)) {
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

std::int64_t RenderBackend::DrawnFrames() {
    return B().DrawnFrames;
}

std::size_t RenderBackend::CachedTextureCount() {
    return B().Cache.size();
}

SDL_Color RenderBackend::ToSdl(Color c) {
    auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Renderer* RenderBackend::DrawingRenderer() {
    return B().Suspended ? nullptr : B().Renderer;
}

std::vector<SDL_Rect>& RenderBackend::ClipStack() {
    return B().Clips;
}

}  // namespace mc
