#include "platform/GraphicsContext/GraphicsCrispFill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/GraphicsContext/GraphicsLargeArray.h"
#include "platform/Threads/ParallelParts.h"

namespace platform::crispfill {

namespace {

// Cairo's coordinates: 24.8 fixed point in the bitmap's pixels, y down.
constexpr int32_t kOne = 256;
constexpr int32_t kHalfFraction = 127;  // half the fraction mask

// A fixed-point coordinate rounded to its pixel as the scan converter
// rounds it (a crossing at or left of a pixel's middle takes that pixel).
int32_t pixelOf(int32_t f) { return (f + kHalfFraction) >> 8; }
int32_t floorPixel(int32_t f) { return f >> 8; }
int32_t ceilPixel(int32_t f) { return (f + kOne - 1) >> 8; }

struct QuoRem {
    int32_t quo, rem;
};
// (x * a) / b rounded down, with its remainder (b > 0).
QuoRem flooredMulDivRem(int32_t x, int32_t a, int32_t b) {
    const int64_t xa = int64_t{x} * a;
    QuoRem r{};
    if (xa >= INT32_MIN && xa <= INT32_MAX) {  // a division of 32 bits is the faster
        const auto narrow = static_cast<int32_t>(xa);
        r = {narrow / b, narrow % b};
    } else {
        r = {static_cast<int32_t>(xa / b), static_cast<int32_t>(xa % b)};
    }
    if (xa < 0 && r.rem != 0) {
        r.quo -= 1;
        r.rem += b;
    }
    return r;
}

// One edge of the polygon: its upper end, its extent and the rows it
// takes, [top, bottom).
struct Edge {
    int32_t top, bottom, dir;
    int32_t x, y, dx, dy;
    int32_t stepQuo, stepRem;  // dx / dy of a row
};

// An edge on its way down the rows: its crossing of the current row in
// fixed point, exact (quo, with rem counting up to the next step), how it
// moves from row to row and the rows it has left.
struct Crossing {
    int32_t quo, rem, stepQuo, stepRem, dy, rows, dir;

    // Placed on the row, as the scan converter places an edge on its first.
    static Crossing of(const Edge& e, int32_t row) {
        Crossing c{e.x, -1, e.stepQuo, e.stepRem, e.dy, e.bottom - row, e.dir};
        if (e.dx == 0) return c;  // a vertical edge never steps (rem stays below zero)
        const QuoRem at = flooredMulDivRem(row * kOne + kHalfFraction - e.y, e.dx, e.dy);
        c.quo = e.x + at.quo, c.rem = at.rem - e.dy;
        return c;
    }
    // Without a branch: whether the remainder carries is a toss-up.
    void step() {
        rem += stepRem;
        const int32_t carry = ~(rem >> 31);  // all ones when rem >= 0
        quo += stepQuo + (carry & 1);
        rem -= dy & carry;
    }
};

// The edge from a to b as the scan converter takes it (rows where the row's
// middle lies in [top, bottom)); false for an edge on no row.
bool edgeOf(FixedPoint a, FixedPoint b, Edge& e) {
    if (a.y == b.y) return false;
    int32_t dir = 1;
    if (a.y > b.y) std::swap(a, b), dir = -1;
    const int32_t top = pixelOf(a.y), bottom = pixelOf(b.y);
    if (bottom <= top) return false;
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    const QuoRem step = dx == 0 ? QuoRem{0, 0} : flooredMulDivRem(dx, kOne, dy);
    e = {top, bottom, dir, a.x, a.y, dx, dy, step.quo, step.rem};
    return true;
}

// The edges of a polygon as cairo's filler and scan converter make them:
// horizontal edges dropped, each subpath closed, rows taken where the
// row's middle lies in [top, bottom), the crossing measured half a step of
// the fraction above it.
class Edges {
public:
    void add(FixedPoint a, FixedPoint b) {
        if (a.y == b.y) return;
        low_ = {std::min({low_.x, a.x, b.x}), std::min({low_.y, a.y, b.y})};
        high_ = {std::max({high_.x, a.x, b.x}), std::max({high_.y, a.y, b.y})};
        slanted_ = slanted_ || a.x != b.x;
        Edge e{};
        if (edgeOf(a, b, e)) edges_.push_back(e);
    }
    bool any() const { return low_.y <= high_.y; }
    bool slanted() const { return slanted_; }
    FixedPoint low() const { return low_; }
    FixedPoint high() const { return high_; }
    std::vector<Edge>& edges() { return edges_; }

private:
    std::vector<Edge> edges_;
    FixedPoint low_{INT32_MAX, INT32_MAX}, high_{INT32_MIN, INT32_MIN};
    bool slanted_ = false;
};

using Device = FixedDevice;

// The loops' edges in the bitmap's fixed point; false for a point cairo
// could not hold.
bool readEdges(const Device& d, const GraphicsPoint* points, const uint32_t* loopEnds, size_t loops, Edges& edges) {
    uint32_t first = 0;
    for (size_t l = 0; l < loops; first = loopEnds[l++]) {
        if (loopEnds[l] <= first) continue;
        FixedPoint start{}, previous{}, p{};
        if (!d.toFixed(points[first], start)) return false;
        previous = start;
        for (uint32_t k = first + 1; k < loopEnds[l]; ++k) {
            if (!d.toFixed(points[k], p)) return false;
            edges.add(previous, p);
            previous = p;
        }
        edges.add(previous, start);
    }
    return true;
}

// Whether the pixels [x0, x1) × [y0, y1) lie inside every clip rectangle,
// a pixel away from its edges: there the clip changes nothing.
bool insideClips(const strokebands::KnownClips& clips, const Device& d, int x0, int y0, int x1, int y1) {
    if (!clips.known) return false;
    for (size_t c = 0; c < clips.count; ++c) {
        const strokebands::ClipRect& r = clips.rects[c];
        if (r.ctm.xy != 0 || r.ctm.yx != 0) return false;
        double ax = r.x, ay = r.y, bx = r.x + r.width, by = r.y + r.height;
        cairo_matrix_transform_point(&r.ctm, &ax, &ay);
        cairo_matrix_transform_point(&r.ctm, &bx, &by);
        ax = ax * d.scaleX + d.offsetX, bx = bx * d.scaleX + d.offsetX;
        ay = ay * d.scaleY + d.offsetY, by = by * d.scaleY + d.offsetY;
        if (!(std::min(ax, bx) + 1 <= x0 && std::max(ax, bx) - 1 >= x1 && std::min(ay, by) + 1 <= y0 &&
              std::max(ay, by) - 1 >= y1))
            return false;
    }
    return true;
}

// The pixel cairo paints a plain opaque colour with into this format.
uint32_t pixelFor(cairo_pattern_t* source, cairo_format_t format) {
    cairo_surface_t* one = cairo_image_surface_create(format, 1, 1);
    cairo_t* c = cairo_create(one);
    cairo_set_source(c, source);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_flush(one);
    uint32_t pixel = 0;
    std::memcpy(&pixel, cairo_image_surface_get_data(one), sizeof pixel);
    cairo_surface_destroy(one);
    return pixel;
}

// The rows of the polygon into the bitmap, spans kept to the columns
// [left, right). A row's crossings are marked per pixel with their winding
// (every one left of the columns on the column before them, every one
// right of them two beyond, which leaves the runs inside as they are).
// Walking the row, the scan converter starts a run at the first crossing
// after a gap and ends it at a crossing where the winding is back at zero,
// unless another crossing follows in the next pixel: so a pixel is filled
// where the winding up to it is not zero, or where it and the next pixel
// both hold crossings.
class Rows {
public:
    Rows(int left, int right) : left_(left), right_(right), marks_(size()), winding_(size()) {}

    // The rows [from, to) of the edges (in order of their tops).
    void fill(std::span<const Edge> edges, int32_t from, int32_t to, uint32_t mask, uint32_t pixel,
              unsigned char* data, int stride) {
        std::vector<Crossing> active;
        active.reserve(std::min<size_t>(edges.size(), 4096));
        size_t next = 0;
        for (; next < edges.size() && edges[next].top < from; ++next)
            if (edges[next].bottom > from) active.push_back(Crossing::of(edges[next], from));
        for (int32_t y = from; y < to && (next < edges.size() || !active.empty()); ++y) {
            if (active.empty()) y = std::max(y, edges[next].top);
            if (y >= to) break;
            for (; next < edges.size() && edges[next].top == y; ++next) active.push_back(Crossing::of(edges[next], y));
            int lo = INT_MAX, hi = INT_MIN;
            // Every crossing stepped to the next row, the ones that end
            // there dropped as the rest move up (no branch on which). The
            // arrays are held in locals: the stores to the crossings could
            // otherwise change them for all the compiler knows.
            uint8_t* marks = marks_.data();
            int32_t* winding = winding_.data();
            Crossing* crossing = active.data();
            const size_t count = active.size();
            const int before = left_ - 1, after = right_ + 1;
            size_t kept = 0;
            for (size_t k = 0; k < count; ++k) {
                Crossing e = crossing[k];
                const int p = std::clamp(pixelOf(e.quo), before, after) - before;
                marks[p] = 1;
                winding[p] += e.dir;
                lo = std::min(lo, p), hi = std::max(hi, p);
                e.step();
                --e.rows;
                crossing[kept] = e;
                kept += e.rows != 0 ? 1 : 0;
            }
            active.resize(kept);
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            walk(lo, hi, mask, row, pixel);
        }
    }

private:
    size_t size() const { return static_cast<size_t>(right_ - left_ + 4); }

    // The marked places [lo, hi] of one row painted and cleared.
    void walk(int lo, int hi, uint32_t mask, uint32_t* row, uint32_t pixel) {
        // Counting place p is the bitmap's column p + left_ - 1; only the
        // columns [left_, right_) are painted.
        const int first = std::max(lo, 1), last = std::min(hi, right_ - left_);
        const uint8_t* marks = marks_.data();
        const int32_t* windings = winding_.data();
        int32_t winding = 0;
        for (int p = lo; p < first; ++p) winding += windings[p];
        uint32_t* out = row + (left_ - 1);
        for (int p = first; p <= last; ++p) {
            winding += windings[p];
            // All ones where the pixel is filled, without a branch.
            const uint32_t filled =
                0u - (static_cast<uint32_t>((static_cast<uint32_t>(winding) & mask) != 0) | (marks[p] & marks[p + 1]));
            out[p] = (pixel & filled) | (out[p] & ~filled);
        }
        std::fill(marks_.begin() + lo, marks_.begin() + hi + 1, 0);
        std::fill(winding_.begin() + lo, winding_.begin() + hi + 1, 0);
    }

    int left_, right_;
    std::vector<uint8_t> marks_;
    std::vector<int32_t> winding_;
};

// One set's edges in order of their tops, and the pixels its spans are
// kept to: [x0, x1) × [y0, y1).
struct Prepared {
    std::vector<Edge> edges;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The set's edges made ready to fill; false when the set is left to cairo.
bool prepare(const Device& d, int width, int height, const LoopSet& set, const strokebands::KnownClips& clips,
             Prepared& out) {
    Edges edges;
    // A loop of n points has at most n edges (the closing one included).
    if (set.loops > 0) edges.edges().reserve(set.loopEnds[set.loops - 1]);
    if (!readEdges(d, set.points, set.loopEnds, set.loops, edges)) return false;
    if (!edges.any()) return true;  // nothing to fill
    // Only horizontal and vertical edges are filled as boxes, by other rules.
    if (!edges.slanted()) return false;
    out.x0 = floorPixel(edges.low().x), out.y0 = floorPixel(edges.low().y);
    out.x1 = ceilPixel(edges.high().x), out.y1 = ceilPixel(edges.high().y);
    if (out.x0 < 1 || out.y0 < 1 || out.x1 > width - 1 || out.y1 > height - 1 ||
        !insideClips(clips, d, out.x0, out.y0, out.x1, out.y1))
        return false;
    // Counted into their rows: a polygon's rows are few beside its edges.
    std::vector<uint32_t> start(static_cast<size_t>(out.y1 - out.y0) + 1, 0);
    for (const Edge& e : edges.edges()) ++start[static_cast<size_t>(e.top - out.y0)];
    uint32_t sum = 0;
    for (uint32_t& s : start) sum += std::exchange(s, sum);
    out.edges.resize(edges.edges().size());
    for (const Edge& e : edges.edges()) out.edges[start[static_cast<size_t>(e.top - out.y0)]++] = e;
    return true;
}

// Below this many edges a thread costs more than it saves.
constexpr int64_t kEdgesPerPart = 8192;
constexpr int kLeastRowsPerPart = 8;

// The rows [top, bottom) of the target filled with the source's pixel, a
// part of them to a thread: fill(from, to, pixel, data, stride) fills the
// rows [from, to).
template <typename Fill>
void fillRowsInParts(cairo_t* cr, int top, int bottom, int64_t edges, const Fill& fill) {
    const uint32_t pixel = pixelFor(cairo_get_source(cr), CAIRO_FORMAT_ARGB32);
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int parts = std::min(partsFor(edges, kEdgesPerPart), std::max(1, (bottom - top) / kLeastRowsPerPart));
    runInParts(parts, [&](int part) {
        const int from = top + static_cast<int>(int64_t{bottom - top} * part / parts);
        const int to = top + static_cast<int>(int64_t{bottom - top} * (part + 1) / parts);
        if (from < to) fill(from, to, pixel, data, stride);
    });
    cairo_surface_mark_dirty(target);
}

}  // namespace

bool crispLoopsAllowed(cairo_t* cr, const strokebands::KnownClips& clips) {
    if (!clips.known || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    // A plain opaque colour straight into an ARGB bitmap: each pixel a
    // span covers is set to the colour.
    double r = 0, g = 0, b = 0, a = 0;
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS || a < 1) return false;
    cairo_surface_t* target = cairo_get_target(cr);
    return cairo_get_group_target(cr) == target && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32;
}

bool fillCrispLoopSets(cairo_t* cr, const LoopSet* sets, size_t count, const strokebands::KnownClips& clips,
                       std::vector<bool>& declined) {
    declined.assign(count, false);
    if (!crispLoopsAllowed(cr, clips)) return false;
    const Device d(cr);
    cairo_surface_t* target = cairo_get_target(cr);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    // The sets' edges are made ready a few sets to a thread.
    std::vector<Prepared> prepared(count);
    std::vector<char> left(count, 0);  // not a vector<bool>: threads write neighbours
    const int preparing = partsFor(static_cast<int64_t>(count), 8);
    runInParts(preparing, [&](int part) {
        for (size_t k = static_cast<size_t>(part); k < count; k += static_cast<size_t>(preparing))
            left[k] = !prepare(d, width, height, sets[k], clips, prepared[k]);
    });
    for (size_t k = 0; k < count; ++k) declined[k] = left[k] != 0;
    int top = INT_MAX, bottom = INT_MIN;
    int64_t edges = 0;
    for (size_t k = 0; k < count; ++k) {
        if (declined[k] || prepared[k].edges.empty()) continue;
        top = std::min(top, prepared[k].y0), bottom = std::max(bottom, prepared[k].y1);
        edges += static_cast<int64_t>(prepared[k].edges.size());
    }
    if (edges == 0) return true;
    const uint32_t mask = cairo_get_fill_rule(cr) == CAIRO_FILL_RULE_EVEN_ODD ? 1 : ~0u;
    // Each part fills its own rows of every set, in the sets' order.
    fillRowsInParts(cr, top, bottom, edges, [&](int from, int to, uint32_t pixel, unsigned char* data, int stride) {
        for (size_t k = 0; k < count; ++k) {
            const Prepared& p = prepared[k];
            const int a = std::max(from, p.y0), b = std::min(to, p.y1);
            if (declined[k] || p.edges.empty() || a >= b) continue;
            Rows(p.x0, p.x1).fill(p.edges, a, b, mask, pixel, data, stride);
        }
    });
    return true;
}

namespace {

// Calls take(edge) for every edge of the loops [from, to) that reaches
// the kept rows [top, bottom), an edge from above them taken up on their
// first.
// Counting only, take(row) gets the edge's first row and the edge is not
// worked out.
template <bool kCounting, typename Take>
void edgesOfLoops(const FixedPoint* points, size_t size, size_t from, size_t to, int32_t top, int32_t bottom,
                  const Take& take) {
    const auto add = [&](FixedPoint a, FixedPoint b) {
        if constexpr (kCounting) {
            const int32_t first = pixelOf(std::min(a.y, b.y)), end = pixelOf(std::max(a.y, b.y));
            if (a.y != b.y && end > first && end > top && first < bottom) take(std::max(first, top));
        } else {
            Edge e{};
            if (!edgeOf(a, b, e) || e.bottom <= top || e.top >= bottom) return;
            e.top = std::max(e.top, top);
            take(e);
        }
    };
    for (size_t l = from; l < to; ++l) {
        const FixedPoint* loop = points + l * size;
        for (size_t k = 1; k < size; ++k) add(loop[k - 1], loop[k]);
        add(loop[size - 1], loop[0]);
    }
}

}  // namespace

void fillCrispFixedLoops(cairo_t* cr, const FixedPoint* points, size_t loops, size_t size, PixelBox keep) {
    constexpr int64_t kLoopsPerPart = 4096;
    const int32_t top = keep.y0, bottom = keep.y1;
    if (loops == 0 || size == 0 || keep.x0 >= keep.x1 || top >= bottom) return;
    // The edges in order of their rows, a part of the loops to a thread:
    // counted into their rows first, then made straight into their places.
    const int building = partsFor(static_cast<int64_t>(loops), kLoopsPerPart);
    const auto builders = static_cast<size_t>(building), rows = static_cast<size_t>(bottom - top);
    const auto loopsOf = [&](int part) {
        return std::pair{loops * static_cast<size_t>(part) / builders, loops * static_cast<size_t>(part + 1) / builders};
    };
    std::vector<uint32_t> places(rows * builders, 0);  // row by row, a place for each part
    runInParts(building, [&](int part) {
        const auto [from, to] = loopsOf(part);
        uint32_t* counts = places.data() + part;
        edgesOfLoops<true>(points, size, from, to, top, bottom,
                           [&](int32_t row) { ++counts[static_cast<size_t>(row - top) * builders]; });
    });
    uint32_t sum = 0;
    for (uint32_t& p : places) sum += std::exchange(p, sum);
    if (sum == 0) return;
    LargeArray<Edge> edges(sum);
    runInParts(building, [&](int part) {
        const auto [from, to] = loopsOf(part);
        uint32_t* next = places.data() + part;
        edgesOfLoops<false>(points, size, from, to, top, bottom,
                            [&](const Edge& e) { edges[next[static_cast<size_t>(e.top - top) * builders]++] = e; });
    });
    fillRowsInParts(cr, top, bottom, static_cast<int64_t>(edges.size()),
                    [&](int from, int to, uint32_t pixel, unsigned char* data, int stride) {
                        Rows(keep.x0, keep.x1).fill({edges.data(), edges.size()}, from, to, ~0u, pixel, data, stride);
                    });
}

}  // namespace platform::crispfill
