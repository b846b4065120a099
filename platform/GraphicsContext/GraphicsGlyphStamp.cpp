#include "platform/GraphicsContext/GraphicsGlyphStamp.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// Every sixteen bytes are worked out, also where nothing changes (zero
// coverage, or a full mask: m + c − m·c/255 is 255 for m = 255): crowded
// labels leave the mask partly full in no order the processor could guess,
// and a test that waits for the mask's bytes costs more than the arithmetic
// it saves.
namespace platform::glyphstamp {

namespace {

#if !defined(__SSE2__)
inline unsigned times(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
inline uint8_t over(unsigned m, unsigned c) { return uint8_t(m + c - times(m, c)); }
#endif

#if defined(__SSE2__)
// times() on eight 16-bit lanes.
inline __m128i times8(__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Eight coverages c over eight mask values m, as 16-bit lanes.
inline __m128i over8(__m128i m, __m128i c, __m128i alpha, bool translucent) {
    if (translucent) c = times8(c, alpha);
    return _mm_sub_epi16(_mm_add_epi16(m, c), times8(m, c));
}
#endif

#if defined(__x86_64__)
// times() on sixteen 16-bit lanes: (t + (t >> 8)) >> 8 is (t · 257) >> 16
// for every t up to 255 · 255 + 128, one multiplication of the high halves.
__attribute__((target("avx2"))) inline __m256i times16(__m256i a, __m256i b) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Sixteen coverages from `from` over the sixteen mask bytes at `to`.
__attribute__((target("avx2"))) inline __m128i over16(const uint8_t* from, const uint8_t* to, __m256i alpha,
                                                      bool translucent) {
    __m256i c = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    const __m256i m = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to)));
    if (translucent) c = times16(c, alpha);
    const __m256i r = _mm256_sub_epi16(_mm256_add_epi16(m, c), times16(m, c));
    return _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
}

// Sixteen bytes of a row in one register of 16-bit lanes, where the
// processor has the wider registers: half the arithmetic, no unpacking.
// Two rows go at once, so that the one's arithmetic fills the other's wait.
__attribute__((target("avx2"))) void stampRowsWide(uint8_t* to, long toStride, const uint8_t* from, long fromStride,
                                                   long rows, long n, unsigned a) {
    const __m256i alpha = _mm256_set1_epi16(short(a));
    const bool translucent = a != 255;
    long y = 0;
    for (; y + 1 < rows; y += 2, to += 2 * toStride, from += 2 * fromStride)
        for (long x = 0; x < n; x += 16) {
            const __m128i r0 = over16(from + x, to + x, alpha, translucent);
            const __m128i r1 = over16(from + fromStride + x, to + toStride + x, alpha, translucent);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), r0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + toStride + x), r1);
        }
    if (y < rows)
        for (long x = 0; x < n; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), over16(from + x, to + x, alpha, translucent));
}

// times() on thirty-two 16-bit lanes.
__attribute__((target("avx512bw"))) inline __m512i times32(__m512i a, __m512i b) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(a, b), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

// Sixteen bytes at p and at p + stride, as 16-bit lanes.
__attribute__((target("avx512bw,avx512vl,avx2"))) inline __m512i two(const uint8_t* p, long stride) {
    return _mm512_cvtepu8_epi16(
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + stride)), 1));
}

// Sixteen bytes of two rows in one register of 16-bit lanes, where the
// processor has the widest registers: glyphs are mostly sixteen columns
// wide, so the rows go two at a time (an odd last row as above).
__attribute__((target("avx512bw,avx512vl,avx2"))) void stampRowsWidest(uint8_t* to, long toStride,
                                                                       const uint8_t* from, long fromStride,
                                                                       long rows, long n, unsigned a) {
    const __m512i alpha = _mm512_set1_epi16(short(a));
    const bool translucent = a != 255;
    long y = 0;
    for (; y + 1 < rows; y += 2, to += 2 * toStride, from += 2 * fromStride)
        for (long x = 0; x < n; x += 16) {
            __m512i c = two(from + x, fromStride);
            const __m512i m = two(to + x, toStride);
            if (translucent) c = times32(c, alpha);
            // Every lane is at most 255: narrowing keeps it.
            const __m256i r = _mm512_cvtepi16_epi8(_mm512_sub_epi16(_mm512_add_epi16(m, c), times32(m, c)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm256_castsi256_si128(r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + toStride + x), _mm256_extracti128_si256(r, 1));
        }
    if (y < rows) stampRowsWide(to, toStride, from, fromStride, rows - y, n, a);
}
#endif

}  // namespace

void stampRows(uint8_t* to, long toStride, const uint8_t* from, long fromStride, long rows, long n, unsigned a) {
#if defined(__x86_64__)
    static const bool widest = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                               __builtin_cpu_supports("avx2");
    if (widest) return stampRowsWidest(to, toStride, from, fromStride, rows, n, a);
#endif
    stampRowsWithoutTheWidest(to, toStride, from, fromStride, rows, n, a);
}

void stampRowsWithoutTheWidest(uint8_t* to, long toStride, const uint8_t* from, long fromStride, long rows, long n,
                               unsigned a) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) return stampRowsWide(to, toStride, from, fromStride, rows, n, a);
#endif
    stampRowsNarrow(to, toStride, from, fromStride, rows, n, a);
}

void stampRowsNarrow(uint8_t* to, long toStride, const uint8_t* from, long fromStride, long rows, long n,
                     unsigned a) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi16(short(a));
    const bool translucent = a != 255;
    for (long y = 0; y < rows; ++y, to += toStride, from += fromStride)
        for (long x = 0; x < n; x += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            const __m128i low = over8(_mm_unpacklo_epi8(m, zero), _mm_unpacklo_epi8(c, zero), alpha, translucent);
            const __m128i high = over8(_mm_unpackhi_epi8(m, zero), _mm_unpackhi_epi8(c, zero), alpha, translucent);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
        }
#else
    for (long y = 0; y < rows; ++y, to += toStride, from += fromStride)
        for (long x = 0; x < n; ++x) to[x] = over(to[x], a == 255 ? from[x] : times(from[x], a));
#endif
}

}  // namespace platform::glyphstamp
