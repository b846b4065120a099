/*
 * Holds what the kinds of expression line share: creation from a saved type, the name and keyed
 * inputs, saving and loading, and the row with its value field. A kind adds its inputs in its
 * constructor, and the list in inputs_ then drives linking, lookup and the property list alike.
 * Changes clear valueOfVariable_, the kind's computeValue fills it again, and updateDisplayedValue
 * copies it into the field. Views are made on request and can be dropped and rebuilt without
 * touching the number.
 */
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression_Base.h"

#include <cmath>

#include "app/Model/Variables/KRVariable.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpressionLines.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::shared_ptr<KRParameterNumberFromExpression_Base> KRParameterNumberFromExpression_Base::createForType(
    const std::string& type, KRDocumentLink* document) {
    std::shared_ptr<KRParameterNumberFromExpression_Base> line;
    // Each text must equal what the type method of that class returns, since propertyList writes
    // that text as "Type". A new kind needs a branch here, or its saved lines give a null pointer
    // on loading.
    if (type == "Column") line = std::make_shared<KRParameterNumberFromExpression_Column>();
    else if (type == "Column Length") line = std::make_shared<KRParameterNumberFromExpression_ColumnLength>();
    else if (type == "Column row value") line = std::make_shared<KRParameterNumberFromExpression_RowFromColumn>();
    else if (type == "Command") line = std::make_shared<KRParameterNumberFromExpression_Command>();
    else if (type == "Expression") line = std::make_shared<KRParameterNumberFromExpression_Expression>();
    else if (type == "Integral") line = std::make_shared<KRParameterNumberFromExpression_Integral>();
    if (line) line->setDocument(document);
    return line;
}

void KRParameterNumberFromExpression_Base::convertNumberPutInto(std::optional<double> number, platform::TextField* field) {
    if (!field) return;
    std::string text;
    if (number) {
        // The size limit keeps the cast to int64_t in range and stays below 2^53, where a double
        // still holds every integer. So 3.0 becomes "3" and 0.5 goes to the formatter. NaN fails
        // the first test and infinity the second, so both reach the formatter as well.
        if (*number == std::floor(*number) && std::fabs(*number) < 9e15)
            text = std::to_string(static_cast<int64_t>(*number));
        else {
            static const auto formatter = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true);
            text = formatter->convertNumber(*number);
        }
    }
    if (field->stringValue() != text) field->setStringValue(text);
}

void KRParameterNumberFromExpression_Base::convertDatePutInto(double secondsSince1970, platform::TextField* field) {
    if (!field) return;
    const std::string text = VQNumberFormatter::convertFromDate(secondsSince1970);
    if (field->stringValue() != text) field->setStringValue(text);
}

KRParameterNumberFromExpression_Base::KRParameterNumberFromExpression_Base()
    : name_(std::make_shared<KRTextInputController>("a")) {}

std::string KRParameterNumberFromExpression_Base::lineName() const { return name_->stringValue(); }

// Keys must be unique within a line and must not be "Name" or "Type". Lookup tests the name input
// first and then takes the first match, while saving writes a later equal key over the earlier
// entry.
void KRParameterNumberFromExpression_Base::addInput(const std::string& key, std::shared_ptr<KRInputController> input) {
    inputs_.emplace_back(key, std::move(input));
}

std::vector<KRInputController*> KRParameterNumberFromExpression_Base::lineInputs() const {
    // The name input comes first, then the kind's inputs in the order they were added. The
    // pointers are borrowed; the line keeps ownership.
    std::vector<KRInputController*> out{name_.get()};
    for (const auto& [key, input] : inputs_) out.push_back(input.get());
    return out;
}

// The inverse of targetForName: it gives the key for an input, or an empty text for an object that
// is not an input of this line.
std::string KRParameterNumberFromExpression_Base::nameForTarget(const KRDependencyBase& target) const {
    if (&target == name_.get()) return "Name";
    for (const auto& [key, input] : inputs_)
        if (input.get() == &target) return key;
    return "";
}

KRDependencyBase* KRParameterNumberFromExpression_Base::targetForName(const std::string& key) const {
    if (key == "Name") return name_.get();
    for (const auto& [k, input] : inputs_)
        if (k == key) return input.get();
    return nullptr;
}

void KRParameterNumberFromExpression_Base::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Cleared before the base class runs, so anything that call sets off finds no outdated number.
    valueOfVariable_.reset();
    KRSchemeLine::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterNumberFromExpression_Base::containingView() {
    // The field is made once and kept, but its text is refreshed at each call.
    if (!valueField_) valueField_ = std::make_shared<platform::TextField>();
    updateDisplayedValue();
}

void KRParameterNumberFromExpression_Base::disconnectUI() {
    // Field and row go together. viewExists looks at the row alone, and containingListView builds
    // both again on the next request.
    valueField_.reset();
    row_.reset();
}

std::shared_ptr<platform::View> KRParameterNumberFromExpression_Base::containingListView() {
    if (row_) return row_;
    row_ = std::make_shared<platform::View>();
    // As wide as the variable's own row, inside the definitions pane.
    row_->setFrameSize(KRVariable::kRowWidth, rowHeight());
    containingView();
    return row_;
}

bool KRParameterNumberFromExpression_Base::answersEntryOperation(VQEntryOperation operation) const {
    // These four are the operations this class overrides itself; the rest are left to the base
    // class.
    return operation == VQEntryOperation::ViewExists || operation == VQEntryOperation::ClearView ||
           operation == VQEntryOperation::DraggingTypes || operation == VQEntryOperation::NameToDrag ||
           KRSchemeLine::answersEntryOperation(operation);
}

std::string KRParameterNumberFromExpression_Base::dragTypeFor(KRDocumentLink* document) {
    // The serial number makes the type differ between documents: number 12 gives
    // "KRNumberExpressionLine-12". Lines without a document share the ending 0.
    return "KRNumberExpressionLine-" + std::to_string(document ? document->documentSerialNumber() : 0);
}

void KRParameterNumberFromExpression_Base::updateDisplayedValue() {
    if (!valueField_) return;
    // The date form needs a number to convert. A date line without one takes the other branch,
    // which empties the field.
    if (variableIsDate() && valueOfVariable_) convertDatePutInto(*valueOfVariable_, valueField_.get());
    else convertNumberPutInto(valueOfVariable_, valueField_.get());
}

platform::PropertyList KRParameterNumberFromExpression_Base::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = platform::PropertyList::dictionary();
    // "Type" is what createForType needs to pick the class before the remaining keys can be read
    // back.
    dict.set("Type", platform::PropertyList::string(type()));
    dict.set("Name", name_->propertyList(context));
    for (const auto& [key, input] : inputs_) dict.set(key, input->propertyList(context));
    return dict;
}

void KRParameterNumberFromExpression_Base::fillFromPropertyList(const platform::PropertyList& value) {
    // Anything but a dictionary leaves the line untouched. A missing key leaves that input as it
    // is, and "Type" is not read because the line already has its kind.
    if (!value.isDictionary()) return;
    if (const platform::PropertyList* name = value.get("Name")) name_->setFromPropertyList(*name);
    for (const auto& [key, input] : inputs_)
        if (const platform::PropertyList* saved = value.get(key)) input->setFromPropertyList(*saved);
    // The number was computed from the former inputs, so it must not outlive them.
    valueOfVariable_.reset();
}
