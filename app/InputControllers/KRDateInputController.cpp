#include "app/InputControllers/KRDateInputController.h"

void KRDateInputController::setTimeInSecondsRecordUndo(double seconds, bool recordUndo) {
    if (seconds == timeInSeconds_) return;
    if (recordUndo) recordUndoWithMethodArgument("setTimeInSeconds:", PropertyList::real(timeInSeconds_));
    timeInSeconds_ = seconds;
    thisControllerChanged();
}

PropertyList KRDateInputController::propertyList(const PropertyList&) {
    return PropertyList::dictionary({{"Seconds", PropertyList::real(timeInSeconds_)}});
}

void KRDateInputController::setFromPropertyList(const PropertyList& value) {
    const PropertyList* s = value.get("Seconds");
    if (s && s->isNumber()) timeInSeconds_ = s->asReal();
}

bool KRDateInputController::answersOperation(const std::string& operation) const {
    return operation == "setTimeInSeconds:" || KRInputController::answersOperation(operation);
}

bool KRDateInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    if (operation == "setTimeInSeconds:") {
        setTimeInSecondsRecordUndo(argument.asReal(), true);
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
