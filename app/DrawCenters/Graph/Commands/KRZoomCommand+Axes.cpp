// The grid and the axes inside the Magnify box: ticks from the command's own
// axes for the source ranges at the box's size, the grid the "Grid Option"
// asks for, and tick labels and marks on the box's edges, drawn by the
// graph's style sheet with the command's axis font.
#include "app/DrawCenters/Graph/Commands/KRAxisSettings.h"
#include "app/DrawCenters/Graph/Commands/KRCartesianGraphLink.h"
#include "app/DrawCenters/Graph/Commands/KRLayoutAxis.h"
#include "app/DrawCenters/Graph/Commands/KRSingleAxisCommand.h"
#include "app/DrawCenters/Graph/Commands/KRStyleSettingsGraph.h"
#include "app/DrawCenters/Graph/Commands/KRZoomCommand.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/InputControllers/KRButtonInputController.h"
#include "app/InputControllers/KRFontInputController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {
// The ticks of the command's axis in one direction for a range drawn `length` points long.
VQAxis::Ptr ticksFor(DataDrawingCommand* axis, bool x, const VQBoundingRange& range, double length) {
    // A KRAxisSettings answers for both directions, so x picks one; a KRLayoutAxis has a single
    // direction of its own. Any other command, or a null pointer, gives no ticks.
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis))
        return x ? main->computeXAxisTicksForRange(range, false, length) : main->computeYAxisTicksForRange(range, false, length);
    if (auto* split = dynamic_cast<KRLayoutAxis*>(axis)) return split->computeTicksForRange(range, false, length);
    return nullptr;
}

// The answer decides about a whole side of the box: when it is false, the tick marks and their
// mirror are left out along with the labels.
bool drawsLabels(DataDrawingCommand* axis, bool x) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return x ? main->shouldDrawXLabels() : main->shouldDrawYLabels();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->shouldDrawLabels();
    return false;
}
}  // namespace

// Nothing is added to the content unless the graph, its style sheet, the mapping and the ticks of
// both axes are all there. Both sets of ticks are required even for a grid in one direction, since
// each grid call takes the ticks of its own direction first and those of the other second.
void KRZoomCommand::addGridAndAxes(const InfoPtr& mapping, bool yAxisRight, bool xAxisTop, const VQRect& box,
                                   VQDrawingGroup& content) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    auto* style = insideDrawing() ? dynamic_cast<KRStyleSettingsGraph*>(insideDrawing()->styleSettingsCommand()) : nullptr;
    if (!graph || !style || !mapping) return;
    DataDrawingCommand* xAxis = graph->xAxisController(whichXAxis());
    DataDrawingCommand* yAxis = graph->yAxisController(whichYAxis());
    const VQBoundingRange xr = currentXRange(), yr = currentYRange();
    // The length is that of the box, not of the graph, so the ticks suit the size at which the
    // source range is shown.
    const VQAxis::Ptr xTicks = ticksFor(xAxis, true, xr, box.width), yTicks = ticksFor(yAxis, false, yr, box.height);
    if (!xTicks || !yTicks) return;

    // Option 1 follows the graph's own grid; 2 none; 3 x lines; 4 y lines; 5 both.
    const int32_t option = gridStyle_->whichTagSelected();
    // The condition covers the whole right side, so for options other than 1 the style sheet is
    // not asked: 5 turns both on and 2 turns both off.
    const bool xLines = option == 1 ? style->drawXGridLines() : option == 3 || option == 5;
    const bool yLines = option == 1 ? style->drawYGridLines() : option == 4 || option == 5;
    if (xLines || yLines) {
        auto grid = VQDrawingGroup::create();
        grid->setDescriptionString("Grid");
        // The crop keeps grid lines from running past the edges of the box.
        grid->setCrop(VQDrawingPathRectangle::createWithRect(box));
        if (xLines)
            if (auto g = style->xGridLines(xTicks, yTicks, style->gridStyle(), nullptr, false, false, mapping))
                grid->addObject(g);
        if (yLines)
            if (auto g = style->yGridLines(yTicks, xTicks, style->gridStyle(), nullptr, false, false, mapping))
                grid->addObject(g);
        // Placed at the front of the list, ahead of what the content already holds, so the grid
        // lies beneath it; an empty grid is not inserted.
        if (!grid->isEmpty()) content.insertObjectAtIndex(grid, 0);
    }

    auto axes = VQDrawingGroup::create();
    if (drawAxes_->selected()) {
        // The style sheet's axis calls take a sink for hit rectangles; this one drops them, so the
        // axes in the box report no hit areas.
        const KRHitRectSink none = [](const VQRect&, const std::string&, DataDrawingCommand*) {};
        // The bottom is the smaller y value, as y grows upward here.
        const double left = box.x, right = box.x + box.width, bottom = box.y, top = box.y + box.height;
        const bool mirror = style->mirrorTickMarks();
        if (drawsLabels(yAxis, false)) {
            // Labels and main tick marks share this edge, and the side flag passed to the style
            // sheet has to agree with it.
            const double at = yAxisRight ? right : left;
            KRAxisLabelRequest r;
            r.fontStyle = axisFont_->drawingStyle();
            r.labelsAboveOrRight = yAxisRight;
            r.range = yr;
            r.axisPosition = at;
            r.startEdge = bottom, r.endEdge = top;
            // Prefix and suffix come only from a KRAxisSettings; with another kind of axis the
            // request keeps its defaults.
            if (auto* main = dynamic_cast<KRAxisSettings*>(yAxis)) r.prefix = main->yPrefixString(), r.suffix = main->ySuffixString();
            if (auto g = style->calculateYAxis(yTicks, mapping, r, none)) axes->addObject(g);
            if (auto g = style->calculateYTickMarksLabelsOnRight(yTicks, mapping, nullptr, yAxisRight, yr, at, none))
                axes->addObject(g);
            // Mirrored marks go on the opposite edge with the flag turned round: with labels on
            // the left, they are drawn at the right edge with true.
            if (mirror)
                if (auto g = style->calculateYTickMarksTicksRight(yTicks, mapping, nullptr, !yAxisRight, yr,
                                                                   yAxisRight ? left : right, none))
                    axes->addObject(g);
        }
        if (drawsLabels(xAxis, true)) {
            // The x axis follows the same steps as the y axis, with top and bottom in place of
            // right and left.
            const double at = xAxisTop ? top : bottom;
            KRAxisLabelRequest r;
            r.fontStyle = axisFont_->drawingStyle();
            r.labelsAboveOrRight = xAxisTop;
            r.range = xr;
            r.axisPosition = at;
            r.startEdge = left, r.endEdge = right;
            if (auto* main = dynamic_cast<KRAxisSettings*>(xAxis)) {
                r.prefix = main->xPrefixString(), r.suffix = main->xSuffixString();
                // Only the x labels are given a rotation.
                r.rotation = main->xLabelRotation();
            }
            if (auto g = style->calculateXAxis(xTicks, mapping, r, none)) axes->addObject(g);
            if (auto g = style->calculateXTickMarksLabelsAbove(xTicks, mapping, nullptr, xAxisTop, xr, at, none))
                axes->addObject(g);
            if (mirror)
                if (auto g = style->calculateXTickMarksTicksAbove(xTicks, mapping, nullptr, !xAxisTop, xr,
                                                                   xAxisTop ? bottom : top, none))
                    axes->addObject(g);
        }
    }
    // Added last so the axes lie over the rest of the content. The group is added even when it is
    // empty, so the content always gains this entry.
    content.addObject(axes);
}
