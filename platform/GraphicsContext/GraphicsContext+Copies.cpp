// Copies of one small picture at many places (a scatter plot's markers):
// on a bitmap the picture is drawn once per sub-pixel phase and its pixels
// are composited at each place, in bands of rows on several threads; in a PDF it is one form object placed at
// each; elsewhere it is drawn at each place in turn.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/GraphicsMaskComposite.h"
#include "platform/Threads/ParallelParts.h"

namespace platform {

namespace {

std::atomic<uint64_t> picturesDrawn{0};

constexpr int kPhases = 16;                 // placements per pixel along each axis
constexpr long kMostPicturePixels = 65536;  // larger pictures are drawn at each place
// Transparent columns right of every picture, so that a row of a copy is
// composited in whole groups of four (or eight) pixels (a transparent pixel
// leaves its target as it was).
constexpr long kPictureMargin = 7;

// How user space maps to the pixels of an image target: one scale per axis
// and a shift, y down on the pixels.
struct PixelFrame {
    double xx = 1, yy = 1, x0 = 0, y0 = 0;  // pixel = (xx·u + x0, yy·v + y0), yy < 0
    long width = 0, height = 0;
    double userX = 1, userY = 1, deviceX = 1, deviceY = 1;  // xx = userX·deviceX, yy = userY·deviceY
    double x(double u) const { return xx * u + x0; }
    double y(double v) const { return yy * v + y0; }
};

std::optional<PixelFrame> pixelFrameOf(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy < 0)) return std::nullopt;
    PixelFrame f{m.xx * sx, m.yy * sy, m.x0 * sx + ox, m.y0 * sy + oy, cairo_image_surface_get_width(target),
                 cairo_image_surface_get_height(target), m.xx, m.yy, sx, sy};
    if (!std::isfinite(f.xx) || !std::isfinite(f.yy) || !std::isfinite(f.x0) || !std::isfinite(f.y0))
        return std::nullopt;
    return f;
}

long floorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A premultiplied pixel over another, rounded as the library's OVER rounds.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t back = 255 - (s >> 24);
    if (back == 0) return s;
    uint32_t rb = (d & 0x00ff00ffu) * back + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((d >> 8) & 0x00ff00ffu) * back + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    const uint32_t t = rb | ag;
    // The sums stay within a byte: a premultiplied source channel is at most its alpha.
    return s + t;
}

// The pictures of one placement each, drawn when first asked for.
class PhasePictures {
public:
    PhasePictures(const PixelFrame& f, double w, double h) : frame_(f), w_(w), h_(h) {
        width_ = long(std::ceil(w * f.xx)) + 1;
        height_ = long(std::ceil(-h * f.yy)) + 1;
    }
    ~PhasePictures() {
        for (cairo_surface_t* s : surfaces_)
            if (s) cairo_surface_destroy(s);
    }
    PhasePictures(const PhasePictures&) = delete;
    PhasePictures& operator=(const PhasePictures&) = delete;

    long width() const { return width_; }
    long height() const { return height_; }
    bool fits() const { return width_ > 0 && height_ > 0 && width_ * height_ <= kMostPicturePixels; }
    // Whether these are the pictures of a box of that size in a frame of the same scales.
    bool drawnFor(const PixelFrame& f, double w, double h) const {
        return w == w_ && h == h_ && f.userX == frame_.userX && f.userY == frame_.userY &&
               f.deviceX == frame_.deviceX && f.deviceY == frame_.deviceY;
    }
    // The picture whose box corner lies a/kPhases, b/kPhases of a pixel into
    // its first pixel, drawn by draw(picture) over a layer of the page's.
    cairo_surface_t* at(int a, int b, GraphicsContext::Impl& impl, GraphicsContext& page,
                        GraphicsContext::PictureDrawer draw, const void* picture);
    // The pixels of that picture that hold ink (after at() made it).
    const maskcomposite::PixelBox& inked(int a, int b) const { return inked_[size_t(a) * kPhases + size_t(b)]; }

private:
    PixelFrame frame_;
    double w_, h_;
    long width_ = 0, height_ = 0;
    std::vector<cairo_surface_t*> surfaces_ = std::vector<cairo_surface_t*>(kPhases * kPhases, nullptr);
    std::vector<maskcomposite::PixelBox> inked_ = std::vector<maskcomposite::PixelBox>(kPhases * kPhases);
};

// The smallest box of the picture's pixels that are not transparent (empty for none).
maskcomposite::PixelBox inkedBox(cairo_surface_t* s) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const long stride = cairo_image_surface_get_stride(s);
    const long w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    maskcomposite::PixelBox b{w, h, 0, 0};
    for (long y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (long x = 0; x < w; ++x)
            if (row[x]) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    }
    if (b.x0 >= b.x1) b = {0, 0, 0, 0};
    return b;
}

}  // namespace

// A context over a surface made here for a picture (a layer of the page's).
struct CopyPictureMaker {
    static std::unique_ptr<GraphicsContext> over(cairo_surface_t* s, double w, double h, const GraphicsContext& page,
                                                 const GraphicsContext::Impl& pageImpl) {
        std::unique_ptr<GraphicsContext> c(new GraphicsContext(GraphicsContext::Output::Layer, w, h));
        c->impl_->surface = cairo_surface_reference(s);
        c->impl_->cr = cairo_create(s);
        if (cairo_status(c->impl_->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_set_fill_rule(c->impl_->cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_line_width(c->impl_->cr, 1);
        cairo_set_miter_limit(c->impl_->cr, 10);
        c->impl_->allowsAntialiasing = pageImpl.allowsAntialiasing;
        c->impl_->states.back().shouldAntialias = pageImpl.state().shouldAntialias;
        c->toScreen_ = page.isDrawingToScreen();
        return c;
    }
    static cairo_t* cairoOf(GraphicsContext& c) { return c.impl_->cr; }
};

cairo_surface_t* PhasePictures::at(int a, int b, GraphicsContext::Impl& impl, GraphicsContext& page,
                                   GraphicsContext::PictureDrawer draw, const void* picture) {
    cairo_surface_t*& s = surfaces_[size_t(a) * kPhases + size_t(b)];
    if (s) return s;
    s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width_ + kPictureMargin), int(height_));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_set_device_scale(s, frame_.deviceX, frame_.deviceY);
    auto c = CopyPictureMaker::over(s, w_, h_, page, impl);
    if (!c) return nullptr;
    // The picture's box corner (0, h) at (a/kPhases, b/kPhases) pixels, y
    // up, in the page's user and device scales (what a drawing may look at).
    cairo_t* cr = CopyPictureMaker::cairoOf(*c);
    cairo_translate(cr, double(a) / kPhases / frame_.deviceX, double(b) / kPhases / frame_.deviceY);
    cairo_scale(cr, frame_.userX, frame_.userY);
    cairo_translate(cr, 0, -h_);
    draw(*c, picture);
    c.reset();
    cairo_surface_flush(s);
    // The margin holds nothing of the picture: what reached it is cut off, as the picture's edge cut it before.
    unsigned char* data = cairo_image_surface_get_data(s);
    const long stride = cairo_image_surface_get_stride(s);
    for (long y = 0; y < height_; ++y)
        std::memset(data + y * stride + width_ * 4, 0, size_t(kPictureMargin) * 4);
    cairo_surface_mark_dirty(s);
    inked_[size_t(a) * kPhases + size_t(b)] = inkedBox(s);
    ++picturesDrawn;
    return s;
}

namespace {

// n pixels of a picture over the target's. Four at a time where the processor
// has SSE2: the same sums per channel as over() (d·(255−a) + 128 folded by
// its high byte, then added to the source), so the same bytes; a transparent
// source pixel leaves its pixel as it was, and an opaque one replaces it.
inline void overRow(const uint32_t* s, uint32_t* d, long n) {
    long i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto channels = [&](__m128i source, __m128i target) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(target, _mm_sub_epi16(full, a)), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = channels(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(d4, zero));
        const __m128i hi = channels(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(d4, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(s4, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i)
        if (s[i]) d[i] = over(s[i], d[i]);
}

// Where a row of a copy is composited within a box: its first pixel, its
// count widened to whole groups of `group` pixels where the picture's margin
// (`room` pixels a row in all) and the box allow (the pixels added are
// transparent), and its rows; false when it misses the box.
struct CopyRows {
    long xa, n, ya, yb;
};

inline bool rowsIn(const maskcomposite::PixelBox& inked, long x, long y, const maskcomposite::PixelBox& b, long room,
                   long group, CopyRows& r) {
    const long xa = std::max(x + inked.x0, b.x0), xb = std::min(x + inked.x1, b.x1);
    r = {xa, xb - xa, std::max(y + inked.y0, b.y0), std::min(y + inked.y1, b.y1)};
    if (r.n <= 0) return false;
    const long whole = (r.n + group - 1) / group * group;
    if (xa + whole <= b.x1 && xa - x + whole <= room) r.n = whole;
    return r.ya < r.yb;
}

// A picture's inked pixels over the target's within the boxes, its first pixel at (x, y).
void compositeAt(const unsigned char* from, long fromStride, const maskcomposite::PixelBox& inked, long x, long y,
                 const std::vector<maskcomposite::PixelBox>& boxes, unsigned char* pixels, long stride) {
    CopyRows r{};
    for (const maskcomposite::PixelBox& b : boxes) {
        if (!rowsIn(inked, x, y, b, fromStride / 4, 4, r)) continue;
        for (long row = r.ya; row < r.yb; ++row)
            overRow(reinterpret_cast<const uint32_t*>(from + (row - y) * fromStride) + (r.xa - x),
                    reinterpret_cast<uint32_t*>(pixels + row * stride) + r.xa, r.n);
    }
}

#if defined(__x86_64__)
// The same eight pixels at a time where the processor has AVX2: the sums of
// overRow's in each 16-bit lane, so the same bytes.
__attribute__((target("avx2"))) inline void overRowWide(const uint32_t* s, uint32_t* d, long n) {
    long i = 0;
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
    auto channels = [&](__m256i source, __m256i target) __attribute__((target("avx2"))) {
        const __m256i a =
            _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(target, _mm256_sub_epi16(full, a)), half);
        return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    };
    for (; i + 8 <= n; i += 8) {
        const __m256i s8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i lo = channels(_mm256_unpacklo_epi8(s8, zero), _mm256_unpacklo_epi8(d8, zero));
        const __m256i hi = channels(_mm256_unpackhi_epi8(s8, zero), _mm256_unpackhi_epi8(d8, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_add_epi8(s8, _mm256_packus_epi16(lo, hi)));
    }
    overRow(s + i, d + i, n - i);
}

__attribute__((target("avx2"))) void compositeAtWide(const unsigned char* from, long fromStride,
                                                     const maskcomposite::PixelBox& inked, long x, long y,
                                                     const std::vector<maskcomposite::PixelBox>& boxes,
                                                     unsigned char* pixels, long stride) {
    CopyRows r{};
    for (const maskcomposite::PixelBox& b : boxes) {
        if (!rowsIn(inked, x, y, b, fromStride / 4, 8, r)) continue;
        for (long row = r.ya; row < r.yb; ++row)
            overRowWide(reinterpret_cast<const uint32_t*>(from + (row - y) * fromStride) + (r.xa - x),
                        reinterpret_cast<uint32_t*>(pixels + row * stride) + r.xa, r.n);
    }
}
#endif

// The same through the library, for targets it must composite onto itself
// (a group, a clip that is not whole pixels), with the context's alpha.
void paintAt(cairo_t* cr, cairo_surface_t* picture, long x, long y, double alpha) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(picture);
    // The picture has the target's device scale: its units are the target's device units.
    cairo_matrix_t toPicture;
    cairo_matrix_init(&toPicture, 1, 0, 0, 1, (ox - double(x)) / sx, (oy - double(y)) / sy);
    cairo_pattern_set_matrix(p, &toPicture);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Where a copy goes: its picture's first pixel and the placement of its
// box corner within it, to a sixteenth of a pixel; false when it misses the target.
struct CopyPlacement {
    int32_t x, y;  // within a copy's size of the target, whose sides the library keeps below 2^15
    uint8_t a, b;
};

// Rounded to the nearest whole number, halves away from zero (as std::lround
// rounds), inline: |v| < 1e12, so the truncation is exact and v − t exact too.
inline long roundedHalfAway(double v) {
    long t = static_cast<long>(v);
    const double rest = v - static_cast<double>(t);
    if (rest >= 0.5) ++t;
    else if (rest <= -0.5) --t;
    return t;
}

inline bool placementOf(const PixelFrame& f, double h, const GraphicsPoint& corner, long W, long H, CopyPlacement& p) {
    const double px = f.x(corner.x) * kPhases, py = f.y(corner.y + h) * kPhases;
    if (!(std::fabs(px) < 1e12) || !(std::fabs(py) < 1e12)) return false;
    const long qx = roundedHalfAway(px), qy = roundedHalfAway(py);
    const long x = floorDiv(qx, kPhases), y = floorDiv(qy, kPhases);
    if (x + W <= 0 || y + H <= 0 || x >= f.width || y >= f.height) return false;
    p = {int32_t(x), int32_t(y), uint8_t(qx - x * kPhases), uint8_t(qy - y * kPhases)};
    return true;
}

// The copies that land on the target, in order: placed in parts side by
// side, each part's from its first slot on (runs of begin, count).
struct PlacedCopies {
    std::unique_ptr<CopyPlacement[]> at;
    std::vector<std::pair<size_t, size_t>> runs;
    std::vector<char> used = std::vector<char>(kPhases * kPhases, 0);  // the placements met
};

// Copies per part when they are placed on several threads.
constexpr long kPlacementsPerPart = 32768;

PlacedCopies placedCopies(const PixelFrame& f, double h, const GraphicsPoint* corners, size_t count, long W, long H) {
    PlacedCopies out;
    out.at.reset(new CopyPlacement[count]);  // each slot is written before it is read
    const int parts = partsFor(int64_t(count), kPlacementsPerPart);
    out.runs.assign(size_t(parts), {0, 0});
    std::vector<std::vector<char>> used(size_t(parts), std::vector<char>(kPhases * kPhases, 0));
    runInParts(parts, [&](int part) {
        const size_t begin = count * size_t(part) / size_t(parts), end = count * size_t(part + 1) / size_t(parts);
        size_t slot = begin;
        std::vector<char>& mine = used[size_t(part)];
        for (size_t i = begin; i < end; ++i)
            if (placementOf(f, h, corners[i], W, H, out.at[slot])) {
                mine[size_t(out.at[slot].a) * kPhases + size_t(out.at[slot].b)] = 1;
                ++slot;
            }
        out.runs[size_t(part)] = {begin, slot - begin};
    });
    for (const std::vector<char>& mine : used)
        for (size_t k = 0; k < mine.size(); ++k) out.used[k] |= mine[k];
    return out;
}

// What the bands of rows composite: the copies and their pictures' pixels.
struct CopiesToComposite {
    const PlacedCopies& placed;
    const std::vector<const unsigned char*>& data;
    const std::vector<long>& strides;
    const PhasePictures& pictures;
    unsigned char* pixels;
    long stride;
};

// Every copy in order within a band's boxes (its rows from top to bottom),
// each through `Composite` (a direct call, made inline where it can be).
using CompositeAt = void (*)(const unsigned char*, long, const maskcomposite::PixelBox&, long, long,
                             const std::vector<maskcomposite::PixelBox>&, unsigned char*, long);
template <CompositeAt Composite>
__attribute__((always_inline)) inline void copiesOfBand(const CopiesToComposite& c, long top, long bottom,
                                                        const std::vector<maskcomposite::PixelBox>& boxes) {
    const long H = c.pictures.height();
    for (const auto& [begin, n] : c.placed.runs)
        for (const CopyPlacement *q = c.placed.at.get() + begin, *end = q + n; q < end; ++q) {
            if (q->y + H <= top || q->y >= bottom) continue;
            const size_t k = size_t(q->a) * kPhases + size_t(q->b);
            if (c.data[k])
                Composite(c.data[k], c.strides[k], c.pictures.inked(q->a, q->b), q->x, q->y, boxes, c.pixels, c.stride);
        }
}

void band(const CopiesToComposite& c, long top, long bottom, const std::vector<maskcomposite::PixelBox>& boxes) {
    copiesOfBand<compositeAt>(c, top, bottom, boxes);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void bandWide(const CopiesToComposite& c, long top, long bottom,
                                              const std::vector<maskcomposite::PixelBox>& boxes) {
    copiesOfBand<compositeAtWide>(c, top, bottom, boxes);
}
#endif

// What draws the copies' picture: the page's drawer and its argument.
struct PictureSource {
    GraphicsContext& page;
    GraphicsContext::PictureDrawer draw;
    const void* picture;
    cairo_surface_t* at(PhasePictures& pictures, int a, int b, GraphicsContext::Impl& impl) const {
        return pictures.at(a, b, impl, page, draw, picture);
    }
};

// Copies per band of rows when they are composited on several threads.
constexpr long kCopiesPerBand = 20000;

// Every copy straight onto the pixels in bands of rows side by side: each
// band takes every copy in order within its rows, so a pixel sees the same
// copies in the same order as one pass would give it. The copies are placed
// once, before the bands, and the pictures drawn first, once each (the
// library draws them on one thread).
void copiesInBands(GraphicsContext::Impl& impl, PhasePictures& pictures, const PictureSource& source,
                   const PixelFrame& f, double h, const GraphicsPoint* corners, size_t count,
                   const std::vector<maskcomposite::PixelBox>& boxes, unsigned char* pixels, long stride) {
    const PlacedCopies placed = placedCopies(f, h, corners, count, pictures.width(), pictures.height());
    std::vector<cairo_surface_t*> drawn(kPhases * kPhases, nullptr);
    for (int k = 0; k < kPhases * kPhases; ++k)
        if (placed.used[size_t(k)]) drawn[size_t(k)] = source.at(pictures, k / kPhases, k % kPhases, impl);
    std::vector<const unsigned char*> data(kPhases * kPhases, nullptr);
    std::vector<long> strides(kPhases * kPhases, 0);
    for (size_t k = 0; k < drawn.size(); ++k)
        if (drawn[k]) data[k] = cairo_image_surface_get_data(drawn[k]), strides[k] = cairo_image_surface_get_stride(drawn[k]);
    auto composite = band;
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) composite = bandWide;
#endif
    const CopiesToComposite copies{placed, data, strides, pictures, pixels, stride};
    const int bands = int(std::min<long>(partsFor(int64_t(count), kCopiesPerBand), std::max(1L, f.height / 8)));
    runInParts(bands, [&](int band) {
        const long top = f.height * band / bands, bottom = f.height * (band + 1) / bands;
        std::vector<maskcomposite::PixelBox> mine;
        for (maskcomposite::PixelBox b : boxes) {
            b.y0 = std::max(b.y0, top), b.y1 = std::min(b.y1, bottom);
            if (b.y0 < b.y1 && b.x0 < b.x1) mine.push_back(b);
        }
        if (!mine.empty()) composite(copies, top, bottom, mine);
    });
}

// Every copy from the picture of its placement, straight onto the pixels
// where the clip is whole pixels, else through the library.
void copiesOnPixels(GraphicsContext::Impl& impl, PhasePictures& pictures, const PictureSource& source,
                    const PixelFrame& f, double h, const GraphicsPoint* corners, size_t count) {
    cairo_t* cr = impl.cr;
    const double alpha = impl.state().alpha;
    std::optional<std::vector<maskcomposite::PixelBox>> boxes;
    if (alpha == 1) boxes = maskcomposite::directBoxes(cr);
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (boxes) {
        cairo_surface_flush(target);
        copiesInBands(impl, pictures, source, f, h, corners, count, *boxes, cairo_image_surface_get_data(target),
                      cairo_image_surface_get_stride(target));
        cairo_surface_mark_dirty(target);
        return;
    }
    const long W = pictures.width(), H = pictures.height();
    CopyPlacement p{};
    for (size_t i = 0; i < count; ++i) {
        if (!placementOf(f, h, corners[i], W, H, p)) continue;
        if (cairo_surface_t* picture = source.at(pictures, p.a, p.b, impl)) paintAt(cr, picture, p.x, p.y, alpha);
    }
}

// The picture recorded once and placed at every corner as one form object
// the document holds once; false where it cannot be recorded.
bool copiesAsForm(GraphicsContext& page, GraphicsContext::Impl& impl, double w, double h,
                  GraphicsContext::PictureDrawer draw, const void* picture, const GraphicsPoint* corners,
                  size_t count) {
    const cairo_rectangle_t extents{0, 0, w, h};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    if (cairo_surface_status(recording) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(recording);
        return false;
    }
    {
        auto c = CopyPictureMaker::over(recording, w, h, page, impl);
        if (!c) {
            cairo_surface_destroy(recording);
            return false;
        }
        cairo_t* rc = CopyPictureMaker::cairoOf(*c);
        cairo_translate(rc, 0, h);
        cairo_scale(rc, 1, -1);
        draw(*c, picture);
    }
    cairo_t* cr = impl.cr;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(recording);
    auto paint = [&](const GraphicsPoint& c) {
        // User space (y up) to the recording's (y down from the box's top).
        cairo_matrix_t toPicture;
        cairo_matrix_init(&toPicture, 1, 0, 0, -1, -c.x, c.y + h);
        cairo_pattern_set_matrix(p, &toPicture);
        cairo_set_source(cr, p);
        cairo_paint_with_alpha(cr, impl.state().alpha);
    };
    auto finite = [](const GraphicsPoint& c) { return std::isfinite(c.x) && std::isfinite(c.y); };
    // The library paints copies up to the first whose centre shows; the
    // rest are written as copies of that painting, in their order.
    size_t i = 0;
    for (; i < count; ++i) {
        if (!finite(corners[i])) continue;
        paint(corners[i]);
        if (cairo_in_clip(cr, corners[i].x + w / 2, corners[i].y + h / 2)) break;
    }
    if (i < count) {
        const GraphicsPoint first = corners[i];
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        std::vector<double> offsets;
        offsets.reserve(2 * (count - i));
        double x0 = first.x, y0 = first.y, x1 = first.x, y1 = first.y;
        size_t k = i + 1;
        for (; k < count; ++k)
            if (finite(corners[k])) {
                offsets.push_back(m.xx * (corners[k].x - first.x));
                offsets.push_back(m.yy * (corners[k].y - first.y));
                x0 = std::min(x0, corners[k].x), x1 = std::max(x1, corners[k].x);
                y0 = std::min(y0, corners[k].y), y1 = std::max(y1, corners[k].y);
            }
        // The stand-in reaches past every copy's box, and cairo clips it (and so them) as it clips the page.
        const bool later = offsets.empty() ||
                           impl.pdfPaths.copyFormLater(cr, x0 - 1, y0 - 1, x1 + w + 1, y1 + h + 1, std::move(offsets));
        if (!later)
            for (k = i + 1; k < count; ++k)
                if (finite(corners[k])) paint(corners[k]);
    }
    cairo_pattern_destroy(p);
    impl.keptImages.push_back(recording);
    return true;
}

// Pictures kept for later copies of a key: taken out while a drawing uses
// them, so no two drawings share one, and put back first; those of owners
// that have ended are let go.
struct KeptPictures {
    std::weak_ptr<const void> owner;
    double settings[2];
    bool antialias, smooth, toScreen;
    std::unique_ptr<PhasePictures> pictures;

    bool sameOwner(const std::shared_ptr<const void>& o) const {
        return !owner.expired() && !owner.owner_before(o) && !o.owner_before(owner);
    }
};

constexpr size_t kMostKeptPictures = 4;
std::mutex copyPicturesLock;
std::vector<KeptPictures>& copyPicturesKept() {
    static std::vector<KeptPictures> kept;
    return kept;
}

KeptPictures takePictures(const GraphicsContext::CopiesKey& key, const PixelFrame& f, double w, double h,
                          bool antialias, bool smooth, bool toScreen) {
    KeptPictures made{key.owner, {key.settings[0], key.settings[1]}, antialias, smooth, toScreen, nullptr};
    {
        std::lock_guard<std::mutex> hold(copyPicturesLock);
        std::vector<KeptPictures>& kept = copyPicturesKept();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->sameOwner(key.owner) && it->settings[0] == key.settings[0] && it->settings[1] == key.settings[1] &&
                it->antialias == antialias && it->smooth == smooth && it->toScreen == toScreen &&
                it->pictures->drawnFor(f, w, h)) {
                made.pictures = std::move(it->pictures);
                kept.erase(it);
                return made;
            }
    }
    made.pictures = std::make_unique<PhasePictures>(f, w, h);
    return made;
}

void keepPictures(KeptPictures done) {
    std::vector<KeptPictures> dropped;  // let go outside the lock
    std::lock_guard<std::mutex> hold(copyPicturesLock);
    std::vector<KeptPictures>& kept = copyPicturesKept();
    for (auto it = kept.begin(); it != kept.end();)
        if (it->owner.expired()) dropped.push_back(std::move(*it)), it = kept.erase(it);
        else ++it;
    kept.insert(kept.begin(), std::move(done));
    while (kept.size() > kMostKeptPictures) dropped.push_back(std::move(kept.back())), kept.pop_back();
}

}  // namespace

uint64_t GraphicsContext::copyPicturesDrawn() { return picturesDrawn; }

void GraphicsContext::drawCopies(double width, double height, PictureDrawer draw, const void* picture,
                                 const GraphicsPoint* corners, size_t count, const CopiesKey* key) {
    if (!impl_->usable() || !draw || count == 0 || !(width > 0) || !(height > 0) || !std::isfinite(width) ||
        !std::isfinite(height))
        return;
    const bool onPixels = output_ == Output::Bitmap || output_ == Output::Layer;
    const std::optional<PixelFrame> frame = onPixels && !impl_->state().shadow ? pixelFrameOf(impl_->cr) : std::nullopt;
    if (frame && PhasePictures(*frame, width, height).fits()) {
        const PictureSource source{*this, draw, picture};
        if (key && key->owner) {
            KeptPictures kept = takePictures(*key, *frame, width, height, impl_->allowsAntialiasing,
                                             impl_->state().shouldAntialias, toScreen_);
            copiesOnPixels(*impl_, *kept.pictures, source, *frame, height, corners, count);
            keepPictures(std::move(kept));
        } else {
            PhasePictures pictures(*frame, width, height);
            copiesOnPixels(*impl_, pictures, source, *frame, height, corners, count);
        }
        return;
    }
    if (output_ == Output::PDF && impl_->layers.empty() && !impl_->state().shadow &&
        copiesAsForm(*this, *impl_, width, height, draw, picture, corners, count))
        return;
    for (size_t i = 0; i < count; ++i) {
        const GraphicsPoint p = corners[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        saveGState();
        translateCTM(p.x, p.y);
        draw(*this, picture);
        restoreGState();
    }
}

}  // namespace platform
