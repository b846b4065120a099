// What the multidimensional fit draws: its ranges, for every used row the
// data point, the fitted point and the segment between them (placed at the
// drawn input's value), and the icon of the command list.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRCommandIconView.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// Copies the points into the array type that the collection is built from, so the vector need not
// outlive the call.
std::shared_ptr<VQContainerPointCollection2D> collectionOf(const std::vector<_Point2D>& points) {
    ArrayOf<_Point2D> a(static_cast<long>(points.size()));
    std::copy(points.begin(), points.end(), a.Pointer());
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
}

// One kind of marker (data or fitted) with its settings.
struct MarkerKind {
    // The tag chosen in the style menu. Tag 1 means no markers; drawnRows then leaves the point
    // list empty, so the tag never reaches the marker drawing.
    int64_t type;
    double size;
    VQDrawingStyleCurve::Ptr fill;
};

}  // namespace

// ---- ranges ----

VQBoundingRange KRMultidimensionalFitCommand::valueRangeXLinearYLinear(bool, bool) const {
    if (!fitResult_) return VQBoundingRangeCreateInvalid();
    // Covers data and fitted values together: a fit from 1 to 9 with data from 0 to 7 gives [0,
    // 9].
    const double lo = std::min(fitResult_->fMin, fitResult_->yMin), hi = std::max(fitResult_->fMax, fitResult_->yMax);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(lo, hi);
}

// Gives the range of the input chosen for drawing, taken from the values cached with the fit. With
// xMin -2, xMinPositive 0.5 and xMax 8, a linear axis gets [-2, 8] and a logarithmic one [0.5, 8].
VQBoundingRange KRMultidimensionalFitCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    // The graph brings the data up first (updateDataXLinearYLinear), which fills the cache.
    if (!fitResult_) return VQBoundingRangeCreateInvalid();
    const KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
    if (!row) return VQBoundingRangeCreateInvalid();
    // Caches are keyed by the row's name, so a row whose name was not part of the last fit finds
    // none and has no range.
    auto cache = fitResult_->xCaches.find(row->name());
    // Only xMin is tested although xMax is dereferenced below, so whatever fills the cache must
    // set both together.
    if (cache == fitResult_->xCaches.end() || !cache->second.xMin) return VQBoundingRangeCreateInvalid();
    const FitResult::XCache& x = cache->second;
    if (xLinear) return VQBoundingRangeCreate(*x.xMin, *x.xMax);
    // Without a positive value a logarithmic axis has no lower end to start from.
    if (!x.xMinPositive || !std::isfinite(*x.xMinPositive)) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(*x.xMinPositive, *x.xMax);
}

// ---- the drawing ----

double KRMultidimensionalFitCommand::markerSizeOf(KRNumberInputController& input) {
    const std::optional<double> typed = input.number();
    // Sizes that are unreadable, not finite, zero or negative become 5 and large ones stop at 400:
    // 12 stays 12, -3 gives 5 and 1000 gives 400.
    double size = typed && std::isfinite(*typed) ? *typed : 5;
    if (size <= 0) size = 5;
    return std::min(size, 400.0);
}

// Turns the fit's rows into drawing coordinates, sorted into data markers, fitted markers and
// segments. found stays false when there is no fit or no cache for the chosen input, which the
// caller tells apart from a fit whose rows all lie out of view.
KRMultidimensionalFitCommand::DrawnRows KRMultidimensionalFitCommand::drawnRows(const VQ1DAdezDrawingInfo& I) const {
    DrawnRows drawn;
    if (!fitResult_) return drawn;
    const FitResult& fit = *fitResult_;
    const KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
    auto cache = row ? fit.xCaches.find(row->name()) : fit.xCaches.end();
    if (cache == fit.xCaches.end()) return drawn;
    drawn.found = true;
    const std::vector<double>& xs = cache->second.values;
    // The shortest of the three arrays sets the limit, so no index runs past any of them.
    const size_t n = std::min({xs.size(), fit.yValues.size(), fit.functionValues.size()});
    const bool dataMarked = dataPointStyle_->whichTagSelected() != 1, fitMarked = fitPointStyle_->whichTagSelected() != 1;
    const VQRect g = I.graphRegion();
    // The region is widened by the larger marker size, so a marker centred just outside still
    // shows its inner part. Sizes 5 and 8 give a margin of 8, and a region from 0 to 100 accepts
    // centres between -8 and 108.
    const double m = std::max({2.0, markerSizeOf(*dataPointSize_), markerSizeOf(*fitPointSize_)});
    const double left = g.x - m, right = g.x + g.width + m, bottom = g.y - m, top = g.y + g.height + m;
    const auto insideBand = [&](double v) { return v > bottom && v < top; };
    for (size_t j = 0; j < n; ++j) {
        const double X = I.transformX(xs[j]), Y = I.transformY(fit.yValues[j]), F = I.transformY(fit.functionValues[j]);
        // One coordinate that is not finite drops the whole row, its segment included.
        if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(F)) continue;
        if (X < left || X > right) continue;
        const bool yIn = insideBand(Y), fIn = insideBand(F);
        if (!yIn && !fIn) continue;
        // Each marker needs its own end inside the band, while the segment is kept whole if either
        // end is; the crop in computeDrawingObjectForScale trims what sticks out.
        if (dataMarked && yIn) drawn.dataPoints.push_back({X, Y});
        if (fitMarked && fIn) drawn.fittedPoints.push_back({X, F});
        // Four numbers per row, the data end and then the fitted end. The segment count and the 4
        // by count array of the drawing rely on this layout.
        drawn.segments.insert(drawn.segments.end(), {X, Y, X, F});
    }
    return drawn;
}

// Builds the group from the segments, then the data markers, then the fitted markers, and sets the
// command's error explanation on the way. Returns null without drawing information or without a
// cached input.
std::shared_ptr<VQDrawingGroup> KRMultidimensionalFitCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                          KRDrawingScratch&) {
    if (!info) return nullptr;
    const VQ1DAdezDrawingInfo& I = *info;
    const DrawnRows drawn = drawnRows(I);
    if (!drawn.found) return nullptr;
    int64_t count = static_cast<int64_t>(drawn.segments.size() / 4);
    if (count > kMostSegments) {
        setErrorExplanation("Too many line segments - " + VQNumberFormatter::convertToLocalizedCount(count));
        // Only the first kMostSegments segments are drawn; the markers are not limited by this.
        count = kMostSegments;
    } else {
        // Set on each drawing, so a message about too many segments does not outlive its cause. A
        // problem of the fit takes precedence over an unreadable marker size, which is looked at
        // only if no explanation stands.
        setErrorExplanation(fitProblem_);
    }
    // Marker sizes that cannot be read stand at their defaults.
    if (!hasErrorExplanation())
        setErrorExplanation(KRSettingProblem(
            {{dataPointStyle_->whichTagSelected() != 1 ? dataPointSize_.get() : nullptr, "size of the data points"},
             {fitPointStyle_->whichTagSelected() != 1 ? fitPointSize_.get() : nullptr, "size of the fitted points"}}));
    const MarkerKind data{dataPointStyle_->whichTagSelected(), markerSizeOf(*dataPointSize_),
                          VQDrawingStyleCurve::color(dataPointFill_->color(), true)};
    const MarkerKind fitted{fitPointStyle_->whichTagSelected(), markerSizeOf(*fitPointSize_),
                            VQDrawingStyleCurve::color(fitPointFill_->color(), true)};
    const std::vector<_Point2D>& dataPoints = drawn.dataPoints;
    const std::vector<_Point2D>& fittedPoints = drawn.fittedPoints;
    const std::vector<double>& segments = drawn.segments;

    auto group = VQDrawingGroup::createWithCapacity(5);
    if (count > 0)
        if (VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle()) {
            auto ends = VQDoubleArrayContainer::createArrayOfSizeMN(4, count);
            // Uses the limited count, so the copy fits the array and stays within the segments.
            std::copy_n(segments.begin(), 4 * count, ends->mutableDoublePointer());
            if (auto lines = VQDrawingPathLineCollection::createLines(ends, nullptr)) {
                lines->setCurveStyle(style);
                group->addObject(lines);
            }
        }
    const VQDrawingStyleCurve::Ptr outline = lineStyle_->lineStyleForPoint();
    for (const auto& [kind, points] : {std::pair{&data, &dataPoints}, std::pair{&fitted, &fittedPoints}}) {
        // Empty when the style is tag 1 or no point of this kind lies in view.
        if (points->empty()) continue;
        if (auto markers = KRPointsMarkers::createPoints(collectionOf(*points), kind->type, kind->size, nullptr, 1, true,
                                                         !I.destinationIsResolutionIndependent(), outline, kind->fill,
                                                         I.drawRegion(), I.prepareForScale(), this))
            group->addObject(markers);
    }
    // Needed because drawnRows lets through markers in the margin and segments with one end
    // outside.
    return group->cropWith(VQDrawingPathRectangle::createWithRect(I.axisRect()));
}

// ---- the icon ----

void KRMultidimensionalFitCommand::makeIconView() {
    // When the helper answers true the icon is marked as changed, so the next updateIcon draws it
    // instead of returning the view's present graphic.
    if (KRMakeCommandIconView(*this, iconView_, iconDelegate_)) iconMarkedChanged_ = true;
}

std::shared_ptr<VQDrawingGroup> KRMultidimensionalFitCommand::updateIcon() {
    if (!iconView_) return nullptr;
    // An unchanged icon is not drawn again; the flag is cleared just below, before the new drawing
    // begins.
    if (!iconMarkedChanged_) return iconView_->graphic();
    iconMarkedChanged_ = false;
    // Four residual segments, the data at their first ends, the fit at their second.
    static const std::vector<std::pair<_Point2D, _Point2D>> shapes = {
        {{4.5, 4}, {4.5, 27}}, {{11.5, 7}, {11.5, 18}}, {{20.5, 26}, {20.5, 12}}, {{27.5, 27}, {27.5, 4}}};
    auto icon = VQDrawingGroup::create();
    if (VQDrawingBasic::Ptr background = iconBackground()) icon->addObject(background);
    if (VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle()) {
        auto ends = VQDoubleArrayContainer::createArrayOfSizeMN(4, static_cast<int64_t>(shapes.size()));
        double* e = ends->mutableDoublePointer();
        // Writes x and y of the first end, then of the second, the same layout as the segments of
        // the real drawing.
        for (const auto& [a, b] : shapes) *e++ = a.x, *e++ = a.y, *e++ = b.x, *e++ = b.y;
        if (auto lines = VQDrawingPathLineCollection::createLines(ends, nullptr)) {
            lines->setCurveStyle(style);
            icon->addObject(lines);
        }
    }
    const VQDrawingStyleCurve::Ptr outline = lineStyle_->lineStyleForPoint();
    // Draws one kind of marker at one end of every sample segment, using the same size rule as the
    // graph. Tag 1 adds nothing.
    const auto markers = [&](KRMenuInputController& type, KRNumberInputController& size, KRColorSelectorController& fill,
                             bool firstEnds) {
        const int64_t tag = type.whichTagSelected();
        if (tag == 1) return;
        std::vector<_Point2D> points;
        for (const auto& [a, b] : shapes) points.push_back(firstEnds ? a : b);
        if (auto drawn = KRPointsMarkers::createPoints(collectionOf(points), tag, markerSizeOf(size), nullptr, 1, true,
                                                       true, outline, VQDrawingStyleCurve::color(fill.color(), true),
                                                       kKRCommandIconFrame, 1, this))
            icon->addObject(drawn);
    };
    // The data take the first ends and the fit the second, matching the order of the ends in
    // drawnRows.
    markers(*dataPointStyle_, *dataPointSize_, *dataPointFill_, true);
    markers(*fitPointStyle_, *fitPointSize_, *fitPointFill_, false);
    icon->setGroupFrame(kKRCommandIconFrame);
    iconView_->setGraphicRect(icon, kKRCommandIconFrame);
    return icon;
}
