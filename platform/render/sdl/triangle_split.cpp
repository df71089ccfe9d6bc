#include "platform/render/detail/triangle_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace mc::detail {

namespace {

// SDL's software renderer keeps triangle corners in fixed point with one bit below the pixel.
constexpr int FIXED_BITS = 1;
constexpr std::int64_t INT_LIMIT = std::numeric_limits<int>::max();
// Corners this far out are not truncated to an int by us (nor drawn sensibly by SDL).
constexpr float FAR = float(1 << 24);
// Grids finer than this are not tried: a triangle that needs one is left as it was.
constexpr int MAX_CUTS = 64;

// SDL's (int) truncation of a corner to its fixed point; false where it would not fit.
bool FixedPoint(float v, std::int64_t& out) {
    if (!(std::fabs(v) < FAR)) return false;
    out = std::int64_t(int(v)) * (1 << FIXED_BITS);
    return true;
}

// |texel × doubled area| as SDL's software renderer forms it, or a value over INT_LIMIT when
// the corners lie where SDL cannot place them.
std::int64_t Product(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW,
                     int texH) {
    std::int64_t ax, ay, bx, by, cx, cy;
    if (!FixedPoint(a.position.x, ax) || !FixedPoint(a.position.y, ay) ||
        !FixedPoint(b.position.x, bx) || !FixedPoint(b.position.y, by) ||
        !FixedPoint(c.position.x, cx) || !FixedPoint(c.position.y, cy))
        return INT_LIMIT + 1;
    const std::int64_t area = std::llabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    if (area > INT_LIMIT) return area;
    std::int64_t texel = 0;
    for (const SDL_Vertex* p : {&a, &b, &c}) {
        const float s = p->tex_coord.x * float(texW), t = p->tex_coord.y * float(texH);
        if (!(std::fabs(s) < FAR) || !(std::fabs(t) < FAR)) return INT_LIMIT + 1;
        texel = std::max({texel, std::int64_t(std::abs(int(s))), std::int64_t(std::abs(int(t)))});
    }
    return area * texel;
}

// The point of weights wa, wb, wc (summing to n) between a, b and c. Each product of a float
// and a small whole number and their sum are exact in double, so a point on an edge comes out
// the same bit for bit from either triangle along it, whatever the order of its corners.
float Between(float a, float b, float c, int wa, int wb, int wc, int n) {
    const double sum = double(wa) * double(a) + double(wb) * double(b) + double(wc) * double(c);
    return float(sum / double(n));
}

Uint8 Between(Uint8 a, Uint8 b, Uint8 c, int wa, int wb, int wc, int n) {
    const int sum = wa * int(a) + wb * int(b) + wc * int(c);
    return Uint8((sum + n / 2) / n);
}

SDL_Vertex GridPoint(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int i,
                     int j, int n) {
    const int wa = n - i - j, wb = i, wc = j;
    SDL_Vertex p;
    p.position.x = Between(a.position.x, b.position.x, c.position.x, wa, wb, wc, n);
    p.position.y = Between(a.position.y, b.position.y, c.position.y, wa, wb, wc, n);
    p.tex_coord.x = Between(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, wa, wb, wc, n);
    p.tex_coord.y = Between(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, wa, wb, wc, n);
    p.color.r = Between(a.color.r, b.color.r, c.color.r, wa, wb, wc, n);
    p.color.g = Between(a.color.g, b.color.g, c.color.g, wa, wb, wc, n);
    p.color.b = Between(a.color.b, b.color.b, c.color.b, wa, wb, wc, n);
    p.color.a = Between(a.color.a, b.color.a, c.color.a, wa, wb, wc, n);
    return p;
}

// Appends the n x n pieces of triangle a, b, c (each turning the way it turns); false when one
// of them still does not fit.
bool Cut(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int n, int texW,
         int texH, std::vector<SDL_Vertex>& outV, std::vector<int>& outI) {
    // Row j of the grid holds the points (i, j) for i = 0 .. n - j.
    const int base = int(outV.size());
    std::vector<int> rowStart(std::size_t(n) + 2);
    for (int j = 0; j <= n; ++j) {
        rowStart[std::size_t(j)] = int(outV.size()) - base;
        for (int i = 0; i + j <= n; ++i) outV.push_back(GridPoint(a, b, c, i, j, n));
    }
    auto at = [&](int i, int j) { return base + rowStart[std::size_t(j)] + i; };
    auto add = [&](int p, int q, int r) {
        if (Product(outV[std::size_t(p)], outV[std::size_t(q)], outV[std::size_t(r)], texW,
                    texH) > INT_LIMIT)
            return false;
        outI.insert(outI.end(), {p, q, r});
        return true;
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i + j < n; ++i) {
            if (!add(at(i, j), at(i + 1, j), at(i, j + 1))) return false;
            if (i + j + 1 < n && !add(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1))) return false;
        }
    }
    return true;
}

}  // namespace

bool FitsSoftwareTexturing(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                           int texW, int texH) {
    return Product(a, b, c, texW, texH) <= INT_LIMIT;
}

bool SplitForSoftwareTexturing(std::vector<SDL_Vertex>& vertices, std::span<const int> indices,
                               std::vector<int>& cutIndices, int texW, int texH) {
    const bool listed = !indices.empty();
    const std::size_t corners = listed ? indices.size() : vertices.size();
    auto corner = [&](std::size_t k) -> const SDL_Vertex* {
        const std::size_t at = listed ? std::size_t(indices[k]) : k;
        return at < vertices.size() ? &vertices[at] : nullptr;
    };
    // The coarsest grid that could do: the worst triangle's excess, as a factor of area.
    double worst = 0.0;
    for (std::size_t t = 0; t + 2 < corners; t += 3) {
        const SDL_Vertex *a = corner(t), *b = corner(t + 1), *c = corner(t + 2);
        if (!a || !b || !c) return false;  // SDL refuses the whole list
        worst = std::max(worst, double(Product(*a, *b, *c, texW, texH)));
    }
    if (worst <= double(INT_LIMIT)) return false;
    std::vector<SDL_Vertex> outV;
    std::vector<int> outI;
    for (int n = std::max(2, int(std::ceil(std::sqrt(worst / double(INT_LIMIT))))); n <= MAX_CUTS;
         ++n) {
        outV.clear();
        outI.clear();
        bool all = true;
        for (std::size_t t = 0; all && t + 2 < corners; t += 3)
            all = Cut(*corner(t), *corner(t + 1), *corner(t + 2), n, texW, texH, outV, outI);
        if (all) {
            vertices = std::move(outV);
            cutIndices = std::move(outI);
            return true;
        }
    }
    return false;
}

}  // namespace mc::detail
