/*
 * Derives plots and numbers from a plot by walking its segments. Filters share KeepPoints, the
 * axis changes share MapPoints, and the integrals share ForEachInterval, so a gap adds no area.
 * Cropping bisects a strictly increasing single segment and otherwise tests each point with its
 * neighbours. Changed results pass through the Plot1D(array) constructor, which checks the format
 * and finds the ranges afresh.
 */
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"

#include <algorithm>
#include <cmath>

#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Keeps the points that pass `keep`, each run of kept points of a segment
// becoming a segment; the input itself when nothing is dropped.
template <class Keep>
Plot1D KeepPoints(const Plot1D& p, Keep keep) {
    const double* v = p.data().Pointer();
    Plot1DArrayBuilder out(static_cast<size_t>(p.NumberOfColumns()));
    bool dropped = false;
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        for (long c = s.first(); c <= s.last(); ++c) {
            if (keep(v[2 * c], v[2 * c + 1])) {
                out.add(v[2 * c], v[2 * c + 1]);
            } else {
                dropped = true;
                // Ends the run at the dropped point so that its neighbours don't become joined.
                // Points kept, kept, dropped, kept give segments of 2 and 1.
                out.close();
            }
        }
        out.close();
    });
    // Returning the input shares its array and keeps its cached test results.
    if (!dropped) return p;
    DoubleArray a = out.array();
    return a.IsEmpty() ? Plot1D() : Plot1D(a);
}

// Whether any of the 2·N values (headers included) fails `ok`.
template <class Ok>
bool AnyValueFails(const DoubleArray& a, Ok ok) {
    const double* v = a.Pointer();
    for (long i = 0; i < a.Length(); ++i)
        if (!ok(v[i])) return true;
    return false;
}

// Calls visit(x0, f0, x1, f1) for each pair of consecutive points of a segment.
template <class Visit>
void ForEachInterval(const Plot1D& p, Visit visit) {
    const double* v = p.data().Pointer();
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        for (long c = s.first(); c < s.last(); ++c) visit(v[2 * c], v[2 * c + 1], v[2 * c + 2], v[2 * c + 3]);
    });
}

// A deep copy whose point columns are rewritten by `change`.
template <class Change>
Plot1D MapPoints(const Plot1D& p, Change change) {
    if (p.IsEmpty()) return Plot1D();
    // The array may be shared with other plots, so the change is made on a copy. The segment walk
    // skips the headers, leaving the counts intact.
    MutableDoubleArray a = p.data().Copy();
    double* v = a.Pointer();
    ForEachPlot1DSegment(a, [&](const Plot1DSegment& s) {
        for (long c = s.first(); c <= s.last(); ++c) change(v[2 * c], v[2 * c + 1]);
    });
    // Built anew instead of copied from p, because ranges and order answers of the old points
    // needn't hold: swapped axes may no longer increase.
    return Plot1D(a);
}

}  // namespace

Plot1D RemoveNan(const Plot1D& p) {
    if (p.IsEmpty()) return Plot1D();
    // A cheap test before rebuilding. It also reads the unused header row, where a NaN merely
    // leads to KeepPoints, which drops nothing and returns the input.
    if (!AnyValueFails(p.data(), [](double v) { return !std::isnan(v); })) return p;
    return KeepPoints(p, [](double x, double f) { return !std::isnan(x) && !std::isnan(f); });
}

Plot1D RemoveNanAndInf(const Plot1D& p) {
    if (p.IsEmpty()) return Plot1D();
    if (!AnyValueFails(p.data(), [](double v) { return std::isfinite(v); })) return p;
    return KeepPoints(p, [](double x, double f) { return std::isfinite(x) && std::isfinite(f); });
}

Plot1D RemoveNanAndInfX(const Plot1D& p) {
    if (p.IsEmpty()) return Plot1D();
    // Tests f as well as x, so a non-finite f alone costs a pass through KeepPoints but still
    // gives back the input.
    if (!AnyValueFails(p.data(), [](double v) { return std::isfinite(v); })) return p;
    return KeepPoints(p, [](double x, double) { return std::isfinite(x); });
}

Plot1D RemoveNegativeAndZeroValues(const Plot1D& p) {
    if (p.IsEmpty()) return p;
    return KeepPoints(p, [](double, double f) { return f > 0; });
}

double Norm(const Plot1D& p, int kind) {
    if (p.IsEmpty()) return 0;
    if (kind == 0) {
        // A NaN f never compares greater, so it doesn't affect the largest value.
        double largest = 0;
        const double* v = p.data().Pointer();
        ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
            for (long c = s.first(); c <= s.last(); ++c)
                if (std::fabs(v[2 * c + 1]) > largest) largest = std::fabs(v[2 * c + 1]);
        });
        return largest;
    }
    double sum = 0, width = 0;
    const bool oneNorm = kind == 1 || kind == 3;
    // Each piece is integrated exactly as a straight line. From f = 1 to f = -1 over dx = 2, |f|
    // gives (1 + 1)·2 / (2·2) = 1, two triangles of area 1/2, and f² gives (1 - 1 + 1)·2 / 3 =
    // 2/3.
    ForEachInterval(p, [&](double x0, double f0, double x1, double f1) {
        const double dx = x1 - x0;
        width += dx;
        if (!oneNorm)
            sum += (f0 * f0 + f0 * f1 + f1 * f1) * dx / 3;
        else if (f0 * f1 >= 0)
            sum += (std::fabs(f0) + std::fabs(f1)) * dx / 2;
        else  // the two triangles on both sides of the zero crossing
            sum += (f0 * std::fabs(f0) - f1 * std::fabs(f1)) * dx / (2 * (f0 - f1));
    });
    if (kind == 1) return sum;
    // The width sums steps inside segments, so gaps don't dilute the mean. Without a positive
    // width, as with single points, the sum stays undivided.
    if (kind == 3) return width > 0 ? sum / width : sum;
    if (kind == 4 && width > 0) sum /= width;
    return std::sqrt(sum);
}

double Integrate(const Plot1D& p) {
    double sum = 0;
    ForEachInterval(p, [&](double x0, double f0, double x1, double f1) { sum += (f0 + f1) * (x1 - x0); });
    // The factor 1/2 of each trapezoid is applied once here.
    return sum / 2;
}

Plot1D SwapXY(const Plot1D& p) {
    return MapPoints(p, [](double& x, double& f) { std::swap(x, f); });
}

Plot1D LogX(const Plot1D& p) {
    return MapPoints(p, [](double& x, double&) { x = std::log(x); });
}

Plot1D LogY(const Plot1D& p) {
    // Zero becomes minus infinity and a negative f NaN, with the point kept. Use
    // RemoveNegativeAndZeroValues first where such points are unwanted.
    return MapPoints(p, [](double&, double& f) { f = std::log(f); });
}

Plot1D LogXY(const Plot1D& p) {
    return MapPoints(p, [](double& x, double& f) {
        x = std::log(x);
        f = std::log(f);
    });
}

namespace {

// A strictly increasing single segment of at least two points: the kept
// points form one block found by bisection.
Plot1D CropOutsideIncreasing(const Plot1D& p, double lo, double hi) {
    const double* v = p.data().Pointer();
    // With a single segment this is both the point count and the last column, since column 0 is
    // the header.
    const long P = p.NumberOfColumns() - 1;
    auto x = [&](long i) { return v[2 * i]; };
    if (x(P) < lo || x(1) > hi) return Plot1D();
    long first = 1, last = P;
    if (x(1) < lo) {
        // The last point with x < lo.
        long a = 1, b = P;  // x(a) < lo, x(b) >= lo
        // The test above ensures x(P) >= lo, so both ends of the bracket hold at the start and
        // each halving keeps them.
        while (b - a > 1) {
            const long m = a + (b - a) / 2;
            (x(m) < lo ? a : b) = m;
        }
        first = a;
    }
    // Two points need no search: if x(2) is above hi, it is itself the outer neighbour, and last
    // is already P.
    if (P >= 3 && x(P) > hi) {
        // The first point with x > hi.
        long a = 1, b = P;  // x(a) <= hi, x(b) > hi
        while (b - a > 1) {
            const long m = a + (b - a) / 2;
            (x(m) > hi ? b : a) = m;
        }
        last = b;
    }
    if (first == 1 && last == P) return p;
    // For x = 0, 1, 2, 3, 4 and the range 1.5 to 2.5, first is column 2 (x = 1) and last is column
    // 4 (x = 3), so k = 3.
    const long k = last - first + 1;
    MutableDoubleArray out(2, k + 1, 1);
    double* o = out.Pointer();
    o[0] = 0;
    o[1] = static_cast<double>(k);
    std::copy(v + 2 * first, v + 2 * (last + 1), o + 2);
    return Plot1D(out);
}

}  // namespace

Plot1D CropOutside(const Plot1D& p, VQBoundingRange range) {
    if (p.IsEmpty()) return p;
    const double lo = range.minR, hi = range.maxR;
    const VQBoundingRange& box = p.boundingRange();
    // A range that covers all x needs no cropping. The ranges must have been found, otherwise the
    // box holds no usable limits.
    if (box.couldBeFound && lo <= box.minR && hi >= box.maxR) return p;
    const long n = p.NumberOfColumns();
    const double* v = p.data().Pointer();
    if (v[1] + 1 == static_cast<double>(n) && n >= 3 && p.StrictlyIncreasingPoints())
        return CropOutsideIncreasing(p, lo, hi);
    if (lo >= hi) return Plot1D();

    Plot1DArrayBuilder out(static_cast<size_t>(n));
    bool dropped = false;
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        if (s.count == 1) {
            const double x = v[2 * s.first()];
            if (x >= lo && x <= hi) {
                out.add(x, v[2 * s.first() + 1]);
                out.close();
            } else {
                dropped = true;
            }
            return;
        }
        for (long c = s.first(); c <= s.last(); ++c) {
            // A point stays if it and its direct neighbours include one x at or above lo and one
            // at or below hi. With x = 0, 10 and the range 4 to 6 both stay, though neither is
            // inside, so the line across is still drawn.
            bool above = false, below = false;
            // Clamped to the segment, so a header or a point of the next segment is never taken
            // for a neighbour.
            for (long d = std::max(c - 1, s.first()); d <= std::min(c + 1, s.last()); ++d) {
                if (v[2 * d] >= lo) above = true;
                if (v[2 * d] <= hi) below = true;
            }
            if (above && below) {
                out.add(v[2 * c], v[2 * c + 1]);
            } else {
                dropped = true;
                out.close();
            }
        }
        out.close(true);
    });
    if (!dropped) return p;
    DoubleArray a = out.array();
    // Nothing kept gives an empty array, which is answered directly as the empty plot.
    return a.IsEmpty() ? Plot1D() : Plot1D(a);
}
