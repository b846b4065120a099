#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// Runs shorter than this are looked at whole.
constexpr int64_t kRunsFrom = 1 << 16;
// Points a chunk of the count takes, at least.
constexpr int64_t kPointsPerChunk = 1 << 16;

// Whether the points' x never goes down (and none is not a number), per
// content: the last few answers, by the collection's serial number and the
// storage of its x values.
struct InOrder {
    int64_t serial;
    const void* storage;
    long length;
    bool ordered;
};
std::mutex inOrderLock;
std::vector<InOrder> inOrderAnswers;

// The x of row i, where the collection keeps it (its own points, or a column read in place).
struct XOfRow {
    explicit XOfRow(const PointCollection2D& points)
        : inPlace(points.XInPlace()), pairs(inPlace ? nullptr : points.Points().Pointer()) {}
    double operator()(int64_t i) const { return inPlace ? inPlace[i] : pairs[i].x; }
    const void* storage() const { return inPlace ? static_cast<const void*>(inPlace) : pairs; }
    const double* inPlace;
    const _Point2D* pairs;
};

bool orderedInX(const PointCollection2D& points, const XOfRow& x) {
    const long n = points.Length();
    {
        std::lock_guard<std::mutex> hold(inOrderLock);
        for (const InOrder& a : inOrderAnswers)
            if (a.serial == points.SerialNumber() && a.storage == x.storage() && a.length == n) return a.ordered;
    }
    std::atomic<bool> ordered{!std::isnan(x(0))};
    QXRunChunks(n - 1, QXChunkCountFor(n - 1, 1 << 18), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end && ordered.load(std::memory_order_relaxed); ++i)
            if (!(x(i) <= x(i + 1))) ordered.store(false, std::memory_order_relaxed);
    });
    std::lock_guard<std::mutex> hold(inOrderLock);
    inOrderAnswers.insert(inOrderAnswers.begin(), InOrder{points.SerialNumber(), x.storage(), n, ordered.load()});
    if (inOrderAnswers.size() > 8) inOrderAnswers.pop_back();
    return inOrderAnswers.front().ordered;
}

// The first row in [begin, end) whose x is not below (with `after`: is above) v, x never going down.
int64_t firstRowPast(const XOfRow& x, int64_t begin, int64_t end, double v, bool after) {
    while (begin < end) {
        const int64_t mid = begin + (end - begin) / 2;
        if (after ? !(v < x(mid)) : x(mid) < v) begin = mid + 1;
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
    // Looked at in the first drawing already, when the window holds every point, so that the first one
    // zoomed in (a band's release) finds the answer.
    if (runEnd_ < kRunsFrom) return;
    const XOfRow x(points);
    if (orderedInX(points, x) && testWindow_) {
        // The window's test on x keeps exactly the points from the first at or past wx0 to the last at or before wx1.
        runBegin_ = firstRowPast(x, 0, runEnd_, wx0_, false);
        runEnd_ = firstRowPast(x, runBegin_, runEnd_, wx1_, true);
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
    const int64_t m = runEnd_ - runBegin_;
    Kept kept;
    // A window's run of a pan (a fifth of a million points, say) is split too.
    kept.chunks = QXChunkCountFor(m, kPointsPerChunk);
    kept.perChunk.assign(size_t(kept.chunks), 0);
    auto count = [&](auto pointAt) {
        QXRunChunks(m, kept.chunks, [&](int64_t begin, int64_t end, int chunk) {
            int64_t k = 0;
            _Point2D ignored;
            for (int64_t i = begin; i < end; ++i) k += map(pointAt(runBegin_ + i), ignored);
            kept.perChunk[size_t(chunk)] = k;
        });
    };
    // Points read in place are counted where they lie.
    if (const double *xs = points.XInPlace(), *ys = points.YInPlace(); xs && ys) {
        count([xs, ys](int64_t i) { return _Point2D{xs[i], ys[i]}; });
    } else {
        const _Point2D* pts = points.Points().Pointer();
        count([pts](int64_t i) { return pts[i]; });
    }
    for (int64_t c : kept.perChunk) kept.total += c;
    return kept;
}
