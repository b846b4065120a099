/*
 * Turns one layout record and the graph's axis, style and canvas commands into plain values for
 * the assembly, and passes drawing requests on to those commands. The constructor looks up the
 * style and canvas commands, then fills axes_ once; the grid, the frame and the axes drawing all
 * take their axis switches from that copy. Graph and layout are held by reference and must outlive
 * this object. Without a style or canvas command, the parts drawn by that command come back null
 * or are left out.
 */
#include "app/Graphs/Graph/KRGraphPassParts.h"

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphLayout.h"
#include "app/Graphs/Graph/KRSelectionBand.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

// Any nonzero byte becomes true, so {0, 1, 2} gives {false, true, true}.
std::vector<bool> flags(const std::vector<uint8_t>& list) { return std::vector<bool>(list.begin(), list.end()); }

// An index outside the list and a null entry both count as empty. The order of the tests matters:
// the index is proven in range before the entry is read, and the entry non-null before isEmpty()
// is called.
bool emptyRange(const std::vector<VQContainerRange::Ptr>& ranges, long k) {
    return k < 0 || static_cast<size_t>(k) >= ranges.size() || !ranges[static_cast<size_t>(k)] ||
           ranges[static_cast<size_t>(k)]->isEmpty();
}

}  // namespace

KRGraphPassParts::KRGraphPassParts(DataDocumentDrawingGraph& graph, const KRGraphLayout& layout)
    : graph_(graph),
      layout_(layout),
      style_(graph.styleSettingsCommandForGraph()),
      canvas_(graph.canvasSettingsCommandForGraph()) {
    // Must run after style_ is set, because readAxes() takes the number font size from it.
    readAxes();
}

// Reads the switches of one axis, k counting from 0 within its direction. usedByCommand is not set
// here; readAxes() does that afterwards, once the switches of all axes exist.
KRAxisSwitches KRGraphPassParts::switchesFor(bool xAxis, long k) const {
    KRAxisSwitches s;
    KRLayoutAxis* axis = xAxis ? graph_.layoutXAxis(k) : graph_.layoutYAxis(k);
    if (!axis) return s;  // the accessor reported why
    s.drawsLabels = axis->shouldDrawLabels();
    s.drawsTickMarks = axis->shouldDrawTickMarks();
    // Only a y axis can be on the right; for an x axis the test stops at !xAxis.
    s.onRight = !xAxis && axis->yAxisOnRightForStacked(layout_.stackY);
    s.spaceBeforeAxis = axis->spaceBeforeAxis();
    s.relativeToMain = axis->relativeToMain();
    // Only a KRSingleAxisCommand knows about a break before its axis. For another kind of
    // controller, or none, the cast gives null and breakBefore keeps its default.
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(xAxis ? graph_.xAxisController(k) : graph_.yAxisController(k)))
        s.breakBefore = split->spaceBeforeIsABreak();
    s.rangeIsEmpty = emptyRange(xAxis ? layout_.xRanges : layout_.yRanges, k);
    return s;
}

// Fills axes_ by appending to its lists, so it may run only once per object; a second run would
// double the entries and shift what an index means.
void KRGraphPassParts::readAxes() {
    // These are the highest valid indices, not counts: three x axes give nX = 2, and no axes give
    // -1, so the loops do not run. Casting to long before subtracting keeps zero from wrapping
    // around.
    const long nX = static_cast<long>(layout_.numberOfXAxes()) - 1, nY = static_cast<long>(layout_.numberOfYAxes()) - 1;
    for (long i = 0; i <= nX; ++i) axes_.xAxes.push_back(switchesFor(true, i));
    for (long j = 0; j <= nY; ++j) axes_.yAxes.push_back(switchesFor(false, j));
    // Has to follow the two loops above, since it marks entries they created.
    for (const auto& command : graph_.commandsThatAreNotExcluded()) {
        const int64_t i = command->whichXAxis(), j = command->whichYAxis();
        // A command's axis number may lie outside the layout's axes and is then ignored. With two
        // x axes nX is 1, so 0 and 1 mark an entry while -1 and 2 do not.
        if (i >= 0 && i <= nX) axes_.xAxes[static_cast<size_t>(i)].usedByCommand = true;
        if (j >= 0 && j <= nY) axes_.yAxes[static_cast<size_t>(j)].usedByCommand = true;
    }
    axes_.xStart = layout_.xStart;
    axes_.xWidth = layout_.xWidth;
    axes_.yLocationsForGrid = layout_.yLocationsForGrid;
    axes_.yStart = layout_.yStart;
    axes_.yHeight = layout_.yHeight;
    axes_.xLocationsForGrid = layout_.xLocationsForGrid;
    axes_.ySideOnTop = flags(layout_.ySideOnTop);
    axes_.xSideOnRight = flags(layout_.xSideOnRight);
    // Axis 0 gets a literal 0 without asking the graph. The entry is still pushed so that index j
    // means the same axis here as in yAxes.
    for (long j = 0; j <= nY; ++j) axes_.spaceOnRightOfY.push_back(j > 0 ? graph_.tickAndNumberSpaceOnRight(j) : 0);
    for (long i = 0; i <= nX; ++i) {
        axes_.spaceAboveX.push_back(i > 0 ? graph_.tickAndNumberSpaceAboveAxis(i) : 0);
        axes_.titleSpaceAboveX.push_back(i > 0 ? graph_.titleSpaceAbove(i) : 0);
    }
    axes_.tickMarkAndNumberSpaceLeft = layout_.tickMarkAndNumberSpaceLeft;
    axes_.maximumTickNumberSpaceOnRight = layout_.maximumTickNumberSpaceOnRight;
    axes_.tickMarkAndNumberSpaceBelow = layout_.tickMarkAndNumberSpaceBelow;
    axes_.padLeft = layout_.spaceToPadLeft;
    axes_.padBelow = layout_.spaceToPadBelow;
    axes_.stackX = layout_.stackX;
    axes_.stackY = layout_.stackY;
    axes_.mirrorXTicks = layout_.mirrorXTicks;
    axes_.mirrorYTicks = layout_.mirrorYTicks;
    axes_.scale = layout_.scale;
    axes_.resolutionIndependent = layout_.destinationIsResolutionIndependent;
    axes_.numberFontSize = style_ ? style_->numberFontSize() : 0;
}

// A rectangle the layout does not have becomes a default VQRect, so the rectangles alone do not
// tell whether they were set.
KRAssemblyInput KRGraphPassParts::assemblyInput() const {
    KRAssemblyInput in;
    in.valid = layout_.valid;
    in.drawRect = layout_.drawRect.value_or(VQRect{});
    in.graphRegion = layout_.graphRegion.value_or(VQRect{});
    in.resolutionIndependent = layout_.destinationIsResolutionIndependent;
    in.scale = layout_.scale;
    // Only the presence of the optional is passed on, not the value it holds.
    in.forThumbnail = layout_.forThumbnail.has_value();
    in.presentation = layout_.output.presentation;
    if (layout_.output.presentationFrame) in.presentationFrame = VQDrawingRectFromText(*layout_.output.presentationFrame);
    in.yPositionOfTitle = layout_.yPositionOfTitle;
    in.drawingInfos = layout_.drawingInfos;
    return in;
}

// Copies straight from layout_. The axis switches are not part of this record; addFrame() hands
// them to the frame separately.
KRGraphFrameGeometry KRGraphPassParts::frameGeometry() const {
    KRGraphFrameGeometry g;
    g.graphRegion = layout_.graphRegion.value_or(VQRect{});
    g.xStart = layout_.xStart;
    g.xWidth = layout_.xWidth;
    g.yStart = layout_.yStart;
    g.yHeight = layout_.yHeight;
    g.xLocationsForGrid = layout_.xLocationsForGrid;
    g.yLocationsForGrid = layout_.yLocationsForGrid;
    g.padLeft = layout_.spaceToPadLeft;
    g.padRight = layout_.spaceToPadRight;
    g.padBelow = layout_.spaceToPadBelow;
    g.stackX = layout_.stackX;
    g.stackY = layout_.stackY;
    g.mirrorXTicks = layout_.mirrorXTicks;
    g.mirrorYTicks = layout_.mirrorYTicks;
    g.xTitleOnAdditionalAxis = layout_.xTitleOnAdditionalAxis;
    g.xLabelsOnAdditionalAxis = layout_.xLabelsOnAdditionalAxis;
    g.yTitleOnAdditionalAxis = layout_.yTitleOnAdditionalAxis;
    g.yLabelsOnAdditionalAxis = layout_.yLabelsOnAdditionalAxis;
    return g;
}

KRGridSituation KRGraphPassParts::gridSituation() const {
    KRGridSituation s;
    s.xAxes = axes_.xAxes;
    s.yAxes = axes_.yAxes;
    // Only whether tick marks exist is recorded, one entry per axis. The objects themselves are
    // fetched from layout_ by the maker in grid().
    for (const auto& t : layout_.xTickMarks) s.xTicksExist.push_back(t != nullptr);
    for (const auto& t : layout_.yTickMarks) s.yTicksExist.push_back(t != nullptr);
    const long m = static_cast<long>(s.xAxes.size()), n = static_cast<long>(s.yAxes.size());
    // Cells are stored row by row, with i running fastest, so cell (i, j) is at j * m + i. With
    // three x axes, cell (1, 2) is at 2 * 3 + 1 = 7.
    for (long j = 0; j < n; ++j) {
        for (long i = 0; i < m; ++i) {
            auto info = layout_.drawingInfo(i, j);
            // A pair without drawing information still gets a default cell; skipping it would
            // shift every later cell.
            s.cells.push_back(info ? KRGridCell{true, info->isEmpty(), info->scaleX(), info->scaleY()} : KRGridCell{});
        }
    }
    s.stackX = layout_.stackX;
    s.stackY = layout_.stackY;
    s.mirrorXTicks = layout_.mirrorXTicks;
    s.mirrorYTicks = layout_.mirrorYTicks;
    s.padLeft = layout_.spaceToPadLeft;
    s.padRight = layout_.spaceToPadRight;
    s.padAbove = layout_.spaceToPadAbove;
    s.padBelow = layout_.spaceToPadBelow;
    s.graphRegion = layout_.graphRegion.value_or(VQRect{});
    if (style_) {
        s.drawGrid = style_->shouldDrawGrid();
        s.box = style_->drawBoxAroundGraph();
        s.boxPerAxis = style_->drawBoxAroundEachAxis();
        // Minor lines alone are enough to count as lines in this direction.
        s.xLines = style_->drawXGridLines() || style_->drawXMinorGridLines();
        s.yLines = style_->drawYGridLines() || style_->drawYMinorGridLines();
    } else {
        s.drawGrid = false;
    }
    return s;
}

// Gives one entry per axis of the chosen direction, in axis order. A controller that is neither
// kind tested below leaves cropped false.
std::vector<bool> KRGraphPassParts::floaterWanted(bool xAxis) const {
    std::vector<bool> wanted;
    const long count = static_cast<long>(xAxis ? axes_.xAxes.size() : axes_.yAxes.size());
    for (long k = 0; k < count; ++k) {
        DataDrawingCommand* command = xAxis ? graph_.xAxisController(k) : graph_.yAxisController(k);
        bool cropped = false;
        if (auto* split = dynamic_cast<KRSingleAxisCommand*>(command))
            cropped = split->shouldAddXAxisFloater();
        else if (auto* main = dynamic_cast<KRAxisSettings*>(command))
            cropped = xAxis ? main->xIsCropped() : main->yIsCropped();
        // The graph is asked only for a cropped axis. It takes the direction as a number, 1 for x
        // and 2 for y.
        wanted.push_back(cropped && graph_.allowAddingTrackingAreaForAxisTypeAxisNumber(xAxis ? 1 : 2, k));
    }
    return wanted;
}

// ---- the canvas ----

bool KRGraphPassParts::canvasExportsBackground() { return canvas_ && canvas_->shouldExportBackground(); }

VQDrawingBasic::Ptr KRGraphPassParts::canvasBackground(const VQRect& rect, bool resolutionIndependent) {
    return canvas_ ? canvas_->addBackground(rect, resolutionIndependent) : nullptr;
}

VQDrawingBasic::Ptr KRGraphPassParts::axisBackground(const VQRect& region, bool resolutionIndependent) {
    return canvas_ ? canvas_->addAxisBackground(region, resolutionIndependent) : nullptr;
}

VQDrawingBasic::Ptr KRGraphPassParts::plotTitle(const VQRect& graphRegion, const VQRect& drawRect, double y) {
    VQDrawingBasic::Ptr drawn = canvas_ ? canvas_->plotTitleForGraphRegion(graphRegion, drawRect, y) : nullptr;
    // Leaves before any click region is added, so a title that is not drawn cannot be clicked.
    // Past this point canvas_ is known to be non-null, as drawn can only come from it.
    if (!drawn) return nullptr;
    // The drawn title can be clicked: its font in the context menu, and a
    // double click edits its text.
    const VQRect bounds = drawn->boundingRectangle();
    // The regions belong to the graph's drawing information, not to this object, and each call
    // appends to them.
    KRClickRegions& regions = graph_.informationAboutDrawingElements().regions;
    regions.hitRects.push_back({bounds, KRCanvasSettings::kTitleHitType, canvas_});
    regions.doubleClick.push_back({bounds, "", canvas_->plotTitle()});
    // Redrawn enlarged in the loupe instead of scaling its picture.
    return VQDrawHighQuality2D::graphicThatMagnifies(drawn);
}

VQDrawingBasic::Ptr KRGraphPassParts::canvasForeground(const VQRect& rect, bool resolutionIndependent) {
    return canvas_ ? canvas_->addForeground(rect, resolutionIndependent) : nullptr;
}

// ---- grid, axes, frame, selection ----

bool KRGraphPassParts::drawAxisOnTop() { return style_ && style_->drawAxisOnTop(); }

VQDrawingGroup::Ptr KRGraphPassParts::grid() {
    if (!style_) return nullptr;
    // A null style stands for lines that are switched off; major and minor lines are decided
    // separately for each direction.
    auto majorX = style_->drawXGridLines() ? style_->gridStyle() : nullptr;
    auto minorX = style_->drawXMinorGridLines() ? style_->minorGridStyle() : nullptr;
    auto majorY = style_->drawYGridLines() ? style_->gridStyle() : nullptr;
    auto minorY = style_->drawYMinorGridLines() ? style_->minorGridStyle() : nullptr;
    // Captures the four styles by reference, so it must not be kept after grid() returns.
    auto maker = [&](const KRGridRequest& r) -> VQDrawingBasic::Ptr {
        // at() throws for an index outside the tick mark list instead of reading past its end.
        auto xTicks = layout_.xTickMarks.at(static_cast<size_t>(r.i));
        auto yTicks = layout_.yTickMarks.at(static_cast<size_t>(r.j));
        auto info = layout_.drawingInfo(r.i, r.j);
        // The tick marks of the lines' own direction go first and those of the crossing direction
        // second, so the two calls pass them in opposite order.
        if (r.vertical) return style_->xGridLines(xTicks, yTicks, majorX, minorX, r.includeLow, r.includeHigh, info);
        return style_->yGridLines(yTicks, xTicks, majorY, minorY, r.includeLow, r.includeHigh, info);
    };
    return KRGraphGrid::build(gridSituation(), maker);
}

// The axes drawing gets the switches from axes_ and this object as its painter, which supplies
// titles, numbers and tick marks through the KRGraphAxisPainter methods.
void KRGraphPassParts::addAxesTo(VQDrawingGroup& layer) { KRGraphAxesDrawing(axes_, *this).addAxesTo(layer); }

void KRGraphPassParts::addFrame(VQDrawingGroup& above, VQDrawingGroup& below) {
    if (!style_) return;
    KRGraphFrame::BreakSize breaks{style_->widthOfBreakLine(), style_->heightOfBreakLine(), style_->spaceForBreak()};
    KRGraphFrame frame(frameGeometry(), axes_.xAxes, axes_.yAxes, breaks);
    auto kind = KRGraphFrame::styleFor(style_->noBorderDrawn(), style_->drawBoxAroundGraph(),
                                       style_->drawBoxAroundEachAxis());
    frame.addTo(kind, style_->lineStyleForBox(), style_->drawAxisOnTop(), above, below);
}

VQDrawingGroup::Ptr KRGraphPassParts::selectionRectangle() { return graph_.addSelectionRectangle(); }

// ---- the commands ----

std::vector<DataDrawingCommand*> KRGraphPassParts::drawingEntries() {
    std::vector<DataDrawingCommand*> entries;
    const auto& list = graph_.commandList();
    // Without a start position the loop begins at the end of the list and the result is empty.
    // With five commands and a start of 2, entries 2, 3 and 4 are returned.
    const size_t start = static_cast<size_t>(graph_.whereDrawingCommandsStart().value_or(list.size()));
    // The pointers are borrowed from the command list and stay usable only as long as it keeps
    // those commands.
    for (size_t k = start; k < list.size(); ++k) entries.push_back(list[k].get());
    return entries;
}

VQDrawingBasic::Ptr KRGraphPassParts::drawingFor(DataDrawingCommand& command,
                                                 const std::shared_ptr<VQ1DAdezDrawingInfo>& info, double scale) {
    auto* drawing = dynamic_cast<KRDrawingCommand*>(&command);
    // An entry that is not a KRDrawingCommand, or one without axis information, draws nothing.
    if (!drawing || !info) return nullptr;
    // The command receives the graph's own regions and cache by way of this reference, not a copy
    // made for the pass.
    auto& elements = graph_.informationAboutDrawingElements();
    return drawing->drawingObjectForScale(info, scale, elements.regions, elements.callerCache);
}

VQDrawingPath::Ptr KRGraphPassParts::groupCroppingPath(DataDrawingCommand& opener,
                                                       const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
    auto* drawingOpener = dynamic_cast<KRDrawingCommand*>(&opener);
    // The condition groups as (drawingOpener && info), so both are needed before the opener is
    // asked for its path.
    return drawingOpener && info ? drawingOpener->groupCroppingPath(info) : nullptr;
}

bool KRGraphPassParts::currentlyDragging(const DataDrawingCommand& command) {
    auto* drawing = dynamic_cast<const KRDrawingCommand*>(&command);
    return drawing && drawing->currentlyDragging();
}
