// The settings of the polar axis and the r range operations of the graph.
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Button.h"

namespace {
// The panel's menus; only their tags have meaning to the command.
KRMenuDescription rTypeMenu() {
    static const auto m = KRMenuOf({{"Linear", 1}, {"Logarithmic", 2}});
    return m;
}
KRMenuDescription padMenu() {
    static const auto m = KRMenuOf({{"No padding", KRAxisSettings::kPadNone}, {"Snap to zero", KRAxisSettings::kPadSnapToZero},
                                    {"Nice values", KRAxisSettings::kPadNiceValue}, KRMenuEntry::separator(),
                                    {"5%", KRAxisSettings::kPad5Percent}, {"10%", KRAxisSettings::kPad10Percent}});
    return m;
}
KRMenuDescription periodicityMenu() {
    static const auto m = KRMenuOf({{"Degrees", 1}, {"Radians", 2}, {"Turns", 3}});
    return m;
}
}  // namespace

KRAxisSettingsPolar::KRAxisSettingsPolar() = default;
KRAxisSettingsPolar::~KRAxisSettingsPolar() = default;

// The starting state: linear r, no extra r values, no crop, both sets of labels on, and theta in
// degrees.
void KRAxisSettingsPolar::createForCommandLine() {
    DataDrawingCommand::createForCommandLine();
    rType_ = std::make_shared<KRMenuInputController>(1);
    includeR_ = std::make_shared<KRNumberListInputController>("");
    cropR_ = KRRangeInputController::initWithEverything();
    padR_ = std::make_shared<KRMenuInputController>(1);
    drawXLabels_ = std::make_shared<KRButtonInputController>(true);
    drawYLabels_ = std::make_shared<KRButtonInputController>(true);
    periodicity_ = std::make_shared<KRMenuInputController>(1);
}

void KRAxisSettingsPolar::finishConnections() {
    // The controllers are created together, so a missing r type stands for the whole set missing.
    // They must exist before the menus and names are attached below.
    if (!rType_) createForCommandLine();
    rType_->setSharedMenuDescription(rTypeMenu());
    padR_->setSharedMenuDescription(padMenu());
    periodicity_->setSharedMenuDescription(periodicityMenu());
    connectWithName(rType_, "R Type");
    connectWithName(includeR_, "Include R");
    connectWithName(cropR_, "Crop R");
    connectWithName(padR_, "Pad R Range");
    connectWithName(drawXLabels_, "Draw X Labels");
    connectWithName(drawYLabels_, "Draw Y Labels");
    connectWithName(periodicity_, "Periodicity");
    DataDrawingCommand::finishConnections();
}

// The theta value at which the circle closes. A quarter turn is 90 with tag 1, π/2 with tag 2 and
// 0.25 otherwise; the tick labels use it to leave out the value that falls on 0 again.
double KRAxisSettingsPolar::periodicity() const {
    switch (periodicity_->whichTagSelected()) {
        case 1: return 360;
        case 2: return 2 * std::numbers::pi;
        default: return 1;
    }
}

// Tag 3 counts as linear although the menu offers only 1 and 2. Every remaining tag is
// logarithmic, because rLogarithmic() is the negation of this.
bool KRAxisSettingsPolar::rLinear() const {
    const int32_t tag = rType_->whichTagSelected();
    return tag == 1 || tag == 3;
}

// Spans the usable values from smallest to largest. For -1, 0, 2 and 50 linear r gives -1 to 50,
// while logarithmic r, which has no place for zero or negative values, gives 2 to 50. A single
// value gives a range of zero width.
VQBoundingRange KRAxisSettingsPolar::includeRRange() const {
    const auto values = includeR_->numbers();
    std::optional<double> low, high;
    if (values)
        for (double v : *values) {
            if (!std::isfinite(v) || (rLogarithmic() && v <= 0)) continue;
            low = low ? std::min(*low, v) : v;
            high = high ? std::max(*high, v) : v;
        }
    // Both ends are set by the same value the first time, so testing one of them is enough.
    return low ? VQBoundingRangeCreate(*low, *high) : VQBoundingRangeCreateInvalid();
}

// Only the padding type and the r scaling come from this command; the other arguments are fixed.
VQBoundingRange KRAxisSettingsPolar::padRIfNeeded(const VQBoundingRange& range) const {
    return KRAxisSettings::padRange(range, true, padR_->whichTagSelected(), KRAxisSettings::kTicksAutomatic,
                                    rLogarithmic(), false);
}

VQBoundingRange KRAxisSettingsPolar::currentRCroppingRange() const { return cropR_->range(); }

// The crop can only narrow the range, never extend it; a crop over everything leaves it as it was.
VQBoundingRange KRAxisSettingsPolar::cropRRange(const VQBoundingRange& range) const {
    return VQBoundingRangeIntersection(range, currentRCroppingRange());
}

// The crop is kept as text in its controller and not as a pair of numbers, so a range read back
// can differ from the one given beyond the digits written.
void KRAxisSettingsPolar::setRCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo) {
    cropR_->setRangeStringRecordUndo(KRAxisSettings::croppingText(range, false), recordUndo);
}

void KRAxisSettingsPolar::doNotCropR() {
    // A read-only document keeps its crop. The check sits here and not in the setter, so other
    // callers of the setter do not get it; a command without a document goes ahead.
    if (KRDocumentLink* doc = document(); doc && doc->isReadOnly()) return;
    const double inf = std::numeric_limits<double>::infinity();
    setRCroppingRangeRecordUndo(VQBoundingRange{-inf, inf, false, true}, true);
}

// Passing null only lets go of the button held so far. For a new one the visibility is set at
// once, since entryChangedAlreadySentFor() updates it only when the crop changes later.
void KRAxisSettingsPolar::setResetCropButton(std::shared_ptr<platform::Button> button) {
    resetCrop_ = std::move(button);
    if (!resetCrop_) return;
    resetCrop_->setTarget(this);
    // This text must match the one compared in performAction(), or the click goes to the base
    // class instead.
    resetCrop_->setAction("doNotCropR:");
    resetCrop_->setHidden(cropR_->allValues());
}

void KRAxisSettingsPolar::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "doNotCropR:") {
        doNotCropR();
        return;
    }
    DataDrawingCommand::performAction(action, sender);
}

void KRAxisSettingsPolar::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The button is there only while the panel has its controls, so it is tested as well as the
    // supplier. The base class is still told of the change in either case.
    if (supplier == cropR_.get() && resetCrop_) resetCrop_->setHidden(cropR_->allValues());
    DataDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}
