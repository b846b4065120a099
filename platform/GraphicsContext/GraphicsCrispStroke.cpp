#include "platform/GraphicsContext/GraphicsCrispStroke.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/GraphicsContext/GraphicsCrispFill.h"
#include "platform/GraphicsContext/GraphicsFixedDevice.h"
#include "platform/GraphicsContext/GraphicsLargeArray.h"
#include "platform/Threads/ParallelParts.h"

namespace platform::crispstroke {

namespace {

using crispfill::FixedDevice;
using crispfill::FixedPoint;
using crispfill::PixelBox;

// Points of one segment's polygon: four with butt caps, eight with square
// ones (a degenerate segment repeats one point, which adds no edge).
constexpr size_t kButtCorners = 4, kSquareCorners = 8;

// A direction made of unit length, as cairo's stroker does it (exact along
// the axes, a division by the hypotenuse otherwise).
void normalize(double& dx, double& dy) {
    if (dx == 0) {
        dy = dy > 0 ? 1.0 : -1.0;
        dx = 0;
    } else if (dy == 0) {
        dx = dx > 0 ? 1.0 : -1.0;
        dy = 0;
    } else {
        const double length = std::hypot(dx, dy);
        dx /= length;
        dy /= length;
    }
}

bool isIdentity(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1 && m.x0 == 0 && m.y0 == 0;
}

// What the stroker takes from the context: the transformation from user
// space to the bitmap's pixels and back, half the line width and the caps.
class Outliner {
public:
    Outliner(const FixedDevice& d, double lineWidth, bool square)
        : halfWidth_(lineWidth / 2), square_(square) {
        cairo_matrix_multiply(&ctm_, &d.ctm, &d.device);
        inverse_ = ctm_;
        usable_ = cairo_matrix_invert(&inverse_) == CAIRO_STATUS_SUCCESS;
        identity_ = isIdentity(inverse_);
        detPositive_ = ctm_.xx * ctm_.yy - ctm_.yx * ctm_.xy >= 0;
    }
    bool usable() const { return usable_; }
    size_t corners() const { return square_ ? kSquareCorners : kButtCorners; }

    // The polygon of the segment a → b, its points in the order cairo's
    // contours give them (one loop of the same turn for every segment).
    void outline(FixedPoint a, FixedPoint b, FixedPoint* out) const {
        if (a.x == b.x && a.y == b.y) {
            std::fill(out, out + corners(), a);  // cairo strokes nothing of it
            return;
        }
        const int32_t ddx = b.x - a.x, ddy = b.y - a.y;
        double sx = ddx / 256.0, sy = ddy / 256.0;
        normalize(sx, sy);
        double fx = 0, fy = 0;
        if (!identity_) {
            FixedDevice::transformDistance(inverse_, sx, sy);
            normalize(sx, sy);
            if (detPositive_)
                fx = -sy * halfWidth_, fy = sx * halfWidth_;
            else
                fx = sy * halfWidth_, fy = -sx * halfWidth_;
            FixedDevice::transformDistance(ctm_, fx, fy);
        } else {
            fx = -sy * halfWidth_, fy = sx * halfWidth_;
        }
        const int32_t ox = FixedDevice::fixedFrom(fx), oy = FixedDevice::fixedFrom(fy);
        const FixedPoint ccw0{a.x + ox, a.y + oy}, cw0{a.x - ox, a.y - oy};
        const FixedPoint ccw1{ccw0.x + ddx, ccw0.y + ddy}, cw1{cw0.x + ddx, cw0.y + ddy};
        if (!square_) {
            out[0] = ccw0, out[1] = ccw1, out[2] = cw1, out[3] = cw0;
            return;
        }
        // Square caps reach half the width beyond each end, along the
        // segment in user space.
        const FixedPoint end = along(sx, sy), start = along(-sx, -sy);
        out[0] = ccw0, out[1] = ccw1;
        out[2] = {ccw1.x + end.x, ccw1.y + end.y}, out[3] = {cw1.x + end.x, cw1.y + end.y};
        out[4] = cw1, out[5] = cw0;
        out[6] = {cw0.x + start.x, cw0.y + start.y}, out[7] = {ccw0.x + start.x, ccw0.y + start.y};
    }

private:
    FixedPoint along(double ux, double uy) const {
        double dx = ux * halfWidth_, dy = uy * halfWidth_;
        FixedDevice::transformDistance(ctm_, dx, dy);
        return {FixedDevice::fixedFrom(dx), FixedDevice::fixedFrom(dy)};
    }

    cairo_matrix_t ctm_{}, inverse_{};
    double halfWidth_;
    bool square_, usable_ = false, identity_ = false, detPositive_ = true;
};

// The pixels the clips leave, when every clip is a rectangle that keeps
// whole pixels (a band is copied in through the clip); false otherwise. A
// rectangle is added as cairo_rectangle adds it (a move, then lines by
// distances, in fixed point); a crisp clip rounds its corners to pixels.
bool keptPixels(const strokebands::KnownClips& clips, const FixedDevice& d, int width, int height, PixelBox& keep) {
    keep = {0, 0, width, height};
    if (!clips.known) return false;
    const auto fixed = [](double v, int32_t& f) {
        if (!(std::fabs(v) < FixedDevice::kLargestPixel)) return false;
        f = FixedDevice::fixedFrom(v);
        return true;
    };
    for (size_t c = 0; c < clips.count; ++c) {
        const strokebands::ClipRect& r = clips.rects[c];
        if (r.ctm.xy != 0 || r.ctm.yx != 0) return false;
        double x = r.x, y = r.y, w = r.width, h = r.height, zero = 0;
        cairo_matrix_transform_point(&r.ctm, &x, &y);
        cairo_matrix_transform_point(&d.device, &x, &y);
        cairo_matrix_transform_distance(&r.ctm, &w, &zero);
        cairo_matrix_transform_distance(&d.device, &w, &zero);
        zero = 0;
        cairo_matrix_transform_distance(&r.ctm, &zero, &h);
        cairo_matrix_transform_distance(&d.device, &zero, &h);
        int32_t fx = 0, fy = 0, fw = 0, fh = 0;
        if (!fixed(x, fx) || !fixed(y, fy) || !fixed(w, fw) || !fixed(h, fh)) return false;
        int32_t box[4] = {std::min(fx, fx + fw), std::min(fy, fy + fh), std::max(fx, fx + fw), std::max(fy, fy + fh)};
        for (int32_t& v : box) {
            if (r.antialias == CAIRO_ANTIALIAS_NONE)
                v = (v + 127) & ~255;  // to the nearest pixel, halves down
            else if ((v & 255) != 0)
                return false;  // a smooth edge through a pixel
            v >>= 8;
        }
        keep.x0 = std::max(keep.x0, box[0]), keep.y0 = std::max(keep.y0, box[1]);
        keep.x1 = std::min(keep.x1, box[2]), keep.y1 = std::min(keep.y1, box[3]);
    }
    return true;
}

bool stateAllows(cairo_t* cr, size_t segmentsAdded, size_t pointsAtMost, const strokebands::KnownClips& clips) {
    const cairo_line_cap_t cap = cairo_get_line_cap(cr);
    if (!strokebands::largeEnoughForBands(segmentsAdded, pointsAtMost) || cairo_get_dash_count(cr) > 0 ||
        (cap != CAIRO_LINE_CAP_BUTT && cap != CAIRO_LINE_CAP_SQUARE) || !(cairo_get_line_width(cr) > 0) ||
        !crispfill::crispLoopsAllowed(cr, clips))
        return false;
    const FixedDevice d(cr);
    // The corners stay well inside what the fixed point holds.
    constexpr double kWidest = 1 << 16;  // pixels
    const double widest = cairo_get_line_width(cr) * std::max(std::fabs(d.ctm.xx), std::fabs(d.ctm.yy)) *
                          std::max(std::fabs(d.scaleX), std::fabs(d.scaleY));
    return widest < kWidest && strokebands::exactRoundTrip(d.ctm, d.scaleX, d.scaleY, d.offsetX, d.offsetY);
}

// The path's segments as pairs of points (into `ends`), when every subpath
// is one straight line and some line is slanted (the transformation keeps
// that as it is: no turn, exact scales); false otherwise.
bool segmentsOf(const cairo_path_t* path, std::vector<const cairo_path_data_t*>& ends) {
    const int n = path->num_data;
    ends.reserve(static_cast<size_t>(n / 4));
    bool slanted = false;
    for (int k = 0; k < n; k += 4) {
        if (k + 4 > n || path->data[k].header.type != CAIRO_PATH_MOVE_TO || path->data[k].header.length != 2 ||
            path->data[k + 2].header.type != CAIRO_PATH_LINE_TO || path->data[k + 2].header.length != 2)
            return false;
        const cairo_path_data_t* e = path->data + k;
        slanted = slanted || (e[1].point.x != e[3].point.x && e[1].point.y != e[3].point.y);
        ends.push_back(e);
    }
    // A stroke of only upright and level lines is drawn by another rule.
    return slanted;
}

// The segments' polygons, a part of them to a thread; false when a point
// lies beyond what cairo holds.
bool outlines(const FixedDevice& d, const Outliner& outliner, const std::vector<const cairo_path_data_t*>& ends,
              FixedPoint* loops) {
    constexpr int64_t kSegmentsPerPart = 8192;
    const size_t segments = ends.size(), corners = outliner.corners();
    std::atomic<bool> held{true};
    const int parts = partsFor(static_cast<int64_t>(segments), kSegmentsPerPart);
    runInParts(parts, [&](int part) {
        const size_t from = segments * static_cast<size_t>(part) / static_cast<size_t>(parts);
        const size_t to = segments * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
        for (size_t k = from; k < to; ++k) {
            const cairo_path_data_t* e = ends[k];
            FixedPoint a{}, b{};
            if (!d.toFixed({e[1].point.x, e[1].point.y}, a) || !d.toFixed({e[3].point.x, e[3].point.y}, b)) {
                held = false;
                return;
            }
            outliner.outline(a, b, loops + k * corners);
        }
    });
    return held;
}

}  // namespace

bool strokeCrispSegments(cairo_t* cr, size_t segmentsAdded, const strokebands::KnownClips& clips, size_t pointsAtMost) {
    // Separate lines add two points a segment; any longer subpath fewer.
    if (pointsAtMost != 2 * segmentsAdded || !stateAllows(cr, segmentsAdded, pointsAtMost, clips)) return false;
    const FixedDevice d(cr);
    cairo_surface_t* target = cairo_get_target(cr);
    PixelBox keep{};
    const Outliner outliner(d, cairo_get_line_width(cr), cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE);
    if (!keptPixels(clips, d, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target), keep) ||
        !outliner.usable())
        return false;
    // The path as cairo holds it, read back in user space (exact, as the
    // transformation allows).
    cairo_path_t* path = cairo_copy_path(cr);
    std::vector<const cairo_path_data_t*> ends;
    const bool split = path && path->status == CAIRO_STATUS_SUCCESS && segmentsOf(path, ends);
    LargeArray<FixedPoint> loops(split ? ends.size() * outliner.corners() : 0);
    const bool drawn = split && outlines(d, outliner, ends, loops.data());
    if (path) cairo_path_destroy(path);
    if (!drawn) return false;
    crispfill::fillCrispFixedLoops(cr, loops.data(), ends.size(), outliner.corners(), keep);
    cairo_new_path(cr);
    return true;
}

}  // namespace platform::crispstroke
