/*
 * Turns strings into cached SDL textures and places them in rectangles, and answers size questions
 * from the same cache. Measuring and drawing both describe the string as a KeyView and go through
 * Lookup, which sweeps stale entries, then reuses or renders one. Measuring needs just the width
 * and height, so a texture is added when the string is first drawn. Without a usable font, sizes
 * come from Estimate and nothing is drawn.
 */
#include "platform/render/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/render/detail/font_backend.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/font.h"
#include "platform/render/render.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace mc {

namespace {

// Entries unused for this many frames are freed (checked once a second at 60 frames/s).
constexpr std::int64_t EVICT_AFTER_FRAMES = 300;
constexpr std::int64_t SWEEP_EVERY_FRAMES = 60;

// Borrows the caller's characters, so a cache hit copies no string; it must not outlive the text
// it points to.
struct KeyView {
    std::string_view Text;
    int Size = 0;
    int Wrap = 0;
    int Align = 0;
    bool Bold = false;
    bool operator==(const KeyView&) const = default;
};

// The owning form stored in the map, since a cached entry outlives the call that made it.
struct Key {
    std::string Text;
    int Size = 0;
    int Wrap = 0;
    int Align = 0;
    bool Bold = false;
    KeyView View() const { return {Text, Size, Wrap, Align, Bold}; }
};

// is_transparent here and in KeyEq lets find() take a KeyView directly. Both overloads must hash
// alike, so a Key is hashed through its View().
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const {
        std::size_t h = std::hash<std::string_view>{}(k.Text);
        h ^= std::size_t(k.Size) * 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::size_t(k.Wrap) * 0xc2b2ae3d27d4eb4full + (h << 6) + (h >> 2);
        // Alignment 0 to 2 and bold pack into distinct values 0 to 5: centred bold gives 1 * 2 + 1
        // = 3.
        h ^= std::size_t(k.Align * 2 + (k.Bold ? 1 : 0)) + (h << 6) + (h >> 2);
        return h;
    }
    std::size_t operator()(const Key& k) const { return (*this)(k.View()); }
};

struct KeyEq {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const { return a == b; }
    bool operator()(const Key& a, const KeyView& b) const { return a.View() == b; }
    bool operator()(const KeyView& a, const Key& b) const { return a == b.View(); }
    bool operator()(const Key& a, const Key& b) const { return a.View() == b.View(); }
};

// Texture stays null for a string that was only measured. Generation records which renderer
// generation made the texture; it is usable only while that matches the backend's.
struct Entry {
    int W = 0;
    int H = 0;
    SDL_Texture* Texture = nullptr;
    std::uint64_t Generation = 0;
    std::int64_t LastUsed = 0;
};

struct TextState {
    std::unordered_map<Key, Entry, KeyHash, KeyEq> Cache;
    Text::CacheStats Stats;
    std::int64_t LastSweep = 0;
};

TextState& S() {
    static TextState state;
    return state;
}

// Both helpers rely on the enum listing its values row by row: MiddleRight is 5, so 5 % 3 = 2
// (right) and 5 / 3 = 1 (middle).
int HorizontalOf(TextAlignment a) {
    return int(a) % 3;  // 0 left, 1 centre, 2 right
}
int VerticalOf(TextAlignment a) {
    return int(a) / 3;  // 0 upper, 1 middle, 2 lower
}

void Sweep() {
    auto& s = S();
    const std::int64_t now = Time::FrameCount();
    if (now - s.LastSweep < SWEEP_EVERY_FRAMES) return;
    s.LastSweep = now;
    for (auto it = s.Cache.begin(); it != s.Cache.end();) {
        if (now - it->second.LastUsed > EVICT_AFTER_FRAMES) {
            // A handle from another generation is dropped without a release, as it doesn't belong
            // to the current renderer.
            if (it->second.Generation == RenderBackend::Generation())
                RenderBackend::ReleaseTexture(it->second.Texture);
            it = s.Cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Rough size for a machine without fonts: 0.55 em per character, 1.25 em lines.
Vector2 Estimate(std::string_view text, int size, float wrap) {
    float lines = 0.f;
    float widest = 0.f;
    std::size_t start = 0;
    // The <= counts the empty line after a final newline: "a\n" has size 2, so start = 2 still
    // runs once and gives two lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        int chars = 0;
        // Skips UTF-8 continuation bytes (10xxxxxx), so a character of several bytes counts once.
        for (std::size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
        float w = float(chars) * 0.55f * float(size);
        float rows = 1.f;
        if (wrap > 0.f && w > wrap) {
            // Ten characters at size 20 are 110 wide; with wrap 50 that is ceil(2.2) = 3 rows,
            // reported as 50 wide and 75 high.
            rows = std::ceil(w / wrap);
            w = wrap;
        }
        widest = std::max(widest, w);
        lines += rows;
        start = end + 1;
    }
    return {widest, lines * 1.25f * float(size)};
}

// Lays out and renders (on a miss) the entry for `k`; `needTexture` also makes the texture.
Entry* Lookup(const KeyView& k, bool needTexture) {
    auto& s = S();
    // Must come before find(), because sweeping may erase the very entry the iterator would point
    // to.
    Sweep();
    auto it = s.Cache.find(k);
    const bool haveRenderer = RenderBackend::Renderer() != nullptr;
    if (it != s.Cache.end()) {
        Entry& e = it->second;
        const bool textureOk = e.Texture && e.Generation == RenderBackend::Generation();
        // Without a renderer no texture can be made, so the entry is returned as it is and Draw
        // checks for the texture itself.
        if (!needTexture || textureOk || !haveRenderer) {
            e.LastUsed = Time::FrameCount();
            ++s.Stats.Hits;
            return &e;
        }
    }
    TTF_Font* font = FontBackend::At(k.Size, k.Bold);
    if (!font) return nullptr;
    const std::string text(k.Text);
    // Alignment is a setting that stays on the font between calls, so it is set before every
    // render.
    TTF_SetFontWrappedAlign(font, k.Align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : k.Align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : TTF_WRAPPED_ALIGN_RIGHT);
    // Rendered white so that the tint applied when drawing gives the final colour; this is why
    // colour is not part of the key.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(0, k.Wrap)));
    if (!surface) {
        Log::Error(Fmt("Could not render the text \"{0}\": {1}", text, TTF_GetError()));
        return nullptr;
    }
    ++s.Stats.Renders;
    Entry e;
    e.W = surface->w;
    e.H = surface->h;
    e.LastUsed = Time::FrameCount();
    // Only what is drawn gets a texture: a fitted label measures itself at many sizes and
    // draws at one of them.
    if (haveRenderer && needTexture) {
        e.Texture = RenderBackend::CreateTracked(surface);
        e.Generation = RenderBackend::Generation();
    }
    SDL_FreeSurface(surface);
    // The entry found lacked a current texture, so overwriting it loses nothing usable. The
    // iterator is still valid, as nothing was inserted or erased since find().
    if (it != s.Cache.end()) {
        it->second = e;
        return &it->second;
    }
    auto [pos, inserted] = s.Cache.emplace(Key{text, k.Size, k.Wrap, k.Align, k.Bold}, e);
    // The pointer survives later insertions, but not a sweep or ClearCache, so callers use it at
    // once and don't keep it.
    return &pos->second;
}

}  // namespace

bool Text::FontAvailable() {
    return Fonts::FontAvailable();
}

float Text::LineHeight(int pixelSize) {
    if (TTF_Font* f = FontBackend::At(pixelSize, false)) return float(TTF_FontLineSkip(f));
    return 1.25f * float(pixelSize);
}

Vector2 Text::Measure(std::string_view text, int pixelSize, float wrapWidth, bool bold) {
    if (text.empty()) return {0.f, LineHeight(pixelSize)};
    if (!FontBackend::At(pixelSize, bold)) return Estimate(text, pixelSize, wrapWidth);
    // The wrap width is cut to whole pixels (120.7 becomes 120) and anything below 1 means no
    // wrapping. Alignment is fixed at 0 because it doesn't change the size; a left-aligned Draw
    // with the same wrap then shares this entry.
    const KeyView k{text, pixelSize, wrapWidth >= 1.f ? int(wrapWidth) : 0, 0, bold};
    Entry* e = Lookup(k, false);
    return e ? Vector2{float(e->W), float(e->H)} : Estimate(text, pixelSize, wrapWidth);
}

void Text::Draw(std::string_view text, const Rect& rect, const TextStyle& style) {
    SDL_Renderer* ren = RenderBackend::Renderer();
    if (!Draw::Active() || text.empty() || style.Tint.a <= 0.f) return;
    const int wrap = style.Wrap && rect.w >= 1.f ? int(rect.w) : 0;
    const KeyView k{text, style.PixelSize, wrap, HorizontalOf(style.Alignment), style.Bold};
    Entry* e = Lookup(k, true);
    if (!e || !e->Texture) return;
    float x = rect.x;
    float y = rect.y;
    switch (HorizontalOf(style.Alignment)) {
        case 1:
            // Text 120 wide in a rectangle of 200 moves right by 40; text wider than the rectangle
            // gets a negative shift and sticks out equally on both sides.
            x += (rect.w - float(e->W)) * 0.5f;
            break;
        case 2:
            x += rect.w - float(e->W);
            break;
        default:
            break;
    }
    switch (VerticalOf(style.Alignment)) {
        case 1:
            y += (rect.h - float(e->H)) * 0.5f;
            break;
        case 2:
            y += rect.h - float(e->H);
            break;
        default:
            break;
    }
    const SDL_Color c = RenderBackend::ToSdl(style.Tint);
    // Whole pixels keep glyphs sharp (and let the software renderer's copy go straight into
    // the window).
    const SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), e->W, e->H};
    RenderBackend::CopyExact(ren, e->Texture, SDL_Rect{0, 0, e->W, e->H}, dst, c, true);
}

Text::CacheStats Text::Stats() {
    CacheStats out = S().Stats;
    // Entries is filled in on the copy from the live map, so the stored counter needs no upkeep.
    out.Entries = S().Cache.size();
    return out;
}

void Text::ClearCache() {
    auto& s = S();
    for (auto& [k, e] : s.Cache)
        if (e.Generation == RenderBackend::Generation()) RenderBackend::ReleaseTexture(e.Texture);
    s.Cache.clear();
    s.Stats = {};
    s.LastSweep = 0;
}

}  // namespace mc
