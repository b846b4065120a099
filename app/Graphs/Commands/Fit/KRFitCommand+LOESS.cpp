// Local regression: the fit points sorted by x (weights as their square
// roots), or each run of consecutive rows on its own when the cycle found
// runs, smoothed with the radius of the settings; what later evaluation
// needs is kept in the result, which has no expression. Evaluation at other
// x goes back to the sorted points with the stored radius and the current
// first- or second-order choice.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Foundation/Calculations/CalculateLOESS.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using ArrayPtr = KRFitCommand::ArrayPtr;
// Marks a place without a value: the arrays of results are filled with it first, so a row that
// lies in no run, or an x outside the segments, keeps NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A point of the fit by x, with its place before sorting.
struct LOESSSortByX {
    double x;
    // Counted from the first row of the run being sorted, not from the first row of all points. A
    // double because it is stored beside x in the two-row xIndexValues arrays.
    double index;
};
// A requested x with its place in the request.
struct LOESSSortByXWithIndex {
    double x;
    int32_t index;
};

// Equal x may end up in either order, since std::sort is not stable; the place carried in each
// record still sends results back correctly. No x may be NaN, as the comparison would then not be
// the strict weak ordering that std::sort requires. evaluateInto drops such x before it sorts.
template <class Record>
void sortByX(std::vector<Record>& records) {
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.x < b.x; });
}

// The points first … last sorted by x: the 2-row (or, with weights, 3-row
// with √w) sorted points and the records.
struct Sorted {
    ArrayPtr xy;
    std::vector<LOESSSortByX> order;
};

// Both first and last are included. With first = 4, last = 6 and x of 3, 1, 2 in these rows, order
// holds (1, 1), (2, 2), (3, 0), and the columns of xy are rows 5, 6 and 4 of the input.
Sorted sortPoints(const double* p, int64_t m, int64_t first, int64_t last, bool withWeights) {
    Sorted s;
    const int64_t count = last - first + 1;
    s.order.reserve(static_cast<size_t>(count));
    for (int64_t j = 0; j < count; ++j) s.order.push_back({p[(first + j) * m], static_cast<double>(j)});
    sortByX(s.order);
    const int64_t rows = withWeights ? 3 : 2;
    s.xy = VQDoubleArrayContainer::createArrayOfSizeMN(rows, count);
    double* to = s.xy->mutableDoublePointer();
    for (int64_t j = 0; j < count; ++j) {
        const int64_t at = first + static_cast<int64_t>(s.order[static_cast<size_t>(j)].index);
        to[j * rows] = s.order[static_cast<size_t>(j)].x;
        to[j * rows + 1] = p[at * m + 1];
        if (withWeights) to[j * rows + 2] = std::sqrt(p[at * m + 2]);
    }
    return s;
}

// The x in the same order as the columns of s.xy, so that smoothed value j belongs to s.order[j].
DoubleArray sortedXOf(const Sorted& s) {
    MutableDoubleArray x(static_cast<long>(s.order.size()), 1, 1);
    for (size_t j = 0; j < s.order.size(); ++j) x(static_cast<long>(j)) = s.order[j].x;
    return x;
}

// The requested x that are finite (and inside the interval), sorted, smoothed
// against the points and written to their places.
void evaluateInto(double* out, const double* x, int64_t n, const DoubleArray& points, double radius, bool second,
                  double lo, double hi) {
    std::vector<LOESSSortByXWithIndex> list;
    // Places left out of the list are not written. The caller must therefore have filled out
    // beforehand, and several segments can write into one array in turn.
    for (int64_t i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && x[i] >= lo && x[i] <= hi) list.push_back({x[i], static_cast<int32_t>(i)});
    if (list.empty()) return;
    sortByX(list);
    MutableDoubleArray at(static_cast<long>(list.size()), 1, 1);
    for (size_t j = 0; j < list.size(); ++j) at(static_cast<long>(j)) = list[j].x;
    const DoubleArray values = CalculateLOESS(points, at, radius, second);
    // Any other length counts as a failed smoothing, and out stays as it was.
    if (values.Length() != at.Length()) return;
    // The stored place undoes the sorting: for a request of 5, NaN, 2 the list is (2, 2), (5, 0),
    // so the values go to out[2] and out[0], and out[1] keeps its NaN.
    for (size_t j = 0; j < list.size(); ++j) out[list[j].index] = values(static_cast<long>(j));
}

// Relies on the records being sorted: the ends of the list are then the smallest and largest x.
VQBoundingRange rangeOf(const Sorted& s) {
    return s.order.empty() ? VQBoundingRangeCreateInvalid()
                           : VQBoundingRangeCreate(s.order.front().x, s.order.back().x);
}

}  // namespace

// The tag carries two choices at once: 3 and 4 mean second order here, while 2 and 4 mean a typed
// radius in loessRadiusForWidth.
bool KRFitCommand::loessSecondOrder() const {
    const int32_t tag = smoothingOptionLOESS_->whichTagSelected();
    return tag == 3 || tag == 4;
}

double KRFitCommand::loessRadiusForWidth(double width) {
    const int32_t tag = smoothingOptionLOESS_->whichTagSelected();
    std::optional<double> radius;
    if (tag == 2 || tag == 4) {
        const std::map<std::string, double> values{{"width", width}};
        radius = smoothLOESSRadius_->numberOverwriteParameters(&values);
    } else {
        radius = smoothLOESSRadiusSlider_->number() * width;
    }
    return radius && std::isfinite(*radius) ? *radius : 0.5 * width;
}

KRFitCommand::ResultPtr KRFitCommand::fitLOESSBreaks(const ArrayPtr& points, const IntArrayPtr& breaks) {
    if (!points || points->length() == 0) return nullptr;
    const int64_t m = points->doubleArray().m();
    const int64_t n = m >= 2 ? points->length() / m : 0;
    if (n < 2) return nullptr;
    const double* p = points->constDoublePointer();
    // Breaks are pairs of first and last row, both included: 0, 4, 5, 9 are two runs. A single
    // pair is treated like no breaks at all, so the whole of the points is smoothed.
    const int64_t segmentCount = breaks ? breaks->length() / 2 : 0;

    auto fit = std::make_shared<KRFitResult>();
    fit->computedY = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n));
    fit->xIndexValues = VQDoubleArrayContainer::createArrayOfSizeMN(2, n);
    double* computed = fit->computedY->mutableDoublePointer();
    double* xIndex = fit->xIndexValues->mutableDoublePointer();
    std::fill(computed, computed + n, kNaN);
    std::fill(xIndex, xIndex + 2 * n, kNaN);
    const bool second = loessSecondOrder();

    if (segmentCount <= 1) {
        const Sorted s = sortPoints(p, m, 0, n - 1, m >= 3);
        // Without runs the width is the extent of the points themselves, read off the ends of the
        // sorted records.
        const double radius = loessRadiusForWidth(s.order.back().x - s.order.front().x);
        const DoubleArray smoothed = CalculateLOESS(s.xy->doubleArray(), sortedXOf(s), radius, second);
        for (int64_t j = 0; j < n; ++j) {
            const auto& r = s.order[static_cast<size_t>(j)];
            // computedY follows the original rows, whereas xIndexValues follows the sorted order
            // and names the row of each x. If the smoothing failed, computedY stays NaN but the
            // result is still returned.
            if (smoothed.Length() == n) computed[static_cast<int64_t>(r.index)] = smoothed(j);
            xIndex[2 * j] = r.x, xIndex[2 * j + 1] = r.index;
        }
        fit->sortedXY = s.xy;
        fit->evaluateRange = rangeOf(s);
        fit->radius = radius;
        return fit;
    }

    // One radius serves all runs; it comes from the input domain, not from the extent of each run.
    const double width = inputDomainRange_.couldBeFound ? inputDomainRange_.maxR - inputDomainRange_.minR : 0;
    const double radius = loessRadiusForWidth(width);
    const int32_t* b = breaks->constIntPointer();
    VQBoundingRange all = VQBoundingRangeCreateEmpty();
    std::vector<KRLOESSSegment> segments;
    int64_t written = 0;
    for (int64_t k = 0; k < segmentCount; ++k) {
        // With n = 10 the pair 8, 12 is cut to rows 8 and 9, while 10, 12 becomes 10, 9 and is
        // skipped.
        const int64_t first = b[2 * k], last = std::min<int64_t>(b[2 * k + 1], n - 1);
        if (first < 0 || last < first) continue;
        // Runs are smoothed without weights, even when the points have a weight row.
        const Sorted s = sortPoints(p, m, first, last, false);
        const int64_t count = last - first + 1;
        KRLOESSSegment segment;
        segment.sortedXY = s.xy;
        segment.evaluateRange = rangeOf(s);
        all = VQBoundingRangeUnion(all, segment.evaluateRange);
        segment.computedY = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(count));
        segment.xIndexValues = VQDoubleArrayContainer::createArrayOfSizeMN(2, count);
        double* own = segment.computedY->mutableDoublePointer();
        double* ownIndex = segment.xIndexValues->mutableDoublePointer();
        std::fill(own, own + count, kNaN);
        const DoubleArray smoothed = CalculateLOESS(s.xy->doubleArray(), sortedXOf(s), radius, second);
        for (int64_t j = 0; j < count; ++j) {
            const auto& r = s.order[static_cast<size_t>(j)];
            const int64_t at = static_cast<int64_t>(r.index);
            const double value = smoothed.Length() == count ? smoothed(j) : kNaN;
            own[at] = value;
            // The place in the run is shifted to the row in all points: for first = 5 and at = 2
            // the value goes to own[2] and computed[7].
            computed[first + at] = value;
            ownIndex[2 * j] = r.x, ownIndex[2 * j + 1] = r.index;
            // Runs follow one another in xIndex, each sorted in itself. The test keeps overlapping
            // runs, which together can have more than n rows, from writing past the end.
            if (written < n) {
                xIndex[2 * written] = r.x, xIndex[2 * written + 1] = static_cast<double>(first + at);
                ++written;
            }
        }
        segments.push_back(std::move(segment));
    }
    // The presence of segments, even an empty list, decides the branch taken in later evaluation;
    // sortedXY of the whole fit stays unset in this case.
    fit->segments = std::move(segments);
    fit->evaluateRange = all;
    fit->radius = radius;
    return fit;
}

KRFitCommand::ArrayPtr KRFitCommand::evaluateLOESSAtXValues(const ArrayPtr& x) {
    const KRFitResult* fit = resultInForce();
    return fit ? evaluateLOESSFromAtXValues(*fit, x) : nullptr;
}

KRFitCommand::ArrayPtr KRFitCommand::evaluateLOESSFromAtXValues(const KRFitResult& result, const ArrayPtr& x) const {
    const KRFitResult* fit = &result;
    if (!x || fit->cyclic || !fit->radius) return nullptr;
    const int64_t n = x->length();
    ArrayPtr out = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n));
    double* to = out->mutableDoublePointer();
    std::fill(to, to + n, kNaN);
    const double* at = x->constDoublePointer();
    const bool second = loessSecondOrder();
    if (fit->segments) {
        for (const KRLOESSSegment& s : *fit->segments) {
            if (!s.sortedXY || !s.evaluateRange.couldBeFound) continue;
            // A margin relative to the segment's width, so that an x at its end is not lost to
            // rounding: a segment from 0 to 10 accepts x down to -1e-8. Where the widened
            // intervals of two segments overlap, the later one overwrites the earlier.
            const double slack = 1e-9 * (s.evaluateRange.maxR - s.evaluateRange.minR);
            evaluateInto(to, at, n, s.sortedXY->doubleArray(), *fit->radius, second, s.evaluateRange.minR - slack,
                         s.evaluateRange.maxR + slack);
        }
        return out;
    }
    if (!fit->sortedXY || !fit->evaluateRange) return nullptr;
    // No limits here: any finite x is passed on, also beyond the points.
    evaluateInto(to, at, n, fit->sortedXY->doubleArray(), *fit->radius, second, -HUGE_VAL, HUGE_VAL);
    return out;
}

// The curve over the display range: 500 points per segment that overlaps it
// (one piece each), or 500 over the range.
void KRFitCommand::sampleLOESS(const KRFitResult& fit, const VQBoundingRange& L, bool xLinear) {
    const bool second = loessSecondOrder();
    const double radius = fit.radius.value_or(0);
    Plot1DArrayBuilder curve(static_cast<size_t>(kLOESSSamples) + 1);
    // Adds one piece to the curve, or nothing and returns false when the smoothing gives a
    // different number of values.
    const auto piece = [&](const ArrayPtr& points, double lo, double hi) {
        const ArrayPtr x = samplePositions(lo, hi, kLOESSSamples, xLinear);
        const DoubleArray values = CalculateLOESS(points->doubleArray(), x->doubleArray(), radius, second);
        if (values.Length() != x->length()) return false;
        for (int64_t i = 0; i < x->length(); ++i) curve.add(x->constDoublePointer()[i], values(i));
        curve.close(true);
        return true;
    };
    if (fit.segments) {
        for (const KRLOESSSegment& s : *fit.segments) {
            const VQBoundingRange& r = s.evaluateRange;
            // Strict comparisons leave out a segment that only touches the display range: 5 to 8
            // is skipped for a display of 0 to 5.
            if (!s.sortedXY || !r.couldBeFound || !(L.maxR > r.minR && r.maxR > L.minR)) continue;
            // The result is ignored on purpose of the loop: a segment that cannot be smoothed is
            // missing from the curve while the others are still drawn.
            piece(s.sortedXY, std::max(L.minR, r.minR), std::min(L.maxR, r.maxR));
        }
    } else if (fit.sortedXY && !piece(fit.sortedXY, L.minR, L.maxR)) {
        functionSampled_ = VQContainerPlot1D::createEmpty();
        return;
    }
    functionSampled_ = curve.columns() > 0
                           ? VQContainerPlot1D::createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(curve.array()))
                           : VQContainerPlot1D::createEmpty();
}
