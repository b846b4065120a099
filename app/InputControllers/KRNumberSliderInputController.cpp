/*
 * Holds a number between two bounds together with its display text and reports changes to the rest
 * of the program. User-level changes come through setNumberRecordUndo, which stores the old value,
 * hands the work to setDoubleValue and then broadcasts. Undo steps are stored under an operation
 * name that performOperation looks up in a static table, so the name and the table key must match.
 */
#include "app/InputControllers/KRNumberSliderInputController.h"

#include <algorithm>
#include <cmath>

#include "app/Utilities/Dependency/KROperationTable.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
std::string valueText(double value) { return VQNumberFormatter::createWithSignificantDigits(3)->convertNumber(value); }
}  // namespace

// The value and text are stored as given: no clamping, and no text is made from the value if none
// is passed.
KRNumberSliderInputController::KRNumberSliderInputController(double minimum, double maximum, double value,
                                                             std::string valueString)
    : minSliderValue_(minimum), maxSliderValue_(maximum), currentSliderValue_(value),
      contentOfValue_(std::move(valueString)) {}

void KRNumberSliderInputController::setDoubleValue(double value) {
    if (!std::isfinite(value)) return;
    // std::clamp needs low <= high, so the bounds are sorted first; bounds 1 and 0 with value 1.7
    // give 1.
    currentSliderValue_ = std::clamp(value, std::min(minSliderValue_, maxSliderValue_),
                                     std::max(minSliderValue_, maxSliderValue_));
    contentOfValue_ = valueText(currentSliderValue_);
}

void KRNumberSliderInputController::setNumberRecordUndo(double value, bool recordUndo) {
    if (!std::isfinite(value)) return;
    // Must precede setDoubleValue, or the undo step would hold the new value.
    if (recordUndo) recordUndoWithMethodArgument("setNumber:", platform::PropertyList::real(currentSliderValue_));
    setDoubleValue(value);
    thisControllerChanged();
}

platform::PropertyList KRNumberSliderInputController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::real(currentSliderValue_);
}

void KRNumberSliderInputController::setFromPropertyList(const platform::PropertyList& value) {
    // A rejected value leaves number and text as they were.
    if (!value.isNumber() || !std::isfinite(value.asReal())) return;
    currentSliderValue_ = value.asReal();
    contentOfValue_ = valueText(currentSliderValue_);
}

namespace {
const KROperationTable<KRNumberSliderInputController>& sliderOperations() {
    static const KROperationTable<KRNumberSliderInputController> table{
        {"setNumber:", [](KRNumberSliderInputController& self, const platform::PropertyList& a) {
             self.setNumberRecordUndo(a.asReal(), true);
         }},
    };
    return table;
}
}  // namespace

bool KRNumberSliderInputController::answersOperation(const std::string& operation) const {
    return sliderOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRNumberSliderInputController::performOperation(const std::string& operation,
                                                     const platform::PropertyList& argument) {
    return sliderOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
