/*
 * Reads the intervals of a range command, turns its fill towards data, and carries clicks and
 * interval changes to the delegate. The setters hand performOrRecord a lambda that may run later,
 * so it looks up the command and its inputs when it runs. Reading an interval needs its answer at
 * once, so it is refused off the main thread instead of recorded. Both fill setters call
 * fillFromData first and then fill in their own entry.
 */
#include "app/Services/MBSources/Commands/MBRangeCommand.h"

#include "app/Graphs/Commands/Shared/KRRangeCommandLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"

namespace {
constexpr int32_t kColorSchemeFill = 100;
}

MBRange MBRangeCommand::interval(bool x) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("Can not call ") + (x ? "xInterval" : "yInterval") +
                                     " from a second thread.");
        return {};
    }
    // No command, or one of another class, gives a null cast here and so 0 to 0, the same answer
    // as the refusal above.
    auto* range = dynamic_cast<KRRangeCommandLink*>(command().get());
    if (!range) return {};
    const VQBoundingRange r = (x ? range->xminmax() : range->yminmax()).range();
    // Ordered whether or not it could be found (an empty range is 0 to 0).
    return MBRange::ordered(r.minR, r.maxR);
}

void MBRangeCommand::fillFromData() {
    auto* fill = dynamic_cast<KRFillStyleInputController*>(entry("Fill"));
    // The tag is compared first so that a fill already in this style opens no undo stream.
    if (fill && fill->fillStyle().whichTagSelected() != kColorSchemeFill)
        inUndoStream([&] { fill->fillStyle().setTagRecordUndo(kColorSchemeFill, true); });
}

void MBRangeCommand::setFillColorColumn(const std::shared_ptr<MBDataColumn>& column) {
    // The column is captured by value, which keeps it alive until a recorded change has run.
    performOrRecord(std::static_pointer_cast<MBRangeCommand>(shared_from_this()), [column](MBRangeCommand& self) {
        self.fillFromData();
        self.selectColumnForEntry(column, "Color From");
    });
}

void MBRangeCommand::setFillColorScheme(const std::shared_ptr<MBColorScheme>& scheme) {
    performOrRecord(std::static_pointer_cast<MBRangeCommand>(shared_from_this()), [scheme](MBRangeCommand& self) {
        self.fillFromData();
        self.setColorSchemeForEntry(scheme, "Color Scheme");
    });
}

void MBRangeCommand::setRoundToNearestPixelBdry(bool flag) {
    performOrRecord(std::static_pointer_cast<MBRangeCommand>(shared_from_this()), [flag](MBRangeCommand& self) {
        if (auto* range = dynamic_cast<KRRangeCommandLink*>(self.command().get())) range->setRoundToNearestPixelBdry(flag);
    });
}

// The delegate's answer is inverted: a permitted change returns false and leaves the click to the
// drag, a forbidden one returns true and takes it.
bool MBRangeCommand::handleMouseClickAtHitInfo(_Point2D, const platform::PropertyList&) {
    return !allowInteractiveChangeInfo(platform::PropertyList());
}

void MBRangeCommand::reportChange(const platform::PropertyList& info) {
    // A list that is no dictionary, or whose "Change" is absent or not a string, is ignored.
    const platform::PropertyList* change = info.isDictionary() ? info.get("Change") : nullptr;
    if (!change || !change->isString()) return;
    if (change->asString() == "X Interval") {
        if (auto delegate = delegateAnswering("xIntervalChanged:")) delegate->xIntervalChanged(*this);
    } else if (change->asString() == "Y Interval") {
        if (auto delegate = delegateAnswering("yIntervalChanged:")) delegate->yIntervalChanged(*this);
    }
}
