// The histogram's bins and plot, built in the data step of the graph's
// drawing pass and kept until a change drops them; the ranges the axes ask
// for, read from what that step left; and the kernel density that the
// distribution commands share.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramShapes.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Foundation/Calculations/KRSmoothStructure.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// Widens a range to include zero, so bars stand on their baseline: 3 to 8 becomes 0 to 8. Callers
// use it only for linear axes, since a logarithmic one cannot show zero.
VQBoundingRange withZero(const VQBoundingRange& r) { return VQBoundingRangeUnion(r, VQBoundingRangeCreate(0, 0)); }

VQContainerPlot1D::Ptr plotOf(const DoubleArray& array) {
    if (array.IsEmpty()) return VQContainerPlot1D::createEmpty();
    return VQContainerPlot1D::createFromObject(Plot1D(array));
}

}  // namespace

// Both plots go together. updatePlot returns early while cachedPlot_ is set, so this call is what
// makes it build again.
void KRHistogramCommand::dropPlots() {
    cachedPlot_.reset();
    cachedFillPlot_.reset();
}

// Drops the bins alone. A plot already built from them stays cached until dropPlots is called as
// well.
void KRHistogramCommand::dropBins() { bins_.reset(); }

// ---- the data step ----

void KRHistogramCommand::updateCommandResultNeeded() {
    // The order is the same in all three entry points: content first, then bins, which read the
    // cached values and crop limits, and the plot last where one is wanted.
    updateContentXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    updateBins();
}

void KRHistogramCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) {
    updateContentXLinearYLinear(xLinear, yLinear);
    if (barType_->whichTagSelected() == kNoBars) return;
    updateBins();
    // After failed binning no plot is built, and the range methods answer with an invalid range.
    if (!binningFailed_) updatePlot();
}

// Prepares content and bins without building a plot, for a pass in which this command is not
// drawn.
void KRHistogramCommand::skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) {
    updateContentXLinearYLinear(xLinear, yLinear);
    updateBins();
}

KRHistogramBinRequest KRHistogramCommand::binRequest() const {
    KRHistogramBinRequest request;
    // The request holds bare pointers into the cached arrays, so it must be used before the cache
    // is replaced.
    request.values = cache_.values->Pointer();
    request.weights = cache_.weights ? cache_.weights->Pointer() : nullptr;
    request.count = cache_.values->Length();
    request.lo = xminAfterCrop_;
    request.hi = xmaxAfterCrop_;
    request.smallestValue = xminRange_;
    request.spacing = spacing_->whichTagSelected();
    request.stepSize = stepSize_->number();
    request.dateStep = dateStep_->whichTagSelected();
    request.dateColumn = dataIsDates();
    // Bins map back to rows only where the values do.
    request.recordBins = !cachedLocationOfValues_.empty();
    return request;
}

// Finds the width that bars would have under the current settings by running the binning on the
// side. It leaves bins_ and the failure state untouched.
std::optional<double> KRHistogramCommand::binWidthForSmooth() const {
    if (!cache_.values || cache_.values->IsEmpty() || !std::isfinite(xminAfterCrop_)) return std::nullopt;
    KRHistogramBinRequest request = binRequest();
    // Only the width is read from this run, so the mapping from bins to rows is not needed.
    request.recordBins = false;
    const KRHistogramBins bins = KRHistogramBinning::bin(request);
    // Only numeric bins have one constant width. Writing the test as not greater than zero also
    // rejects NaN.
    if (bins.failed || bins.kind != KRHistogramBins::Kind::Number || !(bins.dx > 0) || !std::isfinite(bins.dx))
        return std::nullopt;
    return bins.dx;
}

void KRHistogramCommand::updateBins() {
    // Bins that already have counts are reused, so changed data or settings take effect only after
    // dropBins.
    if (bins_ && bins_->counts) return;
    if (!std::isfinite(xminAfterCrop_) || !cache_.values || cache_.values->IsEmpty()) return;
    binningFailed_ = false;
    reasonForBinFailure_.clear();
    const int32_t type = barType_->whichTagSelected();
    // These types need no bins, but the total is still set, here as the plain number of values
    // without weights.
    if (type == kSmooth || type == kNoBars) {
        totalCount_ = static_cast<double>(cache_.values->Length());
        return;
    }
    bins_ = KRHistogramBinning::bin(binRequest());
    binningFailed_ = bins_->failed;
    reasonForBinFailure_ = bins_->reason;
    totalCount_ = bins_->totalCount;
    // The counts are stored raw on the value axis, which is y when upright and x otherwise.
    // convertedCountRange turns them into the chosen units when an axis asks.
    cache_.binWidth = bins_->binWidth;
    (orientation_->whichTagSelected() == 1 ? yRange_ : xRange_) = bins_->countRange;
    // A binning failure takes precedence; a problem with the settings is reported only when there
    // is none.
    setErrorExplanation(reasonForBinFailure_.empty() ? settingProblem() : std::optional<std::string>(reasonForBinFailure_));
}

void KRHistogramCommand::updatePlot() {
    if (cachedPlot_) return;
    // Cleared first, so rectangles of an earlier bar type do not survive when the new one has
    // none.
    binRectangles_.reset();
    binRectangleNumber_.reset();
    const int32_t type = barType_->whichTagSelected();
    if (type == kNoBars) return;
    if (type == kSmooth) return updateSmoothPlot();

    KRHistogramShapeRequest request;
    request.bins = bins_ ? &*bins_ : nullptr;
    request.barType = type;
    request.units = units_->whichTagSelected();
    request.cdf = cdf_->whichTagSelected();
    request.orientation = orientation_->whichTagSelected();
    request.logarithmicSpacing = spacing_->whichTagSelected() == 4;
    // This concerns the axis the bins lie along, which is x for an upright histogram and y for a
    // transposed one.
    request.locationLinear = request.orientation == 1 ? xIsLinear_ : yIsLinear_;
    request.xminAfterCrop = xminAfterCrop_;
    request.spacedBarWidth = spacedBarWidth_->number();
    std::optional<KRHistogramShapes> shapes = KRHistogramGeometry::build(request);
    // Without shapes cachedPlot_ stays empty, so the ranges remain invalid and the next call tries
    // again.
    if (!shapes) return;
    cachedPlot_ = plotOf(shapes->plot);
    if (shapes->fill) cachedFillPlot_ = plotOf(*shapes->fill);
    if (!shapes->rectangles.empty()) {
        binRectangles_ = std::move(shapes->rectangles);
        binRectangleNumber_ = std::move(shapes->rectangleBins);
    }
    // The positions' range comes from the finished plot, while the count range from updateBins is
    // only widened to zero. Zero stays zero in the later unit conversion, so widening the raw
    // counts is enough.
    if (request.orientation == 1) {
        xRange_ = cachedPlot_->boundingRange();
        if (yIsLinear_) yRange_ = withZero(yRange_);
    } else {
        if (xIsLinear_) xRange_ = withZero(xRange_);
        yRange_ = cachedPlot_->valueRange();
    }
}

void KRHistogramCommand::updateSmoothPlot() {
    if (!cache_.values) return;
    const DoubleArray& values = *cache_.values;
    if (!values.IsEmpty()) setErrorExplanation(settingProblem());
    const KRHistogramGeometry::Curve curve = KRHistogramGeometry::smoothCurve(
        values.Pointer(), cache_.weights ? cache_.weights->Pointer() : nullptr, values.Length(),
        cache_.combinedWeight.value_or(0), computeGaussianWidth(), xminAfterCrop_, xmaxAfterCrop_,
        units_->whichTagSelected(), cdf_->whichTagSelected());
    // The empty plot counts as cached, so the density is not computed again until the plots are
    // dropped.
    if (curve.x.IsEmpty()) {
        cachedPlot_ = VQContainerPlot1D::createEmpty();
        return;
    }
    DoubleArray heights = curve.f;
    // Counts per unit times the bins' width: counts per bin, as bars of those bins in counts.
    if (smoothPerBin_->selected() && units_->whichTagSelected() == 1 && cdf_->whichTagSelected() == 1)
        if (const std::optional<double> width = binWidthForSmooth()) {
            // Scaling works on a copy and leaves the curve's own array alone. A height of 12
            // counts per unit with bins 0.5 wide becomes 6 counts per bin; if no width is found,
            // the heights stay per unit.
            MutableDoubleArray scaled = curve.f.Copy();
            scaled *= *width;
            heights = scaled;
        }
    Plot1D plot(curve.x, heights);
    const VQBoundingRange crop = cropValues_->range();
    // An open end of the crop is NaN and becomes infinite: NaN to 10 keeps everything up to 10.
    if (crop.couldBeFound)
        plot = Region(plot, std::isnan(crop.minR) ? -HUGE_VAL : crop.minR, std::isnan(crop.maxR) ? HUGE_VAL : crop.maxR);
    const bool upright = orientation_->whichTagSelected() == 1;
    // Swapping comes after the crop, because the crop applies to data positions, which are in x
    // only until here.
    if (!upright) plot = SwapXY(plot);
    cachedPlot_ = VQContainerPlot1D::createFromObject(plot);
    if (!cachedPlot_) cachedPlot_ = VQContainerPlot1D::createEmpty();
    if (upright) {
        xRangeSmooth_ = cachedPlot_->boundingRange();
        if (yIsLinear_) yRangeSmooth_ = withZero(cachedPlot_->valueRange());
    } else {
        // After the swap the plot's x holds the heights and its y the positions, so it is the x
        // range that is widened to zero.
        if (xIsLinear_) xRangeSmooth_ = withZero(cachedPlot_->boundingRange());
        yRangeSmooth_ = cachedPlot_->valueRange();
    }
}

// ---- ranges ----

VQBoundingRange KRHistogramCommand::convertedCountRange(const VQBoundingRange& raw, bool linear) const {
    // Starting from a copy keeps the remaining fields of the raw range; set replaces only the two
    // limits.
    VQBoundingRange r = raw;
    const double T = totalCount_;
    const int32_t units = units_->whichTagSelected(), cdf = cdf_->whichTagSelected();
    auto set = [&r](double a, double b) {
        r.minR = a;
        r.maxR = b;
    };
    // Cumulative curves end at the total, so their range depends only on the units. With T = 200
    // in percent it is 0 to 100 on a linear axis and 0.5 to 100 on a logarithmic one, where one
    // count's share replaces zero.
    if (cdf == 2 || cdf == 3) {
        if (units == 2 || units == 3) set(linear ? 0 : 1 / T, 1);
        if (units == 4) set(linear ? 0 : 100 / T, 100);
        if (units == 1) set(linear ? 0 : 1, T);
        return r;
    }
    const double dx = bins_ ? bins_->dx : 0;
    // For logarithmic bins dx is the ratio between neighbouring edges, so its logarithm serves as
    // the width in the densities.
    const double d = spacing_->whichTagSelected() == 4 && bins_ && bins_->kind == KRHistogramBins::Kind::Logarithmic
                         ? std::log(dx)
                         : dx;
    // With raw counts 0 to 50, T = 200 and d = 0.5, units 4 give 0 to 25, units 3 give 0 to 0.5
    // and units 2 give 0 to 100. Units 1 keep the raw counts.
    if (units == 4) set(100 * raw.minR / T, 100 * raw.maxR / T);
    if (units == 3) set(raw.minR / (d * T), raw.maxR / (d * T));
    if (units == 2) set(raw.minR / d, raw.maxR / d);
    return r;
}

VQBoundingRange KRHistogramCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    const int32_t type = barType_->whichTagSelected();
    const bool upright = orientation_->whichTagSelected() == 1;
    if (type == kNoBars) {
        // Without bars there are no counts to show, so only the axis that carries the data gets a
        // range, that of the values themselves.
        if (upright && cache_.values && !cache_.values->IsEmpty()) return VQBoundingRangeCreate(xminRange_, xmaxRange_);
        return VQBoundingRangeCreateInvalid();
    }
    if (binningFailed_ || !cachedPlot_) return VQBoundingRangeCreateInvalid();
    // The smooth range was taken from a curve already in the chosen units, so it must not be
    // converted again.
    if (type == kSmooth) return xRangeSmooth_;
    return upright ? xRange_ : convertedCountRange(xRange_, xLinear);
}

VQBoundingRange KRHistogramCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    if (binningFailed_) return VQBoundingRangeCreateInvalid();
    const int32_t type = barType_->whichTagSelected();
    const bool upright = orientation_->whichTagSelected() == 1;
    if (type == kNoBars) {
        if (!upright && cache_.values && !cache_.values->IsEmpty()) return VQBoundingRangeCreate(xminRange_, xmaxRange_);
        return VQBoundingRangeCreateInvalid();
    }
    if (!cachedPlot_) return VQBoundingRangeCreateInvalid();
    if (type == kSmooth) return yRangeSmooth_;
    // The counterpart of the x range: here it is the upright histogram whose counts need
    // converting, while a transposed one has its positions on y.
    return upright ? convertedCountRange(yRange_, yLinear) : yRange_;
}
