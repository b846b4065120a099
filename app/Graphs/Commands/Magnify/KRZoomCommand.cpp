// The settings of the Magnify command, where its two boxes lie, the
// effective source ranges, the sliders and what a change drops.
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"

#include <algorithm>
#include <cmath>
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

KRZoomCommand::KRZoomCommand() = default;
KRZoomCommand::~KRZoomCommand() = default;

std::shared_ptr<KRZoomCommand> KRZoomCommand::createNewFor(DataDocumentDrawing* graph) {
    return DataDrawingCommand::createNewFor<KRZoomCommand>(graph);
}

// The ranges, the box sizes, the offset and the line width are given as text. "pen" is a parameter
// name, not a number, and has a value only once finishConnections binds it to the drawing's main
// line width.
void KRZoomCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    xRange_ = std::make_shared<KRRangeInputController>("0,1");
    yRange_ = std::make_shared<KRRangeInputController>("0,1");
    zoomWidth_ = std::make_shared<KRNumberInputController>("100");
    zoomHeight_ = std::make_shared<KRNumberInputController>("100");
    anchorType_ = std::make_shared<KRMenuInputController>(1);
    offset_ = std::make_shared<KRPointInputController>("10,10");
    lineColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(0));
    lineColor_->setInitialColorType(KRColorSelectorController::kPen);
    lineWidth_ = std::make_shared<KRNumberInputController>("pen");
    fillType_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing, VQColor::grey(1));
    fillType_->setInitialFillColorType(KRColorSelectorController::kPoint);
    connectBoxes_ = std::make_shared<KRButtonInputController>(true);
    axisFont_ = std::make_shared<KRFontInputController>(2);
    drawAxes_ = std::make_shared<KRButtonInputController>(true);
    drawBox_ = std::make_shared<KRButtonInputController>(true);
    gridStyle_ = std::make_shared<KRMenuInputController>(1);
    aboveEverything_ = std::make_shared<KRButtonInputController>(true);
}

void KRZoomCommand::finishConnections() {
    // xRange_ stands for the whole set of controls. Code that fills the controls itself must fill
    // all of them, because the lines below dereference the others unchecked.
    if (!xRange_) createForCommandLine();
    connectWithName(xRange_, "X Range");
    connectWithName(yRange_, "Y Range");
    // The three lengths accept the canvas's unit names.
    const auto& units = KRCanvasSettings::knownLengthConstants();
    zoomWidth_->setParameters(units);
    connectWithName(zoomWidth_, "Zoom Width");
    zoomHeight_->setParameters(units);
    connectWithName(zoomHeight_, "Zoom Height");
    // Built once and shared by all Magnify commands. The tags 1 to 4 are the cases
    // positionOfResultFor switches on, so a changed tag has to change there too.
    static const KRMenuDescription kCorners = KRMenuOf({
        {"Top Right", 1}, {"Top Left", 2}, {"Bottom Left", 3}, {"Bottom Right", 4}});
    anchorType_->setSharedMenuDescription(kCorners);
    connectWithName(anchorType_, "Anchor");
    offset_->setParameters(units);
    connectWithName(offset_, "Offset");
    connectWithName(lineColor_, "Line Color");
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    // Outside a drawing, or without style settings, "pen" is not bound here. If the input then
    // yields no number, theLineWidth answers 0.5.
    if (style) lineWidth_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(lineWidth_, "Line Width");
    connectWithName(connectBoxes_, "Connect Boxes");
    connectWithName(drawAxes_, "Draw Axes");
    connectWithName(aboveEverything_, "Above Everything");
    connectWithName(drawBox_, "Draw Box");
    static const KRMenuDescription kGrids = KRMenuOf({
        {"As the Graph", 1}, {"No Grid", 2}, {"X Lines", 3}, {"Y Lines", 4}, {"X and Y Lines", 5}});
    gridStyle_->setSharedMenuDescription(kGrids);
    connectWithName(gridStyle_, "Grid Option");
    axisFont_->setDefaultTagMenuDescription(2, KRCommandMenus::labelFontMenu());
    connectWithName(axisFont_, "Axis Font");
    fillType_->setSharedMenuDescription(KRCommandMenus::fillMenu());
    connectWithName(fillType_, "Fill");
    KRDrawingCommand::finishConnections();
}

// Drops the cached drawings if needed, then passes the change to the base and last to the graph. A
// null supplier drops nothing. The cache is emptied in place rather than replaced, so references
// handed out by ownCache stay valid. This happens before anyone is told, so a redraw made in
// answer does not find the old drawings.
void KRZoomCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The redrawn commands' own drawings stay valid through changes of the
    // frame, fill, line, grid and font; only what they were drawn for drops them.
    if (supplier && cachedContent_ &&
        (supplier == hideButton().get() || supplier == excludeButton().get() || supplier == xRange_.get() ||
         supplier == yRange_.get()))
        *cachedContent_ = KRZoomContentCache{};
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    // The command's own entryChanged is empty, so the graph is told here:
    // every setting moves, resizes or restyles what is drawn.
    DataDrawingCommand::entryChanged(this);
}

KRZoomContentCache& KRZoomCommand::ownCache() {
    if (!cachedContent_) cachedContent_ = std::make_shared<KRZoomContentCache>();
    return *cachedContent_;
}

bool KRZoomCommand::shouldDrawAboveEverything() const { return aboveEverything_ && aboveEverything_->selected(); }

// "Zoom", this command's own type, is not in the set, so Magnify commands are not among the kinds
// redrawn inside a box.
const std::set<std::string>& KRZoomCommand::whichDrawingTypesAreAccepted() {
    static const std::set<std::string> types{
        "Plot",  "Scatter", "Fit",    "ND Fit", "Bars",       "Extra Axis",  "Function",     "Box",
        "Range", "Histogram", "Label", "Bracket", "Region",   "Plots",       "Lines",        "Simple Bars",
        "Analysis", "Stock", "Connection", "Scalar Field", "Freehand"};
    return types;
}

// ---- the boxes ----

namespace {
// The sign is dropped, so -80 gives 80 and the destination box cannot get a negative size. A
// missing, infinite or NaN entry gives 100, while 0 stays 0.
double sizeOrDefault(KRNumberInputController* input) {
    const std::optional<double> v = input ? input->number() : std::nullopt;
    return v && std::isfinite(*v) ? std::fabs(*v) : 100.0;
}
}  // namespace

double KRZoomCommand::boxWidth() const { return sizeOrDefault(zoomWidth_.get()); }
double KRZoomCommand::boxHeight() const { return sizeOrDefault(zoomHeight_.get()); }

// The offset is measured inward from the chosen corner, and y grows upward. With a graph region at
// (50, 40) of 400 by 300, a box of 100 by 100 and an offset of (10, 10), Top Right gives x = 50 +
// 400 - 100 - 10 = 340 and y = 40 + 300 - 100 - 10 = 230, while Bottom Left gives (60, 50).
VQRect KRZoomCommand::positionOfResultFor(const VQDrawingInfo* info) const {
    const double w = boxWidth(), h = boxHeight();
    const VQRect G = info ? info->graphRegion() : VQRect{};
    double ox = 0, oy = 0;
    if (offset_) {
        // A missing or empty point leaves both offsets at 0, which puts the box flush against its
        // corner.
        if (const auto p = offset_->point(); p && !p->isEmpty()) ox = p->x(), oy = p->y();
    }
    switch (anchorType_ ? anchorType_->whichTagSelected() : 1) {
    case 1: return VQRect{G.x + G.width - w - ox, G.y + G.height - h - oy, w, h};
    case 2: return VQRect{G.x + ox, G.y + G.height - h - oy, w, h};
    case 3: return VQRect{G.x + ox, G.y + oy, w, h};
    case 4: return VQRect{G.x + G.width - w - ox, G.y + oy, w, h};
    // An unknown tag ignores both the region and the offset and puts the box at the drawing's
    // origin.
    default: return VQRect{0, 0, w, h};
    }
}

// A reversed axis maps the lower data value to the larger coordinate, so the corner is taken with
// min and the size with fabs. Ends mapped to 300 and 120 give x = 120 and a width of 180. If
// either range can't be found, the result is a default rectangle.
VQRect KRZoomCommand::positionOfStartFor(const VQ1DAdezDrawingInfo* info) const {
    const VQBoundingRange x = currentXRange(), y = currentYRange();
    if (!x.couldBeFound || !y.couldBeFound || !info) return VQRect{};
    const double x0 = info->transformX(x.minR), x1 = info->transformX(x.maxR);
    const double y0 = info->transformY(y.minR), y1 = info->transformY(y.maxR);
    return VQRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// Replaces only the ends that are infinite in their own outward direction. A range from -infinity
// to 5 on an axis from 0 to 20 becomes 0 to 5, and the typed 5 is kept even where it lies outside
// the axis.
VQBoundingRange KRZoomCommand::currentRange(bool x) const {
    KRRangeInputController* input = (x ? xRange_ : yRange_).get();
    if (!input) return VQBoundingRange{0, 0, false, false};
    VQBoundingRange r = input->range();
    if (!r.couldBeFound) return r;
    const bool lowOpen = r.minR == -INFINITY, highOpen = r.maxR == INFINITY;
    if (!lowOpen && !highOpen) return r;
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    // Without a graph or an axis range, the infinite end goes back unchanged and still marked as
    // found. A true couldBeFound therefore does not promise finite ends.
    if (!graph) return r;
    const VQBoundingRange axis = x ? graph->xRangeForAxis(whichXAxis()) : graph->yRangeForAxis(whichYAxis());
    if (!axis.couldBeFound) return r;
    if (lowOpen) r.minR = axis.minR;
    if (highOpen) r.maxR = axis.maxR;
    return r;
}

VQBoundingRange KRZoomCommand::currentXRange() const { return currentRange(true); }
VQBoundingRange KRZoomCommand::currentYRange() const { return currentRange(false); }

double KRZoomCommand::theLineWidth() const {
    const std::optional<double> v = lineWidth_ ? lineWidth_->number() : std::nullopt;
    if (!v || !std::isfinite(*v)) return 0.5;
    // NaN has to be turned away before this, since std::clamp would let it through. Infinity also
    // takes the 0.5 above rather than the limit of 300, and a negative width becomes 0.
    return std::clamp(*v, 0.0, 300.0);
}

// ---- sliders ----

bool KRZoomCommand::answers(KROwnerQuestion question) const {
    // Claims the two slider questions because rangeOfSliderFor and
    // valueForSliderForRangeProposedValue below answer them. Other questions go to the base.
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRDrawingCommand::answers(question);
}

VQBoundingRange KRZoomCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == lineWidth_.get()) return VQBoundingRangeCreate(0.25, 10);
    if (&input == zoomWidth_.get() || &input == zoomHeight_.get()) {
        const std::optional<double> v = input.number();
        const double current = v && std::isfinite(*v) ? *v : 0;
        // The upper end follows the current size so that the box can keep growing from one drag to
        // the next: 80 gives 20 to 160, while 30 gives 20 to 100, as the end never falls below
        // 100.
        return VQBoundingRangeCreate(20, std::max(100.0, 2 * current));
    }
    return VQBoundingRangeCreate(40, 200);
}

// Snaps a dragged value to a round one. Line widths go to 0.25, 0.5 or whole points: 0.3 gives
// 0.25, 0.6 gives 0.5 and 0.8 gives 1. The proposed range is not consulted.
double KRZoomCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                          double proposed) {
    if (&input == lineWidth_.get()) {
        if (proposed < 0.35) return 0.25;
        if (proposed < 0.75) return 0.5;
        return std::round(proposed);
    }
    // Other inputs move in whole points, with a catch zone around zero: 2.9 gives 0 and 3.2 gives
    // 3.
    return std::fabs(proposed) < 3 ? 0 : std::round(proposed);
}
