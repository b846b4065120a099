#include "shared/Variables/1D/Plot1D/Plot1DSortedBuckets.h"

#include <algorithm>
#include <atomic>

#include "core/Support/QXParallelChunks.h"

namespace {

constexpr long kMinPiece = 1L << 18;

// The last column from `first` on that joins the bucket of `first`: found by
// steps of growing length, then halving, since the columns that join come
// first when x never decreases. Evenly spaced x makes buckets about as long
// as the one before (`hint` columns after its first), so that end is tried
// first: the steps from `first` read columns far apart, each out of the
// caches for a plot of millions of points.
long bucketEnd(const double* v, long first, long end, double width, long hint) {
    const double start = v[2 * first];
    auto joins = [&](long c) { return v[2 * c] - start < width; };
    long in = first, out = end + 1;  // joins(in); out does not (or lies past the end)
    if (hint > 0 && first + hint <= end) {
        const long at = first + hint;
        if (joins(at)) {
            if (at == end || !joins(at + 1)) return at;
            in = at + 1;
        } else {
            if (joins(at - 1)) return at - 1;
            out = at - 1;
        }
    }
    for (long step = 1;; step *= 2) {
        if (step >= out - in) break;
        if (!joins(in + step)) {
            out = in + step;
            break;
        }
        in += step;
    }
    while (out - in > 1) {
        const long mid = in + (out - in) / 2;
        (joins(mid) ? in : out) = mid;
    }
    return in;
}

void findExtremes(const double* v, Plot1DBucket& b) {
    double low = v[2 * b.first + 1], high = low;
    long lowest = b.first, highest = b.first;
    for (long c = b.first + 1; c <= b.last; ++c) {
        const double f = v[2 * c + 1];
        if (f < low) low = f, lowest = c;
        if (f > high) high = f, highest = c;
    }
    b.lowest = lowest;
    b.highest = highest;
}

}  // namespace

bool Plot1DXNeverDecreases(const double* v, long first, long last) {
    const long n = last - first;  // pairs of neighbours
    if (n <= 0) return true;
    std::atomic<bool> decreases{false};
    QXRunChunks(n, QXChunkCountFor(n, kMinPiece), [&](int64_t begin, int64_t end, int) {
        const long from = first + begin, to = first + end;
        constexpr long kBlock = 4096;
        for (long b = from; b < to && !decreases.load(std::memory_order_relaxed); b += kBlock) {
            bool ok = true;
            for (long c = b, e = std::min(to, b + kBlock); c < e; ++c) ok &= v[2 * c + 2] >= v[2 * c];
            if (!ok) decreases = true;
        }
    });
    return !decreases;
}

void Plot1DSortedBuckets(const double* v, long from, long end, double width, size_t maxBuckets,
                         std::vector<Plot1DBucket>& out) {
    out.clear();
    long hint = 0;
    for (long c = from; c <= end && out.size() < maxBuckets;) {
        const long last = bucketEnd(v, c, end, width, hint);
        out.push_back({c, last, c, c});
        hint = last - c;
        c = last + 1;
    }
    if (out.empty()) return;
    const long points = out.back().last - out.front().first + 1;
    QXRunChunks(static_cast<int64_t>(out.size()), QXChunkCountFor(points, kMinPiece),
                [&](int64_t begin, int64_t end, int) {
                    for (int64_t i = begin; i < end; ++i) findExtremes(v, out[static_cast<size_t>(i)]);
                });
}
