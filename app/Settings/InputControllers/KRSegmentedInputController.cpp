/*
 * Keeps the chosen tag in whichTagSelected_ and makes up to two segmented controls show it: a held
 * one and a mini one known weakly. Programs, files and undo change the tag through
 * setMenuAndAdjustViewsForTag, which only stores and shows it; undo and broadcast are added by the
 * callers that want them. Clicks and context menu choices arrive in performAction, must pass
 * userMayChange and are wrapped in an undo stream. The controls point back here as their target,
 * so that link is cut whenever a control is let go.
 */
#include "app/Settings/InputControllers/KRSegmentedInputController.h"

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "core/Support/QXCheckedConversion.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr const char* kActionName = "Option Change";
}

// Both controls may live on in their views, so neither may keep this object as its target.
KRSegmentedInputController::~KRSegmentedInputController() {
    release(segmentedControl_);
    connectToMini(nullptr);
}

// Accepts null, so callers can pass an expired mini control or no sender. It selects the raw
// stored tag: a stored 0 is looked for as 0, not as the 1 that whichTagSelected gives.
void KRSegmentedInputController::reselect(platform::SegmentedControl* control) const {
    if (control) control->selectSegmentWithTag(whichTagSelected_);
}

void KRSegmentedInputController::setMenuAndAdjustViewsForTag(int32_t tag) {
    whichTagSelected_ = tag;
    reselect(segmentedControl_.get());
    reselect(miniSegmentedControl_.lock().get());
}

void KRSegmentedInputController::setTagRecordUndo(int32_t tag, bool recordUndo) {
    // Compares stored tags. Setting 1 over a stored 0 is therefore a change, with undo and
    // broadcast, although whichTagSelected reads 1 before and after.
    if (tag == whichTagSelected_) return;
    if (recordUndo) recordUndoWithMethodArgument("setTag:", platform::PropertyList::integer(whichTagSelected_));
    setMenuAndAdjustViewsForTag(tag);
    thisControllerChanged();
}

// Unlike setTagRecordUndo, it does not skip an equal tag. The old tag is recorded first, so
// running this as an undo step leaves the opposite step for redo.
void KRSegmentedInputController::setTag(int32_t tag) {
    recordUndoWithMethodArgument("setTag:", platform::PropertyList::integer(whichTagSelected_));
    setMenuAndAdjustViewsForTag(tag);
    thisControllerChanged();
}

void KRSegmentedInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isNumber()) return;
    // A damaged tag (beyond 32 bits, not a number) is reported and the choice kept.
    if (!QXFitsInt32(value.asReal())) {
        QXErrorMessage("Segment tag", "The stored tag " + QXFloat2StringShort(value.asReal()) +
                                          " is not a 32-bit integer; the choice is kept");
        return;
    }
    // The range test has to come before this cast, since converting a floating value that does not
    // fit int32_t is undefined in C++.
    setMenuAndAdjustViewsForTag(static_cast<int32_t>(value.asReal()));
}

// ---- Controls ----------------------------------------------------------------------

KRSegmentedInputController::Segments KRSegmentedInputController::segments() const {
    // A held control that has no segments yet does not hide the list given by setSegments.
    if (!segmentedControl_ || segmentedControl_->segmentCount() == 0) return segments_;
    Segments shown;
    for (int i = 0; i < segmentedControl_->segmentCount(); ++i)
        shown.emplace_back(segmentedControl_->segment(i).label, segmentedControl_->segment(i).tag);
    return shown;
}

// The action name must be the one performAction compares with, or clicks are dropped.
void KRSegmentedInputController::adopt(platform::SegmentedControl& control) {
    control.setTarget(this);
    control.setAction("newEntrySelected:");
}

// Takes the member itself by reference and empties it. The target is cleared only if it is still
// this object, so a control that another input has taken over keeps working.
void KRSegmentedInputController::release(std::shared_ptr<platform::SegmentedControl>& control) {
    if (control && control->target() == this) control->setTarget(nullptr);
    control.reset();
}

void KRSegmentedInputController::setSegmentedControl(const std::shared_ptr<platform::SegmentedControl>& control) {
    if (control == segmentedControl_) return;
    release(segmentedControl_);
    segmentedControl_ = control;
    if (!control) return;
    // Here the control decides: its selected tag replaces the stored one, without undo or
    // broadcast. connectSegmentedControl goes the other way and makes the control show the stored
    // tag.
    whichTagSelected_ = control->selectedTag();
    adopt(*control);
}

// For a setting that already has its value: the stored tag wins over whatever the control shows.
// Null just lets the old control go.
bool KRSegmentedInputController::connectSegmentedControl(const std::shared_ptr<platform::SegmentedControl>& control) {
    if (control == segmentedControl_) return true;
    release(segmentedControl_);
    segmentedControl_ = control;
    if (control) {
        reselect(control.get());
        adopt(*control);
    }
    return true;
}

// Connecting the same control again is harmless: its target is cleared and then set again. Null
// only disconnects.
void KRSegmentedInputController::connectToMini(const std::shared_ptr<platform::SegmentedControl>& control) {
    if (auto old = miniSegmentedControl_.lock(); old && old->target() == this) old->setTarget(nullptr);
    miniSegmentedControl_ = control;
    if (!control) return;
    adopt(*control);
    reselect(control.get());
}

void KRSegmentedInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRSegmentedInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    // The other input gives up its control without clearing the target, because adopt below points
    // it here.
    std::shared_ptr<platform::SegmentedControl> control = std::move(from->segmentedControl_);
    from->segmentedControl_.reset();
    // If the other input had no control, this one keeps its own.
    if (!control) return;
    release(segmentedControl_);
    segmentedControl_ = control;
    // The control now shows this input's tag, not that of the input it came from.
    reselect(control.get());
    adopt(*control);
}

// The mini control stays connected; connectToMini(nullptr) lets that one go.
void KRSegmentedInputController::disconnectUI() { release(segmentedControl_); }

std::shared_ptr<platform::Window> KRSegmentedInputController::window() const {
    return segmentedControl_ ? segmentedControl_->window() : nullptr;
}

void KRSegmentedInputController::setHidden(bool hidden) {
    if (segmentedControl_ && segmentedControl_->isHidden() != hidden) segmentedControl_->setHidden(hidden);
}

// ---- The user's choices ------------------------------------------------------------

bool KRSegmentedInputController::userMayChange(platform::SegmentedControl* sender) {
    // A read-only document and a locked owner (a column, variable or command
    // that refuses) keep the choice, as for every other input.
    if (documentIsReadOnly()) {
        // The clicked control has already moved to the new segment and must go back. A context
        // menu passes null, and then there is nothing to reset.
        reselect(sender);
        return false;
    }
    if (!allowChangeToUI()) {
        reselect(sender);
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", sender, 70);
        return false;
    }
    return true;
}

void KRSegmentedInputController::newEntrySelected(platform::SegmentedControl& sender) {
    const int32_t tag = sender.selectedTag();
    // A click on the segment already stored ends here, without an undo step. With a stored 0,
    // choosing the segment tagged 1 goes on and stores 1.
    if (tag == whichTagSelected_) return;
    if (!userMayChange(&sender)) return;
    startingAnUndoStream();
    // Recorded before the next line overwrites the tag.
    recordUndoWithMethodArgument("setTag:", platform::PropertyList::integer(whichTagSelected_));
    whichTagSelected_ = tag;
    // The sender already shows the new segment, so only the other control is brought in line. The
    // locked pointer in the list keeps the mini control alive during the loop.
    for (auto control : {segmentedControl_, miniSegmentedControl_.lock()})
        if (control && control.get() != &sender) reselect(control.get());
    thisControllerChanged();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kActionName);
    endingAnUndoStream();
}

void KRSegmentedInputController::selectedThroughContextMenu(platform::MenuItem& item) {
    if (item.tag() == whichTagSelected_) return;
    if (!userMayChange(nullptr)) return;
    // Its own undo stream when none is open, so that the document runs its
    // update sequence for the change.
    const bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    // No control has moved for a menu choice, so setTag updates both, records the old tag and
    // broadcasts.
    setTag(item.tag());
    // In a stream opened by someone else, naming the action and closing the stream are left to
    // whoever opened it.
    if (!opened) return;
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kActionName);
    endingAnUndoStream();
}

void KRSegmentedInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "newEntrySelected:") {
        // A sender of another kind is ignored, as is an unknown action.
        if (auto* control = dynamic_cast<platform::SegmentedControl*>(&sender)) newEntrySelected(*control);
    } else if (action == "selectedThroughContextMenu:") {
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) selectedThroughContextMenu(*item);
    }
}

bool KRSegmentedInputController::answersOperation(const std::string& operation) const {
    return operation == "setTag:" || KRInputController::answersOperation(operation);
}

bool KRSegmentedInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation == "setTag:") {
        // An argument that is not a number changes nothing, yet the operation still counts as
        // handled and is not passed to the base class.
        if (argument.isNumber()) setTag(QXTruncateToInt32(argument.asReal(), "Segment tag"));
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
