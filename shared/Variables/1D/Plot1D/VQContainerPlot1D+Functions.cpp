// Values, norms and plot-to-plot operations of the plot container.
#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/Plot1DSpline.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

using Ptr = VQContainerPlot1D::Ptr;

namespace {

// The value in the interval of point columns (i, i+1) of the segment with
// header h and count k.
double ModeValue(const double* p, long h, long k, long i, double x, int mode) {
    // Each column is a pair, x at an even index and its value just after it, so column i + 1 sits
    // two doubles further on.
    const double xi = p[2 * i], xj = p[2 * i + 2];
    switch (mode) {
        case 1:
            // A tie goes to the right-hand point: with xi = 0, xj = 1 and x = 0.5 the test 0.5 >
            // 0.5 fails and the value at xj is returned.
            return std::fabs(xj - x) > std::fabs(xi - x) ? p[2 * i + 1] : p[2 * i + 3];
        case 2:
            return Plot1DLinear(p, i, x);
        case 3:
            // The cubic starts one column before i. In the first interval that column is the
            // segment's header, and in the last there is no point after i + 1, so both fall back
            // to the straight line. A segment of three points is therefore linear throughout.
            if (i == h + 1 || i + 1 == h + k) return Plot1DLinear(p, i, x);
            return Plot1DCubicThrough(p, i - 1, x);
        default:
            // Mode 0 and unknown modes hold the left point's value across the interval.
            return p[2 * i + 1];
    }
}

// Searches the segments in order for the interval that holds x (or a
// segment ending exactly at x); false when none does.
template <class Found>
bool SearchValue(const DoubleArray& data, double x, Found found) {
    const double* p = data.Pointer();
    bool hit = false;
    ForEachPlot1DSegment(data, [&](const Plot1DSegment& s) {
        // Returning from the callback does not end the walk over the segments, so later ones are
        // skipped here and the first match in order wins.
        if (hit) return;
        for (long i = s.first(); i < s.last(); ++i) {
            const double a = p[2 * i], b = p[2 * i + 2];
            // Intervals include their start and exclude their end, whether x rises or falls. Two
            // points with equal x hold nothing, so with x = 0, 1, 1, 2 a search for 1 lands on the
            // third point, after the jump.
            if ((a <= x && x < b) || (a >= x && x > b)) {
                found(s, i, false);
                hit = true;
                return;
            }
        }
        // The half-open intervals leave out the segment's last point, which is also the only point
        // of a segment of one. The flag tells the callback that there is no column i + 1 to
        // interpolate with.
        if (x == p[2 * s.last()]) {
            found(s, s.last(), true);
            hit = true;
        }
    });
    return hit;
}

}  // namespace

double VQContainerPlot1D::minimumValue() const {
    const VQBoundingRange r = valueRange();
    // A plot without a range answers 0, which the caller cannot tell from a true minimum of 0.
    return r.couldBeFound ? r.minR : 0;
}

double VQContainerPlot1D::maximumValue() const {
    const VQBoundingRange r = valueRange();
    return r.couldBeFound ? r.maxR : 0;
}

std::optional<double> VQContainerPlot1D::norm(int kind) const {
    const double value = Norm(plot(), kind);
    // Zero is a valid norm of a plot with points; only together with an empty plot does it mean
    // there is no answer.
    if (value == 0 && isEmpty()) return std::nullopt;
    return value;
}

double VQContainerPlot1D::integrate() const { return Integrate(plot()); }

std::optional<double> VQContainerPlot1D::valueForInterpolation(double x, int mode) const {
    if (!plot_ || std::isnan(x)) return std::nullopt;
    const long n = plot_->NumberOfColumns();
    if (n == 0) return std::nullopt;
    const double* p = plot_->data().Pointer();
    // The header's count equals n - 1 only when one segment fills the whole array; the interval
    // can then be computed instead of searched for.
    if (plot_->EquallySpacedPoints() && p[1] == static_cast<double>(n - 1)) {
        // With x = 0, 0.5, 1, 1.5 and a request for 1.2, t = floor(2.4) = 2, and the interval
        // starts at column t + 1 = 3, where x is 1. Falling x works too, as the step is then
        // negative.
        const double t = std::floor((x - p[2]) / (p[4] - p[2]));
        // NaN only for a plot whose x are all equal: the search below decides.
        if (t < 0) return p[3];
        // Requests beyond either end take the end point's value here, whereas the search below
        // finds nothing there. Both bounds are tested before the cast to long, so an infinite t
        // never reaches it.
        if (t + 1 >= static_cast<double>(n - 1)) return p[2 * (n - 1) + 1];
        if (!std::isnan(t)) return ModeValue(p, 0, n - 1, static_cast<long>(t) + 1, x, mode);
    }
    std::optional<double> value;
    // An x in a gap between segments or outside them all leaves the value unset.
    SearchValue(plot_->data(), x, [&](const Plot1DSegment& s, long i, bool atEnd) {
        value = atEnd ? p[2 * i + 1] : ModeValue(p, s.header, s.count, i, x, mode);
    });
    return value;
}

VQContainerPlot1D::ArrayPtr VQContainerPlot1D::valuesAtInterpolation(const ArrayPtr& x, int flag) const {
    if (!x || isEmpty()) return nullptr;
    const DoubleArray at = x->doubleArray();
    const long L = at.Length();
    auto out = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(L));
    const double* p = plot_->data().Pointer();
    const double* t = at.Pointer();
    for (long e = 0; e < L; ++e) {
        // NaN marks the entries no segment covers, so the result keeps the length of x. Nothing is
        // clamped to the ends, even for equally spaced points.
        double value = std::numeric_limits<double>::quiet_NaN();
        SearchValue(plot_->data(), t[e], [&](const Plot1DSegment& s, long i, bool atEnd) {
            // Flag 0 is linear; other flags ask for the cubic.
            value = atEnd ? p[2 * i + 1] : ModeValue(p, s.header, s.count, i, t[e], flag == 0 ? 2 : 3);
        });
        out->setValueAtIndex(value, static_cast<uint64_t>(e));
    }
    return out;
}

Ptr VQContainerPlot1D::cropWith1D(const std::shared_ptr<VQContainerRange>& range) const {
    if (!range) return nullptr;
    return createFromObject(Region(plot(), range->minV(), range->maxV()));
}

Ptr VQContainerPlot1D::cropValuesWith(const std::shared_ptr<VQContainerRange>& range) const {
    if (!range) return nullptr;
    return createFromObject(ValueRegion(plot(), range->minV(), range->maxV()));
}

Ptr VQContainerPlot1D::cropOutsideRange(VQBoundingRange range) const {
    return createFromObject(CropOutside(plot(), range));
}

Ptr VQContainerPlot1D::cropWithRange(VQBoundingRange) const {
    VQMessageCenter::addMessage("Yet to finish VQContainerPlot-cropWithRange");
    return nullptr;
}

Ptr VQContainerPlot1D::removeNegativeAndZeroValues() const {
    return createFromObject(RemoveNegativeAndZeroValues(plot()));
}

Ptr VQContainerPlot1D::removeNanAndInf() const {
    if (!containsNonFiniteNumbers()) return self();
    return createFromObject(RemoveNanAndInf(plot()));
}

Ptr VQContainerPlot1D::removeNanAndInfXValues() const {
    if (!plot_ || !plot_->xContainsNonFinite()) return self();
    return createFromObject(RemoveNanAndInfX(plot()));
}

Ptr VQContainerPlot1D::sampleAtUniformPointsInterpolationType(int count, int type) const {
    if ((type != 0 && type != 1) || count < 2) return nullptr;
    return createFromObject(SampleAtUniformPoints(plot(), count, type));
}

// An empty result counts as a failure only if this plot had points; an empty plot gives an empty
// plot back.
Ptr VQContainerPlot1D::unlessFailed(const Plot1D& computed) const {
    if (computed.IsEmpty() && !isEmpty()) return nullptr;
    return createFromObject(computed);
}

Ptr VQContainerPlot1D::secondDerivativesNormalSplineXDirection() const {
    return unlessFailed(SecondDerivativesNormalSplineXDirection(plot()));
}

Ptr VQContainerPlot1D::secondDerivativesApproximateEndSlopeXDirection() const {
    return unlessFailed(SecondDerivativesApproximateEndSlopeXDirection(plot()));
}

Ptr VQContainerPlot1D::secondDerivativesNormalSplineYDirection() const {
    return unlessFailed(SecondDerivativesNormalSplineYDirection(plot()));
}

Ptr VQContainerPlot1D::secondDerivativesApproximateEndSlopeYDirection() const {
    return unlessFailed(SecondDerivativesApproximateEndSlopeYDirection(plot()));
}

Ptr VQContainerPlot1D::logOfX() const { return createFromObject(LogX(plot())); }
Ptr VQContainerPlot1D::logOfY() const { return createFromObject(LogY(plot())); }
Ptr VQContainerPlot1D::logOfXandY() const { return createFromObject(LogXY(plot())); }

Ptr VQContainerPlot1D::evaluatePlotAtPoints(const Ptr& values) const {
    if (!values) return nullptr;
    return createFromObject(EvaluatePlotAtPoints(plot(), values->plot()));
}

Ptr VQContainerPlot1D::evaluateFunctionAtPoints(const FunctionOfX& function) const {
    if (!function) return nullptr;
    const Plot1D p = plot();
    const double* v = p.data().Pointer();
    Plot1DArrayBuilder out(static_cast<size_t>(p.NumberOfColumns()));
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        auto x = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(s.count));
        for (long i = 0; i < s.count; ++i) x->setValueAtIndex(v[2 * (s.first() + i)], static_cast<uint64_t>(i));
        // The function is called once per segment, with that segment's x alone.
        ArrayPtr f = function(x);
        const DoubleArray values = f ? f->doubleArray() : DoubleArray();
        // A null answer gives zeros, and a short one is padded with them: three values for five
        // points leave the last two at 0. Surplus values are ignored.
        for (long i = 0; i < s.count; ++i)
            out.add(v[2 * (s.first() + i)], f ? (i < values.Length() ? values(i) : 0.0) : 0.0);
        out.close();
    });
    return createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(out.array()));
}

Ptr VQContainerPlot1D::subtractPlot(const Ptr& other) const {
    if (!other || other->isEmpty()) return nullptr;
    const Plot1D a = plot(), b = other->plot();
    // Equal column counts keep the reads of w within b, but do not prove equal segments: 2 + 3
    // points and 3 + 2 points both take 7 columns.
    if (a.NumberOfColumns() != b.NumberOfColumns()) {
        VQMessageCenter::addMessage("Can't subtract the two plots, they have a different structure.");
        return nullptr;
    }
    const double* u = a.data().Pointer();
    const double* w = b.data().Pointer();
    Plot1DArrayBuilder out(static_cast<size_t>(a.NumberOfColumns()));
    bool mismatch = false;
    ForEachPlot1DSegment(a.data(), [&](const Plot1DSegment& s) {
        if (mismatch) return;
        // Both first headers are at column 0, so as long as all earlier counts agreed this column
        // is a header in b too. The x values are not compared; the result takes those of this
        // plot.
        if (w[2 * s.header + 1] != u[2 * s.header + 1]) {
            mismatch = true;
            return;
        }
        for (long c = s.first(); c <= s.last(); ++c) out.add(u[2 * c], u[2 * c + 1] - w[2 * c + 1]);
        out.close();
    });
    // Differences already gathered from earlier segments are dropped with the builder.
    if (mismatch) {
        VQMessageCenter::addMessage("Can't subtract two plots, they have different structure.");
        return nullptr;
    }
    return createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(out.array()));
}
