// How the user works the main axes in the graph: the bands of the tick
// labels of a cropped axis, the click areas of labels and titles, sliding
// the crop window by dragging its labels, and the axes' context menus.
#include <cmath>
#include <limits>
#include <tuple>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Turns down ranges with an infinite or undefined end, which can't be moved by a distance.
bool finite(const VQBoundingRange& r) { return std::isfinite(r.minR) && std::isfinite(r.maxR); }

}  // namespace

// ---- label bands ----

double KRAxisSettings::xLabelBandHeight() const {
    KRStyleSettings* s = style();
    // Without a style there is no tick length to add, so the height comes from the font size
    // alone.
    if (!s) return 1.3666666666666667 * fontSizeOr(0);
    const double tick = s->majorTickLength();
    double allowance = tick;
    // A missing selector counts as 0 and so reserves the full tick length. With a 12 point font
    // and ticks of 5, placement 1 or 3 gives 16.4 + 1 = 17.4, placement 4 gives 18.9 and the rest
    // 21.4.
    const int32_t placement = s->tickPlacementSelector() ? s->tickPlacementSelector()->whichTagSelected() : 0;
    if (placement == 1 || placement == 3)
        allowance = tick * 0.2;
    else if (placement == 4)
        allowance = tick * 0.5;
    return 1.3666666666666667 * s->numberFontSize() + allowance;
}

void KRAxisSettings::addLabelInfoTicksAbove(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool,
                                            const VQBoundingRange&, double yValue) {
    const double h = xLabelBandHeight();
    const VQRect region = info ? info->graphRegion() : VQRect{};
    // The band hangs below the axis line, from yValue - h up to yValue, across the width of the
    // graph region. Without drawing info it gets an empty rectangle. labelBandUnder later tests
    // the mouse against the band stored here, so it has to be updated whenever the axis is drawn
    // anew.
    xBand_.update(xIsCropped(), info, info ? VQRect{region.x, yValue - h, region.width, h} : VQRect{});
}

void KRAxisSettings::addLabelInfoTicksRight(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool,
                                            const VQBoundingRange&, double xValue) {
    const double w = spaceForYNumbers(0);
    const VQRect region = info ? info->graphRegion() : VQRect{};
    // The y counterpart: the band ends at the axis line and reaches left by the space kept for the
    // numbers.
    yBand_.update(yIsCropped(), info, info ? VQRect{xValue - w, region.y, w, region.height} : VQRect{});
}

// ---- click areas ----

void KRAxisSettings::addHitRectsTicksAbove(KRClickRegions& regions, bool ticksAbove, double labelHeight,
                                           double yValue, KRDependencyBase* controller,
                                           const VQ1DAdezDrawingInfo* info) {
    KRStyleSettings* s = style();
    const double d = (s ? s->tickMarkSpaceX() : 0) + labelHeight;
    const VQRect region = info ? info->graphRegion() : VQRect{};
    // The area starts at the axis line and extends to the labels' side. With yValue 50 and d 20 it
    // covers 50 to 70 for ticks above, otherwise 30 to 50.
    const VQRect rect{region.x, ticksAbove ? yValue : yValue - d, region.width, d};
    // The string is the hit type that addToContextMenuInfo compares, so the two must be changed
    // together. The same holds for the y axis and the titles below.
    regions.hitRects.push_back({rect, "X Axis", this});
    KRClickRegion open{rect, "", controller};
    // Tells the double-click controller which axis was meant; connectToMiniViewArgument takes "X"
    // as the x axis and anything else as y.
    open.argument = platform::PropertyList::string("X");
    regions.doubleClick.push_back(open);
}

void KRAxisSettings::addHitRectsTicksRight(KRClickRegions& regions, bool, double xValue,
                                           KRDependencyBase* controller, const VQ1DAdezDrawingInfo* info) {
    // The numbers of the main y axis always lie left of its line.
    KRStyleSettings* s = style();
    double w = spaceForYNumbers(0);
    // The gap beside the ticks counts only while labels are drawn; with them off the area is just
    // the space for the numbers.
    if (s && y_.drawLabels->selected()) w += s->tickMarkSpaceY();
    const VQRect region = info ? info->graphRegion() : VQRect{};
    const VQRect rect{xValue - w, region.y, w, region.height};
    regions.hitRects.push_back({rect, "Y Axis Click", this});
    KRClickRegion open{rect, "", controller};
    open.argument = platform::PropertyList::string("Y");
    regions.doubleClick.push_back(open);
}

void KRAxisSettings::addTitleHitRects(KRClickRegions& regions, const VQRect& bounds, bool xAxis) {
    regions.hitRects.push_back({bounds, "Change Label Font", this});
    // A double click goes to the title's own input controller, whereas the hit area above leads to
    // the font menu.
    regions.doubleClick.push_back({bounds, "", (xAxis ? x_ : y_).title.get()});
}

// ---- dragging the crop by its labels ----

std::optional<std::string> KRAxisSettings::labelBandUnder(_Point2D point) const {
    // Finds the band under the mouse for both the cursor and the start of a drag, so the cursor
    // changes just where a drag can begin. The x band is tested first and wins where the two
    // overlap.
    std::string which;
    VQBoundingRange crop;
    if (xBand_.holds(point)) {
        which = "X";
        crop = currentXCroppingRange();
    } else if (yBand_.holds(point)) {
        which = "Y";
        crop = currentYCroppingRange();
    } else {
        return std::nullopt;
    }
    // Dragging shifts both ends of the crop, so both must be finite numbers; a band with an open
    // end does not react.
    if (!finite(crop)) return std::nullopt;
    return which;
}

std::optional<platform::Cursor> KRAxisSettings::cursorForPressAt(_Point2D point, double) const {
    return KRCropLabelBand::cursorOver(labelBandUnder(point));
}

bool KRAxisSettings::respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) {
    return KRCropLabelBand::startDrag(*this, labelBandUnder(point), dragRecord, point);
}

void KRAxisSettings::mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) {
    // The callback does the part that needs the axis: it turns the mouse's move into a new crop
    // and answers true only after writing it. Each early false leaves the crop as it was.
    KRCropLabelBand::followDrag(xBand_, yBand_, dragRecord, point, [&](const KRCropLabelBand::Move& move) {
        const bool x = move.x;
        const VQ1DAdezDrawingInfo* info = move.info;
        KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
        if (!graph) return false;
        // The full range is read from the commands' data: brought up to date first.
        graph->updateCommandData();
        // Axis number 0 stands for the main axis, the one these settings describe.
        const VQBoundingRange full = x ? graph->xRangeForAxis(0) : graph->yRangeForAxis(0);
        const VQBoundingRange crop = x ? currentXCroppingRange() : currentYCroppingRange();
        const bool linear = x ? xLinear() : yLinear();
        const auto moved = KRCropLabelBand::draggedCrop(move.S, move.C, crop.minR, crop.maxR, full, linear);
        if (!moved) return false;
        double lo = moved->first, hi = moved->second;
        const bool dates = x ? xIsDateAxis() : yIsDateAxis();
        // Dates on a linear axis snap to values that suit a calendar, using the drawing's scale
        // and shift to judge the resolution. Other axes, including non-linear date axes, take the
        // branch below.
        if (dates && linear) {
            const double scale = x ? info->scaleX() : info->scaleY();
            const double shift = x ? info->shiftX() : info->shiftY();
            lo = VQNumberFormatter::snapToNiceDateValueScaleShift(lo, scale, shift);
            hi = VQNumberFormatter::snapToNiceDateValueScaleShift(hi, scale, shift);
        } else {
            // Ends snapped outward to values that read well at this resolution.
            std::tie(lo, hi) = KRCropLabelBand::niceOutward(*info, x, lo, hi);
        }
        // Only the first move records undo: the whole drag is one step.
        (x ? x_ : y_).crop->setRangeStringRecordUndo(croppingText(VQBoundingRangeCreate(lo, hi), dates), firstEvent);
        return true;
    });
}

// ---- context menu ----

void KRAxisSettings::addAxisMenus(platform::Menu& menu, bool xAxis) {
    // The controllers add their own entries, so a choice made here changes the same setting as the
    // settings view does. The entries after the space setting depend on the tick choice at the
    // time the menu opens.
    const AxisFields& a = xAxis ? x_ : y_;
    const std::string L = xAxis ? "X" : "Y";
    // The entry is offered only while the title is empty. Its action string comes back through
    // performAction, which compares the exact text, colon included.
    if ((xAxis ? xLabel() : yLabel()).empty()) {
        auto item = platform::MenuItem::createWithAction("Add " + L + " title", this,
                                                         xAxis ? "addDoubleClickXTitle:" : "addDoubleClickYTitle:");
        item->setEnabled(true);
        menu.addItem(item);
    }
    a.linOrLog->addToContextMenuWithTitle(menu, L + " Axis");
    a.pad->addToContextMenuWithTitle(menu, L + " Padding");
    a.ticksChoice->addToContextMenuWithTitle(menu, L + " Tick Marks");
    (xAxis ? xLabelHeight_ : yLabelWidth_)->addToContextMenuWithTitle(menu, L + " Space");
    const int32_t choice = xAxis ? xTickChoice() : yTickChoice();
    // Fills the submenu at once, before returning, which is why the callers' lambdas can hold the
    // axis fields by reference. Automatic enabling is off, so items keep the enabled state they
    // were given.
    auto addSubmenu = [&menu](const std::string& title, const std::function<void(platform::Menu&)>& fill) {
        auto submenu = std::make_shared<platform::Menu>(title);
        submenu->setAutoenablesItems(false);
        fill(*submenu);
        auto carrier = platform::MenuItem::create(title);
        carrier->setSubmenu(submenu);
        menu.addItem(carrier);
    };
    if (choice == kTicksCurrency) {
        addSubmenu(L + " Currency Settings", [&a](platform::Menu& sub) {
            a.currency->addToContextMenuWithTitle(sub, "Number format");
            a.currencyNegative->addToSubmenu(sub, "Negative numbers in ()");
            a.currencyNegativeRed->addToSubmenu(sub, "Negative numbers red");
        });
    } else if (choice == kTicksCategories) {
        // The category setting goes straight into the menu, without a submenu, on either axis.
        a.categories->addToContextMenu(menu, "Category Labels");
    } else if (choice == kTicksAngles) {
        // The x axis keeps the angle unit in a submenu; the y axis puts it straight in.
        if (xAxis)
            addSubmenu("X Angle Settings", [&a](platform::Menu& sub) { a.degreeOrRad->addToContextMenuWithTitle(sub, "Angle unit"); });
        else
            a.degreeOrRad->addToContextMenuWithTitle(menu, "Angle unit");
    }
}

void KRAxisSettings::addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) {
    KRDocumentLink* doc = document();
    // When the document refuses interactive changes to these settings the menu gets no entries.
    // Without a document nothing is refused.
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList())) return;
    // A hit type that matches none of these leaves the menu untouched.
    if (hitType == "X Axis")
        addAxisMenus(menu, true);
    else if (hitType == "Y Axis Click")
        addAxisMenus(menu, false);
    else if (hitType == "Change X Space")
        xLabelHeight_->addToContextMenuWithTitle(menu, "X Space");
    else if (hitType == "Change Y Space")
        yLabelWidth_->addToContextMenuWithTitle(menu, "Y Space");
    else if (hitType == "Change Label Font")
        if (KRStyleSettings* s = style())
            if (KRFontInputController* font = s->titleFont())
                if (KRMenuInputController* choice = font->fontStyle()) choice->addToContextMenuWithTitle(menu, "X/Y Title font");
}

std::shared_ptr<VQDrawingGroup> KRAxisSettings::drawingForBbox(const VQRect&, int64_t, int64_t) {
    VQMessageCenter::addMessage(std::string("Where is this used?"));
    return nullptr;
}

// Receives the actions of the title entries above and of the buttons that remove a crop, in the
// settings view and the mini panel. Actions not named here go on to the base class, so its own
// commands keep working.
void KRAxisSettings::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "addDoubleClickXTitle:")
        KRMiniPanel::connectToInput(x_.title.get(), platform::PropertyList());
    else if (action == "addDoubleClickYTitle:")
        KRMiniPanel::connectToInput(y_.title.get(), platform::PropertyList());
    else if (action == "doNotCropX:")
        doNotCropX();
    else if (action == "doNotCropY:")
        doNotCropY();
    else
        DataDrawingCommand::performAction(action, sender);
}
