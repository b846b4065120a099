// The geometry of a Plots row: its valid points turned into a segmented
// plot (straight, with step corners, or split for a spline with its second
// derivatives), rebuilt only when its key changes; the paths and marker
// positions drawn from it.
#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Shared/KRPlotLineBuilder.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/Shared/KRPlotLinePoints.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Rows past the end of the mask are kept: with a mask of 3 entries, row 5 passes. buildPlot limits
// its rows to the mask lengths beforehand, so there the entry itself decides.
bool KRPlotSingleController::maskKeeps(const VQCharacterArrayContainer* mask, int64_t i) {
    return !mask || i >= static_cast<int64_t>(mask->length()) || mask->constCharPointer()[i] != 0;
}

double KRPlotSingleController::pow10(double e) { return std::pow(10.0, e); }

// Returns whether the direction changed. The cached plot stays in place and the direction is not
// among the values the cache update compares, so a caller that gets true has to drop the cache
// itself.
bool KRPlotSingleController::setYvsX(bool yAgainstX) {
    if (yFunctionOfX_ == yAgainstX) return false;
    yFunctionOfX_ = yAgainstX;
    return true;
}

// The offsets are part of the cached points, so a change makes the geometry useless. Clearing it
// is enough, since the next update builds whenever there is no cached plot.
bool KRPlotSingleController::setXOffsetYOffset(double dx, double dy) {
    if (dx == xOffset_ && dy == yOffset_) return false;
    clearCachedPlot();
    xOffset_ = dx, yOffset_ = dy;
    return true;
}

// Everything here derives from the cached plot and has to go together with it; a thinned plot or
// marker points left behind would belong to the old data. The serials stay as they are.
void KRPlotSingleController::clearCachedPlot() {
    cachedPlot_.reset();
    cachedSecondDerivatives_.reset();
    sparsifiedCachedPlot_.reset();
    cachedPoints_.reset();
    cachedFilledPath_.reset(), cachedFilledSecondDerivative_.reset();
    cachedFilledPathAbove_.reset(), cachedFilledSecondDerivativeAbove_.reset();
    cachedFilledPathBelow_.reset(), cachedFilledSecondDerivativeBelow_.reset();
    cachedSplineRange_ = VQBoundingRangeCreateInvalid();
}

// Also forgets the serials the plot was built for. Used when nothing can be built or when the axes
// or line settings have changed.
void KRPlotSingleController::dropCache() {
    clearCachedPlot();
    cachedForDomainColumn_ = cachedForYColumn_ = cachedForMaskColumn_ = cachedForLocalMaskColumn_ = -1;
}

// Returns true when the cache was rebuilt or dropped and false when it still fits, so the caller
// knows whether anything derived from it is out of date.
bool KRPlotSingleController::updateCacheXLinearYLinearDomainValuesXCacheNumberMaskMaskNumberAccumulatedSoFar(
    bool xLinear, bool yLinear, const std::shared_ptr<const std::vector<double>>& domainValues, int64_t xCacheNumber,
    const MaskPtr& mask, int64_t maskNumber, const platform::PropertyList*) {
    if (!domainValues) {
        VQMessageCenter::addMessage(std::string(kNoXValues));
        dropCache();
        return true;
    }
    if (!column_->selectedColumn() || !parent_) {
        dropCache();
        return true;
    }
    const int32_t connection = parent_->lineType(), step = parent_->stepTypeTag(), spline = parent_->splineTypeTag();
    if (xLinear != xLinearCached_ || yLinear != yLinearCached_ || connection != cachedConnectionType_ ||
        step != cachedStepType_ || spline != cachedSplineType_)
        dropCache();
    // Stored before the build because buildFromRows and makeSpline read these members rather than
    // taking the settings as arguments.
    xLinearCached_ = xLinear, yLinearCached_ = yLinear;
    cachedConnectionType_ = connection, cachedStepType_ = step, cachedSplineType_ = spline;
    const int64_t columnSerial = KRSelectedColumnSerial(*column_), localMask = mask_->serialNumber();
    // An empty plot is still a cached plot, so a row without valid points is not built again at
    // each update; only a null plot or a changed serial leads to a build.
    if (cachedPlot_ && xCacheNumber == cachedForDomainColumn_ && columnSerial == cachedForYColumn_ &&
        maskNumber == cachedForMaskColumn_ && localMask == cachedForLocalMaskColumn_)
        return false;
    clearCachedPlot();
    buildPlot(xLinear, yLinear, domainValues, mask);
    cachedForDomainColumn_ = xCacheNumber, cachedForYColumn_ = columnSerial;
    cachedForMaskColumn_ = maskNumber, cachedForLocalMaskColumn_ = localMask;
    return true;
}

void KRPlotSingleController::buildPlot(bool xLinear, bool yLinear,
                                       const std::shared_ptr<const std::vector<double>>& domainValues,
                                       const MaskPtr& mask) {
    KRColumnLink* column = column_->selectedColumn();
    int64_t n = static_cast<int64_t>(domainValues->size());
    // The smallest limit wins: 100 domain values, a column of 80 and a mask of 90 give 80. A
    // row-number column sets no limit of its own.
    if (!column->isRowNumberColumn()) n = std::min(n, column->howManyEntries());
    if (mask) n = std::min<int64_t>(n, static_cast<int64_t>(mask->length()));
    MaskPtr own;
    if (mask_->maskIsDefined()) {
        // Computed for the count reached so far, and it can still shorten it.
        own = mask_->computeMaskWithLength(n);
        if (own) n = std::min<int64_t>(n, static_cast<int64_t>(own->length()));
    }
    if (n <= 0) {
        cachedPlot_ = VQContainerPlot1D::createEmpty();
        return;
    }
    const KRColumnNumbers values = column->numbersView(n);
    const KRColumnFlags included = column->includedView(n);
    // The rows below are read by index up to n, so a view shorter than requested cannot be used.
    if (values.size() < n) {
        cachedPlot_ = VQContainerPlot1D::createEmpty();
        return;
    }
    const std::vector<double>& shared = *domainValues;
    KRPlotRows rows;
    rows.count = static_cast<long>(n);
    // On linear axes with at most one mask the builder reads the columns in
    // place, adding the offsets; rows it skips end their segment as invalid
    // points do.
    std::vector<double> xs, ys;
    // The rows have room for one mask only, so two masks have to be combined in the other branch.
    // The logarithmic cases go there too, as their points are tested again after the shift.
    if (xLinear && yLinear && !(mask && own)) {
        const double* ownValues = values.data();
        // The domain values stand on the x axis when y is a function of x and on the y axis
        // otherwise; the row's own column takes the other axis.
        rows.x = yFunctionOfX_ ? shared.data() : ownValues;
        rows.y = yFunctionOfX_ ? ownValues : shared.data();
        // Flags count only when they cover all n rows. A shorter view is ignored and the rows are
        // taken as included, as in the other branch.
        const char* flags = included.size() >= n ? included.data() : nullptr;
        (yFunctionOfX_ ? rows.yIncluded : rows.xIncluded) = flags;
        if (const VQCharacterArrayContainer* m = mask ? mask.get() : own.get()) {
            rows.mask = m->constCharPointer();
            rows.maskLength = static_cast<long>(m->length());
        }
        rows.dx = xOffset_, rows.dy = yOffset_;
    } else {
        // The shifted points; NaN where a point is not valid, so that it ends its segment.
        xs.resize(static_cast<size_t>(n)), ys.resize(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            double x = yFunctionOfX_ ? shared[i] : values[i];
            double y = yFunctionOfX_ ? values[i] : shared[i];
            bool valid = (included.size() < n || included[i]) && std::isfinite(x) && std::isfinite(y) &&
                         maskKeeps(mask.get(), i) && maskKeeps(own.get(), i);
            x = shifted(x, xOffset_, xLinear);
            y = shifted(y, yOffset_, yLinear);
            // Tested after the shift, because the offset can change a value and a logarithmic axis
            // has no place for zero or less. Written as a negation so that a value that is not a
            // number fails as well.
            if ((!xLinear && !(x > 0)) || (!yLinear && !(y > 0))) valid = false;
            xs[size_t(i)] = valid ? x : kNaN;
            ys[size_t(i)] = valid ? y : kNaN;
        }
        // The rows point into xs and ys, which are therefore declared outside this branch and live
        // until buildFromRows has returned.
        rows.x = xs.data();
        rows.y = ys.data();
    }
    buildFromRows(rows);
}

void KRPlotSingleController::buildFromRows(const KRPlotRows& rows) {
    KRPlotLineOptions options;
    // Type 2 is built in the same way as type 1 and then handed to makeSpline below.
    options.connections = cachedConnectionType_ == 3 ? 3 : 1;
    options.stepType = cachedStepType_ == 1 ? 1 : 2;
    // An unknown connection type gives an empty plot rather than none, so the cache still counts
    // as built.
    if (cachedConnectionType_ < 1 || cachedConnectionType_ > 3) {
        cachedPlot_ = VQContainerPlot1D::createEmpty();
        return;
    }
    KRPlotLine line = KRPlotLineBuilder::build(rows, options);
    cachedPlot_ = VQContainerPlot1D::createFromObject(line.plot);
    // A stepped plot also contains corners that are not data points, so the marker points are
    // taken from the builder. For type 1 they are left unset, and pointsWithMapping derives them
    // from the plot on first use.
    if (line.hasStepPoints)
        cachedPoints_ = VQContainerPointCollection2D::createWithObject(PointCollection2D(line.stepPoints));
    if (cachedConnectionType_ == 2) makeSpline(xLinearCached_, yLinearCached_);
}

// The steps depend on their order: marker points from the whole plot, then the split, then the
// derivatives for the split plot, then the range from both.
void KRPlotSingleController::makeSpline(bool xLinear, bool yLinear) {
    if (!cachedPlot_ || cachedPlot_->isEmpty()) return;
    // The marker points are all valid points, before the plot is split.
    cachedPoints_ = KRPlotLinePoints(cachedPlot_);
    // A spline needs its independent variable to increase strictly within each piece. When x is a
    // function of y that variable is the plot's value, so the split goes by values; otherwise the
    // plot is split only if its points do not increase already.
    if (!yFunctionOfX_)
        cachedPlot_ = KRPlotCommand::splitPlotIntoIncreasingValueComponents(cachedPlot_);
    else if (!cachedPlot_->strictlyIncreasingPoints())
        cachedPlot_ = KRPlotCommand::splitPlotIntoIncreasingComponents(cachedPlot_);
    if (!cachedPlot_) return;
    cachedSecondDerivatives_ =
        KRPlotCommand::secondDerivativesFor(cachedPlot_, xLinear, yLinear, !yFunctionOfX_, cachedSplineType_ == 1);
    // A spline can swing beyond the points it passes through, so the range along the dependent
    // axis is found from the curve. The other axis keeps the range of the points.
    if (yFunctionOfX_) {
        cachedSplineRange_ = KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(
            cachedPlot_, cachedSecondDerivatives_, xLinear, yLinear);
    } else {
        cachedSplineRange_ = KRPlotCommand::domainRangeForSplineValuesAlongYSecondDerivativeXLinearYLinear(
            cachedPlot_, cachedSecondDerivatives_, xLinear, yLinear);
    }
}

// ---- ranges ----

VQBoundingRange KRPlotSingleController::domainRange() const {
    // The spline range describes x only when x is the dependent variable; valueRange is the mirror
    // case for y. Without a plot the range is invalid.
    if (cachedSecondDerivatives_ && !yFunctionOfX_) return cachedSplineRange_;
    return cachedPlot_ ? cachedPlot_->boundingRange() : VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRPlotSingleController::valueRange() const {
    if (cachedSecondDerivatives_ && yFunctionOfX_) return cachedSplineRange_;
    return cachedPlot_ ? cachedPlot_->valueRange() : VQBoundingRangeCreateInvalid();
}

// ---- drawing pieces ----

int64_t KRPlotSingleController::cachedPointCount() const { return cachedPlot_ ? cachedPlot_->numberOfPoints() : 0; }

std::shared_ptr<VQContainerPath2D> KRPlotSingleController::computePathForScale(const VQ1DAdezDrawingInfo& info) {
    return computePathForScale(info, parent_ ? parent_->theLineWidth() : 1);
}

// Thins a plot above kSimplifyAbove points, maps it, and cuts it if it reaches beyond the visible
// box. Null means there is nothing to draw.
std::shared_ptr<VQContainerPath2D> KRPlotSingleController::computePathForScale(const VQ1DAdezDrawingInfo& info,
                                                                               double lineWidth) {
    if (!cachedPlot_ || cachedPlot_->isEmpty()) return nullptr;
    PlotPtr plot = cachedPlot_;
    if (cachedPlot_->numberOfPoints() > kSimplifyAbove) {
        const double xs = std::fabs(info.scaleX());
        // Starts from the full cached plot each time, not from the last thinned one, so detail
        // returns when the scale rises again.
        auto simplify = [&](double at) {
            scaleUsedToSparsify_ = at;
            return info.xLinear() ? cachedPlot_->simplifyInXDirectionForScale(at)
                                  : cachedPlot_->simplifyInXDirectionForLogScale(at);
        };
        if (!sparsifiedCachedPlot_) {
            sparsifiedCachedPlot_ = simplify(xs);
        } else {
            // Wide lines need less detail. With xs = 300, a final scale of 2 and a line width of
            // 3, the product is 6 and wanted is 50; a plot thinned at 300 is then thinned again at
            // 50 and kept while wanted stays between 25 and 100.
            const double product = info.finalScale() * lineWidth;
            const double wanted = product > 1 ? xs / product : xs;
            const double used = scaleUsedToSparsify_;
            if (!(wanted > used / 2 && wanted < used * 2)) sparsifiedCachedPlot_ = simplify(wanted);
        }
        if (sparsifiedCachedPlot_) plot = sparsifiedCachedPlot_;
    }
    auto path = plot->pathVersion(info);
    if (!path) return nullptr;
    const Box2D& b = info.boundingBox();
    if (b.isEmpty || !(b.xmin <= b.xmax)) return nullptr;
    const VQRect d = info.drawRegion();
    // The range comes from the full plot, so thinning has no influence on whether the path is cut.
    const VQBoundingRange xr = cachedPlot_->boundingRange();
    if (xr.couldBeFound && (xr.minR < b.xmin || xr.maxR > b.xmax)) {
        if (!info.xLinear() && b.xmax <= 0) return nullptr;
        // An edge that is not finite, or not positive on a logarithmic axis, cannot be mapped, so
        // the side of the draw region stands in for it.
        auto edge = [&](double v, double fallback) {
            if (!std::isfinite(v) || (!info.xLinear() && !(v > 0))) return fallback;
            return info.transformX(v);
        };
        const double a = edge(b.xmin, d.x), e = edge(b.xmax, d.x + d.width);
        // A negative x scale can put the mapped right edge to the left, hence the min and the
        // absolute value. The band has the height of the draw region, so this cut limits y as
        // well.
        const VQRect band = VQRectMake(std::min(a, e), d.y, std::fabs(e - a), d.height);
        return path->simplifyOutside(VQContainerRegion2D::createWithRect(band));
    }
    const VQBoundingRange yr = cachedPlot_->valueRange();
    // The box may hold its y limits in either order. A plot that fits within them is returned
    // without a cut.
    if (!yr.couldBeFound || (yr.minR >= std::min(b.ymin, b.ymax) && yr.maxR <= std::max(b.ymin, b.ymax))) return path;
    return path->simplifyOutside(VQContainerRegion2D::createWithRect(d));
}

std::shared_ptr<VQDrawingCubicBezier> KRPlotSingleController::pathDrawingObjectForScale(
    const VQ1DAdezDrawingInfo& info) const {
    return splinePathDrawingObjectForScale(info, cachedSecondDerivatives_, cachedPlot_);
}

// The derivatives must belong to the given plot, as the two are read together to make the curve
// pieces. Null when either is absent, which is the case for a row that is not a spline.
std::shared_ptr<VQDrawingCubicBezier> KRPlotSingleController::splinePathDrawingObjectForScale(
    const VQ1DAdezDrawingInfo& info, const PlotPtr& derivatives, const PlotPtr& plot) const {
    if (!plot || !derivatives) return nullptr;
    auto curve = VQDrawingCubicBezier::createWithArray(
        KRPlotCommand::splineBezierColumns(plot, derivatives, info, !yFunctionOfX_, true));
    if (curve)
        curve->setMapping(info.xLinear(), info.shiftX(), info.scaleX(), info.yLinear(), info.shiftY(), info.scaleY());
    return curve;
}

// The points are kept unmapped until the cache is cleared, so a change of scale repeats only the
// mapping. The infinite range sets no limit on which points are mapped.
std::shared_ptr<VQContainerPointCollection2D> KRPlotSingleController::pointsWithMapping(const VQ1DAdezDrawingInfo& info) {
    if (!cachedPoints_) cachedPoints_ = KRPlotLinePoints(cachedPlot_);
    if (!cachedPoints_) return nullptr;
    return KRPointsMarkers::mapPoints(cachedPoints_, VQBoundingRangeCreate(-kInfinity, kInfinity), &info);
}
