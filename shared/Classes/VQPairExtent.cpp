#include "shared/Classes/VQPairExtent.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/Support/QXParallelChunks.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Without branches, so that the compiler keeps the loop in vector
// registers: a pair with a non-finite coordinate takes part as the neutral
// ends and only marks the extent.
template <class Point>
VQPairExtent extentOf(Point point, int64_t begin, int64_t end) {
    const double big = std::numeric_limits<double>::max();
    double xmin = kInf, xmax = -kInf, ymin = kInf, ymax = -kInf;
    bool nonFinite = false;
    for (int64_t i = begin; i < end; ++i) {
        const auto [x, y] = point(i);
        const bool finite = (std::fabs(x) <= big) & (std::fabs(y) <= big);
        nonFinite |= !finite;
        const double lowX = finite ? x : kInf, highX = finite ? x : -kInf;
        const double lowY = finite ? y : kInf, highY = finite ? y : -kInf;
        xmin = lowX < xmin ? lowX : xmin;
        xmax = highX > xmax ? highX : xmax;
        ymin = lowY < ymin ? lowY : ymin;
        ymax = highY > ymax ? highY : ymax;
    }
    return {xmin, xmax, ymin, ymax, nonFinite};
}

}  // namespace

VQPairExtent VQPairExtent::none() { return {kInf, -kInf, kInf, -kInf, false}; }

void VQPairExtent::take(const VQPairExtent& later) {
    xmin = later.xmin < xmin ? later.xmin : xmin;
    xmax = later.xmax > xmax ? later.xmax : xmax;
    ymin = later.ymin < ymin ? later.ymin : ymin;
    ymax = later.ymax > ymax ? later.ymax : ymax;
    nonFinite |= later.nonFinite;
}

namespace {

template <class Point>
VQPairExtent extentInChunks(Point point, int64_t begin, int64_t end) {
    const int64_t n = end - begin;
    std::vector<VQPairExtent> parts(static_cast<size_t>(QXChunkCountFor(n, 1 << 18)), VQPairExtent::none());
    QXRunChunks(n, static_cast<int>(parts.size()), [&](int64_t from, int64_t to, int part) {
        parts[static_cast<size_t>(part)] = extentOf(point, begin + from, begin + to);
    });
    VQPairExtent extent = parts[0];
    for (size_t k = 1; k < parts.size(); ++k) extent.take(parts[k]);
    return extent;
}

}  // namespace

VQPairExtent VQExtentOfPairs(const double* p, int64_t begin, int64_t end) {
    if (!p || end <= begin) return VQPairExtent::none();
    return extentInChunks([p](int64_t i) { return std::pair<double, double>(p[2 * i], p[2 * i + 1]); }, begin, end);
}

VQPairExtent VQExtentOfColumns(const double* x, const double* y, int64_t begin, int64_t end) {
    if (!x || !y || end <= begin) return VQPairExtent::none();
    return extentInChunks([x, y](int64_t i) { return std::pair<double, double>(x[i], y[i]); }, begin, end);
}
