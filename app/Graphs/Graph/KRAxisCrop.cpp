/*
 * Answers questions about an axis command, and sets its crop, without the caller knowing which of
 * two command types it holds. Most calls try KRAxisSettings first, where x picks the direction,
 * then KRSingleAxisCommand, which has one direction, so x is ignored there. A null pointer or
 * another command type falls through both casts to a neutral answer. Nothing is stored here; state
 * stays in the commands.
 */
#include "app/Graphs/Graph/KRAxisCrop.h"

#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"

KRRangeInputController* KRAxisCrop::setting(DataDrawingCommand* axis, bool x) {
    // Index 0 of the main axis is x, index 1 is y. The pointer is borrowed: the axis keeps
    // ownership through its smart pointer.
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return main->axis(x ? 0 : 1).crop.get();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->cropX();
    return nullptr;
}

VQBoundingRange KRAxisCrop::current(DataDrawingCommand* axis, bool x) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis))
        return x ? main->currentXCroppingRange() : main->currentYCroppingRange();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->currentCroppingRange();
    // No bound here is infinite, so wholeLine() is false for this fallback.
    return VQBoundingRange{0, 0, 1, 0};
}

VQBoundingRange KRAxisCrop::applied(DataDrawingCommand* axis, bool x, const VQBoundingRange& range) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return x ? main->cropXRange(range) : main->cropYRange(range);
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->cropRange(range);
    // With no axis there is no crop, so the range comes back uncut.
    return range;
}

void KRAxisCrop::set(DataDrawingCommand* axis, bool x, const VQBoundingRange& range, bool recordUndo) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) {
        if (x)
            main->setXCroppingRangeRecordUndo(range, recordUndo);
        else
            main->setYCroppingRangeRecordUndo(range, recordUndo);
    } else if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) {
        split->setCroppingRangeRecordUndo(range, recordUndo);
    }
}

bool KRAxisCrop::isDateAxis(DataDrawingCommand* axis, bool x) {
    // The test is on the common command base, so commands that are no axis can answer too, and x
    // matters even for a split axis.
    auto* command = dynamic_cast<KRDrawingCommand*>(axis);
    return command && (x ? command->xIsDateAxis() : command->yIsDateAxis());
}

bool KRAxisCrop::logarithmic(DataDrawingCommand* axis, bool x) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return x ? main->xLogarithmic() : main->yLogarithmic();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return !split->axisLinear();
    return false;
}

bool KRAxisCrop::reversed(DataDrawingCommand* axis, bool x) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return x ? main->xReversed() : main->yReversed();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->axisReversed();
    return false;
}

bool KRAxisCrop::wholeLine(const VQBoundingRange& r) {
    // Both ends must be infinite: a crop from 0 to infinity is not the whole line.
    return r.minR == -std::numeric_limits<double>::infinity() && r.maxR == std::numeric_limits<double>::infinity();
}
