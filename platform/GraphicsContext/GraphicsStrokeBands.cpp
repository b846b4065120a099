#include "platform/GraphicsContext/GraphicsStrokeBands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::strokebands {

namespace {

// Below this many segments one stroke is as fast; about this many segments
// go into a band.
constexpr size_t kLeastSegments = 8192;
constexpr size_t kSegmentsPerBand = 6000;
constexpr int kNarrowestBand = 2;  // pixels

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
};

struct Mapping {
    cairo_matrix_t ctm;
    double scale = 1, offset = 0;       // device x to the bitmap's pixels
    double deviceX(double x, double y) const { return ctm.xx * x + ctm.xy * y + ctm.x0; }
    double pixel(double x, double y) const { return deviceX(x, y) * scale + offset; }
};

// Splits the copied path; false when it holds something not understood.
bool split(const cairo_path_t* path, const Mapping& m, Parts& parts) {
    constexpr int kShortest = 32;  // segments of an open subpath cut into pieces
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

}  // namespace

bool strokeInBands(cairo_t* cr, size_t segmentsAdded) {
    // A dash pattern would restart at every piece; crisp edges are rounded
    // to whole pixels differently beside a clip's edge.
    if (segmentsAdded < kLeastSegments || cairo_get_dash_count(cr) > 0 ||
        cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE)
        return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    Mapping m;
    cairo_get_matrix(cr, &m.ctm);
    double scaleY = 1, offsetY = 0;
    cairo_surface_get_device_scale(target, &m.scale, &scaleY);
    cairo_surface_get_device_offset(target, &m.offset, &offsetY);
    if (!(m.scale > 0) || !(scaleY > 0) || width < 2 * kNarrowestBand) return false;

    cairo_path_t* path = cairo_copy_path(cr);
    Parts parts;
    if (!path || path->status != CAIRO_STATUS_SUCCESS || !split(path, m, parts) ||
        parts.segments < kLeastSegments) {
        if (path) cairo_path_destroy(path);
        return false;
    }
    const double margin = marginOf(cr, path, m);
    const size_t wanted = std::max<size_t>(parts.segments / kSegmentsPerBand, 1);
    const int bandWidth = std::max(kNarrowestBand, static_cast<int>((static_cast<size_t>(width) + wanted - 1) / wanted));
    if (!std::isfinite(margin) || bandWidth >= width) {
        cairo_path_destroy(path);
        return false;
    }
    Bands bands(width, bandWidth, margin);
    bands.add(parts, m);

    // The clip of a band is whole pixels of the bitmap, given in device space
    // (the surface's own scale and offset map it to the pixels).
    const double top = (0 - offsetY) / scaleY, bottom = (height - offsetY) / scaleY;
    cairo_new_path(cr);
    for (int band = 0; band < bands.count(); ++band) {
        if (bands.empty(band)) continue;
        const double x0 = (bands.left(band) - m.offset) / m.scale;
        const double x1 = (std::min(bands.left(band) + bandWidth, width) - m.offset) / m.scale;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, x0, top, x1 - x0, bottom - top);
        cairo_clip(cr);
        cairo_set_matrix(cr, &m.ctm);
        bands.appendBand(cr, band, parts, path);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_path_destroy(path);
    return true;
}

}  // namespace platform::strokebands
