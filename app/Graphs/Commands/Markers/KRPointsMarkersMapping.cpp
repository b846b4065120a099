#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"

#include <algorithm>

#include "core/Support/QXParallelChunks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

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
    Kept kept;
    kept.chunks = QXChunkCountFor(n, 1 << 18);
    kept.perChunk.assign(size_t(kept.chunks), 0);
    auto count = [&](auto pointAt) {
        QXRunChunks(n, kept.chunks, [&](int64_t begin, int64_t end, int chunk) {
            int64_t m = 0;
            _Point2D ignored;
            for (int64_t i = begin; i < end; ++i) m += map(pointAt(i), ignored);
            kept.perChunk[size_t(chunk)] = m;
        });
    };
    // Points read in place are counted where they lie.
    if (const double *xs = points.XInPlace(), *ys = points.YInPlace(); xs && ys) {
        count([xs, ys](int64_t i) { return _Point2D{xs[i], ys[i]}; });
    } else {
        const _Point2D* pts = points.Points().Pointer();
        count([pts](int64_t i) { return pts[i]; });
    }
    for (int64_t m : kept.perChunk) kept.total += m;
    return kept;
}
