// The freehand editor's backdrop: the graph's other commands on the same
// axes, drawn for the last layout of the graph moved to the origin, so that
// the user can trace over them. Each command's drawing is kept with its
// change count and the scaling it was drawn for, so a change of one plot
// redraws only that plot.
#include <exception>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Built once, on the first call. backdropCommands() compares a command's type() with these strings
// exactly, so a type that is not listed here leaves no trace in the backdrop.
const std::set<std::string>& backdropTypes() {
    static const std::set<std::string> types{
        "Anchored Image", "Plot",   "Scatter",   "Fit",   "ND Fit", "Pie",         "Bars",  "Extra Axis",
        "Function",       "Box",    "Range",     "Histogram", "Label", "Bracket", "Plots", "Lines",
        "Simple Bars",    "Stock",  "Connection", "Scalar Field", "Freehand", "Region"};
    return types;
}

// The layout's information moved so that its graph region starts at the origin.
std::shared_ptr<VQ1DAdezDrawingInfo> movedToOrigin(const VQ1DAdezDrawingInfo& I) {
    // The changes go into a copy because the graph keeps using the original for its own layout.
    auto J = I.copy();
    const VQRect G = I.graphRegion();
    const VQRect A = I.axisRect();
    J->setPrepareForScale(1);
    J->setDestinationIsResolutionIndependentResolutionScale(false, 1);
    J->setGraphRegion(VQRect{0, 0, G.width, G.height});
    J->setDrawRegion(VQRect{0, 0, G.width, G.height});
    // The axis rectangle keeps its size and moves by the same offset as the region: with the
    // region at x = 50 and the axes at x = 60, it ends up at x = 10.
    J->setAxisRect(VQRect{A.x - G.x, A.y - G.y, A.width, A.height});
    J->setAxisRegion(VQRect{A.x - G.x, A.y - G.y, A.width, A.height});
    J->setDrawingToScreen(true);
    // On a linear axis the offset is divided by the scale before it is taken off the shift, on
    // other axes it is taken off directly. With G.x = 50 and scaleX = 10 the linear shift drops by
    // 5, the other one by 50.
    J->setShiftX(I.xLinear() ? I.shiftX() - G.x / I.scaleX() : I.shiftX() - G.x);
    J->setShiftY(I.yLinear() ? I.shiftY() - G.y / I.scaleY() : I.shiftY() - G.y);
    J->setYValueForOverallTitle(I.yValueForOverallTitle() - G.y);
    J->setYCoordinateForXAxis(I.yCoordinateForXAxis() - G.y);
    return J;
}
}  // namespace

// Returns plain pointers into the graph's command list, in list order. updateBackground() stacks
// the drawings in this order, so later commands cover earlier ones.
std::vector<KRDrawingCommand*> KRFreehandCommand::backdropCommands() const {
    std::vector<KRDrawingCommand*> out;
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return out;
    for (const auto& entry : graph->commandList()) {
        auto* c = dynamic_cast<KRDrawingCommand*>(entry.get());
        if (!c || c == this || c->hide() || c->exclude() || !c->shouldDrawInStandardView()) continue;
        // The backdrop is drawn with the layout of a single axis pair, so a command on another
        // pair would be placed by the wrong scaling.
        if (c->whichXAxis() != whichXAxis() || c->whichYAxis() != whichYAxis()) continue;
        if (backdropTypes().count(c->type())) out.push_back(c);
    }
    return out;
}

// What the backdrop was drawn from: each command's serial number and change count.
std::vector<std::pair<int64_t, int32_t>> KRFreehandCommand::backdropSignature() const {
    // editorDrawing() compares this list with backdropUsed_. A command that is added, removed,
    // hidden, reordered or changed makes the two differ and causes a rebuild.
    std::vector<std::pair<int64_t, int32_t>> out;
    for (KRDrawingCommand* c : backdropCommands()) out.push_back({c->serialNumber(), c->changeCount()});
    return out;
}

// The old backdrop is cleared first, so an early return leaves none. editorDrawing() treats a
// missing backdrop as stale, hence a graph that has no layout yet is tried again at the next
// drawing.
void KRFreehandCommand::updateBackground() {
    backdrop_.reset();
    backdropInfo_.reset();
    backdropUsed_.clear();
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto infos = graph ? graph->lastDrawingInfos() : nullptr;
    const int64_t i = whichXAxis(), j = whichYAxis();
    if (!infos || i < 0 || j < 0 || i >= infos->m() || j >= infos->n() || !infos->objectAtIJ(i, j)) return;
    const auto J = movedToOrigin(*infos->objectAtIJ(i, j));
    auto commands = VQDrawingGroup::create();
    commands->setDescriptionString("Commands");
    for (KRDrawingCommand* c : backdropCommands()) {
        // Noted before drawing and also for commands that draw nothing, since the list must equal
        // what backdropSignature() returns.
        backdropUsed_.push_back({c->serialNumber(), c->changeCount()});
        KRCallerCache::Entry& entry = backdropCache_.entryForKey(KRCallerCache::keyForSerialNumber(c->serialNumber()));
        // A kept drawing is used again only if the command's change count and the scaling are both
        // still the same.
        const bool reuse = entry.uncropped && entry.changeCount == c->changeCount() && entry.info &&
                           entry.info->sameScalingInformation(J.get());
        if (!reuse) {
            KRDrawingScratch scratch;
            // The content the command left behind last time is handed back to it, and whatever it
            // leaves this time is stored below.
            scratch.cachedContent = entry.context;
            std::shared_ptr<VQDrawingGroup> drawing;
            try {
                drawing = c->computeDrawingObjectForScale(J, scratch);
            } catch (const std::exception& e) {
                VQMessageCenter::addMessageForException("Failed to draw " + c->groupName(), e);
            }
            // A null result or an exception is stored as an empty group. The command then counts
            // as drawn, so its failure is not repeated and reported again until its change count
            // or the scaling changes.
            entry.uncropped = drawing ? drawing : VQDrawingGroup::create();
            entry.changeCount = c->changeCount();
            entry.info = J;
            entry.context = scratch.cachedContent;
            ++backdropComputations_;
        }
        // Cropping comes after the cache lookup and runs at each rebuild, so a new cropping path
        // takes effect without drawing the command again.
        std::shared_ptr<VQDrawingGroup> drawing = entry.uncropped;
        if (KRDrawingCommand* cropper = c->croppingCommand())
            if (auto path = cropper->croppingPathForScale(J)) drawing = drawing->cropWith(path);
        if (!drawing->isEmpty()) commands->addObject(drawing);
    }
    auto content = VQDrawingGroup::create();
    content->setDescriptionString("Content");
    content->addObject(commands);
    backdrop_ = content;
    backdropInfo_ = J;
}

// The backdrop placed so that the graph's data box lands where the editor's ranges put it.
std::shared_ptr<VQDrawingGroup> KRFreehandCommand::placedBackdrop() const {
    if (!backdrop_ || !backdropInfo_ || !editorSize_) return nullptr;
    const VQBoundingRange ex = xRange_->range(), ey = yRange_->range();
    const Box2D& b = backdropInfo_->boundingBox();
    const VQRect& a = backdropInfo_->axisRect();
    // These spans and sizes are divisors below.
    if (!ex.couldBeFound || !ey.couldBeFound || ex.maxR == ex.minR || ey.maxR == ey.minR || a.width == 0 || a.height == 0)
        return nullptr;
    const double Wv = editorSize_->x, Hv = editorSize_->y;
    // Positions of the data box's edges in the view. In a view 400 wide showing 0 to 10, a box
    // from 2 to 7 gives f0 = 80 and f1 = 280.
    const double f0 = Wv * (b.xmin - ex.minR) / (ex.maxR - ex.minR), f1 = Wv * (b.xmax - ex.minR) / (ex.maxR - ex.minR);
    const double g0 = Hv * (b.ymin - ey.minR) / (ey.maxR - ey.minR), g1 = Hv * (b.ymax - ey.minR) / (ey.maxR - ey.minR);
    const double gx = (f1 - f0) / a.width, gy = (g1 - g0) / a.height;
    auto placed = VQDrawingGroup::createWithDrawingObject(backdrop_);
    // The shift makes up for the axis rectangle's own offset. Continuing with a.x = 30 and a.width
    // = 100: gx = 2 and the shift is 80 − 60 = 20, so 30 lands on 80 and 130 on 280.
    placed->shiftByAndScaleXY({f0 - a.x * gx, g0 - a.y * gy}, gx, gy);
    return placed;
}
