// The drawing of a points command: the points group (error bars, then
// markers) and the labels group, from the caches, for one drawing
// information. Whole-command styles go to the marker builder in one call;
// per-point colours, sizes or markers to the per-point builder, or, from the
// maximum point count on, to the per-point raster.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorByIndex.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The colouring of a scheme or ramp for the listed rows (or the first count rows), asked by row number.
std::shared_ptr<const KRColorByIndex> colouringOf(KRVariable* variable, KRColumnLink* column,
                                                  const std::shared_ptr<VQIntArrayContainer>& rows, int64_t count) {
    // Both the variable and the column are needed. Null here, or for a variable that is neither a
    // scheme nor a ramp, means that the colour does not vary by point.
    if (!variable || !column) return nullptr;
    // With a row list the colouring is based on those rows and count is ignored; without one it is
    // based on the first count rows. The ramp below is treated the same way.
    if (auto* scheme = dynamic_cast<KRColorScheme*>(variable))
        return rows ? scheme->coloringBasedOnWhichRows(column, rows.get()) : scheme->coloringBasedOnMaxNumber(column, count);
    if (auto* ramp = dynamic_cast<KRColorRampVariable*>(variable))
        return rows ? ramp->coloringBasedOnWhichRows(column, rows.get()) : ramp->coloringBasedOnMaxNumber(column, count);
    return nullptr;
}

KRColorForIndex asFunction(std::shared_ptr<const KRColorByIndex> colouring) {
    // A missing colouring becomes an empty function, which has to be tested before it is called.
    // Otherwise the function holds a shared pointer to the colouring and so keeps it alive for as
    // long as the function exists.
    if (!colouring) return {};
    return [colouring](int64_t index) { return colouring->colorForIndex(index); };
}

}  // namespace

std::shared_ptr<VQDrawingStyleCurve> KRPointsCommand::lineStyle() {
    const std::optional<VQColor> c = pointColor_->color();
    // A fully transparent line colour counts as no line, so no style is made. The fill style below
    // differs: it is null only when no colour is set, and a transparent fill still yields a style.
    if (!c || c->alpha() <= 0) return nullptr;
    return VQDrawingStyleCurve::createWithColor(c, theLineWidth());
}

std::shared_ptr<VQDrawingStyleCurve> KRPointsCommand::fillStyle() {
    const std::optional<VQColor> c = pointFillColor_->color();
    return c ? VQDrawingStyleCurve::fillWithColor(c) : nullptr;
}

KRMarkerScheme* KRPointsCommand::markerScheme() const {
    // Null when no scheme is selected or when the selected object is of another type;
    // markerSources then leaves the markers uniform.
    return dynamic_cast<KRMarkerScheme*>(pointMarkerScheme_->markerScheme());
}

KRPointsCommand::Group KRPointsCommand::drawingForInformation(const VQ1DAdezDrawingInfo& info) {
    // An empty drawing information leaves the last drawn information, error bars and labels as
    // they were.
    if (info.isEmpty()) return nullptr;
    lastDrawnInfo_ = info.copy();
    // The cache is brought up to date before anything below reads cachedPoints_ or the axis
    // settings that go with it.
    updateCache();
    // Both are cleared before drawing, so a part that fails or is not wanted this time does not
    // leave the result of an earlier drawing behind.
    lastErrorBars_.reset();
    lastLabels_.reset();
    auto drawing = VQDrawingGroup::createWithCapacity(2);
    // Points and labels are caught separately: an exception in one is reported and the other is
    // still drawn, and the caller gets a group in either case.
    try {
        if (Group points = pointsForScale(info)) {
            if (!onlyDrawInLoupeTool()) points->setUseLayerHint(true);
            drawing->addObject(points);
        }
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Points could not be drawn", e);
    }
    if (labels_->somethingSelected() || !constantLabel_->fieldEmpty()) {
        try {
            lastLabels_ = labelsForScale(info);
            if (lastLabels_) drawing->addObject(lastLabels_);
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("Labels could not be drawn", e);
        }
    }
    drawing->setGroupFrame(info.graphRegion());
    return drawing;
}

KRPointsCommand::Group KRPointsCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    return info ? drawingForInformation(*info) : nullptr;
}

void KRPointsCommand::setLineWidthTo(double width) { pointLineWidth_->setNumberRecordUndo(width, true); }

// Null means that nothing can be drawn at all, while an empty group is possible when there are
// neither bars nor markers. Bars are added first and therefore lie before the markers in the
// group.
KRPointsCommand::Group KRPointsCommand::pointsForScale(const VQ1DAdezDrawingInfo& info) {
    if (!cachedPoints_ || cachedPoints_->numberOfPoints() == 0) return nullptr;
    const Box2D& window = info.boundingBox();
    const VQBoundingRange crop = VQBoundingRangeCreate(window.xmin, window.xmax);
    if (!crop.couldBeFound) return nullptr;
    // On an x axis that is not linear, a window that ends at or below zero gives nothing when
    // points reach beyond it. A window up to 0 with points up to 5, for example, returns here.
    if (!info.xLinear() && window.xmax <= 0 && cachedPoints_->pointCollectionPointer()->BoundingBox().xmax > window.xmax)
        return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (errorBarsRequested()) {
        if (errorStyle_->whichTagSelected() != 1) updateErrorBars();
        lastErrorBars_ = computeErrorBarsCropWith(info, crop);
        if (lastErrorBars_) group->addObject(lastErrorBars_);
    }
    // Style 1 stands for no markers, so the group holds the error bars at most.
    if (pointStyle_->whichTagSelected() == 1) return group;
    // One mapping, and one count of the points it keeps, for the choice of
    // the bitmap and the markers' points.
    const KRPointsMarkersMapping mapping(*cachedPoints_->pointCollectionPointer(), crop, &info);
    std::optional<KRPointsMarkersMapping::Kept> kept;
    // The outer optional tells whether the bitmap path was taken, the inner group whether it
    // produced anything. A taken path with a null group ends here too and does not fall back to
    // markers. When the path is not taken, kept may still have been filled, and mapPoints then
    // uses that count instead of counting again.
    if (std::optional<Group> bitmap = bitmapFromCache(info, mapping, kept)) {
        if (*bitmap) group->addObject(*bitmap);
        return group;
    }
    Points mapped = KRPointsMarkers::mapPoints(cachedPoints_, mapping, kept ? &*kept : nullptr);
    if (!mapped || mapped->numberOfPoints() == 0) return group;
    if (Group markers = markersFor(mapped, info)) group->addObject(markers);
    return group;
}

KRPointsCommand::MarkerSources KRPointsCommand::markerSources(int64_t type) const {
    MarkerSources m;
    // False asks for the line's colour variable, true for the fill's.
    m.lineVariable = colorMethodVariable(false);
    m.fillVariable = colorMethodVariable(true);
    m.lineColumn = columnOf(*pointColorVariable_);
    m.fillColumn = columnOf(*fillColorVariable_);
    m.markerColumn = columnOf(*pointStyleVariable_);
    m.scheme = markerScheme();
    m.linesVary = m.lineColumn && m.lineVariable;
    // A marker type that takes no fill makes the fill source irrelevant, unless a marker column is
    // chosen, because then single points may get other types than this one.
    m.fillsVary = m.fillColumn && m.fillVariable && (m.markerColumn || !vqmarkers::takesNoFillColor(type));
    m.markersVary = m.markerColumn && m.scheme;
    return m;
}

double KRPointsCommand::sizeScale() {
    const std::optional<double> s = pointSizeScale_->number();
    // The scale applies only while a radius cache exists; an empty or non-finite number counts as
    // 1, which leaves sizes unchanged.
    return cachedRadius_ && s && std::isfinite(*s) ? *s : 1;
}

bool KRPointsCommand::sizesFromColumn() {
    const std::optional<double> s = pointSizeScale_->number();
    // The conditions on the scale match those in sizeScale, so the column is ignored when that
    // method falls back to 1.
    return cachedRadius_ && s && std::isfinite(*s) && pointSizeColumn_->somethingSelected();
}

// Chooses between three builders. Without a varying source the whole set goes to createPoints with
// one style; with one, fewer points than the maximum get a shape each, and from the maximum on
// they are rasterized.
KRPointsCommand::Group KRPointsCommand::markersFor(const Points& mapped, const VQ1DAdezDrawingInfo& info) {
    const int64_t type = pointStyle_->whichTagSelected();
    const PointCollection2D& pc = *mapped->pointCollectionPointer();
    // The row of each mapped point; without stored numbers point i is row i
    // (no list of millions of numbers is made for that).
    const int32_t* stored = pc.HasPointNumbers() ? pc.StoredPointNumbers().Pointer() : nullptr;
    auto rows = [stored](int64_t i) { return stored ? stored[i] : static_cast<int32_t>(i); };
    const int64_t n = pc.Length();

    // Per-point sizes: the size column's numbers at the mapped rows.
    Values radius;
    const double scale = sizeScale();
    if (sizesFromColumn()) {
        const KRPointsAxisValues sizes = axisValues(*pointSizeColumn_, nullptr, pointCountForCache());
        radius = VQDoubleArrayContainer::createArrayOfLength(n);
        double* r = radius->mutableDoublePointer();
        // Sizes are looked up by row, not by position among the mapped points. If the first mapped
        // point comes from row 7, r[0] is the size in row 7. Without a size column radius stays
        // null and the single point size applies.
        for (int64_t i = 0; i < n; ++i) r[i] = sizes.at(rows(i));
    }
    const bool sizeIsRadius = pointSizeType_->whichTagSelected() == 1;
    auto line = lineStyle();
    auto fill = fillStyle();

    const MarkerSources m = markerSources(type);
    if (!m.any()) {
        // Types up to 1 have no marker to draw, and here no column could supply another.
        if (type <= 1) return nullptr;
        return KRPointsMarkers::createPoints(mapped, type, pointSizeValue(), radius, scale, sizeIsRadius,
                                             !info.destinationIsResolutionIndependent(), line, fill,
                                             info.drawRegion(), info.bitmapScale(), this);
    }
    const int64_t cachedCount = cachedPoints_->numberOfPoints();
    // The schemes and ramps work on table rows, so they get the row of each mapped point in the
    // same order as the points. Entry i of their result therefore belongs to mapped point i.
    auto rowList = VQIntArrayContainer::createArrayOfLength(n);
    for (int64_t i = 0; i < n; ++i) rowList->mutableIntPointer()[i] = rows(i);
    if (n < KRPointsMarkers::maximumPointNumber()) {
        KRColorForIndex lineColours =
            m.linesVary ? asFunction(colouringOf(m.lineVariable, m.lineColumn, rowList, cachedCount)) : KRColorForIndex{};
        KRColorForIndex fillColours =
            m.fillsVary ? asFunction(colouringOf(m.fillVariable, m.fillColumn, rowList, cachedCount)) : KRColorForIndex{};
        std::vector<int> markerList;
        std::shared_ptr<VQIntArrayContainer> choice;
        if (m.markersVary) {
            // The result holds one choice per mapped point and goes together with markerList. If
            // the scheme returns null, the list stays empty as well.
            choice = m.scheme->matchMarkerBasedOnWhichRowsMaxNumber(m.markerColumn, rowList.get(), cachedCount);
            if (choice)
                for (int32_t t : m.scheme->markerList()) markerList.push_back(t);
        }
        return KRPointsMarkers::createPointsVarying(mapped, line, lineColours, fill, fillColours, pointSizeValue(),
                                                    radius, scale, sizeIsRadius, type, markerList, choice);
    }
    // Too many points for one shape each: one pixel per point in its own colour.
    KRVariable* variable = nullptr;
    KRColumnLink* column = nullptr;
    // The raster has one colour per point, so only one source can be used. The line's comes first,
    // and the fill's is taken only when the line lacks its variable or its column.
    if (m.lineVariable && m.lineColumn) variable = m.lineVariable, column = m.lineColumn;
    else if (m.fillVariable && m.fillColumn) variable = m.fillVariable, column = m.fillColumn;
    if (!variable) {
        VQMessageCenter::addMessage("");
        return nullptr;
    }
    // The function captures plain pointers and owns neither object, so it must not be kept longer
    // than the variable and the column exist.
    KRPointColorsSource colours = [variable, column](const std::shared_ptr<VQIntArrayContainer>& which,
                                                     int64_t) -> std::shared_ptr<VQFloatArrayContainer> {
        if (!which) return nullptr;
        if (auto* scheme = dynamic_cast<KRColorScheme*>(variable)) return scheme->colorsForColumnWhichRows(column, which.get());
        if (auto* ramp = dynamic_cast<KRColorRampVariable*>(variable)) return ramp->colorsForColumnWhichRows(column, which.get());
        return nullptr;
    };
    return KRPointsMarkers::rasterizedPointsColoring(mapped, colours, rowList, cachedCount, info.drawRegion(), this,
                                                     info.bitmapScale());
}
