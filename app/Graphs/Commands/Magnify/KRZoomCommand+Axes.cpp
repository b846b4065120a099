// The grid and the axes inside the Magnify box: ticks from the command's own
// axes for the source ranges at the box's size, the grid the "Grid Option"
// asks for, and tick labels and marks on the box's edges, drawn by the
// graph's style sheet with the command's axis font.
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {
// The ticks of the command's axis in one direction for a range drawn `length` points long.
VQAxis::Ptr ticksFor(DataDrawingCommand* axis, bool x, const VQBoundingRange& range, double length) {
    // A KRAxisSettings serves both directions, so the flag picks one; a KRLayoutAxis has just its
    // own. A null axis or another type gives null, and then neither grid nor axes are drawn.
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis))
        return x ? main->computeXAxisTicksForRange(range, false, length) : main->computeYAxisTicksForRange(range, false, length);
    if (auto* split = dynamic_cast<KRLayoutAxis*>(axis)) return split->computeTicksForRange(range, false, length);
    return nullptr;
}

// The split axis is tested through KRSingleAxisCommand here, not through KRLayoutAxis as for the
// ticks. A null or unknown axis has no labels.
bool drawsLabels(DataDrawingCommand* axis, bool x) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return x ? main->shouldDrawXLabels() : main->shouldDrawYLabels();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->shouldDrawLabels();
    return false;
}
}  // namespace

// Puts the grid at the bottom of the content and the axes at its top. The two flags choose the
// edges of the box on which the axes sit. Without a Cartesian graph, its style settings or a
// mapping, the content is left untouched.
void KRZoomCommand::addGridAndAxes(const InfoPtr& mapping, bool yAxisRight, bool xAxisTop, const VQRect& box,
                                   VQDrawingGroup& content) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    auto* style = insideDrawing() ? dynamic_cast<KRStyleSettingsGraph*>(insideDrawing()->styleSettingsCommand()) : nullptr;
    if (!graph || !style || !mapping) return;
    DataDrawingCommand* xAxis = graph->xAxisController(whichXAxis());
    DataDrawingCommand* yAxis = graph->yAxisController(whichYAxis());
    const VQBoundingRange xr = currentXRange(), yr = currentYRange();
    // The lengths are those of the box and not of the graph, so the ticks suit the size at which
    // the range is shown.
    const VQAxis::Ptr xTicks = ticksFor(xAxis, true, xr, box.width), yTicks = ticksFor(yAxis, false, yr, box.height);
    // Both sets are required even if only one direction is wanted, because the grid lines of each
    // direction are also given the ticks of the other.
    if (!xTicks || !yTicks) return;

    // Option 1 follows the graph's own grid; 2 none; 3 x lines; 4 y lines; 5 both.
    const int32_t option = gridStyle_->whichTagSelected();
    // The comparisons after the colon belong together, so for option 1 the graph's setting alone
    // decides. Option 3 gives x lines only, and a value outside 1 to 5 gives no lines.
    const bool xLines = option == 1 ? style->drawXGridLines() : option == 3 || option == 5;
    const bool yLines = option == 1 ? style->drawYGridLines() : option == 4 || option == 5;
    if (xLines || yLines) {
        auto grid = VQDrawingGroup::create();
        grid->setDescriptionString("Grid");
        // The grid is cut to the box, so no line can run out into the graph around it.
        grid->setCrop(VQDrawingPathRectangle::createWithRect(box));
        if (xLines)
            if (auto g = style->xGridLines(xTicks, yTicks, style->gridStyle(), nullptr, false, false, mapping))
                grid->addObject(g);
        if (yLines)
            if (auto g = style->yGridLines(yTicks, xTicks, style->gridStyle(), nullptr, false, false, mapping))
                grid->addObject(g);
        // Index 0 places the grid beneath the content already there. An empty grid is not added.
        if (!grid->isEmpty()) content.insertObjectAtIndex(grid, 0);
    }

    auto axes = VQDrawingGroup::create();
    if (drawAxes_->selected()) {
        // The style sheet's drawing methods ask for a receiver of hit rectangles. This one
        // discards them, so the axes in the box report no areas of their own.
        const KRHitRectSink none = [](const VQRect&, const std::string&, DataDrawingCommand*) {};
        const bool mirror = style->mirrorTickMarks();
        // One direction: its labels on the edge the axis sits on, its ticks, and the mirrored ticks opposite.
        auto addAxis = [&](bool x) {
            DataDrawingCommand* axis = x ? xAxis : yAxis;
            // With its labels off an axis is left out entirely: its tick marks and mirrored ticks
            // go too.
            if (!drawsLabels(axis, x)) return;
            const bool far = x ? xAxisTop : yAxisRight;
            // The edges lie across the axis: y positions for the x axis, x positions for the y
            // axis. For a box with y = 100 and a height of 50, an x axis at the top sits at 150
            // and its mirrored ticks at 100.
            const double low = x ? box.y : box.x, high = x ? box.y + box.height : box.x + box.width;
            const double at = far ? high : low, opposite = far ? low : high;
            const VQAxis::Ptr& ticks = x ? xTicks : yTicks;
            const VQBoundingRange& range = x ? xr : yr;
            KRAxisLabelRequest r;
            r.fontStyle = axisFont_->drawingStyle();
            r.labelsAboveOrRight = far;
            r.range = range;
            r.axisPosition = at;
            // These edges run along the axis, so x and y swap roles compared with the position
            // above.
            r.startEdge = x ? box.x : box.y;
            r.endEdge = x ? box.x + box.width : box.y + box.height;
            // Prefix, suffix and rotation are read only from a KRAxisSettings. For another axis
            // type the request keeps its defaults, and the rotation is set for the x axis alone.
            if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) {
                r.prefix = x ? main->xPrefixString() : main->yPrefixString();
                r.suffix = x ? main->xSuffixString() : main->ySuffixString();
                if (x) r.rotation = main->xLabelRotation();
            }
            auto labels = x ? style->calculateXAxis(ticks, mapping, r, none) : style->calculateYAxis(ticks, mapping, r, none);
            auto marks = x ? style->calculateXTickMarksLabelsAbove(ticks, mapping, nullptr, far, range, at, none)
                           : style->calculateYTickMarksLabelsOnRight(ticks, mapping, nullptr, far, range, at, none);
            VQDrawingGroup::Ptr mirrored;
            // The mirrored ticks lie on the opposite edge, so the side flag is inverted along with
            // the position. Otherwise they would be asked for as if they were on the axis's own
            // side.
            if (mirror)
                mirrored = x ? style->calculateXTickMarksTicksAbove(ticks, mapping, nullptr, !far, range, opposite, none)
                             : style->calculateYTickMarksTicksRight(ticks, mapping, nullptr, !far, range, opposite, none);
            // The mirrored group is null when mirroring is off, and null groups are passed over.
            for (const auto& g : {labels, marks, mirrored})
                if (g) axes->addObject(g);
        };
        addAxis(false);
        addAxis(true);
    }
    // Added even when the axes are switched off, in which case the group is empty.
    content.addObject(axes);
}
