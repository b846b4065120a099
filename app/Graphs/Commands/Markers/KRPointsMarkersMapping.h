#pragma once
// Data coordinates to drawing coordinates for the points of a scatter: the
// data window (cut further by a crop range in x) and the linear or
// logarithmic map of each axis. Mapping one point needs nothing but this
// small value, so a drawing can map millions of points as it goes instead
// of keeping a mapped copy, and a redraw object can map them again later.
#include <cmath>
#include <cstdint>
#include <vector>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"

class PointCollection2D;
class VQ1DAdezDrawingInfo;

class KRPointsMarkersMapping {
public:
    // The window and maps of the drawing information (none: nothing is
    // kept); the points' own extent tells whether the window test can be
    // skipped.
    KRPointsMarkersMapping(const PointCollection2D& points, const VQBoundingRange& cropWith,
                           const VQ1DAdezDrawingInfo* info);

    // Writes the drawing coordinates of a data point and answers true, or
    // answers false when the point lies outside the window or lands on a
    // non-finite place (a non-finite point, or one at or below 0 on a
    // logarithmic axis far enough out).
    bool map(const _Point2D& p, _Point2D& out) const {
        if (testWindow_ && !(p.x >= wx0_ && p.x <= wx1_ && p.y >= wy0_ && p.y <= wy1_)) return false;
        out.x = axis(p.x, xLinear_, shiftX_, scaleX_);
        out.y = axis(p.y, yLinear_, shiftY_, scaleY_);
        return std::isfinite(out.x) && std::isfinite(out.y);
    }

    // f(mapOne), mapOne(p, out) the same as map(p, out): for the common
    // case (both axes linear, no window to test) one with nothing to decide
    // per point, which a loop over millions of points keeps in registers.
    template <class F>
    decltype(auto) WithMap(F&& f) const {
        if (xLinear_ && yLinear_ && !testWindow_) {
            const double shiftX = shiftX_, scaleX = scaleX_, shiftY = shiftY_, scaleY = scaleY_;
            return f([=](const _Point2D& p, _Point2D& out) {
                out.x = (p.x + shiftX) * scaleX;
                out.y = (p.y + shiftY) * scaleY;
                return std::isfinite(out.x) && std::isfinite(out.y);
            });
        }
        return f([m = *this](const _Point2D& p, _Point2D& out) { return m.map(p, out); });
    }

    // Whether some of these points (the ones the mapping was made for) may
    // be left out; when not, every point is kept.
    bool mayDrop(const PointCollection2D& points) const;
    // The rows [runBegin, runEnd) outside which map keeps no point: all of
    // them, except for many points in order of x (a signal's time, say),
    // where only the run whose x lies in the window can be kept (found by
    // halving; whether they are in order is found with the points' box).
    int64_t runBegin() const { return runBegin_; }
    int64_t runEnd() const { return runEnd_; }
    // How many of the points map keeps, counted in chunks on every
    // processor without writing anything: in each chunk of the run (the
    // chunks a mapping of it in as many chunks takes) and in all.
    struct Kept {
        int chunks = 1;
        std::vector<int64_t> perChunk;
        int64_t total = 0;
    };
    Kept countKeptInChunks(const PointCollection2D& points) const;
    int64_t countKept(const PointCollection2D& points) const { return countKeptInChunks(points).total; }

private:
    static double axis(double v, bool linear, double shift, double scale) {
        if (linear) return (v + shift) * scale;
        return v > 0 ? std::log(v) * scale + shift : -20.0;
    }

    double wx0_ = 0, wx1_ = 0, wy0_ = 0, wy1_ = 0;
    bool xLinear_ = true, yLinear_ = true;
    double scaleX_ = 0, shiftX_ = 0, scaleY_ = 0, shiftY_ = 0;
    bool testWindow_ = true;
    int64_t runBegin_ = 0, runEnd_ = 0;
};
