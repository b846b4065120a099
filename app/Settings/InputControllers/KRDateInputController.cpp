/*
 * Holds an instant in secondsInDate_ and mirrors it in a picker it does not own. Steps of the
 * picker arrive through performAction() and dateChanged(), which stores the value at once and
 * schedules mouseWasReleased() to record the undo step afterwards. That step names "changeDate:",
 * which comes back through performOperation() to changeDate().
 */
#include "app/Settings/InputControllers/KRDateInputController.h"

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The picker was given this object as a raw pointer and can outlive it, so the target must be
// cleared here.
KRDateInputController::~KRDateInputController() { disconnectUI(); }

void KRDateInputController::show() {
    if (auto picker = datePicker_.lock()) picker->setDateValue(secondsInDate_);
}

void KRDateInputController::setTimeInSecondsNoNotification(double seconds) {
    secondsInDate_ = seconds;
    show();
}

void KRDateInputController::setNumber(double seconds) {
    setTimeInSecondsNoNotification(seconds);
    if (hasClients()) thisControllerChanged();
}

void KRDateInputController::changeDate(double seconds) {
    // The present value is recorded before it is overwritten. Going from 100 to 200 records 100;
    // undoing runs changeDate(100), which records 200 in turn and so provides the redo.
    recordUndoWithMethodArgument("changeDate:", platform::PropertyList::real(secondsInDate_));
    setNumber(seconds);
}

// ---- The picker ------------------------------------------------------------------

void KRDateInputController::setDatePicker(const std::shared_ptr<platform::DatePicker>& picker) {
    datePicker_ = picker;
    if (!picker) return;
    picker->setTarget(this);
    picker->setAction("dateChanged:");
    picker->setTimeZone("GMT");
    picker->setCalendar("gregorian");
    secondsInDate_ = picker->dateValue();
}

void KRDateInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDateInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Locked before the other input's link is dropped. With that link gone, a later disconnectUI()
    // of the other input cannot clear the target set here.
    std::shared_ptr<platform::DatePicker> picker = from->datePicker_.lock();
    from->datePicker_.reset();
    datePicker_ = picker;
    if (!picker) return;
    picker->setTarget(this);
    picker->setAction("dateChanged:");
    // Here the picker takes this input's value; in setDatePicker() the input takes the picker's.
    show();
}

void KRDateInputController::disconnectUI() {
    if (auto picker = datePicker_.lock())
        if (picker->target() == this) picker->setTarget(nullptr);
    datePicker_.reset();
}

std::shared_ptr<platform::Window> KRDateInputController::window() const {
    auto picker = datePicker_.lock();
    return picker ? picker->window() : nullptr;
}

// ---- The drag cycle ----------------------------------------------------------------

void KRDateInputController::dateChanged(platform::DatePicker& sender) {
    const double a = sender.dateValue();
    KRDocumentLink* doc = document();
    // A step that ends on the stored value records no undo and tells no client.
    if (a == secondsInDate_) {
        if (doc) doc->fireAnimationTimerIfNeeded(this);
        return;
    }
    // The edit cycle of every input: a read-only document or a locked owner
    // keeps the value, and the picker shows it again.
    if (documentIsReadOnly()) {
        show();
        return;
    }
    if (!allowChangeToUI()) {
        show();
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        return;
    }
    // Copied into the closure because secondsInDate_ is overwritten just below, before the gesture
    // ends.
    const double old = secondsInDate_;
    scheduleEndOfGesture(
        [old](KRInputController& self) { static_cast<KRDateInputController&>(self).mouseWasReleased(old); });
    // Stored before the clients are told, so that they read the new value. The picker already
    // shows it and needs no show().
    secondsInDate_ = a;
    if (doc) doc->fireAnimationTimerIfNeeded(this);
    if (hasClients()) thisControllerChanged();
    if (doc) doc->updateGraphicNowIfNeeded();
}

void KRDateInputController::mouseWasReleased(double oldValue) {
    startingAnUndoStream();
    // The new value is already in place, so the old one is passed in. A change from 0 to 86400
    // records 0.
    recordUndoWithMethodArgument("changeDate:", platform::PropertyList::real(oldValue));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Date Change");
    endingAnUndoStream();
}

void KRDateInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "dateChanged:") return;
    if (auto* picker = dynamic_cast<platform::DatePicker*>(&sender)) dateChanged(*picker);
}

// ---- Saved form and undo ---------------------------------------------------------------

platform::PropertyList KRDateInputController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::dictionary({{"Seconds", platform::PropertyList::real(secondsInDate_)}});
}

void KRDateInputController::setFromPropertyList(const platform::PropertyList& value) {
    const platform::PropertyList* s = value.get("Seconds");
    if (s && s->isNumber()) setTimeInSecondsNoNotification(s->asReal());
}

bool KRDateInputController::answersOperation(const std::string& operation) const {
    return operation == "changeDate:" || KRInputController::answersOperation(operation);
}

bool KRDateInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation == "changeDate:") {
        // An argument that is not a number leaves the date alone, yet the operation still counts
        // as handled.
        if (argument.isNumber()) changeDate(argument.asReal());
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
