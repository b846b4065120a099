// Very many points as one bitmap: a pixel grid over the drawing rectangle at
// the output's resolution (pixels per drawing unit), in place of one shape
// per point. A single-colour
// bitmap takes mapped points or data points mapped as they are marked;
// both go through the same marking.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "core/Support/QXCheckedConversion.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

constexpr int64_t kStartCount = 200'000;
// Written by the preferences, read by every drawing; relaxed is enough.
std::atomic<int64_t> gMaxPointCount{kStartCount};

struct Grid {
    double x0 = 0, y0 = 0;
    int w = 0, h = 0;
    double s = 1;  // pixels per drawing unit
};

// A pixel index: NaN counts as below every pixel.
int truncated32(double v) { return std::isnan(v) ? INT32_MIN : QXClampToInt32(v); }

// A grid of s pixels per unit over r; a finer grid than a bitmap may hold
// is made coarser until it fits (never below one pixel per unit).
Grid gridFor(const VQRect& r, double s) {
    Grid g;
    g.x0 = std::floor(r.x);
    g.y0 = std::floor(r.y);
    g.s = std::isfinite(s) && s > 1 ? s : 1;
    for (;;) {
        g.w = truncated32(std::ceil(r.width * g.s) + 2);
        g.h = truncated32(std::ceil(r.height * g.s) + 2);
        if (g.s <= 1 || g.w <= 0 || g.h <= 0 || static_cast<int64_t>(g.w) * g.h <= platform::BitmapImage::kMaxPixels)
            return g;
        g.s = std::max(1.0, g.s / 2);
    }
}

// The pixel of a point, or -1 when it falls outside the grid.
inline long pixelOf(const Grid& g, double x, double y, bool rounded) {
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;
    double dx = (x - g.x0) * g.s, dy = (y - g.y0) * g.s;
    dx = rounded ? std::round(dx) : std::floor(dx);
    dy = rounded ? std::round(dy) : std::floor(dy);
    const int i = truncated32(dx), j = truncated32(dy);
    if (i < 0 || i >= g.w || j < 0 || j >= g.h) return -1;
    return i + static_cast<long>(j) * g.w;
}

// The same as pixelOf(g, x, y, false), with fewer steps for the millions of
// points of one bitmap: a coordinate in [0, w) has its truncation for its
// floor, and every other one (NaN and the infinities among them) is outside.
inline long pixelBelow(const Grid& g, double x, double y) {
    const double dx = (x - g.x0) * g.s, dy = (y - g.y0) * g.s;
    if (!(dx >= 0 && dx < g.w && dy >= 0 && dy < g.h)) return -1;
    return static_cast<long>(dx) + static_cast<long>(dy) * g.w;
}

std::shared_ptr<platform::BitmapImage> makeImage(const Grid& g, bool grey) {
    if (g.w <= 0 || g.h <= 0) return nullptr;
    auto image = grey ? platform::BitmapImage::create(g.w, g.h, 8, 2, true, platform::BitmapImage::ColorSpace::DeviceWhite)
                      : platform::BitmapImage::create(g.w, g.h, 8, 4, true,
                                                      platform::BitmapImage::ColorSpace::CalibratedRGB);
    // The grid's size is one an image may have: an image that was not made
    // is memory that ran out, and a graph without its points is not the graph.
    if (!image) throw std::bad_alloc();
    return image;
}

// Grid row j (counting upward) is image row H − 1 − j.
inline uint8_t* pixelBytes(platform::BitmapImage& image, const Grid& g, long index) {
    const long i = index % g.w, j = index / g.w;
    return image.mutableRow(static_cast<int>(g.h - 1 - j)) + i * image.samplesPerPixel();
}

inline uint8_t low8(double v) { return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xff); }

KRPointsMarkers::Group wrap(const std::shared_ptr<platform::BitmapImage>& image, const Grid& g) {
    if (!image) return nullptr;
    auto leaf = VQDrawingBitmap::createBitmap(image, VQRect{g.x0, g.y0, g.w / g.s, g.h / g.s});
    if (!leaf) return nullptr;
    leaf->setInterpolation(1);
    auto group = VQDrawingGroup::createWithCapacity(1);
    group->addObject(leaf);
    return group;
}

// The colour of a single-colour raster.
struct Ink {
    double r = 0, g = 0, b = 0, a = 1;
    bool grey() const { return r == g && g == b; }
};

// An opaque colour: every point landing in a pixel marks it. Any order of
// marking gives the same mask, so millions of points are marked on every
// processor. pixelAt(k) is the pixel of point k or -1.
template <class PixelAt>
void paintOpaque(platform::BitmapImage& image, const Grid& g, int64_t n, const Ink& ink, const PixelAt& pixelAt) {
    const size_t cells = static_cast<size_t>(g.w) * g.h;
    std::vector<uint8_t> mask(cells, 0);
    QXRunChunks(n, QXChunkCountFor(n, 1 << 18), [&](int64_t begin, int64_t end, int) {
        // A copy of its own on each processor, whose grid and mapping the
        // compiler can then keep in registers across the points.
        const PixelAt pixelOf = pixelAt;
        uint8_t* const marks = mask.data();
        // The pixels of a batch of points first, then their marks: a mark is
        // a byte, which may lie anywhere, so a mark stored among the points'
        // mapping would have the mapping read again for every point.
        constexpr int64_t kBatch = 256;
        long pixels[kBatch];
        for (int64_t start = begin; start < end; start += kBatch) {
            const int64_t count = std::min(kBatch, end - start);
            for (int64_t i = 0; i < count; ++i) pixels[i] = pixelOf(start + i);
            for (int64_t i = 0; i < count; ++i) {
                const long p = pixels[i];
                if (p < 0) continue;
                // A pixel already marked is only read: most points of a
                // dense cloud land on one, and no processor then takes the
                // line of the mask away from the others.
                std::atomic_ref<uint8_t> cell(marks[p]);
                if (cell.load(std::memory_order_relaxed) == 0) cell.store(255, std::memory_order_relaxed);
            }
        }
    });
    const uint8_t R8 = low8(std::floor(255 * ink.r + 0.5)), G8 = low8(std::floor(255 * ink.g + 0.5)),
                  B8 = low8(std::floor(255 * ink.b + 0.5));
    const bool grey = ink.grey();
    const int step = image.samplesPerPixel();
    for (int j = 0; j < g.h; ++j) {
        const uint8_t* marks = mask.data() + static_cast<size_t>(j) * g.w;
        uint8_t* row = image.mutableRow(g.h - 1 - j);  // grid row j (counting upward)
        for (int i = 0; i < g.w; ++i) {
            if (!marks[i]) continue;  // the buffer starts transparent
            uint8_t* px = row + static_cast<ptrdiff_t>(i) * step;
            if (grey) {
                px[0] = R8;
                px[1] = 255;
            } else {
                px[0] = R8;
                px[1] = G8;
                px[2] = B8;
                px[3] = 255;
            }
        }
    }
}

// A translucent colour: each point in a pixel lays the colour over it once more.
template <class PixelAt>
void paintTranslucent(platform::BitmapImage& image, const Grid& g, int64_t n, const Ink& ink, const PixelAt& pixelAt) {
    const size_t cells = static_cast<size_t>(g.w) * g.h;
    std::vector<float> cover(cells, 0.f);
    const float keep = static_cast<float>(1 - ink.a), fa = static_cast<float>(ink.a);
    for (int64_t k = 0; k < n; ++k) {
        const long p = pixelAt(k);
        if (p >= 0) cover[p] = cover[p] * keep + fa;
    }
    const bool grey = ink.grey();
    for (size_t p = 0; p < cells; ++p) {
        if (cover[p] == 0) continue;
        const float S = cover[p] * 255.f;
        uint8_t* px = pixelBytes(image, g, static_cast<long>(p));
        if (grey) {
            px[0] = low8(std::floor(ink.r * S + 0.5));
            px[1] = low8(std::floor(S + 0.5));
        } else {
            px[0] = low8(std::floor(ink.r * S + 0.5));
            px[1] = low8(std::floor(ink.g * S + 0.5));
            px[2] = low8(std::floor(ink.b * S + 0.5));
            px[3] = low8(std::floor(S + 0.5));
        }
    }
}

// Points 0 … n−1 in the style's colour, pixelsPerUnit pixels per drawing
// unit over drawRect; pointAt(k, at) writes the drawing coordinates of
// point k or answers false to leave it out.
template <class PointAt>
KRPointsMarkers::Group rasterizeInColour(int64_t n, const KRPointsMarkers::Style& style, const VQRect& drawRect,
                                         double pixelsPerUnit, const PointAt& pointAt) {
    if (!style) return nullptr;
    const Grid g = gridFor(drawRect, pixelsPerUnit);
    if (g.w <= 0 || g.h <= 0 || static_cast<int64_t>(g.w) * g.h > platform::BitmapImage::kMaxPixels) return nullptr;
    Ink ink;
    if (style->color()) style->color()->getColorComponents(ink.r, ink.g, ink.b, ink.a);
    auto image = makeImage(g, ink.grey());
    if (!image) return nullptr;
    auto pixelAt = [g, pointAt](int64_t k) {
        _Point2D at;
        return pointAt(k, at) ? pixelBelow(g, at.x, at.y) : -1L;
    };
    if (ink.a == 1) paintOpaque(*image, g, n, ink, pixelAt);
    else paintTranslucent(*image, g, n, ink, pixelAt);
    return wrap(image, g);
}

} // namespace

int64_t KRPointsMarkers::maximumPointNumber() { return gMaxPointCount.load(std::memory_order_relaxed); }

void KRPointsMarkers::setMaximumPointNumber(int64_t count) {
    gMaxPointCount.store(std::clamp<int64_t>(count, 40'000, 10'000'000), std::memory_order_relaxed);
}

void KRPointsMarkers::resetMaximumPointNumber() { gMaxPointCount.store(kStartCount); }

KRPointsMarkers::Group KRPointsMarkers::rasterizedPoints(const Points& points, const Style& style,
                                                         const VQRect& drawRect, const KRMarkerCaller*,
                                                         double pixelsPerUnit) {
    const PointCollection2D c = points ? points->pointCollection() : PointCollection2D();
    const _Point2D* pts = c.Points().Pointer();
    return rasterizeInColour(c.Length(), style, drawRect, pixelsPerUnit, [pts](int64_t k, _Point2D& at) {
        at = pts[k];
        return true;
    });
}

KRPointsMarkers::Group KRPointsMarkers::rasterizedPoints(const Points& dataPoints,
                                                         const KRPointsMarkersMapping& mapping, const Style& style,
                                                         const VQRect& drawRect, const KRMarkerCaller*,
                                                         double pixelsPerUnit) {
    const PointCollection2D c = dataPoints ? dataPoints->pointCollection() : PointCollection2D();
    return c.WithPointReader([&](auto pointAt) {
        return mapping.WithMap([&](auto mapOne) {
            return rasterizeInColour(c.Length(), style, drawRect, pixelsPerUnit,
                                     [pointAt, mapOne](int64_t k, _Point2D& at) { return mapOne(pointAt(k), at); });
        });
    });
}

KRPointsMarkers::Group KRPointsMarkers::rasterizedPointsColoring(const Points& points,
                                                                 const KRPointColorsSource& coloring,
                                                                 const std::shared_ptr<VQIntArrayContainer>& rowIndices,
                                                                 int64_t howMany, const VQRect& drawRect,
                                                                 const KRMarkerCaller*, double pixelsPerUnit) {
    if (!coloring) return nullptr;
    const PointCollection2D c = points ? points->pointCollection() : PointCollection2D();
    const long n = c.Length();
    auto colors = coloring(rowIndices, rowIndices ? 0 : howMany);
    if (!colors) return nullptr;
    const FloatArray f = colors->floatArray();
    if (f.n() != n || (f.m() != 3 && f.m() != 4)) return nullptr;
    const Grid g = gridFor(drawRect, pixelsPerUnit);
    if (g.w <= 0 || g.h <= 0 || static_cast<int64_t>(g.w) * g.h > platform::BitmapImage::kMaxPixels) return nullptr;
    const size_t cells = static_cast<size_t>(g.w) * g.h;
    std::vector<float> R(cells, 0.f), G(cells, 0.f), B(cells, 0.f), T(cells, 1.f);
    const _Point2D* pts = c.Points().Pointer();
    const bool hasAlpha = f.m() == 4;
    for (long k = 0; k < n; ++k) {
        const long p = pixelOf(g, pts[k].x, pts[k].y, true);
        if (p < 0) continue;
        const float r = f(0, k), gr = f(1, k), b = f(2, k), a = hasAlpha ? f(3, k) : 1.f;
        if (r < 0) continue;
        R[p] = r * a + R[p] * (1 - a);
        G[p] = gr * a + G[p] * (1 - a);
        B[p] = b * a + B[p] * (1 - a);
        T[p] = T[p] * (1 - a);
    }
    auto image = makeImage(g, false);
    if (!image) return nullptr;
    for (size_t p = 0; p < cells; ++p) {
        const uint8_t A8 = low8(std::round((1 - T[p]) * 255.f));
        if (A8 == 0) continue;
        uint8_t* px = pixelBytes(*image, g, static_cast<long>(p));
        px[0] = low8(std::round(255.0 * R[p]));
        px[1] = low8(std::round(255.0 * G[p]));
        px[2] = low8(std::round(255.0 * B[p]));
        px[3] = A8;
    }
    return wrap(image, g);
}
