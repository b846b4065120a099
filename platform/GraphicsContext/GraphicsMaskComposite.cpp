#include "platform/GraphicsContext/GraphicsMaskComposite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::maskcomposite {

namespace {

// x·a/255 rounded as the library rounds it: t = x·a + 128, (t + t/256)/256.
inline unsigned scaleByte(unsigned x, unsigned a) {
    const unsigned t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t compositePixel(uint32_t d, uint32_t c, unsigned m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned v = scaleByte((c >> shift) & 0xff, m) + scaleByte((d >> shift) & 0xff, 255 - m);
        out |= uint32_t(std::min(v, 255u)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// scaleByte on eight 16-bit lanes.
inline __m128i scaleLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels' channels (16-bit lanes) through their two mask values, each spread over its four lanes.
inline __m128i compositeLanes(__m128i d, __m128i c, __m128i m) {
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), m);
    return _mm_add_epi16(scaleLanes(c, m), scaleLanes(d, rest));
}
#endif

}  // namespace

uint32_t pixelOfColour(double red, double green, double blue) {
    // Painted by the library itself, so that its conversion of the colour holds.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, red, green, blue, 1);
    cairo_paint(cr);
    cairo_surface_flush(s);
    uint32_t pixel = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        std::memcpy(&pixel, cairo_image_surface_get_data(s), sizeof pixel);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return pixel;
}

#if defined(__x86_64__)
namespace {

// scaleByte on sixteen 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i scaleWideLanes(__m256i x, __m256i a) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels through their eight mask bytes, each spread over the four
// channels of its pixel by `spread`; c16 is the colour's channels as lanes.
__attribute__((target("avx2"))) inline void compositeEight(uint32_t* p, const uint8_t* from, __m256i colours,
                                                           __m256i c16, __m256i spread) {
    uint64_t eight;
    std::memcpy(&eight, from, 8);
    if (eight == 0) return;
    if (eight == ~uint64_t(0)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), colours);
        return;
    }
    const __m256i zero = _mm256_setzero_si256(), all = _mm256_set1_epi16(255);
    const __m256i m = _mm256_shuffle_epi8(_mm256_set1_epi64x(int64_t(eight)), spread);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i mLow = _mm256_unpacklo_epi8(m, zero), mHigh = _mm256_unpackhi_epi8(m, zero);
    const __m256i low = _mm256_add_epi16(scaleWideLanes(c16, mLow),
                                         scaleWideLanes(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(all, mLow)));
    const __m256i high = _mm256_add_epi16(scaleWideLanes(c16, mHigh),
                                          scaleWideLanes(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(all, mHigh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(low, high));
}

// Eight pixels at once, where the processor has the wider registers.
__attribute__((target("avx2"))) void compositeRowWide(uint32_t* to, const uint8_t* from, long n, uint32_t colour) {
    const __m256i colours = _mm256_set1_epi32(int(colour));
    const __m256i c16 = _mm256_unpacklo_epi8(colours, _mm256_setzero_si256());
    // Per half of the register: bytes 0–3, then 4–7, each four times.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6,
                                            6, 6, 7, 7, 7, 7);
    long x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m256i m32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        if (_mm256_testz_si256(m32, m32)) continue;  // most of a text's mask is empty
        for (long q = 0; q < 32; q += 8) compositeEight(to + x + q, from + x + q, colours, c16, spread);
    }
    for (; x + 8 <= n; x += 8) compositeEight(to + x, from + x, colours, c16, spread);
    // The last few pixels here too: a call into the narrower registers' code
    // from this one costs more than the pixels (the switch between the two
    // kinds of instructions).
    for (; x < n; ++x)
        if (const unsigned m = from[x]) to[x] = m == 255 ? colour : compositePixel(to[x], colour, m);
}

#define AMBREL_WIDEST __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

// scaleByte on thirty-two 16-bit lanes.
AMBREL_WIDEST inline __m512i scaleWidestLanes(__m512i x, __m512i a) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(x, a), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

// Sixteen pixels through their sixteen mask bytes; `spread` gives each of
// the register's four quarters the four mask bytes of its pixels.
AMBREL_WIDEST inline void compositeSixteen(uint32_t* p, const uint8_t* from, __m512i colours, __m512i c16,
                                           __m512i spread) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    if (_mm_testz_si128(sixteen, sixteen)) return;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(-1))) == 0xffff) {
        _mm512_storeu_si512(p, colours);
        return;
    }
    const __m512i zero = _mm512_setzero_si512(), all = _mm512_set1_epi16(255);
    const __m512i m = _mm512_shuffle_epi8(_mm512_broadcast_i32x4(sixteen), spread);
    const __m512i d = _mm512_loadu_si512(p);
    const __m512i mLow = _mm512_unpacklo_epi8(m, zero), mHigh = _mm512_unpackhi_epi8(m, zero);
    const __m512i low = _mm512_add_epi16(scaleWidestLanes(c16, mLow),
                                         scaleWidestLanes(_mm512_unpacklo_epi8(d, zero), _mm512_sub_epi16(all, mLow)));
    const __m512i high = _mm512_add_epi16(
        scaleWidestLanes(c16, mHigh), scaleWidestLanes(_mm512_unpackhi_epi8(d, zero), _mm512_sub_epi16(all, mHigh)));
    _mm512_storeu_si512(p, _mm512_packus_epi16(low, high));
}

// Over pixels of one colour (a grid's stripe under its text) each channel
// of the result depends on the mask value alone: the 256 results of each
// channel, made with the same sums.
struct GroundTables {
    uint32_t ground = 0, colour = 0;
    bool made = false;
    alignas(64) uint8_t channel[4][256];

    void make(uint32_t d, uint32_t c) {
        for (int k = 0; k < 4; ++k) {
            const unsigned ck = (c >> (8 * k)) & 0xff, dk = (d >> (8 * k)) & 0xff;
            for (unsigned m = 0; m < 256; ++m)
                channel[k][m] = uint8_t(std::min(255u, scaleByte(ck, m) + scaleByte(dk, 255 - m)));
        }
        ground = d, colour = c, made = true;
    }
};

// The tables of a ground and colour; a few (the stripes, the selection) are kept per thread.
const GroundTables& groundTablesFor(uint32_t ground, uint32_t colour) {
    constexpr unsigned kKept = 4;
    thread_local GroundTables kept[kKept];
    thread_local unsigned next = 0;
    for (const GroundTables& t : kept)
        if (t.made && t.ground == ground && t.colour == colour) return t;
    GroundTables& t = kept[next++ % kKept];
    t.make(ground, colour);
    return t;
}

// Whether the 64 pixels at p are all `ground`.
AMBREL_WIDEST inline bool allOfGround(const uint32_t* p, __m512i ground) {
    // (a ^ g) | (b ^ g) in one instruction.
    constexpr int kEitherDiffers = 0x7e;
    const __m512i ab = _mm512_ternarylogic_epi32(_mm512_loadu_si512(p), _mm512_loadu_si512(p + 16), ground, kEitherDiffers);
    const __m512i cd =
        _mm512_ternarylogic_epi32(_mm512_loadu_si512(p + 32), _mm512_loadu_si512(p + 48), ground, kEitherDiffers);
    const __m512i any = _mm512_or_si512(ab, cd);
    return _mm512_test_epi32_mask(any, any) == 0;
}

// 64 bytes of a 256-byte table, at the 64 indices.
AMBREL_WIDEST inline __m512i lookupBytes(const uint8_t* table, __m512i index) {
    const auto* t = reinterpret_cast<const __m512i*>(table);
    const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(t), index, _mm512_load_si512(t + 1));
    const __m512i high = _mm512_permutex2var_epi8(_mm512_load_si512(t + 2), index, _mm512_load_si512(t + 3));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// 64 pixels all of the tables' ground, through their 64 mask bytes: each
// channel looked up, then the channels put together into pixels.
AMBREL_WIDEST inline void compositeOverGround(uint32_t* p, __m512i mask, const GroundTables& t) {
    const __m512i b = lookupBytes(t.channel[0], mask), g = lookupBytes(t.channel[1], mask);
    const __m512i r = lookupBytes(t.channel[2], mask), a = lookupBytes(t.channel[3], mask);
    const __m512i bgLow = _mm512_unpacklo_epi8(b, g), bgHigh = _mm512_unpackhi_epi8(b, g);
    const __m512i raLow = _mm512_unpacklo_epi8(r, a), raHigh = _mm512_unpackhi_epi8(r, a);
    // Within each quarter of the register (16 pixels): its pixels 0–3, 4–7, 8–11 and 12–15.
    const __m512i q0 = _mm512_unpacklo_epi16(bgLow, raLow), q1 = _mm512_unpackhi_epi16(bgLow, raLow);
    const __m512i q2 = _mm512_unpacklo_epi16(bgHigh, raHigh), q3 = _mm512_unpackhi_epi16(bgHigh, raHigh);
    // The quarters put back in the pixels' order.
    const __m512i x0 = _mm512_shuffle_i64x2(q0, q1, _MM_SHUFFLE(1, 0, 1, 0));
    const __m512i x1 = _mm512_shuffle_i64x2(q2, q3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m512i x2 = _mm512_shuffle_i64x2(q0, q1, _MM_SHUFFLE(3, 2, 3, 2));
    const __m512i x3 = _mm512_shuffle_i64x2(q2, q3, _MM_SHUFFLE(3, 2, 3, 2));
    _mm512_storeu_si512(p, _mm512_shuffle_i64x2(x0, x1, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm512_storeu_si512(p + 16, _mm512_shuffle_i64x2(x0, x1, _MM_SHUFFLE(3, 1, 3, 1)));
    _mm512_storeu_si512(p + 32, _mm512_shuffle_i64x2(x2, x3, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm512_storeu_si512(p + 48, _mm512_shuffle_i64x2(x2, x3, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Sixteen pixels at once, where the processor has the widest registers: the
// same sums in lanes twice as many, half the instructions of eight at a
// time; 64 pixels of one ground colour are looked up instead.
AMBREL_WIDEST void compositeRowWidest(uint32_t* to, const uint8_t* from, long n, uint32_t colour) {
    const __m512i colours = _mm512_set1_epi32(int(colour));
    const __m512i c16 = _mm512_unpacklo_epi8(colours, _mm512_setzero_si512());
    // Byte k of the register takes mask byte k / 4: the four channels of pixel k / 4.
    alignas(64) static constexpr uint8_t kSpread[64] = {
        0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  4,  5,  5,
        5,  5,  6,  6,  6,  6,  7,  7,  7,  7,  8,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10,
        11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15};
    const __m512i spread = _mm512_load_si512(kSpread);
    const GroundTables* tables = nullptr;
    long x = 0;
    for (; x + 64 <= n; x += 64) {
        const __m512i m64 = _mm512_loadu_si512(from + x);
        if (_mm512_test_epi8_mask(m64, m64) == 0) continue;  // most of a text's mask is empty
        if (const uint32_t ground = to[x]; allOfGround(to + x, _mm512_set1_epi32(int(ground)))) {
            if (!tables || tables->ground != ground) tables = &groundTablesFor(ground, colour);
            compositeOverGround(to + x, m64, *tables);
            continue;
        }
        for (long q = 0; q < 64; q += 16) compositeSixteen(to + x + q, from + x + q, colours, c16, spread);
    }
    for (; x + 16 <= n; x += 16) compositeSixteen(to + x, from + x, colours, c16, spread);
    if (x + 8 <= n) {
        const __m256i colours8 = _mm512_castsi512_si256(colours);
        compositeEight(to + x, from + x, colours8, _mm512_castsi512_si256(c16), _mm512_castsi512_si256(spread));
        x += 8;
    }
    for (; x < n; ++x)
        if (const unsigned m = from[x]) to[x] = m == 255 ? colour : compositePixel(to[x], colour, m);
}
#undef AMBREL_WIDEST

}  // namespace
#endif

void compositeRow(uint32_t* to, const uint8_t* from, long n, uint32_t colour) {
#if defined(__x86_64__)
    static const bool widest = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    if (widest) return compositeRowWidest(to, from, n, colour);
#endif
    compositeRowEight(to, from, n, colour);
}

void compositeRowEight(uint32_t* to, const uint8_t* from, long n, uint32_t colour) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) return compositeRowWide(to, from, n, colour);
#endif
    compositeRowNarrow(to, from, n, colour);
}

void compositeRowNarrow(uint32_t* to, const uint8_t* from, long n, uint32_t colour) {
    long x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set1_epi32(int(colour));
    const __m128i c16 = _mm_unpacklo_epi8(colours, zero);
    const auto fourPixels = [&](long at) {
        uint32_t four;
        std::memcpy(&four, from + at, 4);
        if (four == 0) return;
        uint32_t* p = to + at;
        if (four == ~uint32_t(0)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), colours);
            return;
        }
        // Each mask byte spread over the four channels of its pixel.
        __m128i m = _mm_cvtsi32_si128(int(four));
        m = _mm_unpacklo_epi8(m, m);
        m = _mm_unpacklo_epi16(m, m);  // m0 m0 m0 m0 m1 m1 m1 m1 ...
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = compositeLanes(_mm_unpacklo_epi8(d, zero), c16, _mm_unpacklo_epi8(m, zero));
        const __m128i high = compositeLanes(_mm_unpackhi_epi8(d, zero), c16, _mm_unpackhi_epi8(m, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
    };
    for (; x + 16 <= n; x += 16) {
        const __m128i m16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m16, zero)) == 0xffff) continue;  // most of a text's mask is empty
        for (long q = 0; q < 16; q += 4) fourPixels(x + q);
    }
    for (; x + 4 <= n; x += 4) fourPixels(x);
#endif
    for (; x < n; ++x)
        if (const unsigned m = from[x]) to[x] = m == 255 ? colour : compositePixel(to[x], colour, m);
}

std::optional<std::vector<PixelBox>> directBoxes(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return std::nullopt;
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    // No list for a clip that is not rectangles (without a clip, the whole image).
    std::optional<std::vector<PixelBox>> boxes;
    if (list->status == CAIRO_STATUS_SUCCESS) {
        boxes.emplace();
        const long W = cairo_image_surface_get_width(target), H = cairo_image_surface_get_height(target);
        const auto whole = [](double v, long& out) {
            const double r = std::nearbyint(v);
            if (!(std::abs(v - r) < 1e-6)) return false;
            out = long(r);
            return true;
        };
        for (int i = 0; i < list->num_rectangles && boxes; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            PixelBox b{};
            if (!whole(r.x * sx + ox, b.x0) || !whole(r.y * sy + oy, b.y0) || !whole((r.x + r.width) * sx + ox, b.x1) ||
                !whole((r.y + r.height) * sy + oy, b.y1)) {
                boxes.reset();
                break;
            }
            b.x0 = std::max(b.x0, 0L), b.y0 = std::max(b.y0, 0L), b.x1 = std::min(b.x1, W), b.y1 = std::min(b.y1, H);
            if (b.x0 < b.x1 && b.y0 < b.y1) boxes->push_back(b);
        }
    }
    cairo_rectangle_list_destroy(list);
    return boxes;
}

}  // namespace platform::maskcomposite
