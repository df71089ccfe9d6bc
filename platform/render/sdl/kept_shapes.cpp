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
// coordinates, indices and the picture's id and raster size. A look gets its picture the
// second frame in a row it is drawn; looks that change every frame (an opening animation, a
// fade) stay triangles and are forgotten soon. The picture is kept as rows of pieces: runs of
// one colour (a panel's inside, a shadow's body) as the colour and a length, the rest (the
// edges, a shadow's fading rim) as pixels, and what is clear not at all, so a big panel
// holds little more than its outline and its copy skips the clear and fills the solid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/render/detail/pixel_rows.h"
#include "platform/render/detail/render_backend.h"

namespace mc {

namespace {

// A kept picture unused for this many drawn frames is freed; a look seen only once is
// forgotten after a few.
constexpr std::int64_t KEEP_UNUSED_FRAMES = 120;
constexpr std::int64_t FORGET_SEEN_FRAMES = 3;
// Pictures kept at most: this many times the window's own bytes (a look made while more are
// kept is drawn as triangles).
constexpr std::size_t KEPT_WINDOWS = 2;
constexpr int MAX_EDGE = 4096;
// Runs of one colour at least this long are kept as a colour, shorter ones as pixels.
constexpr int MIN_RUN = 16;
// A picture's pixels are read back for cutting at most this many at a time.
constexpr int BAND_PIXELS = 16 * 1024;

// A stretch of one row of a kept picture: `Length` pixels from `X`, each `Colour`, or (a
// literal piece) those at `Offset` in the look's pixels.
struct Piece {
    int X = 0;
    int Length = 0;
    bool Literal = false;
    Uint32 Colour = 0;
    std::size_t Offset = 0;
};

struct Kept {
    std::vector<std::uint32_t> Key;
    bool Made = false;  // false until drawn in two frames in a row
    int Width = 0;
    int Height = 0;
    std::vector<Piece> Pieces;
    std::vector<int> RowStart;  // Height + 1 indices into Pieces
    std::vector<Uint32> Pixels;
    std::int64_t LastUsed = 0;
    bool Modulated = false;  // textured: blended as SDL blends a textured triangle

    std::size_t Bytes() const {
        return Pieces.size() * sizeof(Piece) + RowStart.size() * sizeof(int) +
               Pixels.size() * sizeof(Uint32);
    }
};

struct KeptState {
    std::unordered_map<std::uint64_t, Kept> Looks;
    std::size_t BytesKept = 0;
    std::vector<Uint32> Scratch;  // a run of one colour spread out for a row blend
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
    K().BytesKept -= k.Bytes();
    k.Pieces = {};
    k.RowStart = {};
    k.Pixels = {};
    k.Made = false;
}

// Cuts one row of a picture's pixels into pieces (see the top of the file), after those of
// the rows before it.
void EncodeRow(const Uint32* px, int w, Kept& k) {
    // How many pixels from x have x's colour, counted up to MIN_RUN.
    auto runAt = [&](int x) {
        int run = 1;
        while (x + run < w && px[x + run] == px[x] && run < MIN_RUN) ++run;
        return run;
    };
    int x = 0;
    while (x < w) {
        if ((px[x] >> 24) == 0) {  // clear: nothing to blend
            ++x;
            continue;
        }
        if (runAt(x) >= MIN_RUN) {
            int run = MIN_RUN;
            while (x + run < w && px[x + run] == px[x]) ++run;
            k.Pieces.push_back({x, run, false, px[x], 0});
            x += run;
            continue;
        }
        const int start = x;
        while (x < w && (px[x] >> 24) != 0) {
            const int run = runAt(x);
            if (run >= MIN_RUN) break;
            x += run;
        }
        k.Pieces.push_back({start, x - start, true, 0, k.Pixels.size()});
        k.Pixels.insert(k.Pixels.end(), px + start, px + x);
    }
    k.RowStart.push_back(int(k.Pieces.size()));
}

// Draws the shape into a new picture of w x h (its vertices already moved to it), without
// blending, and cuts its pixels into `k`'s rows of pieces. The pixels are read back a band of
// rows at a time, so that making a big panel's picture holds little more than the drawn
// picture itself. False (k left empty) on failure.
bool Make(SDL_Renderer* ren, SDL_Texture* tex, const std::vector<SDL_Vertex>& local,
          const int* indices, int indexCount, int w, int h, Kept& k) {
    SDL_Texture* target = RenderBackend::CreateTrackedTarget(w, h);
    if (!target) return false;
    SDL_BlendMode texBlend = SDL_BLENDMODE_BLEND;
    if (tex) {
        SDL_GetTextureBlendMode(tex, &texBlend);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    }
    k.Pieces.clear();
    k.Pixels.clear();
    k.RowStart.assign(1, 0);
    bool drawn = SDL_SetRenderTarget(ren, target) == 0;
    if (drawn) {
        SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 0);
        SDL_RenderClear(ren);
        drawn = SDL_RenderGeometry(ren, tex, local.data(), int(local.size()), indices,
                                   indexCount) == 0;
        // Twice over the bands: first counting the pieces and pixels (cut into a band's
        // worth and dropped), then cutting into room of exactly that size, so that a big
        // picture's pixels are never held twice while their vector grows.
        const int bandRows = std::max(1, std::min(h, BAND_PIXELS / w));
        std::vector<Uint32> band(std::size_t(w) * std::size_t(bandRows));
        std::size_t pieces = 0, literal = 0;
        for (int pass = 0; pass < 2 && drawn; ++pass) {
            if (pass == 1) {
                k.Pieces.reserve(pieces);
                k.Pixels.reserve(literal);
                k.RowStart.reserve(std::size_t(h) + 1);
            }
            for (int y = 0; drawn && y < h; y += bandRows) {
                const SDL_Rect rows{0, y, w, std::min(bandRows, h - y)};
                drawn = SDL_RenderReadPixels(ren, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(),
                                             w * 4) == 0;
                Kept counted;
                Kept& into = pass == 0 ? counted : k;
                for (int r = 0; drawn && r < rows.h; ++r)
                    EncodeRow(band.data() + std::size_t(r) * std::size_t(w), w, into);
                pieces += counted.Pieces.size();
                literal += counted.Pixels.size();
            }
        }
        SDL_SetRenderTarget(ren, nullptr);
    }
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    if (tex) SDL_SetTextureBlendMode(tex, texBlend);
    RenderBackend::ReleaseTexture(target);
    if (!drawn) {
        k.Pieces = {};
        k.Pixels = {};
        k.RowStart = {};
        return false;
    }
    return true;
}

// Blends the kept picture into the window's pixels at (ox, oy) as the triangles blend:
// untextured as SDL blits their temporary surface, textured as it blends a textured triangle.
void Blend(SDL_Renderer* ren, const Kept& look, int ox, int oy) {
    SDL_Rect area{};
    SDL_Surface* window = RenderBackend::BeginWindowCopy(ren, &area);
    const SDL_Rect dst{ox, oy, look.Width, look.Height};
    SDL_Rect shown{};
    if (!window || !SDL_IntersectRect(&dst, &area, &shown)) return;
    const bool windowAlpha = window->format->format == SDL_PIXELFORMAT_ARGB8888;
    const SDL_Color white{255, 255, 255, 255};
    auto blendRow = [&](const Uint32* from, Uint32* to, int n) {
        if (look.Modulated) {
            detail::BlendTintedRow(from, to, n, white, windowAlpha);
        } else {
            detail::BlendSameOrderRow(from, to, n);
        }
    };
    auto& scratch = K().Scratch;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) +
                                              std::ptrdiff_t(y) * window->pitch);
        const auto r = std::size_t(y - oy);
        for (int p = look.RowStart[r]; p < look.RowStart[r + 1]; ++p) {
            const Piece& piece = look.Pieces[std::size_t(p)];
            const int from = std::max(ox + piece.X, shown.x);
            const int to = std::min(ox + piece.X + piece.Length, shown.x + shown.w);
            if (from >= to) continue;
            const int n = to - from;
            if (piece.Literal) {
                blendRow(look.Pixels.data() + piece.Offset + std::size_t(from - ox - piece.X),
                         row + from, n);
            } else if ((piece.Colour >> 24) == 255) {
                // Opaque: the pixel itself (the textured blend leaves a window without alpha
                // its alpha byte 0).
                const Uint32 c =
                    look.Modulated && !windowAlpha ? piece.Colour & 0xffffffu : piece.Colour;
                std::fill(row + from, row + to, c);
            } else {
                if (scratch.size() < std::size_t(n)) scratch.resize(std::size_t(n));
                std::fill(scratch.begin(), scratch.begin() + n, piece.Colour);
                blendRow(scratch.data(), row + from, n);
            }
        }
    }
}

}  // namespace

bool RenderBackend::DrawKept(SDL_Renderer* ren, SDL_Texture* tex, std::uint64_t sourceId,
                             const std::vector<SDL_Vertex>& v, const int* indices, int indexCount) {
    auto& k = K();
    // Untextured, the copy stands for SDL's blit of the triangles' temporary surface, which
    // the row blend is only where SDL blends that way.
    if (!k.On || v.empty() || !WindowCopiesPossible(ren) ||
        (!tex && !detail::SameOrderBlendIsSdls()))
        return false;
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
    if (!look.Made) {
        // Kept from its second frame in a row on (a look drawn twice in one frame waits).
        const bool again = look.LastUsed == frame - 1;
        look.LastUsed = frame;
        if (!again) return false;
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(ren, &ww, &wh);
        if (k.BytesKept > KEPT_WINDOWS * std::size_t(ww) * std::size_t(wh) * 4) return false;
        if (!Make(ren, tex, local, indices, indexCount, w, h, look)) return false;
        look.Made = true;
        look.Width = w;
        look.Height = h;
        look.Modulated = tex != nullptr;
        k.BytesKept += look.Bytes();
        ++k.Made;
    }
    look.LastUsed = frame;
    Blend(ren, look, int(ox), int(oy));
    ++k.Copies;
    return true;
}

void RenderBackend::SetKeptShapes(bool on) {
    K().On = on;
}

std::size_t RenderBackend::KeptShapeCount() {
    std::size_t n = 0;
    for (const auto& [hash, look] : K().Looks) n += look.Made;
    return n;
}

std::size_t RenderBackend::KeptShapeBytes() {
    return K().BytesKept;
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
        if (idle > (look.Made ? KEEP_UNUSED_FRAMES : FORGET_SEEN_FRAMES)) {
            Free(look);
            it = k.Looks.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderBackend::ForgetKeptShapes() {
    auto& k = K();
    k.Looks.clear();
    k.BytesKept = 0;
    k.Made = 0;
    k.Copies = 0;
}

}  // namespace mc
