/*
 * Turns the text of a formula into an expression with only the variable left to evaluate, and
 * keeps the text fields in step with it. An edited text is stored, parsed by updateExpressions()
 * and announced with thisControllerChanged(); its names get their values only when expression() or
 * updateValidity() next needs them. expressionUpToDate_ joins the two halves: a new parse, another
 * variable or a changed value clears it, and recomputeExpressionToReturn() sets it.
 * problemWithText() walks the same rules again to word the reason for a failure, so the two must
 * change together.
 */
#include "app/Settings/InputControllers/KRFunctionInputController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRInputSupport;

const std::string KRFunctionInputController::kDefaultVariable = "x";

KRFunctionInputController::KRFunctionInputController(const std::string& text) : stringInField_(text) {
    updateExpressions();
}

KRFunctionInputController::~KRFunctionInputController() {
    // viewListener_ is a plain pointer, so the document must still exist here unless setDocument()
    // has moved this controller off it.
    if (viewListener_) viewListener_->removeListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
    disconnectUI();
    connectToMiniField(nullptr);
}

// The parse does not depend on the variable, so only the replaced expression goes stale. With the
// variable t, "x*t" now needs a value for x.
void KRFunctionInputController::setUnknownVariable(const std::optional<std::string>& name) {
    unknown_ = name;
    expressionUpToDate_ = false;
}

// The flag is also set when the result is null, so an invalid formula is not worked out again on
// each call.
VQExpression::Ptr KRFunctionInputController::expression() {
    if (!expressionUpToDate_) recomputeExpressionToReturn();
    return expressionToReturn_;
}

void KRFunctionInputController::updateExpressions() {
    expressionFromString_ = VQExpression::createFromString(stringInField_);
    // A parse without entries counts as no formula, so expression() then gives null.
    if (expressionFromString_ && expressionFromString_->numberOfEntries() == 0) expressionFromString_.reset();
    setUnknownsFrom(expressionFromString_.get());
    expressionUpToDate_ = false;
}

// The value of a name other than the variable: a numeric variable of the
// document, else what the owner supplies (when asked for one).
std::optional<double> KRFunctionInputController::valueOfName(const std::string& name, bool needValue) {
    // The document is asked first, so its numeric variable hides a name of the owner's.
    if (KRDocumentLink* doc = document())
        if (auto v = doc->valueForParameter(name)) return v;
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::FunctionInputAllowVariable);
    if (!o || !o->functionInputAllowVariable(*this, name)) return std::nullopt;
    // Here 0.0 only says that the name is allowed; a caller passing false may test for a value but
    // must not use it.
    if (!needValue) return 0.0;
    KRInputOwner* values = ownerAnswering(KROwnerQuestion::FunctionInputValueFor);
    return values ? values->functionInputValueFor(*this, name) : std::nullopt;
}

std::optional<std::string> KRFunctionInputController::textOfName(const std::string& name) {
    KRDocumentLink* doc = document();
    if (!doc || doc->valueForParameter(name)) return std::nullopt;
    return doc->stringForParameter(name);
}

VQExpression::Ptr KRFunctionInputController::formulaOfName(const std::string& name) {
    const std::optional<std::string> text = textOfName(name);
    if (!text) return nullptr;
    VQExpression::Ptr formula = VQExpression::createFromString(*text);
    // Exactly one entry is required, because the formula takes the place of a single name.
    return formula && formula->numberOfEntries() == 1 ? formula : nullptr;
}

namespace {
// Text variables within text variables are followed this deep; a deeper
// chain (or one that names itself) leaves a name without a value.
constexpr int kMostNestedFormulas = 8;
}  // namespace

// Each pass replaces the names it finds, and names brought in by a formula wait for the next pass.
// With a = 2, b = 3 and model "b+x", the text "a*model" gets 2 and "b+x" in the first pass and 3
// for b in the second, which leaves only x.
void KRFunctionInputController::recomputeExpressionToReturn() {
    // Set before the work, since updateValidity() at the end would otherwise find it false and
    // call back here without end.
    expressionUpToDate_ = true;
    expressionToReturn_.reset();
    VQExpression::Ptr result = expressionFromString_;
    std::set<std::string> named;
    bool nested = false;
    // Passes 0 to 7 may insert formulas and pass 8 only numbers. A variable whose text names
    // itself is still there in pass 8 and ends in null.
    for (int depth = 0; result && depth <= kMostNestedFormulas; ++depth) {
        VQExpression::ReplacementMap values;
        bool formulas = false;
        for (const auto& name : result->unknowns()) {
            if (name == variable()) continue;
            named.insert(name);
            if (auto v = valueOfName(name, true)) {
                values[name] = VQExpression::Replacement{*v, std::nullopt, nullptr};
            } else if (VQExpression::Ptr formula = depth < kMostNestedFormulas ? formulaOfName(name) : nullptr) {
                values[name] = VQExpression::Replacement{std::nullopt, std::nullopt, formula};
                formulas = true;
            } else {
                // One name without a value loses the whole formula; nothing partly replaced is
                // returned.
                result.reset();
                break;
            }
        }
        if (!result || values.empty()) break;
        result = result->insertValues(values);
        nested |= formulas;
        if (!formulas) break;
    }
    if (result) {
        auto left = result->unknowns();
        // A formula without the variable, such as "3", is accepted as a constant.
        if (left.empty() || (left.size() == 1 && *left.begin() == variable())) expressionToReturn_ = result;
    }
    // The names inside a text variable's formula are followed as the field's own are.
    if (nested && (!unknowns() || !std::includes(unknowns()->begin(), unknowns()->end(), named.begin(), named.end()))) {
        // For the text "a*model" above, the field itself names only a and model, so b is added
        // here. The field's own names are kept in the union.
        std::set<std::string> all = named;
        if (unknowns()) all.insert(unknowns()->begin(), unknowns()->end());
        setUnknowns(all);
    }
    updateValidity();
}

void KRFunctionInputController::updateValidity() {
    if (!expressionUpToDate_) {
        recomputeExpressionToReturn();  // ends with this call
        return;
    }
    bool invalid = expressionToReturn_ == nullptr;
    // Painting happens only when validity flips. Code that changes a field's colour or brings in
    // another field must therefore restore the red itself.
    if (invalid != fieldInvalid_)
        paint(invalid ? platform::TextColor::systemRed() : platform::TextColor::controlText(), {field_.get(), miniField()});
    fieldInvalid_ = invalid;
}

void KRFunctionInputController::setStringValueRecordUndo(const std::string& text, bool recordUndo) {
    // Must come before the text is overwritten, as it stores the old one. Undo performs
    // "setStringValue:" through the operation table, which records again and so gives redo.
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", platform::PropertyList::string(stringInField_));
    stringInField_ = text;
    showText(stringInField_, {field_.get(), miniField()});
    // The parse comes before the announcement, so that a listener asking for expression() gets the
    // new formula.
    updateExpressions();
    thisControllerChanged();
}

void KRFunctionInputController::setFromPropertyList(const platform::PropertyList& value) {
    // A value of another type leaves the text as it was. After a string, expression() still
    // answers for the former text until updateExpressions() runs.
    if (!value.isString()) return;
    stringInField_ = value.asString();
    showText(stringInField_, {field_.get(), miniField()});
}

// ---- Controls ------------------------------------------------------------------

void KRFunctionInputController::takeControl(platform::TextField& field) {
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

void KRFunctionInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    // Target and delegate are cleared only if they are still this controller, since another may
    // have taken the field over.
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

void KRFunctionInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    if (!field) {
        VQMessageCenter::seriousErrorMessage("Should not be empty");
        return;
    }
    // The argument may be field_ itself, as field() hands out a reference to it; releasing would
    // then empty both.
    if (field_ != field) release(field_);
    field_ = field;
    takeControl(*field_);
    // Here the field's text becomes the setting's, while connectField() writes the setting's text
    // into the field.
    stringInField_ = field_->stringValue();
    updateExpressions();
}

void KRFunctionInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    field_->setStringValue(stringInField_);
    takeControl(*field_);
}

void KRFunctionInputController::connectToMiniField(const std::shared_ptr<platform::TextField>& field) {
    if (auto old = miniField_.lock(); old && old != field) {
        if (old->target() == this) old->setTarget(nullptr);
        if (old->delegate() == this) old->setDelegate(nullptr);
    }
    miniField_ = field;
    if (!field) return;
    field->setStringValue(stringInField_);
    // A field that joins while the formula is already invalid would miss the change of colour in
    // updateValidity().
    if (fieldInvalid_) field->setTextColor(platform::TextColor::systemRed());
    takeControl(*field);
}

void KRFunctionInputController::selectText() {
    if (field_ && field_->window()) field_->selectText();
}

void KRFunctionInputController::disconnectUI() { release(field_); }

void KRFunctionInputController::moveUIFrom(KRDependencyBase* other) {
    auto* template_ = dynamic_cast<KRFunctionInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    // The copy keeps the field alive and known, because release() empties the other controller's
    // pointer.
    auto field = template_->field_;
    template_->release(template_->field_);
    release(field_);
    field_ = field;
    if (!field_) return;
    field_->setStringValue(stringInField_);
    takeControl(*field_);
    // The field arrives with the colour of the other controller's formula, so both colours are set
    // here.
    field_->setTextColor(fieldInvalid_ ? platform::TextColor::systemRed() : platform::TextColor::controlText());
}

void KRFunctionInputController::setDocument(KRDocumentLink* document) {
    if (viewListener_ && viewListener_ != document) {
        viewListener_->removeListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
        viewListener_ = nullptr;
    }
    // Setting the same document twice registers only one listener.
    if (document && !viewListener_) {
        document->addListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
        viewListener_ = document;
    }
    KRInputController::setDocument(document);
}

// ---- Editing -----------------------------------------------------------------------

// Why the text is no formula to draw: its parse error, more than one
// component, or the names that have no value; none when it is one.
std::optional<std::string> KRFunctionInputController::problemWithText(const std::string& text, bool listFunctions, int depth) {
    VQExpressionErrorHandler errors;
    VQExpression::Ptr parse = VQExpression::createFromStringErrorHandler(text, &errors);
    if (!parse || parse->numberOfEntries() > 1) {
        std::string message = listFunctions ? parseErrorMessage(errors) : errors.errorString();
        if (message.empty() && parse && parse->numberOfEntries() >= 2) message = "More than one component in this expression.";
        // A failure without a message gives none here; whyNotUsable() then supplies its own
        // wording.
        if (message.empty()) return std::nullopt;
        return message;
    }
    std::vector<std::string> undefined;
    for (const auto& name : parse->unknowns()) {
        if (name == variable() || valueOfName(name, false)) continue;
        if (const std::optional<std::string> text = depth < kMostNestedFormulas ? textOfName(name) : std::nullopt) {
            // The first faulty text variable ends the search, even if undefined names were already
            // collected. If model holds "q*x" and q has no value, the message ends with: Undefined
            // variable "q".
            if (std::optional<std::string> inner = problemWithText(*text, listFunctions, depth + 1))
                return "The text variable \"" + name + "\" holds \"" + *text + "\", which is no formula: " + *inner;
            // A text without entries passes the check above but is no formula, so its name still
            // counts as undefined.
            if (formulaOfName(name)) continue;
        }
        undefined.push_back(name);
    }
    if (undefined.empty()) return std::nullopt;
    sortCaseInsensitive(undefined);
    for (auto& name : undefined) name = "\"" + name + "\"";
    return (undefined.size() == 1 ? "Undefined variable " : "Undefined variables ") + join(undefined, ", ");
}

std::optional<std::string> KRFunctionInputController::whyNotUsable() {
    // expression() brings the result up to date first. Blank text has no expression either, but it
    // is not reported as a problem.
    if (expression() || stringInField_.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    std::optional<std::string> why = problemWithText(stringInField_, false);
    return "The formula \"" + stringInField_ + "\" cannot be used: " + why.value_or("it is not one expression in " + variable());
}

void KRFunctionInputController::presentErrorIfNeeded(const std::string& text, const platform::View* view) {
    if (!view) return;
    if (std::optional<std::string> message = problemWithText(text, true))
        KRFloatingAlert::createAlertWithStringForView(*message, view);
    else
        KRFloatingAlert::removeAlert();
}

void KRFunctionInputController::fieldChanged(platform::TextField& sender) {
    std::string text = sender.stringValue();
    if (cutToCharacters(text, kMaxCharacters)) sender.setStringValue(text);
    // An unchanged text records no undo, so commitEditing() may follow the field's own action
    // without a second entry.
    if (text == stringInField_) return;
    if (documentIsReadOnly()) {
        sender.setStringValue(stringInField_);
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        sender.setStringValue(stringInField_);
        return;
    }
    // Only the call that opened the undo stream names and ends it; inside a larger change the
    // outer stream keeps its own name.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setStringValue:", platform::PropertyList::string(stringInField_));
    stringInField_ = text;
    showText(stringInField_, {field_.get(), miniField()}, &sender);
    updateExpressions();
    thisControllerChanged();
    presentErrorIfNeeded(stringInField_, &sender);
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Function Change");
        endingAnUndoStream();
    }
}

void KRFunctionInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

void KRFunctionInputController::controlTextDidBeginEditing(platform::TextField& field) {
    // The text loses its red while it is edited; controlTextDidEndEditing() brings it back if the
    // formula is still invalid.
    field.setTextColor(platform::TextColor::controlText());
    if (haveStartedEditing()) {
        VQMessageCenter::seriousErrorMessage(&field == field_.get() ? "Function - Why"
                                                                    : "Function - Coming from an unexpected source");
        return;
    }
    registerEditing();
}

void KRFunctionInputController::controlTextDidChange(platform::TextField& field) {
    // Registers an edit whose beginning was not reported, and only once.
    if (haveStartedEditing()) return;
    field.setTextColor(platform::TextColor::controlText());
    registerEditing();
}

void KRFunctionInputController::controlTextDidEndEditing(platform::TextField&) {
    if (fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), miniField()});
    endEditingRegistration();
}

bool KRFunctionInputController::commitEditing() {
    // Takes over typed text that has not sent its action yet. An invalid formula is stored as
    // well, so the answer is true regardless.
    if (field_) fieldChanged(*field_);
    endEditingRegistration();
    return true;
}

void KRFunctionInputController::abortAllEditing() {
    if (field_)
        if (auto w = field_->window(); w && w->firstResponder() == field_.get()) w->endEditingFor(field_.get());
    if (haveStartedEditing()) {
        if (field_) field_->abortEditing();  // the typed text is dropped
        endEditingRegistration();
    }
    KRInputController::abortAllEditing();
}

void KRFunctionInputController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    // A text restored by setFromPropertyList() gets its parse here.
    updateExpressions();
}

void KRFunctionInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Cleared before the change is passed on, so that whoever asks during the notice gets the new
    // value. The parse stays valid, as only values changed.
    expressionUpToDate_ = false;
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRFunctionInputController::parametersAddedOrRemoved() {
    // A name can gain or lose its value while the text stays the same: adding a makes "a*x"
    // usable.
    expressionUpToDate_ = false;
    KRInputController::parametersAddedOrRemoved();
}

void KRFunctionInputController::updateViewIfNeeded() {
    // Refreshes the colour of the fields even if nobody has asked for expression() since the
    // change.
    if (!expressionUpToDate_) updateValidity();
}

bool KRFunctionInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::FunctionInputAllowVariable ||
           question == KROwnerQuestion::FunctionInputValueFor || KRInputController::answers(question);
}

std::optional<double> KRFunctionInputController::functionInputValueFor(KRFunctionInputController&, const std::string&) {
    // When this object answers both questions, valueOfName() stops at the refusal of
    // functionInputAllowVariable() and does not get here.
    return std::nan("");
}

namespace {
const KROperationTable<KRFunctionInputController>& functionOperations() {
    // The key must match the name given to recordUndoWithMethodArgument(), or undo would not find
    // its operation here.
    static const KROperationTable<KRFunctionInputController> table{
        {"setStringValue:",
         [](KRFunctionInputController& self, const platform::PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRFunctionInputController::answersOperation(const std::string& operation) const {
    return functionOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRFunctionInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return functionOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
