// Rows of pixels blended as SDL's software renderer blends them (see detail/pixel_rows.h).
#include "platform/render/detail/pixel_rows.h"

#include <immintrin.h>

namespace mc::detail {

namespace {

// One pixel: red and blue swapped into the row's order and mixed together in one multiply
// (they sit 16 bits apart), green in another; the row's alpha byte as SDL leaves it.
inline Uint32 BlendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    Uint32 s1 = s & 0xff00ffu;
    s1 = (s1 >> 16) | (s1 << 16);
    const Uint32 sg = s & 0xff00u;
    if (a == 255) return 0xff000000u | sg | s1;
    const Uint32 d1 = d & 0xff00ffu;
    const Uint32 dg = d & 0xff00u;
    const Uint32 da = d >> 24;
    const Uint32 rb = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ffu;
    const Uint32 g = (dg + ((sg - dg) * a >> 8)) & 0xff00u;
    const Uint32 ra = a + (da * (a ^ 0xffu) >> 8);
    return rb | g | (ra << 24);
}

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
        __m256i r = _mm256_blendv_epi8(mixed, opaque, full);
        r = _mm256_blendv_epi8(r, d, clear);
        _mm256_storeu_si256(out, r);
    }
    for (; i < n; ++i) dst[i] = BlendOne(src[i], dst[i]);
}

}  // namespace

void BlendSwappedRowPlain(const Uint32* src, Uint32* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = BlendOne(src[i], dst[i]);
}

bool BlendRowsUseAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

void BlendSwappedRow(const Uint32* src, Uint32* dst, int n) {
    if (BlendRowsUseAvx2()) {
        BlendSwappedRowAvx2(src, dst, n);
    } else {
        BlendSwappedRowPlain(src, dst, n);
    }
}

}  // namespace mc::detail
