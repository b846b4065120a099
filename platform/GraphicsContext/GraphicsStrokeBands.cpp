#include "platform/GraphicsContext/GraphicsStrokeBands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Threads/ParallelParts.h"

namespace platform::strokebands {

namespace {

// Below this many segments one stroke is as fast; about this many segments
// go into a band.
constexpr size_t kLeastSegments = 8192;
constexpr size_t kSegmentsPerBand = 6000;
constexpr int kNarrowestBand = 2;  // pixels
// Fills and strokes of fewer segments are as fast in one piece when every
// band takes the whole path.
constexpr size_t kLeastFillSegments = 4096;
constexpr size_t kLeastWholeStrokeSegments = 2048;
// Bands a thread: a few balance the uneven parts of a fill; every band of a
// stroke builds the whole stroke's outline before cairo drops what lies
// beyond its rows, so strokes take fewer.
constexpr int kWholeFillBandsPerThread = 4;
constexpr int kWholeStrokeBandsPerThread = 2;

// The path in the form the bands are cut from: the points of open straight
// subpaths in order, and every other subpath (closed, curved or short) as
// one unit of the copied path's data.
struct Parts {
    std::vector<double> x, y;           // user space
    std::vector<uint32_t> subpathEnd;   // per point: one past its subpath's last point
    struct Unit {
        int first, count;               // a range of the copied path's data
        double lowX, highX;             // device x of its points
    };
    std::vector<Unit> units;
    size_t segments = 0;
    // Whether some segment runs neither along x nor along y on the device,
    // which decides how cairo rasterises a crisp stroke.
    bool slanted = false;
    bool closedOrCurved = false;
};

struct Mapping {
    cairo_matrix_t ctm;
    double scale = 1, offset = 0;       // device x to the bitmap's pixels
    double deviceX(double x, double y) const { return ctm.xx * x + ctm.xy * y + ctm.x0; }
    double deviceY(double x, double y) const { return ctm.yx * x + ctm.yy * y + ctm.y0; }
    double pixel(double x, double y) const { return deviceX(x, y) * scale + offset; }
};

// Splits the copied path; false when it holds something not understood.
bool split(const cairo_path_t* path, const Mapping& m, Parts& parts) {
    constexpr int kShortest = 32;  // segments of an open subpath cut into pieces
    double lastX = 0, lastY = 0;
    for (int k = 0; k < path->num_data && !parts.slanted; k += std::max(path->data[k].header.length, 1)) {
        const cairo_path_data_t& e = path->data[k];
        if (e.header.type == CAIRO_PATH_CLOSE_PATH) continue;
        if (e.header.type == CAIRO_PATH_CURVE_TO) {
            parts.slanted = true;
            break;
        }
        const double x = m.deviceX(path->data[k + 1].point.x, path->data[k + 1].point.y);
        const double y = m.deviceY(path->data[k + 1].point.x, path->data[k + 1].point.y);
        if (e.header.type == CAIRO_PATH_LINE_TO && x != lastX && y != lastY) parts.slanted = true;
        lastX = x, lastY = y;
    }
    int i = 0;
    while (i < path->num_data) {
        const int start = i;
        bool curved = false, closed = false;
        int points = 0;
        for (; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_type_t type = path->data[i].header.type;
            if (type == CAIRO_PATH_MOVE_TO && i != start) break;
            if (type == CAIRO_PATH_CURVE_TO) curved = true;
            if (type == CAIRO_PATH_CLOSE_PATH) closed = true;
            points += type == CAIRO_PATH_CURVE_TO ? 3 : type == CAIRO_PATH_CLOSE_PATH ? 0 : 1;
            if (path->data[i].header.length < 1) return false;
        }
        if (points == 0) continue;
        parts.closedOrCurved = parts.closedOrCurved || curved || closed;
        if (curved || closed || points <= kShortest) {
            Parts::Unit unit{start, i - start, HUGE_VAL, -HUGE_VAL};
            for (int k = start; k < i; k += path->data[k].header.length)
                for (int p = 1; p < path->data[k].header.length; ++p) {
                    const double px = m.pixel(path->data[k + p].point.x, path->data[k + p].point.y);
                    unit.lowX = std::min(unit.lowX, px);
                    unit.highX = std::max(unit.highX, px);
                }
            parts.units.push_back(unit);
            parts.segments += static_cast<size_t>(points);
            continue;
        }
        const auto end = static_cast<uint32_t>(parts.x.size() + static_cast<size_t>(points));
        for (int k = start; k < i; k += path->data[k].header.length) {
            parts.x.push_back(path->data[k + 1].point.x);
            parts.y.push_back(path->data[k + 1].point.y);
            parts.subpathEnd.push_back(end);
        }
        parts.segments += static_cast<size_t>(points - 1);
    }
    return true;
}

class Bands {
public:
    Bands(int width, int bandWidth, double margin)
        : bandWidth_(bandWidth), margin_(margin), count_((width + bandWidth - 1) / bandWidth),
          segments_(static_cast<size_t>(count_)), units_(static_cast<size_t>(count_)) {}

    int count() const { return count_; }
    int left(int band) const { return band * bandWidth_; }

    // The bands a piece spanning the pixels [low, high] reaches with its
    // joins and caps; empty when it lies outside the bitmap.
    std::pair<int, int> reach(double low, double high) const {
        const double a = std::floor((low - margin_) / bandWidth_), b = std::floor((high + margin_) / bandWidth_);
        if (!(b >= 0) || !(a < count_)) return {1, 0};
        return {static_cast<int>(std::max(a, 0.0)), static_cast<int>(std::min<double>(b, count_ - 1))};
    }

    void add(const Parts& parts, const Mapping& m) {
        for (size_t p = 0; p + 1 < parts.x.size(); ++p) {
            if (parts.subpathEnd[p] == p + 1) continue;  // the last point of its subpath
            const double a = m.pixel(parts.x[p], parts.y[p]), b = m.pixel(parts.x[p + 1], parts.y[p + 1]);
            const auto [first, last] = reach(std::min(a, b), std::max(a, b));
            for (int k = first; k <= last; ++k) segments_[static_cast<size_t>(k)].push_back(static_cast<uint32_t>(p));
        }
        for (size_t u = 0; u < parts.units.size(); ++u) {
            const auto [first, last] = reach(parts.units[u].lowX, parts.units[u].highX);
            for (int k = first; k <= last; ++k) units_[static_cast<size_t>(k)].push_back(static_cast<uint32_t>(u));
        }
    }

    // Adds to the current path what reaches the band: runs of consecutive
    // segments, each with the segment before and after it, whose joins with
    // the run lie in the band while their own far ends lie beyond its reach.
    void appendBand(cairo_t* cr, int band, const Parts& parts, const cairo_path_t* path) const {
        const std::vector<uint32_t>& s = segments_[static_cast<size_t>(band)];
        for (size_t i = 0; i < s.size();) {
            size_t j = i;
            while (j + 1 < s.size() && s[j + 1] == s[j] + 1) ++j;
            const uint32_t end = parts.subpathEnd[s[i]];
            uint32_t first = s[i], last = s[j] + 1;  // points
            if (first > 0 && parts.subpathEnd[first - 1] == end) --first;
            if (last + 1 < end) ++last;
            cairo_move_to(cr, parts.x[first], parts.y[first]);
            for (uint32_t p = first + 1; p <= last; ++p) cairo_line_to(cr, parts.x[p], parts.y[p]);
            i = j + 1;
        }
        for (uint32_t u : units_[static_cast<size_t>(band)]) {
            const Parts::Unit& unit = parts.units[u];
            cairo_path_t piece{CAIRO_STATUS_SUCCESS, path->data + unit.first, unit.count};
            cairo_append_path(cr, &piece);
        }
    }

    bool empty(int band) const {
        return segments_[static_cast<size_t>(band)].empty() && units_[static_cast<size_t>(band)].empty();
    }

private:
    int bandWidth_;
    double margin_;
    int count_;
    std::vector<std::vector<uint32_t>> segments_, units_;
};

// The largest miter of the path's joins as a multiple of half the line
// width (1 when no miter is drawn), or the miter limit when the device
// transformation changes angles. Sharp turns (the outline of a thin bar
// goes up and comes back) are bevelled and reach no farther than the line.
double miterReach(cairo_t* cr, const cairo_path_t* path, const cairo_matrix_t& ctm) {
    const double limit = std::max(cairo_get_miter_limit(cr), 1.0);
    if (cairo_get_line_join(cr) != CAIRO_LINE_JOIN_MITER) return 1;
    const bool conformal = ctm.xx * ctm.xy + ctm.yx * ctm.yy == 0 &&
                           ctm.xx * ctm.xx + ctm.yx * ctm.yx == ctm.xy * ctm.xy + ctm.yy * ctm.yy;
    if (!conformal) return limit;
    double largest = 1, px = 0, py = 0, dx = 0, dy = 0;
    bool haveDirection = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& e = path->data[i];
        if (e.header.type != CAIRO_PATH_LINE_TO) {
            if (e.header.type == CAIRO_PATH_CURVE_TO) return limit;
            if (e.header.type == CAIRO_PATH_CLOSE_PATH) return limit;  // the closing join is not looked at
            px = path->data[i + 1].point.x, py = path->data[i + 1].point.y;
            haveDirection = false;
            continue;
        }
        const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
        const double length = std::hypot(x - px, y - py);
        if (!(length > 0)) continue;
        const double nx = (x - px) / length, ny = (y - py) / length;
        if (haveDirection) {
            // The miter is 1 / sin(half the inner angle) half widths long.
            const double half = (1 + dx * nx + dy * ny) / 2;
            if (half > 0) {
                const double ratio = 1 / std::sqrt(half);
                if (ratio <= limit) largest = std::max(largest, ratio);
            }
        }
        dx = nx, dy = ny, px = x, py = y;
        haveDirection = true;
    }
    return largest;
}

// How far a stroke's joins and caps reach beyond its points, in pixels.
double marginOf(cairo_t* cr, const cairo_path_t* path, const Mapping& m) {
    const double cap = cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE ? std::sqrt(2.0) : 1;
    const double halfWidth = cairo_get_line_width(cr) / 2;
    const double reach = halfWidth * std::max(cap, miterReach(cr, path, m.ctm));
    return reach * std::hypot(m.ctm.xx, m.ctm.xy) * std::fabs(m.scale) + 1;
}

// Where the bands of one stroke are drawn.
struct Target {
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = nullptr;
    Mapping m;
    double scaleY = 1, offsetY = 0;
    int width = 0, height = 0;
    // The top and bottom of the bitmap in device space.
    double top() const { return (0 - offsetY) / scaleY; }
    double bottom() const { return (height - offsetY) / scaleY; }
    double deviceX(int pixel) const { return (pixel - m.offset) / m.scale; }
    double deviceY(int pixel) const { return (pixel - offsetY) / scaleY; }
};

// Crisp edges are rounded to pixels differently where the polygon is cut at
// a clip's edge, so a crisp band is stroked unclipped into a bitmap of its
// own, wider by a few pixels that take that rounding, and its middle is
// copied into place through the context (and so through its clip).
constexpr int kCrispApron = 4;  // pixels

// What a crisp band is drawn with, read from the context once: a band
// drawn on a thread of its own shares no cairo object with it.
struct CrispPaint {
    double r = 0, g = 0, b = 0, a = 0, tolerance = 0.1, width = 1, miter = 10;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    cairo_format_t format = CAIRO_FORMAT_ARGB32;

    // False unless the source is a plain colour.
    bool read(const Target& t) {
        if (cairo_pattern_get_rgba(cairo_get_source(t.cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS) return false;
        tolerance = cairo_get_tolerance(t.cr), width = cairo_get_line_width(t.cr);
        miter = cairo_get_miter_limit(t.cr);
        cap = cairo_get_line_cap(t.cr), join = cairo_get_line_join(t.cr);
        format = cairo_image_surface_get_format(t.surface);
        return true;
    }
};

// A crisp band's own bitmap: the columns [left, right) with the apron
// beside them, every row of the bitmap, stroked with what `append` adds.
cairo_surface_t* crispBandBitmap(const Target& t, const CrispPaint& p, int left, int right, bool slanted,
                                 const std::function<void(cairo_t*)>& append) {
    const int x0 = left - kCrispApron, w = right - left + 2 * kCrispApron;
    cairo_surface_t* band = cairo_image_surface_create(p.format, w, t.height);
    cairo_surface_set_device_scale(band, t.m.scale, t.scaleY);
    cairo_surface_set_device_offset(band, t.m.offset - x0, t.offsetY);
    cairo_t* b = cairo_create(band);
    cairo_set_matrix(b, &t.m.ctm);
    cairo_set_source_rgba(b, p.r, p.g, p.b, p.a);
    cairo_set_antialias(b, CAIRO_ANTIALIAS_NONE);
    cairo_set_tolerance(b, p.tolerance);
    cairo_set_line_width(b, p.width);
    cairo_set_line_cap(b, p.cap);
    cairo_set_line_join(b, p.join);
    cairo_set_miter_limit(b, p.miter);
    append(b);
    if (slanted) {
        // Cairo rasterises a stroke of only horizontal and vertical lines by
        // another rule than a slanted one: a band keeps the whole stroke's
        // rule through a slanted line beyond its own pixels.
        double x = (x0 - 100 - t.m.offset) / t.m.scale, y = t.top();
        cairo_matrix_t inverse = t.m.ctm;
        if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
            double x1 = x - 10, y1 = y + 10;
            cairo_matrix_transform_point(&inverse, &x, &y);
            cairo_matrix_transform_point(&inverse, &x1, &y1);
            cairo_move_to(b, x, y);
            cairo_line_to(b, x1, y1);
        }
    }
    cairo_stroke(b);
    cairo_destroy(b);
    return band;
}

// The band's own pixels copied into place through the context's clip.
void copyCrispBand(const Target& t, cairo_surface_t* band, int left, int right) {
    cairo_t* cr = t.cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, band, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, t.deviceX(left), t.top(), t.deviceX(right) - t.deviceX(left), t.bottom() - t.top());
    cairo_fill(cr);
    cairo_restore(cr);
}

void strokeCrispBand(const Target& t, const CrispPaint& p, int left, int right, bool slanted,
                     const std::function<void(cairo_t*)>& append) {
    cairo_surface_t* band = crispBandBitmap(t, p, left, right, slanted, append);
    copyCrispBand(t, band, left, right);
    cairo_surface_destroy(band);
}

// Crisp bands over the columns [first, second) drawn at once, a thread
// each into its own bitmap, then copied into place one after the other in
// order; false, and nothing drawn, when there is one processor.
bool crispBandsAtOnce(const Target& t, const std::vector<std::pair<int, int>>& columns,
                      const std::function<cairo_surface_t*(size_t)>& draw) {
    const int workers = partsFor(static_cast<int64_t>(columns.size()), 1);
    if (workers < 2) return false;
    std::vector<cairo_surface_t*> drawn(columns.size(), nullptr);
    runInParts(workers, [&](int worker) {
        for (size_t k = static_cast<size_t>(worker); k < columns.size(); k += static_cast<size_t>(workers))
            drawn[k] = draw(k);
    });
    for (size_t k = 0; k < columns.size(); ++k) {
        if (!drawn[k]) continue;
        copyCrispBand(t, drawn[k], columns[k].first, columns[k].second);
        cairo_surface_destroy(drawn[k]);
    }
    return true;
}

void strokeSmoothBand(const Target& t, int left, int right, const std::function<void(cairo_t*)>& append) {
    cairo_t* cr = t.cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, t.deviceX(left), t.top(), t.deviceX(right) - t.deviceX(left), t.bottom() - t.top());
    cairo_clip(cr);
    cairo_set_matrix(cr, &t.m.ctm);
    append(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// What a band drawn on a thread of its own takes from the context: its
// plain colour, its clip as rectangles, its drawing state and the bitmap's
// pixels (cairo's objects are not shared between threads; the pixels of
// different bands are apart).
class BandState {
public:
    BandState() = default;
    ~BandState() {
        if (clips_) cairo_rectangle_list_destroy(clips_);
    }
    BandState(const BandState&) = delete;
    BandState& operator=(const BandState&) = delete;

    // False when some of it cannot be taken over (a pattern, a clip that is
    // no list of rectangles, a bitmap of other than four bytes a pixel).
    bool read(const Target& t, const KnownClips& known) {
        format_ = cairo_image_surface_get_format(t.surface);
        if ((format_ != CAIRO_FORMAT_ARGB32 && format_ != CAIRO_FORMAT_RGB24) ||
            cairo_pattern_get_rgba(cairo_get_source(t.cr), &r_, &g_, &b_, &a_) != CAIRO_STATUS_SUCCESS)
            return false;
        clips_ = cairo_copy_clip_rectangle_list(t.cr);
        // Rectangles off the pixel grid are no list for cairo; the ones the
        // context set are set again.
        if (clips_->status != CAIRO_STATUS_SUCCESS) {
            if (!known.known) return false;
            known_ = known;
        }
        cairo_surface_flush(t.surface);
        data_ = cairo_image_surface_get_data(t.surface);
        stride_ = cairo_image_surface_get_stride(t.surface);
        op_ = cairo_get_operator(t.cr);
        antialias_ = cairo_get_antialias(t.cr);
        tolerance_ = cairo_get_tolerance(t.cr), width_ = cairo_get_line_width(t.cr);
        miter_ = cairo_get_miter_limit(t.cr);
        cap_ = cairo_get_line_cap(t.cr);
        join_ = cairo_get_line_join(t.cr);
        return data_ != nullptr;
    }

    // A context over the pixels [left, right) × [top, bottom) of the bitmap
    // in the state of the whole one.
    cairo_t* contextOver(const Target& t, int left, int top, int right, int bottom) const {
        cairo_surface_t* pixels = cairo_image_surface_create_for_data(
            data_ + static_cast<ptrdiff_t>(top) * stride_ + 4 * static_cast<ptrdiff_t>(left), format_, right - left,
            bottom - top, stride_);
        cairo_surface_set_device_scale(pixels, t.m.scale, t.scaleY);
        cairo_surface_set_device_offset(pixels, t.m.offset - left, t.offsetY - top);
        cairo_t* into = cairo_create(pixels);
        cairo_surface_destroy(pixels);  // the context holds it
        if (known_.known) {
            for (size_t c = 0; c < known_.count; ++c) {
                const ClipRect& r = known_.rects[c];
                cairo_set_matrix(into, &r.ctm);
                cairo_set_antialias(into, r.antialias);
                cairo_rectangle(into, r.x, r.y, r.width, r.height);
                cairo_clip(into);
            }
            cairo_set_matrix(into, &t.m.ctm);
        } else {
            cairo_set_matrix(into, &t.m.ctm);
            for (int c = 0; c < clips_->num_rectangles; ++c)
                cairo_rectangle(into, clips_->rectangles[c].x, clips_->rectangles[c].y, clips_->rectangles[c].width,
                                clips_->rectangles[c].height);
            cairo_clip(into);
        }
        cairo_set_source_rgba(into, r_, g_, b_, a_);
        cairo_set_operator(into, op_);
        cairo_set_antialias(into, antialias_);
        cairo_set_tolerance(into, tolerance_);
        cairo_set_line_width(into, width_);
        cairo_set_line_cap(into, cap_);
        cairo_set_line_join(into, join_);
        cairo_set_miter_limit(into, miter_);
        return into;
    }

    // The pixels were written past cairo.
    static void done(const Target& t) { cairo_surface_mark_dirty(t.surface); }

private:
    cairo_format_t format_ = CAIRO_FORMAT_INVALID;
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
    cairo_rectangle_list_t* clips_ = nullptr;
    KnownClips known_;
    unsigned char* data_ = nullptr;
    int stride_ = 0;
    cairo_operator_t op_ = CAIRO_OPERATOR_OVER;
    cairo_antialias_t antialias_ = CAIRO_ANTIALIAS_DEFAULT;
    double tolerance_ = 0.1, width_ = 1, miter_ = 10;
    cairo_line_cap_t cap_ = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join_ = CAIRO_LINE_JOIN_MITER;
};

// Draws the bands at once, a thread taking every n-th (neighbouring bands
// hold alike work); false, and nothing drawn, when there is one processor
// or the state cannot be taken.
bool drawBandsAtOnce(const Target& t, const KnownClips& clips, const std::vector<int>& bands,
                     const std::function<void(const BandState&, int)>& draw) {
    const int workers = partsFor(static_cast<int64_t>(bands.size()), 1);
    BandState state;
    if (workers < 2 || !state.read(t, clips)) return false;
    runInParts(workers, [&](int worker) {
        for (size_t k = static_cast<size_t>(worker); k < bands.size(); k += static_cast<size_t>(workers))
            draw(state, bands[k]);
    });
    BandState::done(t);
    return true;
}

// Where a large path is drawn in bands: the bitmap the context draws into.
bool targetOf(cairo_t* cr, Target& t) {
    t.cr = cr;
    t.surface = cairo_get_group_target(cr);
    if (!t.surface || cairo_surface_get_type(t.surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    t.width = cairo_image_surface_get_width(t.surface);
    t.height = cairo_image_surface_get_height(t.surface);
    cairo_get_matrix(cr, &t.m.ctm);
    cairo_surface_get_device_scale(t.surface, &t.m.scale, &t.scaleY);
    cairo_surface_get_device_offset(t.surface, &t.m.offset, &t.offsetY);
    return t.m.scale > 0 && t.scaleY > 0 && t.width >= 2 * kNarrowestBand && t.height >= 2 * kNarrowestBand;
}

// The smooth bands of a stroke at once, each into its own columns.
bool strokeSmoothBandsAtOnce(const Target& t, const KnownClips& clips, const Bands& bands, int bandWidth,
                             const Parts& parts, const cairo_path_t* path) {
    std::vector<int> used;
    for (int band = 0; band < bands.count(); ++band)
        if (!bands.empty(band)) used.push_back(band);
    return drawBandsAtOnce(t, clips, used, [&](const BandState& state, int band) {
        const int left = bands.left(band), right = std::min(left + bandWidth, t.width);
        cairo_t* into = state.contextOver(t, left, 0, right, t.height);
        bands.appendBand(into, band, parts, path);
        cairo_stroke(into);
        cairo_destroy(into);
    });
}

}  // namespace

// A band redraws the path as read back from cairo (in user space), which
// is cairo's own only when going to the bitmap's fixed-point pixels and back
// is exact: scales by powers of two, translations by whole 256ths of a pixel.
// Smooth edges hide a 256th of a pixel; crisp ones may not.
bool exactRoundTrip(const cairo_matrix_t& ctm, double scaleX, double scaleY, double offsetX, double offsetY) {
    const auto powerOfTwo = [](double v) {
        int exponent = 0;
        return v != 0 && std::fabs(std::frexp(v, &exponent)) == 0.5;
    };
    const auto fixedExact = [](double v) { return std::isfinite(v) && std::ldexp(v, 8) == std::round(std::ldexp(v, 8)); };
    return ctm.xy == 0 && ctm.yx == 0 && powerOfTwo(ctm.xx) && powerOfTwo(ctm.yy) && powerOfTwo(scaleX) &&
           powerOfTwo(scaleY) && fixedExact(ctm.x0 * scaleX) && fixedExact(ctm.y0 * scaleY) && fixedExact(offsetX) &&
           fixedExact(offsetY);
}

bool largeEnoughForBands(size_t segmentsAdded, size_t pointsAtMost) {
    return segmentsAdded >= kLeastSegments && pointsAtMost >= 2 * kSegmentsPerBand;
}

bool strokeInBands(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips, size_t pointsAtMost) {
    // A dash pattern would restart at every piece.
    if (!largeEnoughForBands(segmentsAdded, pointsAtMost) || cairo_get_dash_count(cr) > 0) return false;
    const bool crisp = cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE;
    // A crisp band is copied into place, which only a plain colour drawn
    // over what is there allows.
    if (crisp && (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
                  cairo_pattern_get_type(cairo_get_source(cr)) != CAIRO_PATTERN_TYPE_SOLID))
        return false;
    Target t{};
    if (!targetOf(cr, t)) return false;
    // Copied into a layer, a crisp translucent band is composited with a
    // rounding of its own.
    if (crisp && t.surface != cairo_get_target(cr)) return false;
    const Mapping& m = t.m;
    if (crisp && !exactRoundTrip(m.ctm, m.scale, t.scaleY, m.offset, t.offsetY)) return false;

    cairo_path_t* path = cairo_copy_path(cr);
    Parts parts;
    if (!path || path->status != CAIRO_STATUS_SUCCESS || !split(path, m, parts) ||
        parts.segments < kLeastSegments) {
        if (path) cairo_path_destroy(path);
        return false;
    }
    // Crisp bands of closed or curved subpaths, or of long lines cut into
    // pieces, did not come out pixel for pixel as the whole stroke: those are
    // drawn whole. (Many short open lines, as bar outlines and error bars,
    // are banded.)
    if (crisp && (parts.closedOrCurved || !parts.x.empty())) {
        cairo_path_destroy(path);
        return false;
    }
    const size_t wanted = std::max<size_t>(parts.segments / kSegmentsPerBand, 1);
    const int bandWidth =
        std::max(kNarrowestBand, static_cast<int>((static_cast<size_t>(t.width) + wanted - 1) / wanted));
    // One band would be the whole stroke; the joins' reach (a square root
    // for every segment) is only worked out for more.
    const double margin = bandWidth < t.width ? marginOf(cr, path, m) : HUGE_VAL;
    if (!std::isfinite(margin)) {
        cairo_path_destroy(path);
        return false;
    }
    Bands bands(t.width, bandWidth, margin);
    bands.add(parts, m);

    // A band is whole pixels of the bitmap, given in device space (the
    // surface's own scale and offset map it to the pixels).
    cairo_new_path(cr);
    if (!crisp && strokeSmoothBandsAtOnce(t, clips, bands, bandWidth, parts, path)) {
        cairo_path_destroy(path);
        return true;
    }
    CrispPaint paint;
    if (crisp) {
        paint.read(t);  // a plain colour, as tested above
        std::vector<int> used;
        std::vector<std::pair<int, int>> columns;
        for (int band = 0; band < bands.count(); ++band)
            if (!bands.empty(band)) {
                used.push_back(band);
                columns.emplace_back(bands.left(band), std::min(bands.left(band) + bandWidth, t.width));
            }
        const bool drawn = crispBandsAtOnce(t, columns, [&](size_t k) {
            return crispBandBitmap(t, paint, columns[k].first, columns[k].second, parts.slanted,
                                   [&](cairo_t* into) { bands.appendBand(into, used[k], parts, path); });
        });
        if (drawn) {
            cairo_path_destroy(path);
            return true;
        }
    }
    for (int band = 0; band < bands.count(); ++band) {
        if (bands.empty(band)) continue;
        const int left = bands.left(band), right = std::min(left + bandWidth, t.width);
        const auto append = [&](cairo_t* into) { bands.appendBand(into, band, parts, path); };
        if (crisp)
            strokeCrispBand(t, paint, left, right, parts.slanted, append);
        else
            strokeSmoothBand(t, left, right, append);
    }
    cairo_path_destroy(path);
    return true;
}

namespace {

// The current path of `cr` filled or stroked in bands of its rows at once,
// a few bands a thread. Every band draws the whole path through a clip to
// its rows on a context over the whole bitmap, so the path lies where it
// lay, and cairo drops the edges above and below the band before scanning
// (edges beside a band would stay, made upright: bands are rows). A fill is
// read back and drawn again in device space, where cairo's fixed-point
// coordinates come back exactly; a stroke in user space, where its pen is.
bool drawWholeInBands(cairo_t* cr, const Target& t, const KnownClips& clips, int workers, bool stroke) {
    const int across = t.height;
    const int perThread = stroke ? kWholeStrokeBandsPerThread : kWholeFillBandsPerThread;
    const int count = std::min(perThread * workers, across / kNarrowestBand);
    if (workers < 2 || count < 2) return false;
    const int bandSize = (across + count - 1) / count;
    if (!stroke) cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_matrix(cr, &t.m.ctm);
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        if (path) cairo_path_destroy(path);
        return false;
    }
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    std::vector<int> used;
    for (int band = 0; band * bandSize < across; ++band) used.push_back(band);
    const bool drawn = drawBandsAtOnce(t, clips, used, [&](const BandState& state, int band) {
        const int first = band * bandSize, end = std::min(first + bandSize, across);
        cairo_t* into = state.contextOver(t, 0, 0, t.width, t.height);
        cairo_identity_matrix(into);
        cairo_rectangle(into, t.deviceX(0), t.deviceY(first), t.deviceX(t.width) - t.deviceX(0),
                        t.deviceY(end) - t.deviceY(first));
        cairo_clip(into);
        if (stroke) cairo_set_matrix(into, &t.m.ctm);
        cairo_set_fill_rule(into, rule);
        cairo_append_path(into, path);
        if (stroke)
            cairo_stroke(into);
        else
            cairo_fill(into);
        cairo_destroy(into);
    });
    cairo_path_destroy(path);
    if (drawn) cairo_new_path(cr);
    return drawn;
}

// Whether a smooth drawing of `cr` of a plain colour over a bitmap may go
// to bands of the whole path (crisp edges are rounded otherwise where a
// band cuts the polygon), and into `t` where to.
bool wholeBandsAllowed(cairo_t* cr, Target& t) {
    return cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE && cairo_get_operator(cr) == CAIRO_OPERATOR_OVER &&
           cairo_pattern_get_type(cairo_get_source(cr)) == CAIRO_PATTERN_TYPE_SOLID && targetOf(cr, t);
}

}  // namespace

bool fillInBands(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips) {
    Target t{};
    if (segmentsAdded < kLeastFillSegments || !wholeBandsAllowed(cr, t)) return false;
    const int workers = partsFor(static_cast<int64_t>(segmentsAdded), static_cast<int64_t>(kLeastFillSegments / 2));
    return drawWholeInBands(cr, t, clips, workers, false);
}

bool strokeWholeInBands(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips) {
    // Dashes would start afresh where cairo passes segments by.
    Target t{};
    if (segmentsAdded < kLeastWholeStrokeSegments || cairo_get_dash_count(cr) > 0 || !wholeBandsAllowed(cr, t))
        return false;
    const int workers =
        partsFor(static_cast<int64_t>(segmentsAdded), static_cast<int64_t>(kLeastWholeStrokeSegments / 2));
    return drawWholeInBands(cr, t, clips, workers, true);
}

}  // namespace platform::strokebands
