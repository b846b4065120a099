/*
 * Holds a function's named constant as a number input plus an optional row of text fields. The
 * constructor wires the number input and takes over the command's document; the row is built
 * later, when containingView is called. The number lives in the input and not in the row, so
 * number() works with or without a view. Clearing the view therefore leaves the name and the
 * number input in place, and the row can be built again.
 */
#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/TextField.h"

KRFunctionSingleConstant::Ptr KRFunctionSingleConstant::initWithNameForCommand(const std::string& name,
                                                                               KRFunctionCommand* command) {
    return std::make_shared<KRFunctionSingleConstant>(name, command);
}

// The command is held as a plain pointer, so this object does not keep it alive.
KRFunctionSingleConstant::KRFunctionSingleConstant(std::string name, KRFunctionCommand* command)
    : theName_(std::move(name)), fcnCommand_(command), numberField_(std::make_shared<KRNumberInputController>("1")) {
    setUsedInside(command);
    connectWithName(numberField_, std::string("Number"));
    // A null command is accepted, and the constant then starts without a document.
    if (command) setDocument(command->document());
}

KRFunctionSingleConstant::~KRFunctionSingleConstant() = default;

double KRFunctionSingleConstant::number() {
    return numberField_->number().value_or(std::numeric_limits<double>::quiet_NaN());
}

// Uses the same connection name as the constructor, which is also the key the number is saved
// under.
void KRFunctionSingleConstant::finishConnections() { connectWithName(numberField_, std::string("Number")); }

void KRFunctionSingleConstant::setDocument(KRDocumentLink* document) {
    numberField_->setDocument(document);
    KRInputController::setDocument(document);
    // Setting none drops the link to the number; a document brings it back.
    if (document) connectAsSupplier(numberField_.get());
}

platform::PropertyList KRFunctionSingleConstant::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = KRInputController::propertyList(context);
    list.set("Name", platform::PropertyList::string(theName_));
    return list;
}

bool KRFunctionSingleConstant::answersEntryOperation(VQEntryOperation operation) const {
    // Operations outside this list are answered with false, without asking a base class.
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::ViewExists ||
           operation == VQEntryOperation::ClearView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList || operation == VQEntryOperation::RemoveAllConnections;
}

bool KRFunctionSingleConstant::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || KRInputController::answers(question);
}

VQBoundingRange KRFunctionSingleConstant::sliderRangeAround(double v) {
    // NaN from number() ends here too, so text that does not evaluate still gives a usable slider.
    // A value of 2 skips this line and gives -0.6 to 6.
    if (!std::isfinite(v) || v == 0) return VQBoundingRangeCreate(-2, 2);
    return VQBoundingRangeCreate(-0.3 * v, 3 * v);
}

VQBoundingRange KRFunctionSingleConstant::rangeOfSliderFor(KRNumberInputController&) { return sliderRangeAround(number()); }

// ---- the row ----

void KRFunctionSingleConstant::containingView() {
    // An existing row is kept, so repeated calls do not replace the fields in use.
    if (view_) return;
    view_ = std::make_shared<platform::View>();
    titleField_ = std::make_shared<platform::TextField>();
    titleField_->setStringValue(theName_ + ":");
    numberField_->setField(std::make_shared<platform::TextField>());
}

void KRFunctionSingleConstant::disconnectUI() {
    numberField_->disconnectUI();
    view_.reset();
    titleField_.reset();
}

void KRFunctionSingleConstant::clearView() {
    if (view_) disconnectUI();
}
