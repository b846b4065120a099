// How the simple bars command shows in legends: its bar rows stand in the
// automatic legend in its place, one colour square per row in a custom
// legend, and the sample of one row (a rounded square in the row's fill,
// outlined when the bars are).
#include <algorithm>
#include <cmath>

#include "app/DrawCenters/Graph/Commands/KRCustomLegendCommandEntry.h"
#include "app/DrawCenters/Graph/Commands/KRSimpleBarsCommand.h"
#include "app/DrawCenters/Graph/Commands/KRSimpleBarsSingleController.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Offered by customLegendOptions and compared by the count and the name lookup, so one constant
// keeps the three in step.
constexpr const char* kFillColor = "Fill Color";

}  // namespace

// Rows without a legend name are left out. The optional always holds a list, which is empty when
// no row is named.
std::optional<std::vector<std::shared_ptr<KRLegendItem>>> KRSimpleBarsCommand::legendControllers() {
    std::vector<std::shared_ptr<KRLegendItem>> listed;
    for (const RowPtr& row : rows())
        if (!row->legendName().empty()) listed.push_back(row);
    // Listed in the order the series appear across or up the graph.
    const int32_t t = barType();
    // Types in neither group keep the row order whatever the axes do.
    const bool acrossX = t == 1 || t == 12 || t == 13 || t == 14 || t == 15;
    const bool upY = t == 2 || t == 3 || t == 4 || t == 5 || t == 11;
    // A legend reads from the top down while y grows upward, so for the upY types the list is
    // turned round on a normal axis: rows A, B, C are listed C, B, A. On a reversed y axis they
    // already run downward and stay as they are. For the acrossX types it is the reversed x axis
    // that turns the list.
    if ((acrossX && axisIsReversed(true)) || (upY && !axisIsReversed(false))) std::reverse(listed.begin(), listed.end());
    return listed;
}

const std::vector<std::string>& KRSimpleBarsCommand::customLegendOptions() const {
    static const std::vector<std::string> options{kFillColor};
    return options;
}

int64_t KRSimpleBarsCommand::howManyLegendEntriesFor(const std::string& option) const {
    // One entry per row; an unknown option is reported and counts as no entries.
    if (option == kFillColor) return numberOfLines();
    VQMessageCenter::addMessage("");
    return 0;
}

// Gives the legend name of row k. The responsible pointer may be null, and it is written only when
// the option and the index are both valid, so a caller should set its own variable beforehand. An
// index out of range gives an empty name without a message.
std::string KRSimpleBarsCommand::nameForLegendTypeLocation(const std::string& option, int64_t k,
                                                           KRInputController** responsible) {
    if (option != kFillColor) {
        VQMessageCenter::addMessage("");
        return {};
    }
    const std::vector<RowPtr> all = rows();
    if (k < 0 || k >= static_cast<int64_t>(all.size())) return {};
    if (responsible) *responsible = &all[static_cast<size_t>(k)]->legend();
    return all[static_cast<size_t>(k)]->legendName();
}

std::shared_ptr<VQDrawingBasic> KRSimpleBarsCommand::imageForLegendTypeLocation(const std::string&, int64_t k,
                                                                                const VQRect& rect) {
    std::optional<VQColor> color;
    // The style decides which colour lookup answers for row k; the option is not looked at. A
    // style not listed here gives no image at all.
    switch (styleTag()) {
        case 1: case 5: case 6: case 7: case kNoise: color = fillColorForNumber(k); break;
        case kGradient: color = colorForGradient(k); break;
        case kPattern: color = patternFillColorForNumber(k); break;
        default: return nullptr;
    }
    return KRCustomLegendCommandEntry::solidColorTile(rect, color);
}

KRSimpleBarsCommand::Group KRSimpleBarsCommand::drawLegendIntoForLine(const VQRect& r, const VQDrawingInfo*, double,
                                                                      const platform::PropertyList&,
                                                                      const KRSimpleBarsSingleController& row) {
    // The position of the row in this command's list picks its colours; a row that is not in the
    // list gets no sample.
    const int64_t i = indexOfListLine(&row);
    if (i < 0) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(2);
    // The square is as high as the rectangle and centred across it: in a rectangle 40 wide and 10
    // high it starts 15 in from the left and its corners have a radius of 2.
    const VQRect square{r.x + (r.width - r.height) / 2, r.y, r.height, r.height};
    const double radius = 0.2 * r.height;
    // Patterns, noise and gradients show as their main colour in the sample.
    std::optional<VQColor> fill;
    switch (styleTag()) {
        case kSolid: fill = fillColorForNumber(i); break;
        case 5: case 6: case 7: case kNoise: fill = fillColorForNumber(i); break;
        // The gradient colours repeat, so the row numbered kGradientColors shows the colour of row
        // 0.
        case kGradient: fill = colorForGradient(i % kGradientColors); break;
        case kPattern: fill = patternFillColorForNumber(i); break;
        default: break;
    }
    // With a style not listed above, the fill stays empty when it is passed on; a null tile is
    // left out of the group.
    if (auto tile = KRCustomLegendCommandEntry::solidColorTile(r, fill)) group->addObject(tile);
    // A negative width becomes 0 and then draws no outline.
    const double width = std::clamp(outlineWidth(), 0.0, 300.0);
    if (width > 0) {
        auto outline = VQDrawingPath::roundedRectangle(square, radius);
        outline->setCurveStyle(VQDrawingStyleCurve::createWithColor(lineColor_->color(), width));
        group->addObject(outline);
    }
    return group;
}

// Finds the bar under a point. The areas are turned into paths with the drawing information of the
// last drawing, so nothing can be hit before the bars have been drawn once. The index of the area
// gives the column, and the point's coordinate along the row axis gives the row.
std::optional<platform::PropertyList> KRSimpleBarsCommand::performHitTest(_Point2D point) {
    const InfoPtr& info = lastInfo();
    if (!info || !cachedValues_ || !geometry_ || geometry_->areas.empty()) return std::nullopt;
    std::optional<int64_t> column;
    // The search stops at the first area that contains the point, so where areas overlap the one
    // with the lower index wins.
    for (size_t c = 0; c < geometry_->areas.size() && !column; ++c) {
        if (geometry_->areas[c].IsEmpty()) continue;
        auto area = VQContainerPlot1D::createFromObject(Plot1D(geometry_->areas[c], false));
        auto path = area ? area->pathVersion(*info) : nullptr;
        if (path && path->pointLiesInside(point)) column = static_cast<int64_t>(c);
    }
    if (!column) return std::nullopt;
    // Types above 10 have their rows along y, so the row is read from the y coordinate there and
    // from x otherwise.
    const bool alongY = barType() > 10;
    const double v = alongY ? info->inverseTransformY(point.y) : info->inverseTransformX(point.x);
    const bool linear = alongY ? yIsLinear_ : xIsLinear_;
    // Row k stands at k + 1 on a linear axis and at 10 to the power k on a logarithmic one. A
    // linear 2.3 rounds to 2 and gives row 1; a logarithmic 100 gives row 2.
    const int64_t row = linear ? static_cast<int64_t>(std::round(v)) - 1 : static_cast<int64_t>(std::round(std::log10(v)));
    platform::PropertyList hit = platform::PropertyList::dictionary();
    hit.set("Simple Bars Row", platform::PropertyList::integer(row));
    hit.set("Simple Bars Column", platform::PropertyList::integer(*column));
    return hit;
}

// The scale, the information and the entry have no influence on the tile, so the call is simply
// passed on.
std::shared_ptr<VQDrawingBasic> KRSimpleBarsCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendTypeLocation(option, i, rect);
}
