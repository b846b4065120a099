// The band around a fitted line, exponential or power law in which the
// fitted curve (or a new observation, for the prediction band) lies with the
// chosen confidence, over the visible part of the curve's domain; and the
// fitted values that computed columns ask for.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Shared/KRFilledShape.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// Odd or even makes no difference to the curve, but this count is also the length the evaluated
// values must have, and the filled outline built from both edges holds 2 * 1001 + 1 = 2003 points.
constexpr int kBandSamples = 1001;
// From this many points on the band takes the normal quantile.
constexpr double kNormalFrom = 700000;

// Widens on every side, so the size grows by twice the margin: a width of 100 grown by 4 becomes
// 108, with the origin moved by -4.
VQRect grown(const VQRect& r, double by) { return VQRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// A one-segment curve through the points, as a path in drawing coordinates.
std::shared_ptr<VQContainerPath2D> pathThrough(const std::vector<double>& xy, const VQ1DAdezDrawingInfo& info) {
    // The array has two numbers per column and one column more than there are points. The extra
    // first column is a header with 0 and the point count, so three points give a 2 by 4 array
    // that starts with 0, 3. The points follow from index 2, in the order given.
    MutableDoubleArray a(2, static_cast<long>(xy.size() / 2) + 1, 1);
    double* v = a.Pointer();
    v[0] = 0, v[1] = static_cast<double>(xy.size() / 2);
    std::copy(xy.begin(), xy.end(), v + 2);
    const auto plot = VQContainerPlot1D::createWithArray(VQDoubleArrayContainer::createArrayWithMutableObject(a));
    return plot ? plot->pathVersion(info) : nullptr;
}

}  // namespace

// Computes the half width h of the band at each sample from the sums stored with the fit, then
// lays it around the fitted value. No band comes back when option 1 is chosen, when the fit
// carries no x average, or when the percentage is not strictly between 0 and 1.
std::optional<KRFitCommand::Band> KRFitCommand::confidenceBandFromToXLinear(const KRFitResult& fit, double lo,
                                                                          double hi, bool xLinear) {
    const int32_t option = confidenceOption_->whichTagSelected();
    if (option == 1 || !fit.xAverage) return std::nullopt;
    const std::optional<double> p = confidencePercentage_->number();
    if (!p || !std::isfinite(*p) || *p <= 0 || *p >= 1) return std::nullopt;
    // The confidence is two-sided, so the part left out is split between both tails: 0.95 gives q
    // = 0.975.
    const double q = 1 - (1 - *p) / 2;
    const double n = std::trunc(fit.number("Sample Size").value_or(0));
    // The bracketed quantile keeps its root at high confidence on few points.
    const double t = n >= kNormalFrom ? MB_inv(q) : MB_tinv(q, n - 2);
    // A zero quantile would collapse the band onto the curve and a non-finite one would spoil each
    // sample, so neither gives a band.
    if (t == 0 || !std::isfinite(t)) return std::nullopt;
    Band band;
    band.x = samplePositions(lo, hi, kBandSamples, xLinear);
    const ArrayPtr y = evaluateExpressionFromAtLocations(fit, band.x);
    if (!y || y->length() != kBandSamples) return std::nullopt;

    // These two models have their band worked out on a log10 scale of y. A half width h there
    // becomes a factor when taken back to y: h = 0.3 multiplies and divides the fitted value by
    // about 2.
    const bool multiplicative = model() == kExponential || model() == kPower;
    // Two parameters were fitted, hence n - 2. A missing residual sum enters as NaN and makes both
    // edges NaN instead of drawing a band of zero width.
    const double spread = t * std::sqrt(fit.sumOfResidualSquares.value_or(NAN) / (n - 2));
    // Option 3 is the prediction band: the added 1 stands for the scatter of one new observation.
    // With n = 10 this is 1.1 against 0.1 for the band of the curve itself.
    const double k = option == 3 ? 1 + 1 / n : 1 / n;
    const double xBar = *fit.xAverage, Sxx = fit.sumOfXSquares.value_or(NAN);
    band.lower = VQDoubleArrayContainer::createArrayOfLength(kBandSamples);
    band.upper = VQDoubleArrayContainer::createArrayOfLength(kBandSamples);
    const double *X = band.x->constDoublePointer(), *Y = y->constDoublePointer();
    double *L = band.lower->mutableDoublePointer(), *U = band.upper->mutableDoublePointer();
    for (int i = 0; i < kBandSamples; ++i) {
        // For a power law the stored average and sum of squares are compared with log10 of x, so
        // the position must be converted first. The band is narrowest where this value equals
        // xBar.
        const double at = model() == kPower ? std::log10(X[i]) : X[i];
        const double h = spread * std::sqrt((at - xBar) * (at - xBar) / Sxx + k);
        L[i] = multiplicative ? Y[i] * std::pow(10.0, -h) : Y[i] - h;
        U[i] = multiplicative ? Y[i] * std::pow(10.0, h) : Y[i] + h;
    }
    return band;
}

// Builds a group with the filled area, the two edge lines, or both, as the settings ask. Null
// means there is nothing to draw: neither style is set, the sampled domain lies outside the view,
// or the fit has no band.
std::shared_ptr<VQDrawingGroup> KRFitCommand::addConfidenceIntervalsInfo(const KRFitResult& fit,
                                                                       const VQ1DAdezDrawingInfo& info) {
    const bool edges = confidenceLineStyle_->lineStyleSpecified(), filled = fillType_->fillSpecified();
    if (!edges && !filled) return nullptr;
    const VQRect region = info.graphRegion();
    // The view is taken 4 units wider than the graph region on each side, so the band's ends fall
    // beyond the region's border when the domain reaches that far.
    const Box2D box = info.boundingBoxForRect(grown(region, 4));
    // An axis may run backwards, so the box's ends are sorted before they are compared with the
    // domain.
    const double b0 = std::min(box.xmin, box.xmax), b1 = std::max(box.xmin, box.xmax);
    const VQBoundingRange& D = sampledDomainRange_;
    if (!D.couldBeFound || b0 > D.maxR || D.minR > b1) return nullptr;
    const std::optional<Band> edgesOf =
        confidenceBandFromToXLinear(fit, std::max(D.minR, b0), std::min(D.maxR, b1), info.xLinear());
    if (!edgesOf) return nullptr;
    std::vector<double> lower, upper;
    lower.reserve(2 * kBandSamples), upper.reserve(2 * kBandSamples);
    for (int i = 0; i < kBandSamples; ++i) {
        const double x = edgesOf->x->constDoublePointer()[i];
        lower.insert(lower.end(), {x, edgesOf->lower->constDoublePointer()[i]});
        upper.insert(upper.end(), {x, edgesOf->upper->constDoublePointer()[i]});
    }

    auto band = VQDrawingGroup::createWithCapacity(3);
    if (filled) {
        // The outline runs along the lower edge from left to right, back along the upper edge, and
        // ends at its first point. Appending the upper edge in forward order would make the two
        // edges cross.
        std::vector<double> outline = lower;
        for (int i = kBandSamples - 1; i >= 0; --i) outline.insert(outline.end(), {upper[2 * i], upper[2 * i + 1]});
        outline.insert(outline.end(), {lower[0], lower[1]});
        std::shared_ptr<VQContainerPath2D> path = pathThrough(outline, info);
        if (path) path = path->simplifyOutside(VQContainerRegion2D::createWithRect(region), true, true);
        if (auto node = path ? mappedPathNode(path, info) : nullptr) {
            node->shouldFillCurve();
            if (auto filled = KRFilledShape(*fillType_, node, region, grown(path->boundingRectangle(), 1), true,
                                            info.destinationIsResolutionIndependent()))
                band->addObject(filled);
        }
    }
    if (edges) {
        const VQDrawingStyleCurve::Ptr style = confidenceLineStyle_->lineStyle();
        for (const std::vector<double>* edge : {&lower, &upper}) {
            std::shared_ptr<VQContainerPath2D> path = pathThrough(*edge, info);
            // Each edge is cropped to the same widened rectangle that limited its samples, so the
            // cut ends of the line do not show inside the region.
            if (path) path = path->cropWith2D(VQContainerRegion2D::createWithRect(grown(region, 4)));
            if (auto node = path ? mappedPathNode(path, info) : nullptr) {
                node->setCurveStyle(style);
                band->addObject(node);
            }
        }
    }
    return band;
}

// Brings the points and the fit up to date before evaluating, so computed columns read values of
// the current data. Null comes back for null x, for a missing or cyclic fit, and when the guard
// yields no answer.
KRFitCommand::ArrayPtr KRFitCommand::computeValuesAt(const ArrayPtr& x) {
    if (!x) return nullptr;
    std::optional<ArrayPtr> answer = derivedDataGuard_.tryRun([&]() -> ArrayPtr {
        updateCache();
        const KRFitResult* fit = resultInForce();
        if (!fit || fit->cyclic) return nullptr;
        // A LOESS fit is evaluated by its own routine; the other models go through their
        // expression.
        if (model() == kLOESS) return evaluateLOESSAtXValues(x);
        return evaluateExpressionFromAtLocations(*fit, x);
    });
    return answer ? *answer : nullptr;
}
