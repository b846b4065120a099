// Thinning of dense plots before drawing: per bucket of a third of a drawing
// unit along x, only the first point, the lowest and highest values and the
// last point are kept, which draws the same picture.
#include <cmath>
#include <vector>

#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/Plot1DSortedBuckets.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

using Ptr = VQContainerPlot1D::Ptr;

namespace {

constexpr long kThinningThreshold = 300;
// Runs this long are first checked for x that never decreases.
constexpr long kSortedFrom = 4096;

class BucketThinner {
public:
    // `sorted`: x is known never to decrease inside a segment.
    BucketThinner(const double* v, double width, bool logX, Plot1DArrayBuilder& out, bool sorted = false)
        : v_(v), width_(width), logX_(logX), sorted_(sorted), out_(out) {}

    // Thins the points of columns first..last as one run of the open segment.
    void run(long first, long last) {
        write(first);
        if (last == first) return;
        if (!logX_ && last - first >= kSortedFrom && (sorted_ || Plot1DXNeverDecreases(v_, first + 1, last))) {
            runSorted(first + 1, last);
            return;
        }
        start(first + 1);
        for (long c = first + 2; c <= last; ++c) {
            c = logX_ ? extend<true>(c, last) : extend<false>(c, last);
            if (c > last) break;
            flushInner();
            start(c);
        }
        flushEnd(last);
    }
    // Writes a point unless it repeats the last one written.
    void writeDistinct(long c) {
        if (!written_ || !sameAsLast(c)) write(c);
    }
    void endSegment() {
        out_.close();
        written_ = false;
    }

private:
    double x(long c) const { return v_[2 * c]; }
    double f(long c) const { return v_[2 * c + 1]; }
    double key(long c) const { return logX_ ? std::log(x(c)) : x(c); }
    bool same(long a, long b) const { return x(a) == x(b) && f(a) == f(b); }
    bool sameAsLast(long c) const { return x(c) == lastX_ && f(c) == lastF_; }

    void write(long c) {
        out_.add(x(c), f(c));
        written_ = true;
        lastX_ = x(c);
        lastF_ = f(c);
    }
    void start(long c) {
        S_ = last_ = lowest_ = highest_ = c;
        minX_ = maxX_ = x(c);
        many_ = false;
    }
    // Adds the points from c on that join the bucket: within its width of S
    // and still moving away from S in one direction. Answers the first point
    // that does not join (last + 1 when all do). The bucket is held in locals
    // while the loop runs, as the compiler cannot tell it from the points.
    template <bool LogX>
    long extend(long c, long last) {
        const double ks = key(S_), xs = x(S_), width = width_;
        double minX = minX_, maxX = maxX_, low = f(lowest_), high = f(highest_);
        long lowest = lowest_, highest = highest_;
        const long from = c;
        for (; c <= last; ++c) {
            const double xc = x(c);
            if (!(std::fabs((LogX ? std::log(xc) : xc) - ks) < width)) break;
            if (!((xs == minX && xc >= maxX) || (xs == maxX && xc <= minX))) break;
            minX = std::min(minX, xc);
            maxX = std::max(maxX, xc);
            const double fc = f(c);
            if (fc < low) low = fc, lowest = c;
            if (fc > high) high = fc, highest = c;
        }
        if (c > from) {
            minX_ = minX, maxX_ = maxX, lowest_ = lowest, highest_ = highest;
            last_ = c - 1;
            many_ = true;
        }
        return c;
    }
    // The same buckets, where x never decreases, searched for and measured
    // in batches instead of point by point.
    void runSorted(long from, long last) {
        std::vector<Plot1DBucket> buckets;
        while (from <= last) {
            Plot1DSortedBuckets(v_, from, last, width_, 8192, buckets);
            for (const Plot1DBucket& b : buckets) {
                S_ = b.first, last_ = b.last, lowest_ = b.lowest, highest_ = b.highest;
                many_ = b.last > b.first;
                if (b.last == last) break;
                flushInner();
            }
            from = buckets.back().last + 1;
        }
        flushEnd(last);
    }
    void flushInner() {
        if (same(lowest_, highest_)) {
            write(lowest_);
            return;
        }
        const long e1 = std::min(lowest_, highest_), e2 = std::max(lowest_, highest_);
        if (!sameAsLast(S_)) write(S_);
        if (!same(e1, S_)) write(e1);
        write(e2);
        if (!same(last_, e2)) write(last_);
    }
    void flushEnd(long last) {
        if (!many_) {
            write(last);
            return;
        }
        if (same(lowest_, highest_)) {
            write(lowest_);
            return;
        }
        const long e1 = std::min(lowest_, highest_), e2 = std::max(lowest_, highest_);
        write(e1);
        write(e2);
        if (e2 != last) write(last);
    }

    const double* v_;
    double width_;
    bool logX_, sorted_;
    Plot1DArrayBuilder& out_;
    bool written_ = false;
    double lastX_ = 0, lastF_ = 0;
    long S_ = 0, last_ = 0, lowest_ = 0, highest_ = 0;
    double minX_ = 0, maxX_ = 0;
    bool many_ = false;
};

// The thinned array of a clean plot (no storage when it is empty).
DoubleArray Thin(const Plot1D& clean, double scale, bool logX) {
    const double* v = clean.data().Pointer();
    Plot1DArrayBuilder out(2000);
    BucketThinner thinner(v, 0.33 / scale, logX, out, clean.IncreasingPointsIfKnown() == 1);
    ForEachPlot1DSegment(clean.data(), [&](const Plot1DSegment& s) {
        thinner.run(s.first(), s.last());
        thinner.endSegment();
    });
    return out.array();
}

// Without the points whose x is not a finite positive number or whose f is
// not finite, each run of kept points a segment; the plot itself when none goes.
Plot1D PositiveFinitePoints(const Plot1D& p, bool& removed) {
    const double* v = p.data().Pointer();
    Plot1DArrayBuilder out(static_cast<size_t>(p.NumberOfColumns()));
    removed = false;
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        for (long c = s.first(); c <= s.last(); ++c) {
            const double x = v[2 * c], f = v[2 * c + 1];
            if (std::isfinite(x) && x > 0 && std::isfinite(f)) {
                out.add(x, f);
            } else {
                removed = true;
                out.close();
            }
        }
        out.close();
    });
    if (!removed) return p;
    DoubleArray a = out.array();
    return a.IsEmpty() ? Plot1D() : Plot1D(a, true);
}

}  // namespace

Ptr VQContainerPlot1D::simplifyInXDirectionForScale(double scale) const {
    const Plot1D p = plot();
    if (p.NumberOfColumns() < kThinningThreshold) return self();
    const Plot1D clean = p.containsNonFinite() ? RemoveNanAndInf(p) : p;
    if (clean.NumberOfColumns() < kThinningThreshold) return createFromObject(clean);
    DoubleArray thinned = Thin(clean, scale, false);
    if (thinned.IsEmpty() || thinned.n() == clean.NumberOfColumns()) return self();
    return createFromObject(Plot1D(thinned, true));
}

Ptr VQContainerPlot1D::simplifyInXDirectionForLogScale(double scale) const {
    const Plot1D p = plot();
    if (p.NumberOfColumns() < kThinningThreshold) return self();
    // A logarithmic axis shows only finite positive x (and finite f).
    bool removed = false;
    const Plot1D positive = PositiveFinitePoints(p, removed);
    if (positive.NumberOfColumns() < kThinningThreshold) return removed ? createFromObject(positive) : self();
    DoubleArray thinned = Thin(positive, scale, true);
    if (thinned.IsEmpty() || thinned.n() == positive.NumberOfColumns())
        return removed ? createFromObject(positive) : self();
    return createFromObject(Plot1D(thinned, true));
}

Ptr VQContainerPlot1D::simplifyInXDirectionForScaleOutsideRange(double scale,
                                                                const std::shared_ptr<VQContainerRange>& range) const {
    if (!range) return simplifyInXDirectionForScale(scale);
    const Plot1D p = plot();
    if (p.NumberOfColumns() < kThinningThreshold) return self();
    const double lo = range->minV(), hi = range->maxV();
    const VQBoundingRange box = p.boundingRange();
    if (box.couldBeFound && box.minR >= lo && box.maxR <= hi) return simplifyInXDirectionForScale(scale);
    const Plot1D clean = p.containsNonFinite() ? RemoveNanAndInf(p) : p;
    const double* v = clean.data().Pointer();
    auto reaches = [&](long a, long b) {  // the interval between two columns meets the range
        return std::min(v[2 * a], v[2 * b]) <= hi && std::max(v[2 * a], v[2 * b]) >= lo;
    };
    Plot1DArrayBuilder out(2000);
    BucketThinner thinner(v, 0.33 / scale, false, out);
    ForEachPlot1DSegment(clean.data(), [&](const Plot1DSegment& s) {
        long c = s.first();
        while (c <= s.last()) {
            auto relevant = [&](long i) {
                return (i > s.first() && reaches(i - 1, i)) || (i < s.last() && reaches(i, i + 1)) ||
                       (s.count == 1);
            };
            long end = c;
            const bool in = relevant(c);
            while (end + 1 <= s.last() && relevant(end + 1) == in) ++end;
            if (in) {
                thinner.run(c, end);
            } else {
                // Outside the range only the ends of the stretch matter.
                thinner.writeDistinct(c);
                thinner.writeDistinct(end);
            }
            c = end + 1;
        }
        thinner.endSegment();
    });
    DoubleArray thinned = out.array();
    if (thinned.IsEmpty() || thinned.n() == clean.NumberOfColumns()) return self();
    return createFromObject(Plot1D(thinned, true));
}
