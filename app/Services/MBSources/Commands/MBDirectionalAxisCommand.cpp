/*
 * Gives one direction of an axis its own wrapper: tick columns, axis number, visible range and
 * crop range, with x_ choosing between the x and y side. Names of settings entries, change notices
 * and delegate callbacks are built from the direction's letter, so one body serves both
 * directions. Range queries go through the graph that contains the axis, while crop changes go to
 * the axis command itself. Interactive changes are first put to the base class and then to a
 * delegate that answers the matching callback.
 */
#include "app/Services/MBSources/Commands/MBDirectionalAxisCommand.h"

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A missing key, a value that is not a string and info that is not a dictionary all give empty
// text, which matches none of the change names compared below.
std::string textOf(const platform::PropertyList& info, const char* key) {
    const platform::PropertyList* value = info.isDictionary() ? info.get(key) : nullptr;
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

std::string MBDirectionalAxisCommand::cropString() {
    // The y wrapper refuses before it looks anything up, and says so itself.
    if (!x_ && !runningInMainThread()) {
        MBErrorChannel::errorMessage("cropString Not thread safe, please call this in the main thread.");
        return {};
    }
    return getStringForEntry("Crop " + letter()).value_or("");
}

void MBDirectionalAxisCommand::setLocationsLabels(const std::shared_ptr<MBDataColumn>& locations,
                                                  const std::shared_ptr<MBDataColumn>& labels) {
    selectColumnForEntry(locations, name("Tick Locations"));
    selectColumnForEntry(labels, name("Tick Labels"));
}

// The axis's number within its graph, counted separately for x and y. It is 0 when the command is
// gone or is not inside a Cartesian graph.
int64_t MBDirectionalAxisCommand::numberOfThisAxis() {
    auto axis = command();
    auto* graph = axis ? dynamic_cast<KRCartesianGraphLink*>(axis->insideDrawing()) : nullptr;
    if (!graph) return 0;
    return x_ ? graph->numberOfXAxis(axis.get()) : graph->numberOfYAxis(axis.get());
}

MBRange MBDirectionalAxisCommand::commandRange() {
    auto axis = command();
    auto* graph = axis ? dynamic_cast<KRCartesianGraphLink*>(axis->insideDrawing()) : nullptr;
    if (!graph) return {};
    // The graph is asked by axis number, so the command is first turned into its number for this
    // direction.
    const int64_t n = numberOfThisAxis();
    return MBRange::of(x_ ? graph->xRangeForAxis(n) : graph->yRangeForAxis(n));
}

// An axis without a usable crop counts as uncropped and reports the whole line, from minus to plus
// infinity. That covers both a missing entry and a range that could not be found.
MBRange MBDirectionalAxisCommand::cropRange() {
    const double inf = std::numeric_limits<double>::infinity();
    auto* crop = dynamic_cast<KRRangeInputController*>(entry("Crop " + letter()));
    if (!crop) return {-inf, inf};
    const VQBoundingRange range = crop->range();
    if (!range.couldBeFound) return {-inf, inf};
    return MBRange::ordered(range.minR, range.maxR);
}

void MBDirectionalAxisCommand::setCropRange(MBRange wanted) {
    auto axis = command();
    if (!axis) return;
    const double inf = std::numeric_limits<double>::infinity();
    VQBoundingRange range;
    if (x_) {
        // An end that is not a number clears the crop to the whole line.
        const bool numbers = !std::isnan(wanted.lower) && !std::isnan(wanted.upper);
        // One bad end discards both: a lower end of NaN with an upper end of 5 yields minus to
        // plus infinity, not a half-open crop ending at 5.
        range = numbers ? VQBoundingRangeCreate(wanted.lower, wanted.upper) : VQBoundingRangeCreate(-inf, inf);
    } else {
        range = VQBoundingRangeCreate(wanted.lower, wanted.upper);  // NaN: reported and empty
    }
    // KRAxisSettings holds both directions, so x_ must pick the setter; a KRSingleAxisCommand has
    // just one cropping range. Any other command type is left unchanged, and neither path records
    // an undo step.
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis.get()))
        x_ ? main->setXCroppingRangeRecordUndo(range, false) : main->setYCroppingRangeRecordUndo(range, false);
    else if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis.get()))
        split->setCroppingRangeRecordUndo(range, false);
}

void MBDirectionalAxisCommand::setLabelRoom(int32_t tag, const std::string& entryName, const char* operation) {
    // A disconnected wrapper returns quietly; the message below is kept for an entry that is
    // absent or is not a menu.
    if (isDisconnected()) return;
    if (auto* menu = dynamic_cast<KRMenuInputController*>(entry(entryName))) {
        menu->setTagRecordUndo(tag, false);
        return;
    }
    VQMessageCenter::addMessage(std::string(operation) + " internal error, not a valid type");
}

bool MBDirectionalAxisCommand::allowInteractiveChangeInfo(const platform::PropertyList& info) {
    // A refusal by the base class is final, and the delegate is not asked about the crop.
    if (!MBCommand::allowInteractiveChangeInfo(info)) return false;
    const std::string crop = textOf(info, "Crop");
    const std::string L = letter();
    const bool edge = crop == "Change " + L + " Edge", center = crop == "Change " + L + " Center";
    if (!edge && !center) return true;
    // With the letter "X" and the text "Change X Edge", edge is true and the name becomes
    // "allowInteractiveChangeInXCroppingRangeEdge:". It must match the delegate's spelling, colon
    // included, or the change is allowed without asking.
    const std::string callback = "allowInteractiveChangeIn" + L + "CroppingRange" + (edge ? "Edge:" : "Center:");
    auto delegate = delegateAnswering(callback);
    if (!delegate) return true;
    if (x_)
        return edge ? delegate->allowInteractiveChangeInXCroppingRangeEdge(*this)
                    : delegate->allowInteractiveChangeInXCroppingRangeCenter(*this);
    return edge ? delegate->allowInteractiveChangeInYCroppingRangeEdge(*this)
                : delegate->allowInteractiveChangeInYCroppingRangeCenter(*this);
}

// Passes on only this direction's news: with the letter "X", "Crop X" and "X Type" reach the
// delegate, while any other text is ignored.
void MBDirectionalAxisCommand::reportChange(const platform::PropertyList& info) {
    const std::string change = textOf(info, "Change");
    if (change == "Crop " + letter()) {
        if (auto delegate = delegateAnswering("croppingRangeChanged:")) delegate->croppingRangeChanged(*this);
    } else if (change == letter() + " Type") {
        if (auto delegate = delegateAnswering("axisTypeChanged:")) delegate->axisTypeChanged(*this);
    }
}
