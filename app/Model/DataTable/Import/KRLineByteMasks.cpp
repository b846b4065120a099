/*
 * Sorts text into bit masks, 64 bytes to a window with bit i for byte i, and counts the line feeds
 * of text that holds no CR and no byte of 0x80 or more. Each job has a byte-by-byte form and, on
 * x86-64, forms that work on 16, 32 or 64 bytes at a time. The constructor chooses the mask form
 * once for the object, while the counter chooses on each call; both fall back to single bytes when
 * the processor cannot run the width asked for.
 */
#include "app/Model/DataTable/Import/KRLineByteMasks.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KR_LINE_MASKS_X86 1
#endif

namespace {

// Reads exactly 64 bytes for each window, so the caller must have `windows` * 64 readable bytes at
// `s`; a shorter tail is not handled here. The vector forms below give the same masks.
void classifyBytes(const KRLineByteMasks& k, const char* s, size_t windows, KRByteMasks* out) {
    for (size_t w = 0; w < windows; ++w, s += 64) {
        KRByteMasks m;
        for (unsigned i = 0; i < 64; ++i) {
            const char c = s[i];
            // The one is widened before the shift because i reaches 63, beyond what an int can
            // hold.
            const uint64_t bit = uint64_t(1) << i;
            if (c == '\r' || c == '\n') m.breaks |= bit;
            // The masks may overlap: a byte that is both a stop and special, such as a tab or a
            // space, sets its bit in both.
            if (c == ' ' || c == '"' || (c == '\t' && k.tabIsSpecial)) m.special |= bit;
            for (unsigned j = 0; j < k.stopCount; ++j)
                if (c == k.stops[j]) m.stops |= bit;
        }
        out[w] = m;
    }
}

#if KR_LINE_MASKS_X86
// Needs no target attribute, since SSE2 belongs to every x86-64 processor. The loads are unaligned
// ones, so `s` may start anywhere.
void classify16(const KRLineByteMasks& k, const char* s, size_t windows, KRByteMasks* out) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' '), quote = _mm_set1_epi8('"');
    // When tabs are not special this repeats the quote, so the loop makes the same comparisons
    // either way and needs no branch.
    const __m128i tab = k.tabIsSpecial ? _mm_set1_epi8('\t') : quote;
    __m128i stops[4];
    // Unused places repeat the last stop: two stops fill the four as 0, 1, 1, 1. With no stop the
    // unsigned subtraction would wrap, and the constructor keeps that case away from the vector
    // forms.
    for (unsigned j = 0; j < 4; ++j) stops[j] = _mm_set1_epi8(k.stops[std::min(j, k.stopCount - 1)]);
    for (size_t w = 0; w < windows; ++w, s += 64) {
        KRByteMasks m;
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * q));
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, quote)), _mm_cmpeq_epi8(v, tab));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, stops[0]), _mm_cmpeq_epi8(v, stops[1])),
                                              _mm_or_si128(_mm_cmpeq_epi8(v, stops[2]), _mm_cmpeq_epi8(v, stops[3])));
            // Places each quarter in the window's mask: byte 3 of the third quarter (q = 2)
            // becomes bit 35.
            const int shift = 16 * q;
            m.breaks |= uint64_t(unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))))
                        << shift;
            m.special |= uint64_t(unsigned(_mm_movemask_epi8(special))) << shift;
            m.stops |= uint64_t(unsigned(_mm_movemask_epi8(stop))) << shift;
        }
        out[w] = m;
    }
}

// The attribute lets this function use AVX2 whatever the rest of the build targets. It may be
// called only where runs() has confirmed that width, or the processor meets instructions it does
// not know.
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
            // The cast to uint32_t matters: a match in byte 31 makes the int negative, and
            // widening it directly would set bits 32 to 63 as well.
            m.breaks |= uint64_t(uint32_t(_mm256_movemask_epi8(breaks))) << shift;
            m.special |= uint64_t(uint32_t(_mm256_movemask_epi8(special))) << shift;
            m.stops |= uint64_t(uint32_t(_mm256_movemask_epi8(stop))) << shift;
        }
        out[w] = m;
    }
}

// Here a comparison yields a 64-bit mask directly, so a window takes one load and no shifting.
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

// The count's bytes from `p` on, one at a time, after `count` LFs, the last
// told at `last`; `quoted` when a quote was seen before `p`.
bool countRestOfLineFeeds(const char* t, int64_t p, int64_t to, int64_t gap, int64_t count, int64_t last, bool quoted,
                          int64_t& lines, bool& quotes) {
    // Also finishes the vector forms, whose last bytes do not fill a window. The outputs are
    // written only on success; a refusal leaves `lines` and `quotes` as they were.
    for (; p < to; ++p) {
        const auto c = static_cast<unsigned char>(t[p]);
        if (c == '\r' || c >= 0x80) return false;
        if (c == '\n') {
            ++count;
            // The limit is 64 below `gap` to match the window-based test. With a gap of 1000, an
            // LF 935 bytes after the last one passes and one at 936 refuses the text.
            if (p - last >= gap - 64) return false;
            last = p;
        }
        quoted = quoted || c == '"';
    }
    // The text after the last LF must keep within the limit too, though it is not counted as a
    // line. A gap of 64 or less therefore refuses any range, even an empty one.
    if (to - last >= gap - 64) return false;
    lines = count;
    quotes = quoted;
    return true;
}

bool countLineFeedsBytes(const char* t, int64_t from, int64_t to, int64_t gap, int64_t& lines, bool& quotes) {
    // The first line is measured from `from`, as if a break lay there.
    return countRestOfLineFeeds(t, from, to, gap, 0, from, false, lines, quotes);
}

#if KR_LINE_MASKS_X86
// The window at `p` holds an LF: whether the one before it lay near enough.
inline bool noteLineFeedWindow(int64_t p, int64_t gap, int64_t& last) {
    // Both positions are window starts, not the LFs themselves, which may lie up to 63 bytes
    // further on. With a gap of 1000, windows 935 apart pass and their LFs are at most 998 apart,
    // still below the gap. Near the limit this can decide differently from the byte form.
    if (p - last >= gap - 64) return false;
    last = p;
    return true;
}

bool countLineFeeds16(const char* t, int64_t from, int64_t to, int64_t gap, int64_t& lines, bool& quotes) {
    int64_t count = 0, last = from, p = from;
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), quote = _mm_set1_epi8('"');
    __m128i quoteSeen = _mm_setzero_si128();
    // The LFs are counted in the bytes of `counted` (at most 4 a byte for
    // each 64 bytes), summed before a byte could pass 255.
    __m128i counted = _mm_setzero_si128();
    int rounds = 0;
    const auto sumCounted = [&] {
        // Adds the bytes of each half into a 64-bit sum, and the two halves are then added to the
        // count.
        const __m128i sums = _mm_sad_epu8(counted, _mm_setzero_si128());
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
        counted = _mm_setzero_si128();
        rounds = 0;
    };
    for (; p + 64 <= to; p += 64) {
        __m128i v[4];
        for (int k = 0; k < 4; ++k) v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p + 16 * k));
        // A CR, or a high bit (a byte of 0x80 or more), anywhere in the 64 bytes.
        const __m128i any = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
        const __m128i crs = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v[0], cr), _mm_cmpeq_epi8(v[1], cr)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v[2], cr), _mm_cmpeq_epi8(v[3], cr)));
        // The movemask takes each byte's top bit, which is set in bytes of 0x80 or more and in the
        // 0xFF of a CR match, so one test covers both.
        if (_mm_movemask_epi8(_mm_or_si128(any, crs))) return false;
        for (int k = 0; k < 4; ++k) quoteSeen = _mm_or_si128(quoteSeen, _mm_cmpeq_epi8(v[k], quote));
        __m128i lfs[4];
        for (int k = 0; k < 4; ++k) lfs[k] = _mm_cmpeq_epi8(v[k], lf);  // -1 where an LF is
        // Matches are -1, so subtracting their sum adds between 0 and 4 to each byte counter.
        counted = _mm_sub_epi8(counted, _mm_add_epi8(_mm_add_epi8(lfs[0], lfs[1]), _mm_add_epi8(lfs[2], lfs[3])));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lfs[0], lfs[1]), _mm_or_si128(lfs[2], lfs[3]))) &&
            !noteLineFeedWindow(p, gap, last))
            return false;
        // 63 rounds of at most 4 reach 252; a 64th could reach 256 and wrap a byte to 0.
        if (++rounds == 63) sumCounted();
    }
    // Collects the rounds since the last full 63 before the tail goes on from `count`.
    sumCounted();
    return countRestOfLineFeeds(t, p, to, gap, count, last, _mm_movemask_epi8(quoteSeen) != 0, lines, quotes);
}

// The wider forms take each window's LFs as a mask and count its bits:
// what a window of 64 bytes at `p` gives, as masks of its CRs and high
// bytes (`bad`), its quotes and its LFs; false where the text is no plain one.
struct LineFeedTally {
    // `last` must be started at the range's beginning, which the callers do with {0, from, 0};
    // left at 0 it would measure the first line from the start of the text.
    int64_t count = 0, last = 0;
    uint64_t quoted = 0;
    [[gnu::always_inline]] bool take(int64_t p, uint64_t bad, uint64_t quotes, uint64_t lfs, int64_t gap) {
        if (bad) return false;
        quoted |= quotes;
        if (lfs) {
            // LFs within one window need no distance check among themselves, being at most 63
            // bytes apart.
            count += __builtin_popcountll(lfs);
            if (!noteLineFeedWindow(p, gap, last)) return false;
        }
        return true;
    }
    bool rest(const char* t, int64_t p, int64_t to, int64_t gap, int64_t& lines, bool& quotes) const {
        // `last` is a window start here, so the tail's distances come out too long rather than too
        // short, and a doubtful case is refused.
        return countRestOfLineFeeds(t, p, to, gap, count, last, quoted != 0, lines, quotes);
    }
};

// The high bits of two 32-byte vectors as one mask, the first the lowest.
[[gnu::target("avx2"), gnu::always_inline]] inline uint64_t mask(__m256i low, __m256i high) {
    // The shift binds before the OR: the first byte of `high` becomes bit 32.
    return uint64_t(uint32_t(_mm256_movemask_epi8(low))) | uint64_t(uint32_t(_mm256_movemask_epi8(high))) << 32;
}

[[gnu::target("avx2,popcnt")]] bool countLineFeeds32(const char* t, int64_t from, int64_t to, int64_t gap,
                                                      int64_t& lines, bool& quotes) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), quote = _mm256_set1_epi8('"');
    LineFeedTally tally{0, from, 0};
    int64_t p = from;
    for (; p + 64 <= to; p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + p + 32));
        // The high bits of the bytes themselves, and the CRs.
        const uint64_t bad = mask(_mm256_or_si256(a, _mm256_cmpeq_epi8(a, cr)), _mm256_or_si256(b, _mm256_cmpeq_epi8(b, cr)));
        if (!tally.take(p, bad, mask(_mm256_cmpeq_epi8(a, quote), _mm256_cmpeq_epi8(b, quote)),
                        mask(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(b, lf)), gap))
            return false;
    }
    return tally.rest(t, p, to, gap, lines, quotes);
}

[[gnu::target("avx512bw,popcnt")]] bool countLineFeeds64(const char* t, int64_t from, int64_t to, int64_t gap,
                                                          int64_t& lines, bool& quotes) {
    const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n'), quote = _mm512_set1_epi8('"');
    LineFeedTally tally{0, from, 0};
    int64_t p = from;
    for (; p + 64 <= to; p += 64) {
        const __m512i v = _mm512_loadu_si512(t + p);
        // _mm512_movepi8_mask collects the bytes' top bits, so CRs and bytes of 0x80 or more
        // arrive together as `bad`.
        if (!tally.take(p, _mm512_cmpeq_epi8_mask(v, cr) | _mm512_movepi8_mask(v), _mm512_cmpeq_epi8_mask(v, quote),
                        _mm512_cmpeq_epi8_mask(v, lf), gap))
            return false;
    }
    return tally.rest(t, p, to, gap, lines, quotes);
}
#endif

}  // namespace

// False means that the text is not plain or a line comes too near the gap, not that it has no
// lines: a short range without an LF gives true with `lines` 0. The caller needs another way to
// count after false.
bool KRLineByteMasks::countPlainLineFeeds(const char* t, int64_t from, int64_t to, int64_t gap, int64_t& lines,
                                          bool& quotes, Width width) {
    // Dispatching a width the processor lacks would end in an illegal instruction, so it becomes
    // the byte form first.
    if (!runs(width)) width = Width::Bytes;
#if KR_LINE_MASKS_X86
    switch (width) {
        case Width::Vector64: return countLineFeeds64(t, from, to, gap, lines, quotes);
        case Width::Vector32: return countLineFeeds32(t, from, to, gap, lines, quotes);
        case Width::Vector16: return countLineFeeds16(t, from, to, gap, lines, quotes);
        case Width::Bytes: break;
    }
#endif
    return countLineFeedsBytes(t, from, to, gap, lines, quotes);
}

// Tried from the widest down and kept in a static, so the processor is asked on the first call
// only.
KRLineByteMasks::Width KRLineByteMasks::widest() {
    static const Width width = [] {
        for (Width w : {Width::Vector64, Width::Vector32, Width::Vector16})
            if (runs(w)) return w;
        return Width::Bytes;
    }();
    return width;
}

// The guard for every call of a vector form: a new width needs its processor test here as well as
// its place in the two dispatches.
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

// At most four separators are kept, the number the vector forms compare with.
KRLineByteMasks::KRLineByteMasks(std::string_view separators, bool tabIsSpecial, Width width)
    : tabIsSpecial(tabIsSpecial) {
    stopCount = unsigned(std::min<size_t>(separators.size(), 4));
    std::copy_n(separators.data(), stopCount, stops);
    // The width is settled before the choice below, so the later tests can only pick a form that
    // runs here and has at least one stop.
    if (stopCount == 0 || !runs(width)) width = Width::Bytes;
    classify_ = classifyBytes;
#if KR_LINE_MASKS_X86
    if (width == Width::Vector16) classify_ = classify16;
    if (width == Width::Vector32) classify_ = classify32;
    if (width == Width::Vector64) classify_ = classify64;
#endif
}
