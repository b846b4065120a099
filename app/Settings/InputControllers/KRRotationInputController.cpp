/*
 * Keeps one angle and the dials that show it in step. A drag comes in through sliderChanged, a
 * program's change through setAngleRecordUndo, undo and redo through changeValueState, and a saved
 * value through setFromPropertyList. The first three store the angle, refresh the dials and then
 * broadcast; the last stores and refreshes only. The dials are held weakly while each dial points
 * back with a raw pointer, so whichever side goes first has to clear the link on the other.
 */
#include "app/Settings/InputControllers/KRRotationInputController.h"

#include <cmath>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr const char* kActionName = "Rotation Change";
}

// The dials' raw target pointers must be cleared here, or a later drag or the dial's own
// destructor would call into a destroyed input.
KRRotationInputController::~KRRotationInputController() { disconnectUI(); }

// The excepted dial is the one being dragged, which already stands at the new angle. Slots whose
// dial is gone are skipped.
void KRRotationInputController::showOnDials(const KRRotationInputView* except) {
    for (const auto& weak : views_)
        if (auto dial = weak.lock(); dial && dial.get() != except) dial->setAngle(currentAngle_);
}

// Registers the angle to go back to, not the new one: undo hands it to changeValueState through
// performOperation.
void KRRotationInputController::recordStep(double oldAngle) {
    recordUndoWithMethodArgument("changeValueState:", platform::PropertyList::real(oldAngle));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kActionName);
}

void KRRotationInputController::setAngleRecordUndo(double angle, bool recordUndo) {
    // Values out of range are dropped, not clamped: with the default range of -90 to 90, 120
    // leaves the angle as it was.
    if (!std::isfinite(angle) || angle < minAngle_ || angle > maxAngle_ || angle == currentAngle_) return;
    // Must come before the assignment, while currentAngle_ still holds the angle that undo
    // restores.
    if (recordUndo) recordStep(currentAngle_);
    currentAngle_ = angle;
    showOnDials();
    thisControllerChanged();
    if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
}

void KRRotationInputController::changeValueState(double angle) {
    if (angle == currentAngle_) return;
    // Registering the present angle before replacing it makes the opposite step. Undoing a change
    // from 0 to 30 calls this with 0 and registers 30, which redo then brings back.
    recordUndoWithMethodArgument("changeValueState:", platform::PropertyList::real(currentAngle_));
    currentAngle_ = angle;
    showOnDials();
    thisControllerChanged();
}

void KRRotationInputController::setSnap(bool snap) {
    snapTo15DegreeAngles_ = snap;
    if (auto dial = views_[0].lock()) dial->setSnap(snap);
}

// ---- Dials -----------------------------------------------------------------------------

void KRRotationInputController::setDial(int index, const std::shared_ptr<KRRotationInputView>& dial) {
    if (index < 0 || index >= kDials) return;
    // The old dial is released only if it still points here, since it may have been given to
    // another input meanwhile. A null dial just empties the slot.
    if (auto old = views_[static_cast<size_t>(index)].lock(); old && old->target() == this) old->setTarget(nullptr);
    views_[static_cast<size_t>(index)] = dial;
    if (!dial) return;
    dial->setTarget(this);
    dial->setMinAngleMaxAngle(minAngle_, maxAngle_);
    dial->setAngle(currentAngle_);
}

std::shared_ptr<KRRotationInputView> KRRotationInputController::dial(int index) const {
    return index >= 0 && index < kDials ? views_[static_cast<size_t>(index)].lock() : nullptr;
}

void KRRotationInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRRotationInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    for (int i = 0; i < kDials; ++i) {
        // The local pointer keeps the dial alive between the two slots. setDial then redirects its
        // target here and gives it this input's range and angle. An empty slot in the source
        // leaves the dial in the same slot here untouched.
        std::shared_ptr<KRRotationInputView> d = from->views_[static_cast<size_t>(i)].lock();
        from->views_[static_cast<size_t>(i)].reset();
        if (d) setDial(i, d);
    }
}

void KRRotationInputController::disconnectUI() {
    for (auto& weak : views_) {
        if (auto dial = weak.lock(); dial && dial->target() == this) dial->setTarget(nullptr);
        weak.reset();
    }
}

bool KRRotationInputController::hasConnectedUI() const {
    for (const auto& weak : views_)
        if (weak.lock()) return true;
    return false;
}

void KRRotationInputController::dialWentAway(KRRotationInputView& dial) {
    // A dial calls this from its destructor, when its weak pointer has already expired and lock()
    // gives null. The expired() test is therefore what clears its slot; the address comparison
    // serves a dial that is still alive.
    for (auto& weak : views_)
        if (weak.lock().get() == &dial || weak.expired()) weak.reset();
}

// ---- The drag --------------------------------------------------------------------------------

void KRRotationInputController::sliderChanged(KRRotationInputView& sender) {
    if (documentIsReadOnly()) {
        // The dial has already turned by itself, so a refused change has to put it back to the
        // stored angle.
        sender.setAngle(currentAngle_);
        return;
    }
    const double a = sender.currentAngle();
    KRDocumentLink* doc = document();
    if (a == currentAngle_) {
        if (doc) doc->fireAnimationTimerIfNeeded(this);
        return;
    }
    // A locked owner keeps the angle, as every input does.
    if (!allowChangeToUI()) {
        sender.setAngle(currentAngle_);
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        return;
    }
    // Taken before the assignment below and captured by value, because currentAngle_ holds a newer
    // angle by the time the scheduled call runs.
    const double old = currentAngle_;
    scheduleEndOfGesture(
        [old](KRInputController& self) { static_cast<KRRotationInputController&>(self).mouseWasReleased(old); });
    currentAngle_ = a;
    showOnDials(&sender);
    // Set around the broadcast alone and lowered again before the redraw.
    KRDependencyBase::setShouldExpectChanges(true);
    thisControllerChanged();
    KRDependencyBase::setShouldExpectChanges(false);
    if (doc) doc->updateGraphicNowIfNeeded();
}

bool KRRotationInputController::gestureGoesOn() const {
    for (const auto& weak : views_)
        if (auto dial = weak.lock(); dial && dial->isTracking()) return true;
    return false;
}

void KRRotationInputController::mouseWasReleased(double oldAngle) {
    startingAnUndoStream();
    // currentAngle_ is already the final angle here, so only the old one is recorded; the step
    // gets its own undo stream.
    recordStep(oldAngle);
    endingAnUndoStream();
}

// ---- Saved form and undo ------------------------------------------------------------------

platform::PropertyList KRRotationInputController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::real(currentAngle_);
}

void KRRotationInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isNumber() || !std::isfinite(value.asReal())) return;
    currentAngle_ = value.asReal();
    showOnDials();
}

bool KRRotationInputController::answersOperation(const std::string& operation) const {
    return operation == "changeValueState:" || KRInputController::answersOperation(operation);
}

bool KRRotationInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The name must match the one that recordStep and changeValueState register, or undo would not
    // find its way back. An argument that is no number changes nothing but still counts as
    // handled.
    if (operation == "changeValueState:") {
        if (argument.isNumber()) changeValueState(argument.asReal());
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
