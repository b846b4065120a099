#include "app/Model/DataTable/Import/KRLineByteMasks.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KR_LINE_MASKS_X86 1
#endif

namespace {

void classifyBytes(const KRLineByteMasks& k, const char* s, size_t windows, KRByteMasks* out) {
    for (size_t w = 0; w < windows; ++w, s += 64) {
        KRByteMasks m;
        for (unsigned i = 0; i < 64; ++i) {
            const char c = s[i];
            const uint64_t bit = uint64_t(1) << i;
            if (c == '\r' || c == '\n') m.breaks |= bit;
            if (c == ' ' || c == '"' || (c == '\t' && k.tabIsSpecial)) m.special |= bit;
            for (unsigned j = 0; j < k.stopCount; ++j)
                if (c == k.stops[j]) m.stops |= bit;
        }
        out[w] = m;
    }
}

#if KR_LINE_MASKS_X86
void classify16(const KRLineByteMasks& k, const char* s, size_t windows, KRByteMasks* out) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' '), quote = _mm_set1_epi8('"');
    const __m128i tab = k.tabIsSpecial ? _mm_set1_epi8('\t') : quote;
    __m128i stops[4];
    for (unsigned j = 0; j < 4; ++j) stops[j] = _mm_set1_epi8(k.stops[std::min(j, k.stopCount - 1)]);
    for (size_t w = 0; w < windows; ++w, s += 64) {
        KRByteMasks m;
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * q));
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, quote)), _mm_cmpeq_epi8(v, tab));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, stops[0]), _mm_cmpeq_epi8(v, stops[1])),
                                              _mm_or_si128(_mm_cmpeq_epi8(v, stops[2]), _mm_cmpeq_epi8(v, stops[3])));
            const int shift = 16 * q;
            m.breaks |= uint64_t(unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))))
                        << shift;
            m.special |= uint64_t(unsigned(_mm_movemask_epi8(special))) << shift;
            m.stops |= uint64_t(unsigned(_mm_movemask_epi8(stop))) << shift;
        }
        out[w] = m;
    }
}

[[gnu::target("avx2")]] void classify32(const KRLineByteMasks& k, const char* s, size_t windows, KRByteMasks* out) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i space = _mm256_set1_epi8(' '), quote = _mm256_set1_epi8('"');
    const __m256i tab = k.tabIsSpecial ? _mm256_set1_epi8('\t') : quote;
    __m256i stops[4];
    for (unsigned j = 0; j < 4; ++j) stops[j] = _mm256_set1_epi8(k.stops[std::min(j, k.stopCount - 1)]);
    for (size_t w = 0; w < windows; ++w, s += 64) {
        KRByteMasks m;
        for (int h = 0; h < 2; ++h) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * h));
            const __m256i special = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, space), _mm256_cmpeq_epi8(v, quote)),
                                                    _mm256_cmpeq_epi8(v, tab));
            const __m256i stop =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, stops[0]), _mm256_cmpeq_epi8(v, stops[1])),
                                _mm256_or_si256(_mm256_cmpeq_epi8(v, stops[2]), _mm256_cmpeq_epi8(v, stops[3])));
            const __m256i breaks = _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, lf));
            const int shift = 32 * h;
            m.breaks |= uint64_t(uint32_t(_mm256_movemask_epi8(breaks))) << shift;
            m.special |= uint64_t(uint32_t(_mm256_movemask_epi8(special))) << shift;
            m.stops |= uint64_t(uint32_t(_mm256_movemask_epi8(stop))) << shift;
        }
        out[w] = m;
    }
}

[[gnu::target("avx512bw")]] void classify64(const KRLineByteMasks& k, const char* s, size_t windows, KRByteMasks* out) {
    const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n');
    const __m512i space = _mm512_set1_epi8(' '), quote = _mm512_set1_epi8('"');
    const __m512i tab = k.tabIsSpecial ? _mm512_set1_epi8('\t') : quote;
    __m512i stops[4];
    for (unsigned j = 0; j < 4; ++j) stops[j] = _mm512_set1_epi8(k.stops[std::min(j, k.stopCount - 1)]);
    for (size_t w = 0; w < windows; ++w, s += 64) {
        const __m512i v = _mm512_loadu_si512(s);
        KRByteMasks m;
        m.breaks = _mm512_cmpeq_epi8_mask(v, cr) | _mm512_cmpeq_epi8_mask(v, lf);
        m.special = _mm512_cmpeq_epi8_mask(v, space) | _mm512_cmpeq_epi8_mask(v, quote) | _mm512_cmpeq_epi8_mask(v, tab);
        m.stops = _mm512_cmpeq_epi8_mask(v, stops[0]) | _mm512_cmpeq_epi8_mask(v, stops[1]) |
                  _mm512_cmpeq_epi8_mask(v, stops[2]) | _mm512_cmpeq_epi8_mask(v, stops[3]);
        out[w] = m;
    }
}
#endif

}  // namespace

KRLineByteMasks::Width KRLineByteMasks::widest() {
    static const Width width = [] {
        for (Width w : {Width::Vector64, Width::Vector32, Width::Vector16})
            if (runs(w)) return w;
        return Width::Bytes;
    }();
    return width;
}

bool KRLineByteMasks::runs(Width width) {
#if KR_LINE_MASKS_X86
    __builtin_cpu_init();  // may be asked before the library's own constructors ran
    switch (width) {
        case Width::Vector64: return __builtin_cpu_supports("avx512bw");
        case Width::Vector32: return __builtin_cpu_supports("avx2");
        case Width::Vector16:
        case Width::Bytes: return true;
    }
    return false;
#else
    return width == Width::Bytes;
#endif
}

KRLineByteMasks::KRLineByteMasks(std::string_view separators, bool tabIsSpecial, Width width)
    : tabIsSpecial(tabIsSpecial) {
    stopCount = unsigned(std::min<size_t>(separators.size(), 4));
    std::copy_n(separators.data(), stopCount, stops);
    if (stopCount == 0 || !runs(width)) width = Width::Bytes;
    classify_ = classifyBytes;
#if KR_LINE_MASKS_X86
    if (width == Width::Vector16) classify_ = classify16;
    if (width == Width::Vector32) classify_ = classify32;
    if (width == Width::Vector64) classify_ = classify64;
#endif
}
