// The line plot in legends: whether it takes part, its name (the legend
// token text with its column tokens resolved) and grouping key, and the
// sample drawn beside the name: a strip of the fill, a stretch of the line
// and one marker.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Shared/KRLegendLineSample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// A null column gives an empty string, so callers can pass a selection straight in without testing
// it first.
std::string nameOf(const KRColumnLink* column) { return column ? column->displayNameForToken() : std::string(); }
KRColumnLink* columnOf(KRColumnSelectorController& s) { return s.selectedColumn(); }
// Null passes through, so the calls nest: with no Y column, groupOf(groupOf(y)) is null and nameOf
// turns that into empty text.
KRColumnLink* groupOf(const KRColumnLink* column) { return column ? column->parentGroupColumn() : nullptr; }

// Moves v to the centre of the nearest device pixel at scale s. With v = 10.2 and s = 2, 20.4 -
// 0.5 = 19.9 rounds to 20, and 20.5 / 2 gives 10.25. The scale is a divisor, so it must not be
// zero.
double pixelCentre(double v, double s) { return (std::round(v * s - 0.5) + 0.5) / s; }

}  // namespace

bool KRPlotCommand::partOfLegend() {
    return legendPosition_->whichTagSelected() == 1 && xColumn_->somethingSelected() && yColumn_->somethingSelected() &&
           !legend_->fieldEmpty();
}

// The grouping key, the spotlight text, custom legend entries and the context menu title all take
// the name from here, so a change in how it is resolved shows in all of them.
std::string KRPlotCommand::legendName() const { return legend_->stringValueWithConstants(nullptr); }

// Builds the key from the axis pair, the column serial numbers, the mask's structure and the name.
// Axes 0 and 1 with columns 12 and 15 start it as "(0,1) : (12,15) : ". Without both columns there
// is no key at all, rather than a partial one.
std::optional<std::string> KRPlotCommand::legendNameWithStructure() {
    if (!xColumn_->somethingSelected() || !yColumn_->somethingSelected()) return std::nullopt;
    // Only four integers go through this buffer, at most 56 characters with the punctuation. The
    // mask text and the name have no fixed length, so they are appended as strings afterwards.
    char head[128];
    std::snprintf(head, sizeof head, "(%d,%d) : (%d,%d) : ", static_cast<int>(whichXAxis()),
                  static_cast<int>(whichYAxis()), static_cast<int>(xColumn_->serialNumberForSelectedColumn()),
                  static_cast<int>(yColumn_->serialNumberForSelectedColumn()));
    return std::string(head) + mask_->structureString() + " : " + legendName();
}

std::optional<std::string> KRPlotCommand::stringForSpotLight() const { return legendName(); }

// An unknown label, or one whose column is not selected, resolves to an empty string value. A name
// added to labelsFor needs a branch here too, or its token comes out blank.
platform::PropertyList KRPlotCommand::labelForTokenName(const std::string& label) {
    KRColumnLink* x = columnOf(*xColumn_);
    KRColumnLink* y = columnOf(*yColumn_);
    std::string text;
    if (label == "X Label") text = nameOf(x);
    else if (label == "Y Label") text = nameOf(y);
    else if (label == "X Group") text = nameOf(groupOf(x));
    else if (label == "Y Group") text = nameOf(groupOf(y));
    else if (label == "Y Group Parent") text = nameOf(groupOf(groupOf(y)));
    else if (label == "Labels") text = nameOf(columnOf(*labels_));
    else if (label == "Fill From") text = nameOf(columnOf(*betweenY_));
    else if (label == "Mask") text = mask_->maskColumnName();
    return platform::PropertyList::string(text);
}

std::vector<std::string> KRPlotCommand::labelsFor(const KRDependencyBase&) {
    return {"X Label", "X Group", "Y Label", "Y Group", "Y Group Parent", "Labels", "Fill From"};
}

// These strings are compared literally in imageForLegendType. An option added here without a
// branch there gets a null image.
const std::vector<std::string>& KRPlotCommand::customLegendOptions() const {
    static const std::vector<std::string> options{"Default", "Marker", "Line Color", "Fill Color"};
    return options;
}

std::shared_ptr<VQDrawingGroup> KRPlotCommand::drawLegendInto(const VQRect& rect, const VQDrawingInfo* info,
                                                              double scale, const platform::PropertyList&) {
    // An info object of another type becomes null in the cast. The "Default" kind also passes
    // null, so the sample has to be drawable without drawing info.
    return drawLegendSample(rect, dynamic_cast<const VQ1DAdezDrawingInfo*>(info), scale, nullptr);
}

KRPlotCommand::GroupPtr KRPlotCommand::drawLegendSample(const VQRect& r, const VQ1DAdezDrawingInfo* info, double s,
                                                        platform::PropertyList* information) {
    return KRLegendLineSample::ofSettings(*lineStyle_, *fillType_, *fillMethod_, *pointStyle_, *pointColor_,
                                          pointSizeValue(), serialNumber(), this)
        .draw(r, info, s, information);
}

KRPlotCommand::GroupPtr KRPlotCommand::imageForLegendType(const std::string& kind, const VQRect& r, double s,
                                                          platform::PropertyList* information) {
    if (kind == "Default") return drawLegendSample(r, nullptr, s, information);
    if (kind == "Line Color") {
        auto tile = VQDrawingPathRectangle::createWithRect(r);
        tile->setCurveStyle(VQDrawingStyleCurve::color(lineStyle_->color(), true));
        return VQDrawingGroup::createWithDrawingObject(tile);
    }
    // A solid colour is painted on the tile itself. Other fills are drawn as a graphic for the
    // rectangle, and the tile then serves only as the crop outline.
    if (kind == "Fill Color") {
        // An empty group means the plot has nothing of this kind to show, while the null at the
        // end of the method means the kind is not known.
        if (!fillType_->fillSpecified()) return VQDrawingGroup::create();
        auto tile = VQDrawingPathRectangle::createWithRect(r);
        if (fillType_->solidColor()) {
            tile->setCurveStyle(VQDrawingStyleCurve::color(fillType_->fillColor().color(), true));
            return VQDrawingGroup::createWithDrawingObject(tile);
        }
        auto holder = VQDrawingGroup::create();
        if (auto graphic = fillType_->graphicForRectangle(r, r, fillMethod_->whichTagSelected() < 10, false, true))
            holder->addObject(graphic);
        holder->setCrop(tile);
        return holder;
    }
    if (kind == "Marker") {
        const int32_t type = pointStyle_->whichTagSelected();
        if (type < 2) return VQDrawingGroup::create();
        // Snapping keeps the marker on the pixel grid, at the cost of a small shift: at scale 1,
        // an 18 by 14 rectangle at the origin has its middle at (9, 7), and the marker goes to
        // (9.5, 7.5).
        const double cx = pixelCentre(r.x + r.width / 2, s), cy = pixelCentre(r.y + r.height / 2, s);
        auto outline = VQDrawingStyleCurve::createWithColor(lineStyle_->color(), lineStyle_->lineWidth())->changeLineJoin(0);
        auto fill = VQDrawingStyleCurve::color(pointColor_->color(), true);
        // The marker keeps its plotted size up to 1.2 times the height of the rectangle. At height
        // 14 the limit is 16.8, so a size of 20 is drawn at 16.8 and a size of 6 stays 6.
        auto markers = KRPointsMarkers::createPoints(VQContainerPointCollection2D::createWithOnePoint({cx, cy}), type,
                                                     std::min(1.2 * r.height, pointSizeValue()), nullptr, 1, true,
                                                     true, outline, fill, r, 1, this);
        return markers ? markers : VQDrawingGroup::create();
    }
    return nullptr;
}

KRDependencyBase* KRPlotCommand::legendDoubleClickController() const { return legend_.get(); }

// ---- in a custom legend ----

std::string KRPlotCommand::nameForLegendTypeLocation(const std::string&, int64_t, KRInputController** responsible) {
    // The out pointer is optional, and it is borrowed: the command keeps ownership of the legend
    // field. The option and the location are ignored, so each entry of this plot gets the same
    // name.
    if (responsible) *responsible = legend_.get();
    return legendName();
}

std::shared_ptr<VQDrawingBasic> KRPlotCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendType(option, rect, scale, information);
}
