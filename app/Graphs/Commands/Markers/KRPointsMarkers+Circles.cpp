// Circle markers: circles of one size as one stamp placed at every centre,
// else outline-only circles as one collection and filled circles one node
// each, and for dense opaque clouds the removal of circles that later
// circles cover.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "app/Graphs/Commands/Markers/KRMarkerStamps.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "core/Support/QXCheckedConversion.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

constexpr int64_t kMaxCells = 16'000'000;
constexpr int64_t kCirclesPerChunk = 1 << 15;  // points a thread looks at, at least

struct Circle {
    double x, y, r;
};

// A grid index: NaN counts as below every cell.
int toInt32(double v) { return std::isnan(v) ? INT32_MIN : QXClampToInt32(v); }

// toInt32(std::floor(v)) and toInt32(std::ceil(v)) without a call into the
// maths library (which std::floor is on processors without SSE 4.1): the
// search below takes several a row of every circle.
int floorIndex(double v) {
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return std::isnan(v) || v < 0 ? INT32_MIN : INT32_MAX;
    const int t = static_cast<int>(v);
    return t - (v < t);
}
int ceilIndex(double v) {
    if (!(v > -2147483649.0 && v < 2147483647.0)) return std::isnan(v) || v < 0 ? INT32_MIN : INT32_MAX;
    const int t = static_cast<int>(v);
    return t + (v > t);
}

bool opaque(const KRPointsMarkers::Style& s) {
    return s && s->color() && s->color()->alpha() == 1;
}

// The occupancy grid's cells and, per block of 8 × 8 cells, how many of them
// are covered: a circle whose every block is full is hidden without a look
// at its cells, which in a dense cloud is most circles.
class CoverGrid {
public:
    CoverGrid(int cols, int rows)
        : cols_(cols), rows_(rows), blockCols_((cols + 7) >> 3),
          cells_(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0),
          blockCovered_(static_cast<size_t>(blockCols_) * static_cast<size_t>((rows + 7) >> 3), 0) {}

    int64_t coveredCount() const { return covered_; }
    bool isCovered(int i, int j) const { return cells_[index(i, j)] != 0; }
    void cover(int i, int j) {
        signed char& v = cells_[index(i, j)];
        if (v) return;
        v = 1;
        ++covered_;
        ++blockCovered_[block(i, j)];
    }
    // Whether every cell of columns [a, b) and rows [ja, jb) is covered, by
    // whole blocks: false when a block the box touches is not full.
    bool blocksFull(int a, int b, int ja, int jb) const {
        if (a >= b || ja >= jb) return true;
        for (int by = ja >> 3; by <= (jb - 1) >> 3; ++by)
            for (int bx = a >> 3; bx <= (b - 1) >> 3; ++bx)
                if (blockCovered_[size_t(bx) + size_t(by) * size_t(blockCols_)] != cellsIn(bx, by)) return false;
        return true;
    }

private:
    size_t index(int i, int j) const { return static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(cols_); }
    size_t block(int i, int j) const { return size_t(i >> 3) + size_t(j >> 3) * size_t(blockCols_); }
    uint8_t cellsIn(int bx, int by) const {
        return static_cast<uint8_t>(std::min(8, cols_ - 8 * bx) * std::min(8, rows_ - 8 * by));
    }

    int cols_, rows_, blockCols_;
    std::vector<signed char> cells_;
    std::vector<uint8_t> blockCovered_;
    int64_t covered_ = 0;
};

// The occupancy grid the search below works on: cells of `side` user units
// from the rectangle's corner.
struct SearchGrid {
    VQRect r;
    int side = 1, cols = 0, rows = 0;
};

// The circles that show a cell of columns [c0, c1) of the grid: each circle
// is looked at from the last drawn to the first and shows none when every
// cell it could show there is already covered. The cells' places are found
// in the whole grid's columns, so that each strip rounds as one search over
// the whole grid does. Marks only inside the circle
// narrowed by a cell and tests up to the circle widened by a cell, so it
// errs towards keeping. A cell is covered once any later circle's narrowed
// disc holds it, whether that circle shows or not (a hidden circle's disc
// lies in cells already covered), so columns apart are searched apart and
// a circle shows when it shows in any of them.
void showingInColumns(std::span<const Circle> circles, const SearchGrid& g, int c0, int c1, std::vector<char>& shows) {
    const int rows = g.rows;
    const int64_t total = static_cast<int64_t>(c1 - c0) * rows;
    const double c = g.side;
    CoverGrid strip(c1 - c0, rows);  // column i of the grid is column i - c0 of the strip
    auto isCovered = [&](int i, int j) { return strip.isCovered(i - c0, j); };
    auto cover = [&](int i, int j) { strip.cover(i - c0, j); };
    for (size_t k = circles.size(); k-- > 0;) {
        const Circle& ci = circles[k];
        const double gx = (ci.x - g.r.x) / c, gy = (ci.y - g.r.y) / c, R = ci.r / c;
        const int jStart = std::max(0, ceilIndex(gy - R) - 1);
        const int jEnd = std::min(rows, floorIndex(gy + R) + 2);
        if (R == 0 || strip.coveredCount() == total || jStart >= jEnd) continue;
        // Every row's span below lies within the circle widened by a cell.
        if (strip.blocksFull(std::max(c0, ceilIndex(gx - R - 1)) - c0,
                             std::min(c1, floorIndex(gx + R + 1) + 1) - c0, jStart, jEnd))
            continue;
        bool hidden = true;
        int j = jStart;
        auto innerSpan = [&](int row, int& ia, int& ib) {
            const double dy = row - gy;
            ia = ib = 0;
            if (!(R - 1 > std::fabs(dy))) return false;
            const double hi = std::sqrt((R - 1) * (R - 1) - dy * dy);
            ia = std::min(c1, std::max(c0, ceilIndex(gx - hi)));
            ib = std::min(c1, std::max(ia, floorIndex(gx + hi) + 1));
            return true;
        };
        for (;; ++j) {
            const double dy = j - gy;
            const double ho = std::sqrt(std::fabs((R + 1) * (R + 1) - dy * dy));
            const int a = std::max(c0, ceilIndex(gx - ho));
            const int b = std::min(c1, floorIndex(gx + ho) + 1);
            int ia = 0, ib = 0;
            const bool inner = innerSpan(j, ia, ib);
            for (int i = a; i < b; ++i) {
                if (isCovered(i, j)) continue;
                if (inner && i >= ia && i < ib) cover(i, j);
                hidden = false;
            }
            if (!hidden || j + 1 >= jEnd) break;
        }
        if (hidden) continue;
        shows[k] = 1;
        for (++j; j < jEnd; ++j) {
            int ia = 0, ib = 0;
            if (!innerSpan(j, ia, ib)) continue;
            for (int i = ia; i < ib; ++i) cover(i, j);
        }
    }
}

// Circles and columns a strip of the search takes, at least: fewer are
// searched on one thread.
constexpr int64_t kSearchCirclesPerStrip = 1 << 15;
constexpr int kSearchColumnsPerStrip = 64;

// Which circles later ones leave some cell of, on a coarse grid over the
// rectangle: strips of whole 8-column blocks searched side by side.
std::vector<char> hiddenCircleRemoval(std::span<const Circle> circles, const VQRect& r) {
    int c = toInt32(r.width * r.height / 160000);
    if (c == 0) c = 1;
    const SearchGrid g{r, c, ceilIndex(r.width / c), ceilIndex(r.height / c)};
    // A degenerate rectangle (no area, or extremely long and thin) would
    // need a huge grid: keep every circle instead.
    if (g.cols <= 0 || g.rows <= 0 || static_cast<int64_t>(g.cols) * g.rows > kMaxCells)
        return std::vector<char>(circles.size(), 1);
    const int64_t n = static_cast<int64_t>(circles.size());
    const int strips = std::max(1, std::min(QXChunkCountFor(n, kSearchCirclesPerStrip), g.cols / kSearchColumnsPerStrip));
    const int blocks = (g.cols + 7) / 8;
    auto edge = [&](int s) { return std::min(g.cols, 8 * (blocks * s / strips)); };
    std::vector<std::vector<char>> shows(size_t(strips), std::vector<char>(circles.size(), 0));
    QXRunChunks(strips, strips, [&](int64_t from, int64_t to, int) {
        for (int64_t s = from; s < to; ++s) showingInColumns(circles, g, edge(int(s)), edge(int(s) + 1), shows[size_t(s)]);
    });
    std::vector<char> keep = std::move(shows[0]);
    for (size_t s = 1; s < shows.size(); ++s)
        for (size_t k = 0; k < keep.size(); ++k) keep[k] |= shows[s][k];
    return keep;
}

// The circles (of one radius) as one stamp: the fill, then the outline.
std::shared_ptr<VQDrawingRepeated> stampedCircles(std::span<const Circle> circles,
                                                  const KRPointsMarkers::Style& fillStyle,
                                                  const KRPointsMarkers::Style& style) {
    const double r = circles.front().r;
    const double side = KRMarkerStamps::sideFor(2 * r, style ? style->lineWidth() : 0);
    auto marker = KRMarkerStamps::circleMarker(r, side, fillStyle, style);
    const MutableFloatArray centres =
        KRMarkerStamps::centresOf(static_cast<int64_t>(circles.size()), [&](int64_t k, float& x, float& y) {
            x = static_cast<float>(circles[static_cast<size_t>(k)].x);
            y = static_cast<float>(circles[static_cast<size_t>(k)].y);
            return true;
        });
    return KRMarkerStamps::place(marker, side, centres);
}

// The circles of the points that reach into the rectangle (widened by a
// thousandth), in the points' order: the points are looked at in chunks on
// several threads, each writing its kept circles from its first slot on.
struct AdmittedCircles {
    std::unique_ptr<Circle[]> items;
    size_t count = 0;
    std::span<const Circle> all() const { return {items.get(), count}; }
};

AdmittedCircles admittedCircles(const _Point2D* pts, long n, double size, const DoubleArray* values, double scale,
                                bool sizeIsRadius, const VQRect& r) {
    const double Lx = r.x - 0.001, Ly = r.y - 0.001, Ux = r.x + r.width + 0.001, Uy = r.y + r.height + 0.001;
    AdmittedCircles out;
    if (n <= 0) return out;
    out.items.reset(new Circle[static_cast<size_t>(n)]);  // left unset: each slot kept is written first
    Circle* c = out.items.get();
    auto keep = [&](int64_t i, int64_t slot) {
        double s = size;
        if (values) {
            const double v = (*values)(i);
            s = sizeIsRadius ? std::fabs(v * scale) : 2 * scale * std::sqrt(std::fabs(v)) * kr_markers::kInvSqrtPi;
        }
        double rad = s / 2;
        const double px = pts[i].x, py = pts[i].y;
        if (!(s > 0 && std::isfinite(s)) || !std::isfinite(px) || !std::isfinite(py)) return false;
        if (!(px + rad >= Lx && px - rad <= Ux && py + rad >= Ly && py - rad <= Uy)) return false;
        if (px >= Lx && px <= Ux && py >= Ly && py <= Uy) rad = std::min(rad, r.width + r.height);
        c[slot] = {px, py, rad};
        return true;
    };
    const QXKeptRuns runs = QXKeepInChunks(n, QXChunkCountFor(n, kCirclesPerChunk), keep);
    QXCloseGaps(runs, [&](int64_t from, int64_t to, int64_t k) {
        std::memmove(c + to, c + from, static_cast<size_t>(k) * sizeof(Circle));
    });
    out.count = static_cast<size_t>(runs.total);
    return out;
}

} // namespace

KRPointsMarkers::Group KRPointsMarkers::createCircles(const Points& points, int64_t /*type*/, double size,
                                                      const Values& radius, double scale, bool sizeIsRadius,
                                                      const Style& style, const Style& fillStyle,
                                                      const VQRect& r, bool forPixels) {
    const PointCollection2D pc = points ? points->pointCollection() : PointCollection2D();
    DoubleArray values;
    if (radius) values = radius->doubleArray();
    AdmittedCircles admitted =
        admittedCircles(pc.Points().Pointer(), pc.Length(), size, radius ? &values : nullptr, scale, sizeIsRadius, r);
    std::span<const Circle> circles = admitted.all();
    const bool fills = fillStyle || (style && style->fillCurve());
    const bool opaqueFill = fillStyle ? opaque(fillStyle) : (style && style->fillCurve() && opaque(style));
    const bool oneRadius = std::all_of(circles.begin(), circles.end(),
                                       [&](const Circle& ci) { return ci.r == circles.front().r; });
    const bool stamped = oneRadius && circles.size() > 1;
    std::vector<Circle> kept;
    if (opaqueFill && !(forPixels && stamped)) {
        double sum = 0;
        for (const Circle& ci : circles) sum += ci.r * ci.r;
        if (sum > 2 * r.width * r.height) {
            const auto keep = hiddenCircleRemoval(circles, r);
            for (size_t k = 0; k < circles.size(); ++k)
                if (keep[k]) kept.push_back(circles[k]);
            circles = kept;
        }
    }

    auto group = VQDrawingGroup::createWithCapacity(1);
    if (fills && stamped) {
        // One size: one filled and outlined circle, stamped at every centre.
        if (auto stamps = stampedCircles(circles, fillStyle, style)) group->addObject(stamps);
    } else if (fills) {
        auto inner = VQDrawingGroup::createWithCapacity(circles.size());
        for (const Circle& ci : circles) {
            if (fillStyle) {
                auto leaf = VQDrawingPathCircle::createWithCenter({ci.x, ci.y}, ci.r);
                leaf->setCurveStyle(fillStyle);
                inner->addObject(leaf);
            }
            if (style) {
                auto leaf = VQDrawingPathCircle::createWithCenter({ci.x, ci.y}, ci.r);
                leaf->setCurveStyle(style);
                inner->addObject(leaf);
            }
        }
        group->addObject(inner);
    } else if (style && style->lineWidth() > 0 && stamped && opaque(style)) {
        // Opaque outlines of one size: stamped one over another too. (Translucent
        // outlines stay one path: where they cross, the ink is laid once.)
        if (auto stamps = stampedCircles(circles, nullptr, style)) group->addObject(stamps);
    } else if (style && style->lineWidth() > 0 && !circles.empty()) {
        auto table = VQDoubleArrayContainer::createArrayOfSizeMN(3, circles.size());
        double* d = table->mutableDoublePointer();
        for (size_t k = 0; k < circles.size(); ++k) {
            d[3 * k] = circles[k].x;
            d[3 * k + 1] = circles[k].y;
            d[3 * k + 2] = circles[k].r;
        }
        auto leaf = VQDrawingPathCircleCollection::createFromArray(table);
        if (leaf) {
            leaf->setCurveStyle(style);
            group->addObject(leaf);
        }
    }
    return group;
}
