// Rows of pixels blended as SDL's software renderer blends them (see detail/pixel_rows.h).
#include "platform/render/detail/pixel_rows.h"

#include <immintrin.h>

#include <algorithm>

namespace mc::detail {

namespace {

// One pixel: red and blue swapped into the row's order and mixed together in one multiply
// (they sit 16 bits apart), green in another; the row's alpha byte as SDL leaves it.
inline Uint32 BlendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    // A clear source pixel leaves the row's pixel exactly as it was, alpha included. The mix below
    // would not: its alpha line turns a row alpha of 255 into 0 + (255 * 255 >> 8) = 254.
    if (a == 0) return d;
    Uint32 s1 = s & 0xff00ffu;
    // Bits 16-23 and 0-7 trade places: 0x00110033 becomes 0x00330011. Green stays where it is in
    // both orders, so it needs no move.
    s1 = (s1 >> 16) | (s1 << 16);
    const Uint32 sg = s & 0xff00u;
    if (a == 255) return 0xff000000u | sg | s1;
    const Uint32 d1 = d & 0xff00ffu;
    const Uint32 dg = d & 0xff00u;
    const Uint32 da = d >> 24;
    // The subtraction may go below zero and wrap. That does no harm: after the shift the wrapped
    // part lies at bit 24 and above, where the mask drops it. For one channel, 100 over 200 at
    // alpha 128 gives 200 + (-12800 >> 8) = 150.
    const Uint32 rb = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ffu;
    const Uint32 g = (dg + ((sg - dg) * a >> 8)) & 0xff00u;
    // Here a ^ 0xff is 255 - a. The shift divides by 256, not 255, so alpha 128 over an opaque row
    // gives 128 + (255 * 127 >> 8) = 254, not 255.
    const Uint32 ra = a + (da * (a ^ 0xffu) >> 8);
    return rb | g | (ra << 24);
}

// One pixel of the same channel order: each byte mixed on its own.
inline Uint32 BlendSameOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    // Taken apart because the mix divides by 256: at alpha 255 it would turn a channel of 255 into
    // 255 * 255 >> 8 = 254.
    if (a == 255) return s;
    const Uint32 na = 255 - a;
    Uint32 out = 0;
    // Both products are rounded down before they are added, so the result can fall just below both
    // inputs: 200 over 200 at alpha 128 gives 100 + 99 = 199. The sum stays below 256, so no byte
    // carries into the next. Adding first and shifting once would give other pixels.
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((s >> shift) & 0xffu) * a >> 8) + (((d >> shift) & 0xffu) * na >> 8)) << shift;
    // The source's alpha is weighted by 255 where the colours are weighted by a. Alpha 128 over an
    // opaque row gives 127 + 126 = 253, one less than BlendOne's 254 for the same pair.
    return out | (((a * 255 >> 8) + ((d >> 24) * na >> 8)) << 24);
}

// Four pixels widened to 16 bits a channel (`s16` of the source `s`, `d16` of the row), mixed
// with the alphas `spread` picks out of `s`.
__attribute__((target("avx2"))) inline __m256i MixWidened(__m256i s, __m256i s16, __m256i d16,
                                                          __m256i spread, __m256i alphaLane) {
    // A -1 in `spread` writes a zero byte, so each alpha lands zero-extended in a 16-bit lane.
    const __m256i a16 = _mm256_shuffle_epi8(s, spread);
    // The alpha lane already holds the pixel's alpha; or-ing in 0xff makes it 255 whatever it was.
    // `na` is taken from a16, before this change, so the row's alpha is still weighted by 255 - a.
    const __m256i sa = _mm256_or_si256(a16, alphaLane);
    const __m256i na = _mm256_xor_si256(a16, _mm256_set1_epi16(0xff));
    // The largest product, 255 * 255 = 65025, fits 16 unsigned bits, so the low half of the
    // multiply is all of it. The shift must be the logical one, since products above 32767 would
    // count as negative in an arithmetic shift.
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, sa), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, na), 8));
}

// Must give the same pixels as BlendSameOne, which finishes the row: a difference would show as a
// seam where the blocks of eight end.
__attribute__((target("avx2"))) void BlendSameOrderRowAvx2(const Uint32* src, Uint32* dst, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ff = _mm256_set1_epi32(0xff);
    // Widened to 16 bits a channel, a 128-bit half's pixels 0-1 (low) and 2-3 (high) take
    // their alphas, bytes 3 and 7 or 11 and 15 of the half, into their four lanes each.
    const __m256i spreadLo =
        _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                         -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i spreadHi =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                         -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    // The alpha lane of each widened pixel multiplies the source by 255, not by its alpha.
    const __m256i alphaLane =
        _mm256_setr_epi16(0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff);
    int i = 0;
    // Whole blocks of eight only, so nothing past the end is read or written. With n = 19 two
    // blocks run here and the last three pixels go through the loop at the end. Loads and stores
    // are the unaligned kind, as a row may start at any pixel.
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_epi8(clear) == -1) continue;  // all clear: the row stays
        const __m256i full = _mm256_cmpeq_epi32(a, ff);
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(full) == -1) {  // all opaque: copied
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i lo = MixWidened(s, _mm256_unpacklo_epi8(s, zero),
                                      _mm256_unpacklo_epi8(d, zero), spreadLo, alphaLane);
        const __m256i hi = MixWidened(s, _mm256_unpackhi_epi8(s, zero),
                                      _mm256_unpackhi_epi8(d, zero), spreadHi, alphaLane);
        // Unpacking and packing both work inside each 128-bit half, so the pixels come back in
        // their order. Sums stay below 256, so the pack never clamps. Opaque pixels are then taken
        // straight from the source, as in BlendSameOne.
        __m256i r = _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), s, full);
        // Clear pixels in a mixed block get the row back; the mix would have darkened them, 255 to
        // 255 * 255 >> 8 = 254.
        r = _mm256_blendv_epi8(r, d, clear);
        _mm256_storeu_si256(out, r);
    }
    for (; i < n; ++i) dst[i] = BlendSameOne(src[i], dst[i]);
}

// BlendOne's arithmetic in eight 32-bit lanes, step for step. The two have to be changed together,
// because BlendOne does the pixels left over after the last block.
__attribute__((target("avx2"))) void BlendSwappedRowAvx2(const Uint32* src, Uint32* dst, int n) {
    const __m256i rbMask = _mm256_set1_epi32(0xff00ff);
    const __m256i gMask = _mm256_set1_epi32(0xff00);
    const __m256i ff = _mm256_set1_epi32(0xff);
    const __m256i alphaByte = _mm256_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
        if (_mm256_movemask_epi8(clear) == -1) continue;  // all clear: the row stays
        __m256i s1 = _mm256_and_si256(s, rbMask);
        s1 = _mm256_or_si256(_mm256_srli_epi32(s1, 16), _mm256_slli_epi32(s1, 16));
        const __m256i sg = _mm256_and_si256(s, gMask);
        const __m256i opaque = _mm256_or_si256(alphaByte, _mm256_or_si256(sg, s1));
        const __m256i full = _mm256_cmpeq_epi32(a, ff);
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(full) == -1) {  // all opaque
            _mm256_storeu_si256(out, opaque);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i d1 = _mm256_and_si256(d, rbMask);
        const __m256i dg = _mm256_and_si256(d, gMask);
        const __m256i da = _mm256_srli_epi32(d, 24);
        // The lanes wrap modulo 2^32 just as Uint32 does, and the mask removes the same stray
        // bits, so differences below zero need no care here either.
        const __m256i rb = _mm256_and_si256(
            _mm256_add_epi32(d1,
                             _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(s1, d1), a), 8)),
            rbMask);
        const __m256i g = _mm256_and_si256(
            _mm256_add_epi32(dg,
                             _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(sg, dg), a), 8)),
            gMask);
        const __m256i ra = _mm256_add_epi32(
            a, _mm256_srli_epi32(_mm256_mullo_epi32(da, _mm256_xor_si256(a, ff)), 8));
        const __m256i mixed = _mm256_or_si256(_mm256_or_si256(rb, g), _mm256_slli_epi32(ra, 24));
        // The mix falls short at alpha 255 (255 over 0 gives 254), so opaque pixels take the
        // swapped source instead.
        __m256i r = _mm256_blendv_epi8(mixed, opaque, full);
        // For clear pixels the mixed colours already equal the row's, but the alpha would drop by
        // one, so the whole pixel is put back.
        r = _mm256_blendv_epi8(r, d, clear);
        _mm256_storeu_si256(out, r);
    }
    for (; i < n; ++i) dst[i] = BlendOne(src[i], dst[i]);
}

// x / 255 rounded down, for x up to 255 * 255.
inline Uint32 Div255(Uint32 x) {
    // 0x8081 / 2^23 is just above 1 / 255. For 12800 the result is 50, as 12800 / 255 is 50.2. At
    // the top of the range, 65025 * 0x8081 is still below 2^31, so the product fits 32 bits.
    return (x * 0x8081u) >> 23;
}

// One tinted pixel: SDL's modulate (only what the tint changes), its multiply by alpha, its
// blend.
inline Uint32 BlendTintedOne(Uint32 s, Uint32 d, SDL_Color t, bool windowAlpha) {
    Uint32 sa = s >> 24, sr = (s >> 16) & 0xffu, sg = (s >> 8) & 0xffu, sb = s & 0xffu;
    const bool colour = t.r != 255 || t.g != 255 || t.b != 255;
    if (colour) sr = Div255(sr * t.r), sg = Div255(sg * t.g), sb = Div255(sb * t.b);
    // The tint's alpha goes in before the colours are multiplied by alpha, so they are scaled by
    // the final value.
    if (t.a != 255) sa = Div255(sa * t.a);
    if (sa < 255) sr = Div255(sr * sa), sg = Div255(sg * sa), sb = Div255(sb * sa);
    // Channel 200 over 100 with an opaque source and tint alpha 128: sa = 128, sr = 100, na = 127,
    // and the result is 100 + 49 = 149. A multiplied channel is at most sa and the row's share at
    // most na, so the sum stays within 255 and needs no mask.
    const Uint32 na = 255 - sa;
    const Uint32 r = sr + Div255(na * ((d >> 16) & 0xffu));
    const Uint32 g = sg + Div255(na * ((d >> 8) & 0xffu));
    const Uint32 b = sb + Div255(na * (d & 0xffu));
    // Without window alpha the byte is written as 0, even under a clear source pixel that leaves
    // the colours unchanged.
    const Uint32 a = windowAlpha ? sa + Div255(na * (d >> 24)) : 0;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Div255 in eight lanes, with the same factor, shift and input limit, so blocks and leftover
// pixels round alike.
__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
    return _mm256_srli_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(0x8081)), 23);
}

// Eight pixels of the window `d` under a colour already multiplied by its alpha (`r`, `g`,
// `b`, alpha `a`; `na` is 255 - a): each channel the colour plus the window's own times
// `na`, the window's alpha kept the same way where it has one.
__attribute__((target("avx2"), always_inline)) inline __m256i Over8(__m256i r, __m256i g,
                                                                    __m256i b, __m256i a,
                                                                    __m256i na, __m256i d,
                                                                    bool windowAlpha) {
    const __m256i ff = _mm256_set1_epi32(0xff);
    r = _mm256_add_epi32(
        r, Div255x8(_mm256_mullo_epi32(na, _mm256_and_si256(_mm256_srli_epi32(d, 16), ff))));
    g = _mm256_add_epi32(
        g, Div255x8(_mm256_mullo_epi32(na, _mm256_and_si256(_mm256_srli_epi32(d, 8), ff))));
    b = _mm256_add_epi32(b, Div255x8(_mm256_mullo_epi32(na, _mm256_and_si256(d, ff))));
    // Joined without masks, which relies on the caller: each colour channel must be no greater
    // than `a`, or a sum could pass 255 and spill into its neighbour.
    __m256i px =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), b);
    if (windowAlpha) {
        a = _mm256_add_epi32(a, Div255x8(_mm256_mullo_epi32(na, _mm256_srli_epi32(d, 24))));
        px = _mm256_or_si256(px, _mm256_slli_epi32(a, 24));
    }
    return px;
}

// BlendTintedOne for eight pixels at a time. Unlike the untinted rows it has no shortcut for clear
// or opaque blocks; the one formula is exact at both ends, since Div255(255 * x) is x.
__attribute__((target("avx2"))) void BlendTintedRowAvx2(const Uint32* src, Uint32* dst, int n,
                                                        SDL_Color t, bool windowAlpha) {
    const bool colour = t.r != 255 || t.g != 255 || t.b != 255;
    const bool alpha = t.a != 255;
    const __m256i ff = _mm256_set1_epi32(0xff);
    const __m256i tr = _mm256_set1_epi32(t.r), tg = _mm256_set1_epi32(t.g),
                  tb = _mm256_set1_epi32(t.b), ta = _mm256_set1_epi32(t.a);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(out);
        __m256i sa = _mm256_srli_epi32(s, 24);
        __m256i sr = _mm256_and_si256(_mm256_srli_epi32(s, 16), ff);
        __m256i sg = _mm256_and_si256(_mm256_srli_epi32(s, 8), ff);
        __m256i sb = _mm256_and_si256(s, ff);
        // Skipping a white tint only saves work; multiplying by 255 and dividing by 255 returns
        // the same channel.
        if (colour) {
            sr = Div255x8(_mm256_mullo_epi32(sr, tr));
            sg = Div255x8(_mm256_mullo_epi32(sg, tg));
            sb = Div255x8(_mm256_mullo_epi32(sb, tb));
        }
        if (alpha) sa = Div255x8(_mm256_mullo_epi32(sa, ta));
        // Multiplied by alpha where it is below 255 (at 255 the product divided is the same).
        sr = Div255x8(_mm256_mullo_epi32(sr, sa));
        sg = Div255x8(_mm256_mullo_epi32(sg, sa));
        sb = Div255x8(_mm256_mullo_epi32(sb, sa));
        _mm256_storeu_si256(out, Over8(sr, sg, sb, sa, _mm256_sub_epi32(ff, sa), d, windowAlpha));
    }
    for (; i < n; ++i) dst[i] = BlendTintedOne(src[i], dst[i], t, windowAlpha);
}

// One pixel of a blended fill: `pre` the colour already multiplied by its alpha.
inline Uint32 BlendFillOne(Uint32 d, Uint32 preR, Uint32 preG, Uint32 preB, Uint32 a,
                           bool windowAlpha) {
    // The colour's part is worked out once by the caller. Channel 200 at alpha 128 arrives as 100,
    // and over a row value of 255 gives 127 + 100 = 227.
    const Uint32 na = 255 - a;
    const Uint32 r = Div255(na * ((d >> 16) & 0xffu)) + preR;
    const Uint32 g = Div255(na * ((d >> 8) & 0xffu)) + preG;
    const Uint32 b = Div255(na * (d & 0xffu)) + preB;
    const Uint32 al = windowAlpha ? Div255(na * (d >> 24)) + a : 0;
    return (al << 24) | (r << 16) | (g << 8) | b;
}

// Colour and alpha are the same for the whole row, so they are spread into lanes once and only the
// row's pixels are loaded in the loop.
__attribute__((target("avx2"))) void BlendFillRowAvx2(Uint32* dst, int n, Uint32 preR, Uint32 preG,
                                                      Uint32 preB, Uint32 a, bool windowAlpha) {
    const __m256i na = _mm256_set1_epi32(int(255 - a));
    const __m256i pr = _mm256_set1_epi32(int(preR)), pg = _mm256_set1_epi32(int(preG)),
                  pb = _mm256_set1_epi32(int(preB)), pa = _mm256_set1_epi32(int(a));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(out);
        _mm256_storeu_si256(out, Over8(pr, pg, pb, pa, na, d, windowAlpha));
    }
    for (; i < n; ++i) dst[i] = BlendFillOne(dst[i], preR, preG, preB, a, windowAlpha);
}

}  // namespace

void BlendFillRowPlain(Uint32* dst, int n, SDL_Color c, bool windowAlpha) {
    const Uint32 a = c.a;
    const Uint32 preR = Div255(c.r * a), preG = Div255(c.g * a), preB = Div255(c.b * a);
    for (int i = 0; i < n; ++i) dst[i] = BlendFillOne(dst[i], preR, preG, preB, a, windowAlpha);
}

void BlendFillRow(Uint32* dst, int n, SDL_Color c, bool windowAlpha) {
    const Uint32 a = c.a;
    const Uint32 preR = Div255(c.r * a), preG = Div255(c.g * a), preB = Div255(c.b * a);
    // At alpha 255 the multiplied channels equal the colour's own, so a plain fill gives what the
    // blend would, on either path.
    if (a == 255) {
        // Nothing of the row shows through: every pixel becomes the colour.
        const Uint32 px = (windowAlpha ? 0xff000000u : 0u) | (preR << 16) | (preG << 8) | preB;
        std::fill(dst, dst + n, px);
    } else if (BlendRowsUseAvx2()) {
        BlendFillRowAvx2(dst, n, preR, preG, preB, a, windowAlpha);
    } else {
        BlendFillRowPlain(dst, n, c, windowAlpha);
    }
}

void BlendTintedRowPlain(const Uint32* src, Uint32* dst, int n, SDL_Color tint, bool windowAlpha) {
    for (int i = 0; i < n; ++i) dst[i] = BlendTintedOne(src[i], dst[i], tint, windowAlpha);
}

// The AVX2 function may be entered only after this check; on a processor without those
// instructions it would stop the program.
void BlendTintedRow(const Uint32* src, Uint32* dst, int n, SDL_Color tint, bool windowAlpha) {
    if (BlendRowsUseAvx2()) {
        BlendTintedRowAvx2(src, dst, n, tint, windowAlpha);
    } else {
        BlendTintedRowPlain(src, dst, n, tint, windowAlpha);
    }
}

namespace {

// A row's red and blue swapped, a piece at a time into `out` (at most CHUNK pixels).
constexpr int CHUNK = 64;
// `out` must have room for n pixels; nothing here checks it, and Swapped keeps n within its
// buffer.
inline void SwapRedBlue(const Uint32* src, Uint32* out, int n) {
    for (int i = 0; i < n; ++i) {
        const Uint32 s = src[i];
        // Alpha and green stay in place: 0x80112233 becomes 0x80332211.
        out[i] = (s & 0xff00ff00u) | ((s >> 16) & 0xffu) | ((s & 0xffu) << 16);
    }
}

// Lets a row function that expects the row's channel order take a source with red and blue the
// other way round. The source is const, so the swapped pixels go through a small stack buffer and
// no memory is allocated. Cutting a row is harmless because `row` blends each pixel on its own.
template <typename Row>
void Swapped(const Uint32* src, Uint32* dst, int n, Row row) {
    Uint32 buffer[CHUNK];
    for (int i = 0; i < n; i += CHUNK) {
        // The last piece may be short: n = 150 runs as 64, 64 and 22. For n of 0 or less the loop
        // does not run.
        const int k = n - i < CHUNK ? n - i : CHUNK;
        SwapRedBlue(src + i, buffer, k);
        row(buffer, dst + i, k);
    }
}

}  // namespace

// Only the pixels are swapped, not the tint: it is applied after the swap, so tint.r scales what
// ends up as the row's red.
void BlendTintedSwappedRow(const Uint32* src, Uint32* dst, int n, SDL_Color tint,
                           bool windowAlpha) {
    Swapped(src, dst, n,
            [&](const Uint32* s, Uint32* d, int k) { BlendTintedRow(s, d, k, tint, windowAlpha); });
}

void BlendTintedSwappedRowPlain(const Uint32* src, Uint32* dst, int n, SDL_Color tint,
                                bool windowAlpha) {
    Swapped(src, dst, n, [&](const Uint32* s, Uint32* d, int k) {
        BlendTintedRowPlain(s, d, k, tint, windowAlpha);
    });
}

void BlendSwappedRowPlain(const Uint32* src, Uint32* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = BlendOne(src[i], dst[i]);
}

void BlendSameOrderRowPlain(const Uint32* src, Uint32* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = BlendSameOne(src[i], dst[i]);
}

// Source and row must share one channel order, as opaque pixels are copied whole. BlendSwappedRow
// is the one for a source with red and blue exchanged.
void BlendSameOrderRow(const Uint32* src, Uint32* dst, int n) {
    if (BlendRowsUseAvx2()) {
        BlendSameOrderRowAvx2(src, dst, n);
    } else {
        BlendSameOrderRowPlain(src, dst, n);
    }
}

// Asked once and remembered. When it is false, DrawKept refuses untextured shapes, while textured
// ones, blended by BlendTintedRow, do not depend on it.
bool SameOrderBlendIsSdls() {
    static const bool mmx = SDL_HasMMX() == SDL_TRUE;
    return mmx;
}

// The one gate in front of the AVX2 rows. It is called for every row, so the processor is queried
// on the first call only and the answer kept in a static.
bool BlendRowsUseAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Not interchangeable with BlendTintedSwappedRow under a white tint, because the rounding differs:
// 255 over 0 at alpha 128 gives 127 here and 128 there.
void BlendSwappedRow(const Uint32* src, Uint32* dst, int n) {
    if (BlendRowsUseAvx2()) {
        BlendSwappedRowAvx2(src, dst, n);
    } else {
        BlendSwappedRowPlain(src, dst, n);
    }
}

}  // namespace mc::detail
