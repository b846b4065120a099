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
// ends and only marks the extent. The order is read from each pair's x and
// the one before it (the first against itself, false for NaN).
template <class Point>
VQPairExtent extentOf(Point point, int64_t begin, int64_t end) {
    const double big = std::numeric_limits<double>::max();
    double xmin = kInf, xmax = -kInf, ymin = kInf, ymax = -kInf;
    bool nonFinite = false, inOrder = true;
    auto add = [&](double x, double y, double before) {
        const bool finite = (std::fabs(x) <= big) & (std::fabs(y) <= big);
        nonFinite |= !finite;
        inOrder &= before <= x;
        const double lowX = finite ? x : kInf, highX = finite ? x : -kInf;
        const double lowY = finite ? y : kInf, highY = finite ? y : -kInf;
        xmin = lowX < xmin ? lowX : xmin;
        xmax = highX > xmax ? highX : xmax;
        ymin = lowY < ymin ? lowY : ymin;
        ymax = highY > ymax ? highY : ymax;
    };
    if (begin < end) {
        const auto [x, y] = point(begin);
        add(x, y, x);
    }
    for (int64_t i = begin + 1; i < end; ++i) {
        const auto [x, y] = point(i);
        add(x, y, point(i - 1).first);
    }
    return {xmin, xmax, ymin, ymax, nonFinite, inOrder};
}

}  // namespace

VQPairExtent VQPairExtent::none() { return {kInf, -kInf, kInf, -kInf, false, true}; }

void VQPairExtent::take(const VQPairExtent& later) {
    xmin = later.xmin < xmin ? later.xmin : xmin;
    xmax = later.xmax > xmax ? later.xmax : xmax;
    ymin = later.ymin < ymin ? later.ymin : ymin;
    ymax = later.ymax > ymax ? later.ymax : ymax;
    nonFinite |= later.nonFinite;
    xInOrder &= later.xInOrder;
}

namespace {

template <class Point>
VQPairExtent extentInChunks(Point point, int64_t begin, int64_t end) {
    const int64_t n = end - begin;
    const size_t count = static_cast<size_t>(QXChunkCountFor(n, 1 << 18));
    std::vector<VQPairExtent> parts(count, VQPairExtent::none());
    std::vector<int64_t> firsts(count, 0);
    QXRunChunks(n, static_cast<int>(count), [&](int64_t from, int64_t to, int part) {
        parts[static_cast<size_t>(part)] = extentOf(point, begin + from, begin + to);
        firsts[static_cast<size_t>(part)] = begin + from;
    });
    VQPairExtent extent = parts[0];
    for (size_t k = 1; k < count; ++k) {
        extent.take(parts[k]);
        // Where two parts meet: the last x of the one before against the first of this one.
        const int64_t first = firsts[k];
        if (first > begin && first < end) extent.xInOrder &= point(first - 1).first <= point(first).first;
    }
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
