#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"

#include <algorithm>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// Runs shorter than this are looked at whole.
constexpr int64_t kRunsFrom = 1 << 16;
// Points a chunk of the count takes, at least.
constexpr int64_t kPointsPerChunk = 1 << 16;

// The first row in [begin, end) whose x is not below (with `after`: is above) v, x never going down.
template <class PointAt>
int64_t firstRowPast(const PointAt& pointAt, int64_t begin, int64_t end, double v, bool after) {
    while (begin < end) {
        const int64_t mid = begin + (end - begin) / 2;
        const double x = pointAt(mid).x;
        if (after ? !(v < x) : x < v) begin = mid + 1;
        else end = mid;
    }
    return begin;
}

}  // namespace

KRPointsMarkersMapping::KRPointsMarkersMapping(const PointCollection2D& points, const VQBoundingRange& cropWith,
                                               const VQ1DAdezDrawingInfo* info) {
    const Box2D box = info ? info->boundingBox() : Box2D{0, 0, 0, 0, 0};
    wx0_ = std::max(box.xmin, cropWith.minR);
    wx1_ = std::min(box.xmax, cropWith.maxR);
    wy0_ = box.ymin;
    wy1_ = box.ymax;
    if (info) {
        xLinear_ = info->xLinear();
        yLinear_ = info->yLinear();
        scaleX_ = info->scaleX();
        shiftX_ = info->shiftX();
        scaleY_ = info->scaleY();
        shiftY_ = info->shiftY();
    }
    if (xLinear_ && yLinear_) {
        // A linear map keeps the order: points whose extent lies in the window need no test.
        const Box2D& b = points.BoundingBox();
        testWindow_ = !(b.xmin >= wx0_ && b.xmax <= wx1_ && b.ymin >= wy0_ && b.ymax <= wy1_);
    }
    runEnd_ = points.Length();
    if (runEnd_ < kRunsFrom || !points.XInOrder() || !testWindow_) return;
    // The window's test on x keeps exactly the points from the first at or past wx0 to the last at or before wx1.
    points.WithPointReader([this](auto pointAt) {
        runBegin_ = firstRowPast(pointAt, 0, runEnd_, wx0_, false);
        runEnd_ = firstRowPast(pointAt, runBegin_, runEnd_, wx1_, true);
    });
}

bool KRPointsMarkersMapping::mayDrop(const PointCollection2D& points) const {
    if (testWindow_ || !xLinear_ || !yLinear_ || points.HasNonFinite()) return true;
    // A linear map keeps the order, so the corners' images bound every image.
    const Box2D& b = points.BoundingBox();
    return !(std::isfinite(axis(b.xmin, true, shiftX_, scaleX_)) && std::isfinite(axis(b.xmax, true, shiftX_, scaleX_)) &&
             std::isfinite(axis(b.ymin, true, shiftY_, scaleY_)) && std::isfinite(axis(b.ymax, true, shiftY_, scaleY_)));
}

KRPointsMarkersMapping::Kept KRPointsMarkersMapping::countKeptInChunks(const PointCollection2D& points) const {
    const int64_t n = points.Length();
    if (!mayDrop(points)) return {1, {n}, n};
    const int64_t m = runEnd_ - runBegin_;
    Kept kept;
    // A window's run of a pan (a fifth of a million points, say) is split too.
    kept.chunks = QXChunkCountFor(m, kPointsPerChunk);
    kept.perChunk.assign(size_t(kept.chunks), 0);
    points.WithPointReader([&](auto pointAt) {
        QXRunChunks(m, kept.chunks, [&](int64_t begin, int64_t end, int chunk) {
            int64_t k = 0;
            _Point2D ignored;
            for (int64_t i = begin; i < end; ++i) k += map(pointAt(runBegin_ + i), ignored);
            kept.perChunk[size_t(chunk)] = k;
        });
    });
    for (int64_t c : kept.perChunk) kept.total += c;
    return kept;
}
