/*
 * Changes, saves and restores one instant, and replays its undo steps through the same recording
 * setter, so undoing leaves a step for redo.
 */
#include "app/InputControllers/KRDateInputController.h"

void KRDateInputController::setTimeInSecondsRecordUndo(double seconds, bool recordUndo) {
    // Setting an equal value leaves no undo step and sends no notice.
    if (seconds == timeInSeconds_) return;
    // Recorded before the assignment because the step must hold the old value: going from 10 to 20
    // records 10, and undoing that records 20.
    if (recordUndo) recordUndoWithMethodArgument("setTimeInSeconds:", platform::PropertyList::real(timeInSeconds_));
    timeInSeconds_ = seconds;
    thisControllerChanged();
}

platform::PropertyList KRDateInputController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::dictionary({{"Seconds", platform::PropertyList::real(timeInSeconds_)}});
}

void KRDateInputController::setFromPropertyList(const platform::PropertyList& value) {
    const platform::PropertyList* s = value.get("Seconds");
    if (s && s->isNumber()) timeInSeconds_ = s->asReal();
}

bool KRDateInputController::answersOperation(const std::string& operation) const {
    return operation == "setTimeInSeconds:" || KRInputController::answersOperation(operation);
}

bool KRDateInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation == "setTimeInSeconds:") {
        setTimeInSecondsRecordUndo(argument.asReal(), true);
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
