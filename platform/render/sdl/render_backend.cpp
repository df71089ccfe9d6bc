// The SDL renderer behind drawing: the window's renderer, every texture made for it, and the
// sprite texture cache (SVGs rasterised at the size they are drawn).
#include "platform/render/detail/render_backend.h"

#include <SDL_image.h>
#include <immintrin.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/detail/pixel_rows.h"
#include "platform/render/detail/sprite_rasteriser.h"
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
constexpr std::int64_t SUPERSEDED_AFTER_FRAMES = 30;
// Pictures not drawn for this many frames are idle (a figure walked past, a screen closed):
// they are kept for when they come back, but only within IDLE_BYTES_PER_WINDOW_PIXEL bytes
// a window pixel (about 8 MiB at 1920x1080); past that the longest unused are freed first.
constexpr std::int64_t IDLE_AFTER_FRAMES = 30;
constexpr std::size_t IDLE_BYTES_PER_WINDOW_PIXEL = 4;
// The cache is looked over for what to free every this many frames.
constexpr std::int64_t SWEEP_EVERY_FRAMES = 10;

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
// The bytes of a cached raster (four a pixel).
std::size_t RasterBytes(const TextureKey& key) {
    return std::size_t(std::get<1>(key)) * std::size_t(std::get<2>(key)) * 4;
}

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
    bool Prefetching = true;
    std::size_t MadeAhead = 0;
};

BackendState& B() {
    static BackendState state;
    return state;
}

using RowBlend = void (*)(const Uint32*, Uint32*, int);
using TintedBlend = void (*)(const Uint32*, Uint32*, int, SDL_Color, bool);
// The part of a row of a picture that is not clear: pixels X0 <= x < X1 (none when equal).
struct RowSpan {
    std::uint16_t X0 = 0, X1 = 0;
};
using RowSpans = std::shared_ptr<const std::vector<RowSpan>>;

// The spans of the rows of the readable textures with alpha (CreateTracked).
std::unordered_map<const SDL_Texture*, RowSpans>& TextureSpans() {
    static std::unordered_map<const SDL_Texture*, RowSpans> spans;
    return spans;
}

// Each row's span of a 32-bit picture with alpha (null for any other, or one too wide).
RowSpans SpansOf(SDL_Surface* s) {
    if (!s || !s->format || s->format->BytesPerPixel != 4 || s->format->Amask == 0 ||
        s->w > 0xffff || SDL_MUSTLOCK(s))
        return nullptr;
    const Uint32 amask = s->format->Amask;
    auto spans = std::make_shared<std::vector<RowSpan>>(std::size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          std::ptrdiff_t(y) * s->pitch);
        int x0 = 0, x1 = s->w;
        while (x0 < x1 && (row[x0] & amask) == 0) ++x0;
        while (x1 > x0 && (row[x1 - 1] & amask) == 0) --x1;
        (*spans)[std::size_t(y)] = RowSpan{std::uint16_t(x0), std::uint16_t(x1)};
    }
    return spans;
}

// A copy's way of writing its rows: blended (`Blend`), blended tinted (`Tinted`, with `Tint`)
// or copied (neither). A blend leaves the row as it is under clear pixels: with `Spans`
// (the source's, its row `SpanY` and pixel `SpanX` at the copy's top-left) only the part of
// each row between its first and last pixel that is not clear is blended.
struct RowWay {
    RowBlend Blend = nullptr;
    TintedBlend Tinted = nullptr;
    SDL_Color Tint{255, 255, 255, 255};
    RowSpans Spans;
    int SpanX = 0, SpanY = 0;
};

// A copy into the window waiting to be written (RenderBackend::DeferWindowCopies).
struct PendingCopy {
    const Uint8* From = nullptr;  // the pixel for `Shown`'s top-left
    int Pitch = 0;
    SDL_Rect Shown{};
    RowWay Way;
};
struct Pending {
    bool On = false;
    SDL_Surface* Window = nullptr;
    std::vector<PendingCopy> Copies;
    std::vector<SDL_Surface*> FreeAfter;  // stretched pictures the copies read
    std::vector<Uint32> Band;
    std::vector<SDL_Rect> Opaque;  // the opaque copies over a band
    std::size_t Unread = 0;        // bands made up without reading the window
};
Pending& P() {
    static Pending p;
    return p;
}

// Frees a stretched picture once no waiting copy reads it.
void FreeWhenWritten(SDL_Surface* s) {
    if (P().Copies.empty()) {
        SDL_FreeSurface(s);
    } else {
        P().FreeAfter.push_back(s);
    }
}

// A picture stretched as SDL's software renderer stretches it for a scaled copy (its linear
// stretch of the source part to the copy's size in whole pixels), kept for the next draws at
// that size. One per texture and source part: a new size takes the place of the old.
struct ScaledRaster {
    SDL_Texture* Texture = nullptr;
    SDL_Rect Src{};
    SDL_Surface* Pixels = nullptr;
    std::int64_t LastUsed = 0;
    RowSpans Spans;  // its rows' spans
};
// Stretched pictures up to this many pixels are kept (a figure is a few tens of thousands);
// a bigger one (a big picture during a zoom, its size changing every frame) is made for its
// draw only.
constexpr long KEEP_SCALED_UP_TO_PIXELS = 512L * 512L;
// A kept stretch not drawn for this many frames is freed: a figure is drawn every frame while
// in view, and one that sings (a new size every frame, its two pictures taking turns) should
// not leave a stretch of each behind for long.
constexpr std::int64_t SCALED_KEPT_FRAMES = 2;

std::vector<ScaledRaster>& Scaled() {
    static std::vector<ScaledRaster> kept;
    return kept;
}

void FreeScaled(const std::function<bool(const ScaledRaster&)>& which) {
    auto& kept = Scaled();
    for (auto it = kept.begin(); it != kept.end();) {
        if (which(*it)) {
            FreeWhenWritten(it->Pixels);
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

// Rounds a scale up to the next quarter octave, so a zoom re-rasterises a few times only.
float QuantizeScale(float scale) {
    if (!(scale > 0.f)) return 1.f;
    const float steps = std::ceil(std::log2(scale) * 4.f - 1e-4f);
    return std::exp2(steps / 4.f);
}

SDL_Texture* TextureFromSurface(SDL_Surface* surface, int mirror) {
    if (mirror == RenderBackend::MIRROR_NONE) return RenderBackend::CreateTracked(surface);
    SDL_Surface* m = detail::MirroredCopy(surface, mirror);
    if (!m) return nullptr;
    SDL_Texture* t = RenderBackend::CreateTracked(m);
    SDL_FreeSurface(m);
    return t;
}

// The pictures a frame is about to draw, rasterised beside it (Prefetch).
detail::SpriteRasteriser& Prefetcher() {
    static detail::SpriteRasteriser rasteriser;
    return rasteriser;
}

// Whether a second core can rasterise beside the drawing thread (this process's affinity).
bool CoreToSpare() {
    static const bool spare = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) > 1;
        return std::thread::hardware_concurrency() > 1;
    }();
    return spare;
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

bool RenderBackend::SoftwareRenderer() {
    return B().Software;
}

void RenderBackend::Detach() {
    auto& b = B();
    Prefetcher().Clear();  // rasterised for this renderer's frames
    DropTileWork();        // and so are the big pictures' tiles asked for
    for (SDL_Texture* t : b.Tracked) SDL_DestroyTexture(t);
    TextureSpans().clear();
    b.Tracked.clear();
    b.Cache.clear();
    b.Streaks.clear();
    b.Clips.clear();
    P().Copies.clear();  // the window goes
    FreeScaled([](const ScaledRaster&) { return true; });
    ForgetKeptShapes();
    for (SDL_Surface* s : P().FreeAfter) SDL_FreeSurface(s);
    P().FreeAfter.clear();
    b.Window = nullptr;
    b.Renderer = nullptr;
    b.Software = false;
    b.SoftwareFormats.clear();
    b.DirectCount = 0;
    b.MadeAhead = 0;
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
    if (t) {
        if (RowSpans spans = SpansOf(surface)) TextureSpans()[t] = std::move(spans);
    } else {
        t = SDL_CreateTextureFromSurface(B().Renderer, surface);
    }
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
RowBlend BlendFor(Uint32 src, Uint32 dst) {
    if (dst != SDL_PIXELFORMAT_RGB888 && dst != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    if (src == SDL_PIXELFORMAT_ABGR8888) return &detail::BlendSwappedRow;
    if (src == SDL_PIXELFORMAT_ARGB8888 && detail::SameOrderBlendIsSdls())
        return &detail::BlendSameOrderRow;
    return nullptr;
}

// How SDL's software renderer blends a tinted texture of format `src` into a window of
// format `dst` (its blend with modulation), where a row blend here gives the same.
TintedBlend TintedBlendFor(Uint32 src, Uint32 dst) {
    if (dst != SDL_PIXELFORMAT_RGB888 && dst != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    if (src == SDL_PIXELFORMAT_ARGB8888) return &detail::BlendTintedRow;
    if (src == SDL_PIXELFORMAT_ABGR8888) return &detail::BlendTintedSwappedRow;
    return nullptr;
}

// The window's pixels where a copy may be written straight into them, as SDL's software
// renderer would draw it there: the renderer draws into the window, unscaled, its viewport
// the whole window. `Area` is what can show: the window within the renderer's clip.
struct WindowPixels {
    SDL_Surface* Surface = nullptr;
    SDL_Rect Area{};
    bool Clipped = false;
};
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

bool StraightIntoWindow(SDL_Renderer* ren, WindowPixels& out) {
    SDL_Surface* window = CopiableWindow(ren);
    if (!window) return false;
    SDL_Rect area{0, 0, window->w, window->h};
    out.Clipped = SDL_RenderIsClipEnabled(ren) == SDL_TRUE;
    if (out.Clipped) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(ren, &clip);
        SDL_Rect both{};
        if (!SDL_IntersectRect(&area, &clip, &both))
            area = SDL_Rect{0, 0, 0, 0};
        else
            area = both;
    }
    out.Surface = window;
    out.Area = area;
    return true;
}

// A readable texture of the renderer: its format and size.
bool Streaming(SDL_Texture* tex, Uint32& format, int& w, int& h) {
    int access = 0;
    return SDL_QueryTexture(tex, &format, &access, &w, &h) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING;
}

// The way SDL would blend (`blend`) or copy a texture of `format` tinted by `tint` into the
// window, where rows here give the same; false where they do not.
bool WayFor(Uint32 format, Uint32 windowFormat, SDL_Color tint, bool blend, RowWay& way) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    way = RowWay{};
    if (!blend) return !tinted && format == windowFormat;
    if (tinted) {
        way.Tinted = TintedBlendFor(format, windowFormat);
        way.Tint = tint;
        return way.Tinted != nullptr;
    }
    way.Blend = BlendFor(format, windowFormat);
    return way.Blend != nullptr;
}

// Writes one row of a copy.
// Writes row `y` of a copy.
inline void WriteRow(const Uint32* row, Uint32* to, int n, int y, const RowWay& way,
                     bool windowAlpha) {
    if (way.Tinted) {
        way.Tinted(row, to, n, way.Tint, windowAlpha);
    } else if (way.Blend) {
        if (way.Spans) {
            const RowSpan span = (*way.Spans)[std::size_t(way.SpanY + y)];
            const int a = std::max(int(span.X0) - way.SpanX, 0);
            const int b = std::min(int(span.X1) - way.SpanX, n);
            if (b > a) way.Blend(row + a, to + a, b - a);
            return;
        }
        way.Blend(row, to, n);
    } else {
        std::memcpy(to, row, std::size_t(n) * 4);
    }
}

__attribute__((target("avx2"))) void StreamRow(const Uint32* from, Uint32* to, int n) {
    int i = 0;
    while (i < n && (reinterpret_cast<std::uintptr_t>(to + i) & 31) != 0) {
        to[i] = from[i];
        ++i;
    }
    for (; i + 8 <= n; i += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    for (; i < n; ++i) to[i] = from[i];
}

// The buffer a band of waiting copies is made up in: small enough to stay in a core's own
// cache while every copy over it lands there.
constexpr std::size_t BAND_BYTES = 256u * 1024u;

// Whether the rectangles `parts` (within `r`) cover all of `r`: `r` is cut into slabs at
// their left and right edges, and each slab must be covered top to bottom by those that span
// it whole.
bool Covers(const SDL_Rect& r, const std::vector<SDL_Rect>& parts) {
    std::vector<int> xs{r.x, r.x + r.w};
    for (const SDL_Rect& c : parts) xs.push_back(c.x), xs.push_back(c.x + c.w);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<std::pair<int, int>> rows;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int xa = xs[i], xb = xs[i + 1];
        if (xb <= r.x || xa >= r.x + r.w) continue;
        rows.clear();
        for (const SDL_Rect& c : parts)
            if (c.x <= xa && c.x + c.w >= xb) rows.emplace_back(c.y, c.y + c.h);
        std::sort(rows.begin(), rows.end());
        int y = r.y;
        for (const auto& [a, b] : rows) {
            if (a > y) break;
            y = std::max(y, b);
        }
        if (y < r.y + r.h) return false;
    }
    return true;
}

// Writes the waiting copies, in their order, a band of rows at a time: each band is made up
// in a buffer small enough to stay in the core's cache while every copy over it lands there,
// then written to the window once.
void WritePending() {
    Pending& p = P();
    if (p.Copies.empty()) return;
    SDL_Surface* window = p.Window;
    const bool windowAlpha = window->format->format == SDL_PIXELFORMAT_ARGB8888;
    // The part of the window the copies touch, in bands of rows of about a quarter MiB.
    int left = window->w, right = 0, top = window->h, bottom = 0;
    for (const PendingCopy& c : p.Copies) {
        left = std::min(left, c.Shown.x), right = std::max(right, c.Shown.x + c.Shown.w);
        top = std::min(top, c.Shown.y), bottom = std::max(bottom, c.Shown.y + c.Shown.h);
    }
    const int w = right - left;
    const std::size_t stride = std::size_t(w);
    const int bandRows = std::max(1, int(BAND_BYTES / (stride * 4u)));
    p.Band.resize(stride * std::size_t(bandRows));
    auto windowRow = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) +
                                         std::ptrdiff_t(y) * window->pitch) +
               left;
    };
    auto bandRow = [&](int y, int y0) { return &p.Band[std::size_t(y - y0) * stride]; };
    for (int y0 = top; y0 < bottom; y0 += bandRows) {
        const int y1 = std::min(bottom, y0 + bandRows);
        // A band the opaque copies cover whole (the sky, the hills and the ground cover the
        // window) needs nothing of what the window held: every pixel of it is replaced by
        // the last opaque copy over it, and what lands later blends over that.
        const SDL_Rect band{left, y0, w, y1 - y0};
        p.Opaque.clear();
        for (const PendingCopy& c : p.Copies) {
            SDL_Rect part{};
            if (!c.Way.Blend && !c.Way.Tinted && SDL_IntersectRect(&c.Shown, &band, &part))
                p.Opaque.push_back(part);
        }
        if (Covers(band, p.Opaque)) {
            ++p.Unread;
        } else {
            for (int y = y0; y < y1; ++y) std::memcpy(bandRow(y, y0), windowRow(y), stride * 4);
        }
        for (const PendingCopy& c : p.Copies) {
            const int a = std::max(y0, c.Shown.y), b = std::min(y1, c.Shown.y + c.Shown.h);
            for (int y = a; y < b; ++y)
                WriteRow(reinterpret_cast<const Uint32*>(c.From +
                                                         std::ptrdiff_t(y - c.Shown.y) * c.Pitch),
                         bandRow(y, y0) + (c.Shown.x - left), c.Shown.w, y - c.Shown.y, c.Way,
                         windowAlpha);
        }
        for (int y = y0; y < y1; ++y) StreamRow(bandRow(y, y0), windowRow(y), w);
    }
    _mm_sfence();
    p.Copies.clear();
    for (SDL_Surface* s : p.FreeAfter) SDL_FreeSurface(s);
    p.FreeAfter.clear();
}

// Rows of `from` (`pitch` bytes apart, its top-left pixel the one for `shown`'s) blended or
// copied into `shown` of the window (or kept for later: DeferWindowCopies).
void WriteRows(const void* from, int pitch, SDL_Surface* window, const SDL_Rect& shown,
               const RowWay& way) {
    Pending& p = P();
    if (p.On && detail::BlendRowsUseAvx2()) {
        if (p.Window != window) WritePending();
        p.Window = window;
        p.Copies.push_back({static_cast<const Uint8*>(from), pitch, shown, way});
        return;
    }
    const bool windowAlpha = window->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = 0; y < shown.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) +
                                                          std::ptrdiff_t(y) * pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) +
                                             std::ptrdiff_t(shown.y + y) * window->pitch) +
                   shown.x;
        WriteRow(row, to, shown.w, y, way, windowAlpha);
    }
}

// CopyExact's own way: straight into the window's pixels. False (nothing drawn) where it
// cannot give what SDL would.
bool CopyIntoWindow(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                    SDL_Color tint, bool blend) {
    auto& b = B();
    WindowPixels wp;
    if (!StraightIntoWindow(ren, wp)) return false;
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (!Streaming(tex, format, tw, th)) return false;
    if (src.w != dst.w || src.h != dst.h || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
        src.y + src.h > th)
        return false;
    SDL_Surface* window = wp.Surface;
    RowWay way;
    if (!WayFor(format, window->format->format, tint, blend, way)) return false;
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&dst, &wp.Area, &shown)) {
        ++b.DirectCount;  // nothing of it shows
        return true;
    }
    // What SDL has queued is drawn first, so the order of drawing stays.
    SDL_RenderFlush(ren);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    const int fromX = src.x + (shown.x - dst.x), fromY = src.y + (shown.y - dst.y);
    if (way.Blend) {
        auto spans = TextureSpans().find(tex);
        if (spans != TextureSpans().end())
            way.Spans = spans->second, way.SpanX = fromX, way.SpanY = fromY;
    }
    WriteRows(static_cast<const Uint8*>(pixels) + std::ptrdiff_t(fromY) * pitch +
                  std::ptrdiff_t(fromX) * 4,
              pitch, window, shown, way);
    SDL_UnlockTexture(tex);
    ++b.DirectCount;
    return true;
}

// `src` of the texture (`format`) stretched to `w` x `h` by SDL's linear stretch: a kept one,
// else made (and kept when small enough; `owned` then false). Null on failure.
SDL_Surface* StretchedPixels(SDL_Texture* tex, Uint32 format, int tw, int th, const SDL_Rect& src,
                             int w, int h, bool& owned, RowSpans& spans) {
    owned = false;
    spans = nullptr;
    auto& kept = Scaled();
    ScaledRaster* entry = nullptr;
    for (ScaledRaster& k : kept)
        if (k.Texture == tex && SDL_RectEquals(&k.Src, &src)) {
            entry = &k;
            break;
        }
    if (entry && entry->Pixels->w == w && entry->Pixels->h == h) {
        entry->LastUsed = B().DrawnFrames;
        spans = entry->Spans;
        return entry->Pixels;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, format);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    const bool ok = from && out && SDL_SoftStretchLinear(from, &src, out, nullptr) == 0;
    if (from) SDL_FreeSurface(from);
    SDL_UnlockTexture(tex);
    if (!ok) {
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    if (long(w) * long(h) > KEEP_SCALED_UP_TO_PIXELS) {
        owned = true;
        return out;
    }
    spans = SpansOf(out);
    if (entry) {
        FreeWhenWritten(entry->Pixels);
        entry->Pixels = out;
        entry->LastUsed = B().DrawnFrames;
        entry->Spans = spans;
    } else {
        kept.push_back(ScaledRaster{tex, src, out, B().DrawnFrames, spans});
    }
    return out;
}

// CopyScaled's own way: stretched as SDL stretches it and blended straight into the window's
// pixels. False (nothing drawn) where it cannot give what SDL would.
bool ScaledIntoWindow(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& srcRect,
                      const SDL_FRect& dstRect, SDL_Color tint) {
    auto& b = B();
    WindowPixels wp;
    if (!StraightIntoWindow(ren, wp)) return false;
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (!Streaming(tex, format, tw, th)) return false;
    // The texture as SDL would draw it: blended, tinted by `tint`.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 r = 0, g = 0, bl = 0, a = 0;
    if (SDL_GetTextureBlendMode(tex, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
        SDL_GetTextureColorMod(tex, &r, &g, &bl) != 0 || SDL_GetTextureAlphaMod(tex, &a) != 0 ||
        r != tint.r || g != tint.g || bl != tint.b || a != tint.a)
        return false;
    SDL_Surface* window = wp.Surface;
    RowWay way;
    if (!WayFor(format, window->format->format, tint, true, way)) return false;
    // SDL_RenderCopyF draws nothing of a source part outside the texture or of a copy that
    // misses the window; the software renderer then cuts the copy to whole pixels.
    const SDL_Rect whole{0, 0, tw, th};
    SDL_Rect src{};
    const SDL_FRect view{0.f, 0.f, float(window->w), float(window->h)};
    if (!SDL_IntersectRect(&srcRect, &whole, &src) || !SDL_HasIntersectionF(&dstRect, &view)) {
        ++b.DirectCount;
        return true;
    }
    const SDL_Rect dst{int(dstRect.x), int(dstRect.y), int(dstRect.w), int(dstRect.h)};
    if (dst.w == src.w && dst.h == src.h) return CopyIntoWindow(ren, tex, src, dst, tint, true);
    if (dst.w <= 0 || dst.h <= 0 || dst.w > 0xffff || dst.h > 0xffff) return false;
    // A copy wholly on the window is stretched by SDL into the clip when there is one (the
    // source cut to match): only one the clip leaves whole is drawn here. One partly off the
    // window is stretched whole and then cut, as here.
    const bool onWindow =
        dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= window->w && dst.y + dst.h <= window->h;
    SDL_Rect shown{};
    const bool shows = SDL_IntersectRect(&dst, &wp.Area, &shown) == SDL_TRUE;
    if (onWindow && wp.Clipped && !(shows && SDL_RectEquals(&shown, &dst))) return false;
    if (!shows) {
        ++b.DirectCount;
        return true;
    }
    bool owned = false;
    SDL_Surface* stretched =
        StretchedPixels(tex, format, tw, th, src, dst.w, dst.h, owned, way.Spans);
    if (!stretched) return false;
    way.SpanX = shown.x - dst.x, way.SpanY = shown.y - dst.y;
    SDL_RenderFlush(ren);
    WriteRows(static_cast<const Uint8*>(stretched->pixels) +
                  std::ptrdiff_t(shown.y - dst.y) * stretched->pitch +
                  std::ptrdiff_t(shown.x - dst.x) * 4,
              stretched->pitch, window, shown, way);
    if (owned) {
        if (P().On) {
            P().FreeAfter.push_back(stretched);
        } else {
            SDL_FreeSurface(stretched);
        }
    }
    ++b.DirectCount;
    return true;
}

}  // namespace

void RenderBackend::DeferWindowCopies(bool on) {
    if (!on) WritePending();
    P().On = on;
}

void RenderBackend::WriteWaitingCopies() {
    WritePending();
}

std::size_t RenderBackend::BandsMadeWithoutTheWindow() {
    return P().Unread;
}

void RenderBackend::CopyExact(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& src,
                              const SDL_Rect& dst, SDL_Color tint, bool blend) {
    if (!ren || !tex || CopyIntoWindow(ren, tex, src, dst, tint, blend)) return;
    WritePending();
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(ren, tex, &src, &dst);
}

void RenderBackend::CopyScaled(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& src,
                               const SDL_FRect& dst, SDL_Color tint) {
    if (!ren || !tex) return;
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    if (ScaledIntoWindow(ren, tex, src, dst, tint)) return;
    WritePending();
    SDL_RenderCopyF(ren, tex, &src, &dst);
}

std::size_t RenderBackend::ScaledRasterCount() {
    return Scaled().size();
}

std::size_t RenderBackend::ScaledRasterBytes() {
    std::size_t bytes = 0;
    for (const ScaledRaster& k : Scaled())
        bytes += std::size_t(k.Pixels->pitch) * std::size_t(k.Pixels->h);
    return bytes;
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
    WritePending();        // the world's waiting copies are written first
    SDL_RenderFlush(ren);  // and what SDL has queued is drawn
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
    WritePending();              // a waiting copy may read it
    tr.erase(it);
    TextureSpans().erase(texture);
    FreeScaled([texture](const ScaledRaster& k) { return k.Texture == texture; });
    SDL_DestroyTexture(texture);
}

namespace {

// The cache's key for `src` drawn at about drawnW x drawnH (SVG raster size rounded up to
// quarter octaves, or the exact size once the picture has been drawn at it for
// EXACT_AFTER_FRAMES frames in a row, counting this frame). `count` records this frame in
// the picture's streak (TextureFor); a look ahead (Prefetch) leaves it as it is.
TextureKey KeyFor(const detail::SpriteSource& src, float drawnW, float drawnH, int mirror,
                  bool count) {
    auto& b = B();
    int w = src.Width;
    int h = src.Height;
    int flags = mirror;
    if (src.Type == detail::SpriteSource::Kind::Svg && src.Width > 0 && src.Height > 0) {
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
            bool stable = b.Cache.count(exact) > 0;
            if (!stable) {
                int frames = 1;
                if (count) {
                    SizeStreak& streak = b.Streaks[exact];
                    if (streak.LastFrame != b.DrawnFrames) {
                        streak.Frames =
                            streak.LastFrame == b.DrawnFrames - 1 ? streak.Frames + 1 : 1;
                        streak.LastFrame = b.DrawnFrames;
                    }
                    frames = streak.Frames;
                } else if (auto it = b.Streaks.find(exact); it != b.Streaks.end()) {
                    const SizeStreak& streak = it->second;
                    frames = streak.LastFrame == b.DrawnFrames       ? streak.Frames
                             : streak.LastFrame == b.DrawnFrames - 1 ? streak.Frames + 1
                                                                     : 1;
                }
                stable = frames >= EXACT_AFTER_FRAMES;
            }
            if (stable) w = ew, h = eh, flags |= EXACT_RASTER;
        }
    }
    return TextureKey{src.Id, w, h, flags};
}

}  // namespace

void RenderBackend::Prefetch(const detail::SpriteSource& src, float drawnW, float drawnH,
                             int mirror) {
    auto& b = B();
    if (!b.Renderer || b.Suspended || !b.Prefetching ||
        src.Type != detail::SpriteSource::Kind::Svg || src.Width <= 0 || src.Height <= 0 ||
        !CoreToSpare())
        return;
    const TextureKey key = KeyFor(src, drawnW, drawnH, mirror, false);
    if (b.Cache.count(key)) return;
    Prefetcher().Request(detail::RasterJob{key, src.Svg, std::get<1>(key), std::get<2>(key),
                                           mirror});
}

void RenderBackend::SetPrefetching(bool on) {
    B().Prefetching = on;
}

std::size_t RenderBackend::PicturesMadeAhead() {
    return B().MadeAhead;
}

void RenderBackend::WaitForPicturesAhead() {
    Prefetcher().WaitIdle();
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
    if (src.Type == detail::SpriteSource::Kind::Raster && !src.Surface) return nullptr;
    const TextureKey key = KeyFor(src, drawnW, drawnH, mirror, true);
    const int flags = std::get<3>(key);
    auto it = b.Cache.find(key);
    if (it != b.Cache.end()) {
        it->second.LastUsed = b.DrawnFrames;
        if (info) *info = TextureInfo{mirror, (flags & EXACT_RASTER) != 0};
        return it->second.Texture;
    }
    SDL_Texture* t = nullptr;
    if (svg) {
        // Asked for ahead (Prefetch): made beside the frame, made here if it still waits.
        const bool ahead = Prefetcher().Holds(key);
        if (RasterBudgetSpent() && !(ahead && Prefetcher().Made(key))) {
            // Over budget: a raster of another size stands in, else the picture comes later
            // (one asked for ahead is made meanwhile).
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
        SDL_Surface* pixels = nullptr;
        bool madeHere = false;
        const bool taken = ahead && Prefetcher().Take(key, pixels, &madeHere);
        if (!taken)
            pixels = detail::RasteriseSvgSurface(src.Svg, std::get<1>(key), std::get<2>(key),
                                                 mirror);
        if (pixels) {
            t = CreateTracked(pixels);
            SDL_FreeSurface(pixels);
            if (t && taken && !madeHere) ++b.MadeAhead;
        }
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
    // Pictures made ahead that the frame did not take (left for later by the budget) are
    // kept as any other raster, for the frames that draw them.
    for (auto& [key, pixels] : Prefetcher().TakeMade()) {
        if (!pixels) continue;
        if (!b.Cache.count(key)) {
            if (SDL_Texture* t = CreateTracked(pixels)) {
                b.Cache[key] = CachedTexture{t, b.DrawnFrames};
                ++b.MadeAhead;
            }
        }
        SDL_FreeSurface(pixels);
    }
    ++b.DrawnFrames;
    EvictTiles();
    FreeScaled(
        [&](const ScaledRaster& k) { return b.DrawnFrames - k.LastUsed > SCALED_KEPT_FRAMES; });
    EvictKeptShapes();
    b.RasterSpent = 0.0;
    b.LastPostponed = b.Postponed;
    b.Postponed = 0;
    if (b.DrawnFrames % SWEEP_EVERY_FRAMES != 0) return;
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
    std::vector<std::pair<std::int64_t, TextureKey>> idle;  // last used, key
    std::size_t idleBytes = 0;
    for (auto it = b.Cache.begin(); it != b.Cache.end();) {
        if (b.DrawnFrames - it->second.LastUsed > EVICT_AFTER_FRAMES ||
            superseded(it->first, it->second)) {
            ReleaseTexture(it->second.Texture);
            it = b.Cache.erase(it);
            continue;
        }
        if (b.DrawnFrames - it->second.LastUsed > IDLE_AFTER_FRAMES) {
            idle.emplace_back(it->second.LastUsed, it->first);
            idleBytes += RasterBytes(it->first);
        }
        ++it;
    }
    const std::size_t budget = IdlePictureBudgetBytes();
    if (idleBytes <= budget) return;
    std::sort(idle.begin(), idle.end());
    for (const auto& [used, key] : idle) {
        if (idleBytes <= budget) break;
        auto it = b.Cache.find(key);
        idleBytes -= RasterBytes(key);
        ReleaseTexture(it->second.Texture);
        b.Cache.erase(it);
    }
}

std::size_t RenderBackend::IdlePictureBudgetBytes() {
    int w = 0, h = 0;
    SDL_Renderer* ren = B().Renderer;
    if (!ren || SDL_GetRendererOutputSize(ren, &w, &h) != 0) return 0;
    return IDLE_BYTES_PER_WINDOW_PIXEL * std::size_t(w) * std::size_t(h);
}

std::size_t RenderBackend::CachedRasterCount(const detail::SpriteSource& src, int mirror) {
    std::size_t n = 0;
    for (const auto& [key, cached] : B().Cache)
        n += std::get<0>(key) == src.Id && (std::get<3>(key) & ~EXACT_RASTER) == mirror;
    return n;
}

std::size_t RenderBackend::CachedTextureBytes() {
    std::size_t bytes = 0;
    for (const auto& [key, cached] : B().Cache) bytes += RasterBytes(key);
    return bytes;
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
