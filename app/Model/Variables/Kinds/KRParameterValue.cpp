/*
 * Turns a typed expression into a number and keeps the text, the parsed expression, its error and
 * the number in step. The text leads: storeText parses and evaluates it, and setters that start
 * from a number first convert that number to text. Around this step the setters record the old
 * state for undo, show the text in the field, check validity and notify dependents. Undo states
 * and saved dictionaries are restored from their text as well.
 */
#include "app/Model/Variables/Kinds/KRParameterValue.h"

#include <cmath>
#include <limits>

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {
// Operations started by name always pass true for recordUndo. The name changeValueState: is also
// used by the undo records below and must match them.
const KROperationTable<KRParameterValue>& operations() {
    static const KROperationTable<KRParameterValue> table{
        {"changeValueState:", [](KRParameterValue& p, const platform::PropertyList& a) { p.changeValueState(a); }},
        {"setNumber:recordUndo:", [](KRParameterValue& p, const platform::PropertyList& a) { p.setNumberRecordUndo(a.asReal(), true); }},
        {"setDate:recordUndo:", [](KRParameterValue& p, const platform::PropertyList& a) { p.setDateRecordUndo(a.asReal(), true); }},
        {"setString:recordUndo:", [](KRParameterValue& p, const platform::PropertyList& a) { p.setStringRecordUndo(a.asString(), true); }},
    };
    return table;
}

// 15 significant digits, trailing zeros dropped.
std::string numberText(double value) { return VQNumberFormatter::createWithSignificantDigits(15)->convertNumber(value); }
}  // namespace

std::shared_ptr<KRParameterValue> KRParameterValue::createValueFor(KRDocumentLink* document) {
    auto value = std::make_shared<KRParameterValue>();
    value->setDocument(document);
    return value;
}

std::string KRParameterValue::description() const {
    return "Parameter value \"" + name() + "\", content = \"" + contentOfValue_ +
           "\", value = " + (valueOfVariable_ ? numberText(*valueOfVariable_) : std::string("(null)"));
}

// Decided by the text and not by the number, so the same number can be a date or not depending on
// how it is written.
bool KRParameterValue::isDate() const { return VQExpressionValue::isADate(contentOfValue_); }

double KRParameterValue::valueOfVariable() const {
    // NaN stands for "no number" to callers; inside the class the optional itself is tested.
    return valueOfVariable_.value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<std::string> KRParameterValue::whyIsThisInvalid() const {
    // A parse error comes first. The second case is a text that parses but does not evaluate to a
    // number, and only then does the base class give its reason.
    if (errorWhenParsingExpression_) return errorWhenParsingExpression_;
    if (!valueOfVariable_) return std::string("Could not evaluate the value expression, unknown constant");
    return KRParameterController::whyIsThisInvalid();
}

// ---- evaluation -------------------------------------------------------------------------

void KRParameterValue::storeText(const std::string& text) {
    contentOfValue_ = text;
    // Marks that a text exists, even an empty one, so that finishConnections does not replace it
    // with "0".
    contentWasSet_ = true;
    updateExpressionAndValue();
}

void KRParameterValue::updateExpressionAndValue() {
    VQExpressionErrorHandler handler;
    // Parsing supplies the expression and the error text, while the number comes from a separate
    // evaluation of the same text below. A text can therefore have no error and still no number.
    valueExpression_ = VQExpression::createFromStringErrorHandler(contentOfValue_, &handler);
    if (valueExpression_)
        errorWhenParsingExpression_.reset();
    else
        errorWhenParsingExpression_ = handler.errorString();
    VQExprValue result = VQExpression::evaluateNumberFromString(contentOfValue_);
    if (result.isNumber())
        valueOfVariable_ = result.doubleValue();
    else
        valueOfVariable_.reset();
}

void KRParameterValue::showText() {
    if (valueField_) valueField_->setStringValue(contentOfValue_);
}

void KRParameterValue::recordState(bool recordUndo) {
    // Callers must do this before they touch the text, because the state is read here.
    if (recordUndo) recordUndoWithSelectorArgument("changeValueState:", currentValueState());
}

// ---- setters ------------------------------------------------------------------------------

void KRParameterValue::setValue(const std::optional<std::string>& text) {
    std::string newText = text.value_or(std::string());
    // The flag lets the very first text through even when it is empty and so equals the initial
    // content.
    if (contentWasSet_ && newText == contentOfValue_) return;
    contentOfValue_ = newText;
    showText();
    storeText(newText);
    // The two branches exclude each other, so a change is announced by one route at most. Without
    // a true answer from validityCheck, an invalid variable tells nobody.
    if (validityCheck()) {
        if (hasClients()) thisControllerChanged();
    } else if (isValid()) {
        notifyValueChanged();
    }
}

void KRParameterValue::setValueStringRecordUndo(const std::string& text, bool recordUndo) {
    recordState(recordUndo);
    setValue(text);
}

void KRParameterValue::setNumberStringRecordUndo(const std::string& text, bool recordUndo) {
    recordState(recordUndo);
    contentOfValue_ = text;
    showText();
    storeText(text);
    if (!validityCheck() && isValid()) notifyValueChanged();
    // Steps that record no undo leave the action name alone.
    if (recordUndo) setActionName("Value Change");
}

void KRParameterValue::setNumber(double number) {
    // Holds only until storeText evaluates the text. The number kept in the end is the one its 15
    // digits give: one third becomes 0.333333333333333.
    valueOfVariable_ = number;
    contentOfValue_ = numberText(number);
    showText();
    storeText(contentOfValue_);
    updateValidity();
    notifyValueChanged();
}

void KRParameterValue::setNumberRecordUndo(double number, bool recordUndo) {
    recordState(recordUndo);
    setNumber(number);
}

void KRParameterValue::setDoubleValue(double value) {
    // Compares numbers, not texts: with "2*3" in the field, setting 6 returns here and the
    // expression survives. NaN equals nothing, so it always goes on.
    if (valueOfVariable_ && *valueOfVariable_ == value) return;
    contentOfValue_ = numberText(value);
    showText();
    storeText(contentOfValue_);
    updateValidity();
    if (isValid()) notifyValueChanged();
}

void KRParameterValue::setDateRecordUndo(double seconds, bool recordUndo) {
    recordState(recordUndo);
    valueOfVariable_ = seconds;
    // The date takes the way through its text too; storeText reads the number back from what is
    // written here.
    contentOfValue_ = VQNumberFormatter::convertFromDate(seconds);
    showText();
    storeText(contentOfValue_);
    updateValidity();
    notifyValueChanged();
}

platform::PropertyList KRParameterValue::currentValueState() const {
    platform::PropertyList state = platform::PropertyList::dictionary();
    // Missing as long as no text was ever set; setValueState then restores an empty text.
    if (contentWasSet_) state.set("Value String", platform::PropertyList::string(contentOfValue_));
    if (valueOfVariable_) state.set("Value", platform::PropertyList::real(*valueOfVariable_));
    return state;
}

void KRParameterValue::setValueState(const platform::PropertyList& state) {
    const platform::PropertyList* text = state.get("Value String");
    contentOfValue_ = text && text->isString() ? text->asString() : std::string();
    showText();
    storeText(contentOfValue_);
    if (!validityCheck() && isValid()) notifyValueChanged();
}

void KRParameterValue::changeValueState(const platform::PropertyList& state) {
    // Recording the present state before switching lets the same operation serve undo and redo.
    recordUndoWithSelectorArgument("changeValueState:", currentValueState());
    setValueState(state);
}

void KRParameterValue::valueChanged(platform::TextField& field) {
    if (!acceptUserEdit(field, contentOfValue_)) return;
    insideUndoStream([&] {
        recordUndoWithSelectorArgument("changeValueState:", currentValueState());
        // The field is not rewritten, since the text has just come from it. The undo state above
        // must be taken first.
        storeText(field.stringValue());
        validityCheck();
        if (hasClients()) thisControllerChanged();
        if (KRDocumentLink* doc = document()) doc->parameterValueChanged(this);
        // Only a parse error raises the alert. A text that parses but yields no number removes an
        // earlier alert like a valid one does.
        if (!isValid() && errorWhenParsingExpression_)
            KRFloatingAlert::createAlertWithStringForView(*errorWhenParsingExpression_, &field);
        else
            KRFloatingAlert::removeAlert();
        setActionName("Value Change");
    });
}

bool KRParameterValue::commitEditing() {
    if (valueField_) valueChanged(*valueField_);
    return KRParameterController::commitEditing();
}

// ---- the pop-up slider ---------------------------------------------------------------------

VQBoundingRange KRParameterValue::floatingSliderRange() const {
    double v = valueOfVariable();
    // NaN and infinity are treated as 0 and so get the range -1 to 1.
    if (!std::isfinite(v)) v = 0;
    if (v == 0) return VQBoundingRangeCreate(-1, 1);
    // Puts the current value in the middle: 5 gives -5 to 15.
    return VQBoundingRangeCreate(-v, 3 * v);
}

// Lists the questions this class answers for the slider; all others count as unanswered.
bool KRParameterValue::answersSliderQuestion(Question question) const {
    switch (question) {
        case Question::AllowChangeToUI:
        case Question::RangeForPopUpSlider:
        case Question::CurrentValueForSlider:
        case Question::ValueForSliderRangeProposedValue:
        case Question::SliderNewValueFirstTime:
        case Question::Document:
        case Question::AllowPopUpSlider:
            return true;
        default:
            return false;
    }
}

void KRParameterValue::sliderNewValueFirstTime(KRSliderPopUp&, double value, bool firstTime) {
    // The first step of a drag doubles as the undo flag, so a whole drag makes one undo record,
    // holding the value from before it.
    setNumberStringRecordUndo(numberText(value), firstTime);
}

void KRParameterValue::endedSliderChange() { KRSliderPopUp::updateSequence(document()); }

// ---- set-up, row and saving -------------------------------------------------------------------

void KRParameterValue::finishConnections() {
    KRParameterController::finishConnections();
    // A value that has a text keeps it when it is attached again.
    if (valueField_)
        storeText(valueField_->stringValue());
    else if (!contentWasSet_)
        storeText("0");
    // Comes last, when the text has been evaluated.
    updateValidity();
}

void KRParameterValue::containingView() {
    // Read before the base call, which may create the view. A field is made only for a new view
    // that has none yet.
    bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !valueField_) connectValueField(std::make_shared<platform::TextField>());
}

void KRParameterValue::connectValueField(const std::shared_ptr<platform::TextField>& field) {
    valueField_ = field;
    if (!field) return;
    field->setTarget(this);
    field->setAction("valueChanged:");
    field->setDelegate(this);
    // finishConnections reads the text back from the field, so filling it here keeps the stored
    // text.
    field->setStringValue(contentOfValue_);
}

void KRParameterValue::disconnectAsTargetFor(platform::ActionSender& control) {
    if (!valueField_ || valueField_.get() != &control) return;
    valueField_->setTarget(nullptr);
    // Cleared only while it is still this object; another delegate stays.
    if (valueField_->delegate() == this) valueField_->setDelegate(nullptr);
}

void KRParameterValue::disconnectUI() {
    // The field may outlive this reference, so its pointers to this object are cleared before it
    // is released.
    if (valueField_) disconnectAsTargetFor(*valueField_);
    valueField_.reset();
    KRParameterController::disconnectUI();
}

platform::PropertyList KRParameterValue::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRParameterController::propertyList(context);
    // Written even when empty, whereas the number below is saved only if there is one.
    dict.set("Value", platform::PropertyList::string(contentOfValue_));
    if (valueOfVariable_) dict.set("Exact Value", platform::PropertyList::real(*valueOfVariable_));
    return dict;
}

void KRParameterValue::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    const platform::PropertyList* text = dictionary.get("Value");
    // The number is always taken from the text; "Exact Value" is not read.
    storeText(text && text->isString() ? text->asString() : std::string());
    // A field connected before loading would otherwise go on showing the old text.
    showText();
    updateValidity();
}

void KRParameterValue::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "valueChanged:") {
        // A sender of another kind is ignored, yet the action is not passed on to the base class.
        if (auto* field = dynamic_cast<platform::TextField*>(&sender)) valueChanged(*field);
        return;
    }
    KRParameterController::performAction(action, sender);
}

bool KRParameterValue::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRParameterController::answersOperation(operation);
}

bool KRParameterValue::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The table comes first; the base class runs only if the table did not perform the operation.
    return operations().perform(*this, operation, argument) ||
           KRParameterController::performOperation(operation, argument);
}
