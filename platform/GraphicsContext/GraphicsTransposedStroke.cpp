#include "platform/GraphicsContext/GraphicsTransposedStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Threads/ParallelParts.h"

namespace platform::strokebands {

// Named: the module is compiled as one unit with the bands' file.
namespace swapped {

// Below this many segments the swap and the copies cost what they save.
constexpr size_t kLeastSteepSegments = 2000;
// Bands of the box's columns drawn at once: at least this many columns to
// a thread, a few bands to a thread (the path's parts are uneven).
constexpr int64_t kLeastBandColumns = 64;
constexpr int kBandsPerThread = 4;
// How much farther the segments must run along y than along x, summed.
constexpr double kSteepness = 2;
// The converter's work goes with the rows each edge is active on; the swap
// costs a clearing of the swapped bitmap and a pass over it. Measured on
// 1024 x 768 pixels and 2,000 to 10,000 segments of cairo's faster smoothing
// (about 60 ns a row of an edge, 3 ns a pixel copied), the swap paid once
// the segments crossed at least an eighth as many rows more than columns as
// there are pixels in the box (at 5 % of them it cost a fifth more): a
// curve with many points to a column that jumps tens of pixels from point
// to point, not a smooth steep one.
constexpr double kPixelsPerRowSaved = 8;

// A box in the bitmap's pixels.
struct PixelBox {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    void add(double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    void grow(double by) { left -= by, top -= by, right += by, bottom += by; }
    void intersect(const PixelBox& o) {
        left = std::max(left, o.left), top = std::max(top, o.top);
        right = std::min(right, o.right), bottom = std::min(bottom, o.bottom);
    }
};

// The bitmap a stroke goes to and how user space maps to its pixels.
struct Drawing {
    cairo_surface_t* surface = nullptr;
    cairo_matrix_t toPixels{};
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    int width = 0, height = 0;
};

bool drawingOf(cairo_t* cr, Drawing& d) {
    d.surface = cairo_get_group_target(cr);
    if (!d.surface || cairo_surface_get_type(d.surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(d.surface);
    if (format != CAIRO_FORMAT_ARGB32 || !cairo_image_surface_get_data(d.surface)) return false;
    d.width = cairo_image_surface_get_width(d.surface);
    d.height = cairo_image_surface_get_height(d.surface);
    cairo_surface_get_device_scale(d.surface, &d.scaleX, &d.scaleY);
    cairo_surface_get_device_offset(d.surface, &d.offsetX, &d.offsetY);
    cairo_matrix_t ctm, device;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_init(&device, d.scaleX, 0, 0, d.scaleY, d.offsetX, d.offsetY);
    cairo_matrix_multiply(&d.toPixels, &ctm, &device);
    return d.scaleX > 0 && d.scaleY > 0 && d.width > 0 && d.height > 0;
}

// What the path's straight segments span in pixels: the box of their
// points and the lengths they run along x (`across`) and y (`along`).
struct PathSpan {
    PixelBox box;
    double across = 0, along = 0;
    size_t segments = 0;
    bool straight = true;
};

// Calls `segment(x0, y0, x1, y1, line)` with the pixels of each straight
// segment of the path, and with `line` false for a move that no line
// follows (its point, for the caps); stops with false at a curve.
template <typename Segment>
bool forEachSegment(const cairo_path_t* path, const cairo_matrix_t& toPixels, Segment&& segment) {
    double lastX = 0, lastY = 0, startX = 0, startY = 0;
    bool lone = false;  // a move not followed by a line yet
    for (int i = 0; i < path->num_data; i += std::max(path->data[i].header.length, 1)) {
        const cairo_path_data_t& e = path->data[i];
        if (e.header.type == CAIRO_PATH_CLOSE_PATH) {
            segment(lastX, lastY, startX, startY, true);
            lastX = startX, lastY = startY, lone = false;
            continue;
        }
        if (e.header.type == CAIRO_PATH_CURVE_TO || e.header.length < 2) return false;
        // As cairo_matrix_transform_point works it out, without a call for
        // each of ten thousand points.
        const double ux = path->data[i + 1].point.x, uy = path->data[i + 1].point.y;
        const double x = (toPixels.xx * ux + toPixels.xy * uy) + toPixels.x0;
        const double y = (toPixels.yx * ux + toPixels.yy * uy) + toPixels.y0;
        if (e.header.type == CAIRO_PATH_MOVE_TO) {
            if (lone) segment(lastX, lastY, lastX, lastY, false);
            lastX = startX = x, lastY = startY = y, lone = true;
            continue;
        }
        segment(lastX, lastY, x, y, true);
        lastX = x, lastY = y, lone = false;
    }
    if (lone) segment(lastX, lastY, lastX, lastY, false);
    return true;
}

PathSpan spanOf(const cairo_path_t* path, const cairo_matrix_t& toPixels) {
    PathSpan s;
    s.straight = forEachSegment(path, toPixels, [&s](double x0, double y0, double x1, double y1, bool line) {
        s.box.add(x0, y0), s.box.add(x1, y1);
        if (!line) return;
        s.across += std::fabs(x1 - x0), s.along += std::fabs(y1 - y0);
        ++s.segments;
    });
    return s;
}

// How far the stroke's edges, caps and joins reach beyond its points, in
// pixels (the largest stretch of the mapping bounds the pen's).
double reachOf(cairo_t* cr, const cairo_matrix_t& m) {
    const double cap = cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE ? std::sqrt(2.0) : 1;
    const double join = cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER ? cairo_get_miter_limit(cr) : 1;
    const double stretch = std::sqrt(m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy);
    return cairo_get_line_width(cr) / 2 * stretch * std::max({cap, join, 1.0}) + 2;
}

// The pixels the clip lets through, at most.
PixelBox clipBox(const KnownClips& clips, const Drawing& d) {
    PixelBox box{0, 0, static_cast<double>(d.width), static_cast<double>(d.height)};
    cairo_matrix_t device;
    cairo_matrix_init(&device, d.scaleX, 0, 0, d.scaleY, d.offsetX, d.offsetY);
    for (size_t c = 0; c < clips.count; ++c) {
        const ClipRect& r = clips.rects[c];
        cairo_matrix_t m;
        cairo_matrix_multiply(&m, &r.ctm, &device);
        PixelBox rect;
        for (const auto& [x, y] : {std::pair{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height},
                                   {r.x + r.width, r.y + r.height}}) {
            double px = x, py = y;
            cairo_matrix_transform_point(&m, &px, &py);
            rect.add(px, py);
        }
        box.intersect(rect);
    }
    return box;
}

// Whole pixels [left, left + width) × [top, top + height).
struct Pixels {
    int left = 0, top = 0, width = 0, height = 0;
};

// Memory for the swapped bitmap, kept by each thread between strokes (a
// movie strokes alike curves frame after frame). It is not cleared here:
// each band clears the spans of its own rows; what lies outside them is
// left from earlier strokes, and neither the stroke nor the drawing back
// touches it.
struct KeptMemory {
    std::unique_ptr<uint32_t[]> pixels;
    size_t size = 0;
    uint32_t* atLeast(size_t wanted) {
        if (size < wanted) pixels.reset(new uint32_t[wanted]), size = wanted;
        return pixels.get();
    }
};

KeptMemory& keptMemory() {
    thread_local KeptMemory kept;
    return kept;
}

// Rows an odd number of cache lines long: the copy across the diagonal
// writes down a column of the bitmap, which rows of a power of two of bytes
// would crowd into a few of the cache's sets (the swapped bitmap is padded
// alike).
int rowPixels(int width) { return ((width + 15) / 16 | 1) * 16; }

// The pixels [from, to) of one row of the swapped bitmap.
struct RowSpan {
    int from = 0, to = 0;
};

// The rows of the swapped bitmap (the columns of the box), each with the
// span of its pixels the stroke can reach. The segments are entered in the
// columns they cross and grown by the pen once for all columns at the end:
// a dense curve's short segments cross one or two columns each, the pen a
// few more.
class RowsReached {
public:
    // `pen`: how far every segment's stroke reaches beyond it, in pixels.
    RowsReached(std::vector<RowSpan>& rows, const Pixels& box, double pen)
        : rows_(rows), box_(box), pen_(pen), margin_(static_cast<int>(std::ceil(pen))) {
        const size_t columns = static_cast<size_t>(box.width) + 2 * static_cast<size_t>(margin_);
        top_.assign(columns, HUGE_VAL), bottom_.assign(columns, -HUGE_VAL);
    }
    // A segment from (x0, y0) to (x1, y1), in pixels.
    void segment(double x0, double y0, double x1, double y1) {
        const double left = std::min(x0, x1) - box_.left, right = std::max(x0, x1) - box_.left;
        if (!(right >= -margin_ && left < box_.width + margin_)) return;
        const int first = static_cast<int>(std::floor(std::max(left, static_cast<double>(-margin_))));
        const int last = static_cast<int>(std::floor(std::min(right, box_.width + margin_ - 1.0)));
        const double top = std::min(y0, y1), bottom = std::max(y0, y1);
        for (int c = first; c <= last; ++c) {
            const size_t i = static_cast<size_t>(c + margin_);
            top_[i] = std::min(top_[i], top), bottom_[i] = std::max(bottom_[i], bottom);
        }
    }
    // Everything within `reach` of (x, y), in pixels (a join's miter).
    void point(double x, double y, double reach) { points_.push_back({x, y, reach}); }
    // The spans: the segments' rows grown by the pen across and along.
    const std::vector<RowSpan>& finish() {
        rows_.assign(static_cast<size_t>(box_.width), RowSpan{box_.height, 0});
        for (int c = 0; c < box_.width; ++c) {
            double top = HUGE_VAL, bottom = -HUGE_VAL;
            for (size_t i = static_cast<size_t>(c); i <= static_cast<size_t>(c + 2 * margin_); ++i)
                top = std::min(top, top_[i]), bottom = std::max(bottom, bottom_[i]);
            if (top <= bottom) span(c, top - pen_, bottom + pen_);
        }
        for (const Point& p : points_) {
            const double left = p.x - p.reach - box_.left, right = p.x + p.reach - box_.left;
            if (!(right >= 0 && left < box_.width)) continue;
            const int first = static_cast<int>(std::floor(std::max(left, 0.0)));
            const int last = static_cast<int>(std::floor(std::min(right, box_.width - 1.0)));
            for (int c = first; c <= last; ++c) span(c, p.y - p.reach, p.y + p.reach);
        }
        return rows_;
    }

private:
    struct Point {
        double x, y, reach;
    };
    // The bitmap's rows from `top` to `bottom` (not the box's) joined to column c's span.
    void span(int c, double top, double bottom) {
        top -= box_.top, bottom -= box_.top;
        if (!(bottom >= 0 && top < box_.height)) return;
        const int from = static_cast<int>(std::floor(std::max(top, 0.0)));
        const int to = static_cast<int>(std::floor(std::min(bottom, box_.height - 1.0))) + 1;
        RowSpan& r = rows_[static_cast<size_t>(c)];
        r.from = std::min(r.from, from), r.to = std::max(r.to, to);
    }

    std::vector<RowSpan>& rows_;
    Pixels box_;
    double pen_;
    int margin_;  // whole columns the pen reaches
    std::vector<double> top_, bottom_;  // of the segments entered in each column, `margin_` columns either side
    std::vector<Point> points_;
};

// The miters of joins under a miter limit.
class Miters {
public:
    explicit Miters(double limit) {
        // A miter is drawn while 1 / sin(half the inner angle) stays within
        // the limit, that is while the cosine of the turn is at least this
        // (one just past the limit by rounding is counted as drawn).
        const double slack = limit * (1 + 1e-6);
        least_ = 2 / (slack * slack) - 1;
    }
    // How far the miter of a join from the direction a to b (of squared
    // lengths aa and bb, both above 0) reaches, in half line widths; 1 where
    // the limit bevels it. Without a square root for the bevels, which are
    // most of a jagged curve's sharp turns.
    double of(double ax, double ay, double aa, double bx, double by, double bb) const {
        const double dot = ax * bx + ay * by, lengths = aa * bb;
        const bool drawn = least_ <= 0 ? dot >= 0 || dot * dot <= least_ * least_ * lengths
                                       : dot > 0 && dot * dot >= least_ * least_ * lengths;
        if (!drawn) return 1;
        const double half = (1 + dot / std::sqrt(lengths)) / 2;
        return half > 0 ? std::max(1 / std::sqrt(half), 1.0) : 1;
    }

private:
    double least_ = -1;
};

// For each row of the swapped bitmap, the pixels the stroke can reach: the
// segments' boxes grown by the pen (and square caps), and each join's point
// grown by its own miter. A dense jagged curve crosses each column in a
// short run of rows, so only that run needs clearing and reading back; most
// of its sharp turns are bevelled, and a miter reaches far only at the
// joins that draw one. Where the mapping to the pixels changes angles, or a
// path is closed, every join is counted at the miter limit.
const std::vector<RowSpan>& rowsReached(cairo_t* cr, const cairo_path_t* path, const Drawing& d,
                                        const Pixels& box) {
    const cairo_matrix_t& m = d.toPixels;
    const double stretch = std::sqrt(m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy);
    const double halfPen = cairo_get_line_width(cr) / 2 * stretch;
    const double cap = cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE ? std::sqrt(2.0) : 1;
    const double limit = std::max(cairo_get_miter_limit(cr), 1.0);
    const bool miters = cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER;
    const bool conformal =
        m.xx * m.xy + m.yx * m.yy == 0 && m.xx * m.xx + m.yx * m.yx == m.xy * m.xy + m.yy * m.yy;
    bool closed = false;
    for (int i = 0; i < path->num_data; i += std::max(path->data[i].header.length, 1))
        closed = closed || path->data[i].header.type == CAIRO_PATH_CLOSE_PATH;
    const bool eachJoin = miters && conformal && !closed;
    // Without each join's own miter, every segment reaches as far as the
    // limit's.
    const double pen = halfPen * (miters && !eachJoin ? std::max(cap, limit) : cap) + 2;
    thread_local std::vector<RowSpan> kept;
    RowsReached rows(kept, box, pen);

    const Miters miter(limit);
    double px = 0, py = 0, dx = 0, dy = 0, dd = 0;  // the last point and direction, pixels
    bool haveDirection = false;
    forEachSegment(path, m, [&](double x0, double y0, double x1, double y1, bool line) {
        rows.segment(x0, y0, x1, y1);
        if (!eachJoin) return;
        // A mapping that keeps angles keeps the joins' miters: the
        // directions are taken in pixels.
        if (!line || px != x0 || py != y0) haveDirection = false;  // another subpath
        px = x1, py = y1;
        const double nx = x1 - x0, ny = y1 - y0, nn = nx * nx + ny * ny;
        if (!line || !(nn > 0)) return;
        if (haveDirection) {
            if (const double reach = miter.of(dx, dy, dd, nx, ny, nn); reach > cap)
                rows.point(x0, y0, halfPen * reach + 2);
        }
        dx = nx, dy = ny, dd = nn;
        haveDirection = true;
    });
    return rows.finish();
}

// The swapped bitmap: the box's pixel (x, y) lies at (y, x), its rows
// across; a band of its rows is a band of the box's columns.
struct Across {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t rowPixels = 0;
};

// What each band strokes with, read from the context before the bands
// start (no cairo object of the context is used by the bands' threads).
struct StrokeState {
    double r = 0, g = 0, b = 0, a = 0;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    double tolerance = 0.1, width = 1, miter = 10;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    std::vector<double> dashes;
    double dashOffset = 0;

    explicit StrokeState(cairo_t* cr) {
        cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);  // a plain colour, as tested
        antialias = cairo_get_antialias(cr);
        tolerance = cairo_get_tolerance(cr), width = cairo_get_line_width(cr);
        cap = cairo_get_line_cap(cr), join = cairo_get_line_join(cr);
        miter = cairo_get_miter_limit(cr);
        dashes.resize(static_cast<size_t>(std::max(cairo_get_dash_count(cr), 0)));
        if (!dashes.empty()) cairo_get_dash(cr, dashes.data(), &dashOffset);
    }

    void setOn(cairo_t* a) const {
        cairo_set_source_rgba(a, r, g, b, this->a);
        cairo_set_antialias(a, antialias);
        cairo_set_tolerance(a, tolerance);
        cairo_set_line_width(a, width);
        cairo_set_line_cap(a, cap);
        cairo_set_line_join(a, join);
        cairo_set_miter_limit(a, miter);
        if (!dashes.empty()) cairo_set_dash(a, dashes.data(), static_cast<int>(dashes.size()), dashOffset);
    }
};

// The stroke of `path` into the rows [first, end) of the swapped bitmap,
// their spans cleared first. Every band strokes the whole path through a clip to its
// rows on whole pixels, with the same mapping: cairo passes by the
// segments that cannot reach them, and each pixel is worked out as in one
// stroke of the whole bitmap.
void strokeAcross(const StrokeState& state, const cairo_path_t* path, const KnownClips& clips, const Drawing& d,
                  const Pixels& box, const Across& across, const std::vector<RowSpan>& rows, int first, int end) {
    for (size_t x = static_cast<size_t>(first); x < static_cast<size_t>(end); ++x)
        if (rows[x].to > rows[x].from)
            std::fill(across.pixels + x * across.rowPixels + static_cast<size_t>(rows[x].from),
                      across.pixels + x * across.rowPixels + static_cast<size_t>(rows[x].to), 0u);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(across.pixels), CAIRO_FORMAT_ARGB32, across.width, across.height,
        static_cast<int>(4 * across.rowPixels));
    cairo_t* a = cairo_create(surface);
    cairo_rectangle(a, 0, first, across.width, end - first);
    cairo_clip(a);
    cairo_matrix_t swap, device, m;
    cairo_matrix_init(&swap, 0, 1, 1, 0, -box.top, -box.left);
    // The clip is set again across the diagonal: cairo cuts the stroke's
    // outline at the clip's edges, which the copy back could not.
    cairo_matrix_init(&device, d.scaleX, 0, 0, d.scaleY, d.offsetX, d.offsetY);
    cairo_matrix_multiply(&device, &device, &swap);
    for (size_t c = 0; c < clips.count; ++c) {
        const ClipRect& r = clips.rects[c];
        cairo_matrix_multiply(&m, &r.ctm, &device);
        cairo_set_matrix(a, &m);
        cairo_set_antialias(a, r.antialias);
        cairo_rectangle(a, r.x, r.y, r.width, r.height);
        cairo_clip(a);
    }
    cairo_matrix_multiply(&m, &d.toPixels, &swap);
    cairo_set_matrix(a, &m);
    state.setOn(a);
    cairo_append_path(a, path);
    cairo_stroke(a);
    cairo_destroy(a);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

// A premultiplied pixel drawn over another, rounded as pixman does.
inline uint32_t over(uint32_t source, uint32_t under) {
    const uint32_t left = 255 - (source >> 24);
    if (left == 0) return source;
    const auto scaled = [left](uint32_t pair) {  // two channels, eight bits apart
        const uint32_t t = pair * left + 0x00800080u;
        return (((t >> 8) & 0x00ff00ffu) + t) >> 8 & 0x00ff00ffu;
    };
    return source + (scaled(under & 0x00ff00ffu) | scaled((under >> 8) & 0x00ff00ffu) << 8);
}

// The swapped rows [first, end) drawn back across the diagonal over the
// bitmap's pixels (its columns box.left + first …); the pixels the stroke
// left transparent are not touched, and only the rows' spans are read. It
// was clipped when stroked. The swapped rows are read in order; a row's ink
// goes to a column of the bitmap whose cache lines the next rows use again
// (taking sixteen rows at a time, a cache line of the bitmap, was slower).
void drawBackOver(const Across& across, uint32_t* bitmap, size_t stride, const Pixels& box,
                  const std::vector<RowSpan>& rows, int first, int end) {
    uint32_t* to = bitmap + static_cast<size_t>(box.top) * stride + static_cast<size_t>(box.left);
    constexpr size_t kRun = 16;  // transparent pixels passed over at once
    for (size_t x = static_cast<size_t>(first); x < static_cast<size_t>(end); ++x) {
        const uint32_t* row = across.pixels + x * across.rowPixels;
        const size_t top = static_cast<size_t>(rows[x].from), bottom = static_cast<size_t>(rows[x].to);
        for (size_t y0 = top; y0 < bottom; y0 += kRun) {
            const size_t y1 = std::min(y0 + kRun, bottom);
            uint32_t any = 0;
            for (size_t y = y0; y < y1; ++y) any |= row[y];
            if (any == 0) continue;
            for (size_t y = y0; y < y1; ++y)
                if (const uint32_t source = row[y]) to[y * stride + x] = over(source, to[y * stride + x]);
        }
    }
}

// The stroke across the diagonal and back, in bands of the box's columns
// at once, a few to a thread, each band writing only its own columns. A
// dashed stroke is one band (its dashes would start afresh where cairo
// passes segments by).
void strokeAndDrawBack(cairo_t* cr, const cairo_path_t* path, const KnownClips& clips, const Drawing& d,
                       const Pixels& box, const std::vector<RowSpan>& rows, size_t segments) {
    const StrokeState state(cr);
    Across across;
    across.width = box.height, across.height = box.width;
    across.rowPixels = static_cast<size_t>(rowPixels(box.height));
    across.pixels = keptMemory().atLeast(across.rowPixels * static_cast<size_t>(box.width));
    cairo_surface_flush(d.surface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(d.surface)) / 4;
    auto* bitmap = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(d.surface));
    const int workers = !state.dashes.empty() ? 1
                        : std::min(partsFor(static_cast<int64_t>(segments), int64_t(kLeastSteepSegments / 2)),
                                   partsFor(box.width, kLeastBandColumns));
    const int bands = workers > 1 ? kBandsPerThread * workers : 1;
    runInParts(workers, [&](int worker) {
        for (int band = worker; band < bands; band += workers) {
            const int first = static_cast<int>(int64_t(box.width) * band / bands);
            const int end = static_cast<int>(int64_t(box.width) * (band + 1) / bands);
            strokeAcross(state, path, clips, d, box, across, rows, first, end);
            drawBackOver(across, bitmap, stride, box, rows, first, end);
        }
    });
    cairo_surface_mark_dirty_rectangle(d.surface, box.left, box.top, box.width, box.height);
}

// The whole pixels the stroke can reach inside the clip; empty when the
// path is not for the route.
Pixels boxFor(cairo_t* cr, const cairo_path_t* path, const KnownClips& clips, const Drawing& d) {
    const PathSpan span = spanOf(path, d.toPixels);
    if (!span.straight || span.segments < kLeastSteepSegments || !(span.along >= kSteepness * span.across)) return {};
    PixelBox box = span.box;
    box.grow(reachOf(cr, d.toPixels));
    box.intersect(clipBox(clips, d));
    if (!(box.right > box.left && box.bottom > box.top)) return {};
    Pixels p;
    p.left = static_cast<int>(std::floor(box.left)), p.top = static_cast<int>(std::floor(box.top));
    p.width = static_cast<int>(std::ceil(box.right)) - p.left;
    p.height = static_cast<int>(std::ceil(box.bottom)) - p.top;
    const double pixels = static_cast<double>(p.width) * p.height;
    if (!((span.along - span.across) * kPixelsPerRowSaved >= pixels)) return {};
    return p;
}

}  // namespace swapped

bool strokeTransposed(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips, size_t pointsAtMost) {
    using namespace swapped;
    // Crisp edges are rounded to pixels by rules that are not the same
    // across the diagonal; other operators than over, or patterns, would
    // not come out of a copy of the stroke's pixels.
    if (segmentsAdded < kLeastSteepSegments || pointsAtMost == SIZE_MAX || pointsAtMost < kLeastSteepSegments ||
        !clips.known || cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
        cairo_pattern_get_type(cairo_get_source(cr)) != CAIRO_PATTERN_TYPE_SOLID)
        return false;
    Drawing d;
    if (!drawingOf(cr, d)) return false;
    cairo_path_t* path = cairo_copy_path(cr);
    const Pixels box = path && path->status == CAIRO_STATUS_SUCCESS ? boxFor(cr, path, clips, d) : Pixels{};
    if (box.width <= 0 || box.height <= 0) {
        if (path) cairo_path_destroy(path);
        return false;
    }
    const std::vector<RowSpan>& rows = rowsReached(cr, path, d, box);
    strokeAndDrawBack(cr, path, clips, d, box, rows, segmentsAdded);
    cairo_path_destroy(path);
    cairo_new_path(cr);
    return true;
}

}  // namespace platform::strokebands
