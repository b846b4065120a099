/*
 * Turns a field's text into an expression and colours the field red when the expression cannot be
 * used. A name in the text may take its value from a bound number input, from a name allowed with
 * a fixed value, or from the document where document variables are read. Changes to the text, the
 * names or the suppliers mark the value out of date, and updateValidity() decides the colour.
 * setCurrentString() does not call it itself, whereas typed text goes through textTyped(), which
 * does and also collects parse errors for an alert.
 */
#include "app/Settings/InputControllers/KRExpressionInputController.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"

using namespace KRInputSupport;

// ---- Text --------------------------------------------------------------------------

void KRExpressionInputController::setCurrentString(const std::string& text) {
    storeText(text);
    expression_ = cache_.parse(text);
    setUnknownsFrom(expression_.get());
    valueOutOfDate();
    updateViewsForText();
}

void KRExpressionInputController::setTextQuietly(const std::string& text) {
    setCurrentString(text);
    showInFields(currentString());
    updateValidity();
}

void KRExpressionInputController::textTyped(platform::TextField& sender) {
    VQExpressionErrorHandler errors;
    // Parsed afresh and not through cache_, since the handler has to collect the errors that
    // messageForText() turns into the alert.
    expression_ = VQExpression::createFromStringErrorHandler(currentString(), &errors);
    setUnknownsFrom(expression_.get());
    // No message leaves the alert as it is, an empty one removes it, and a text is shown at the
    // field.
    if (std::optional<std::string> message = messageForText(errors)) {
        if (message->empty())
            KRFloatingAlert::removeAlert();
        else
            KRFloatingAlert::createAlertWithStringForView(*message, &sender);
    }
    valueOutOfDate();
    updateViewsForText();
    updateValidity();
}

// ---- Names -------------------------------------------------------------------------

void KRExpressionInputController::allowParameter(const std::string& name) {
    std::set<std::string> names = additionalParameters_ ? *additionalParameters_ : std::set<std::string>();
    names.insert(name);
    additionalParameters_ = std::move(names);
    // An entry here makes the name count as supplied locally; allowing the same name again sets
    // its value back to 1.0.
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = 1.0;
    valueOutOfDate();
    updateValidity();
}

void KRExpressionInputController::setParameterUsingInput(const std::string& name, KRNumberInputController* input) {
    if (!input) return;
    auto it = parameterInputsByName_.find(name);
    if (it != parameterInputsByName_.end() && it->second != input) {
        KRNumberInputController* old = it->second;
        // The entry goes before the search, so the old input is disconnected when no other name
        // uses it and kept when one does.
        parameterInputsByName_.erase(it);
        if (std::none_of(parameterInputsByName_.begin(), parameterInputsByName_.end(),
                         [&](const auto& e) { return e.second == old; }))
            disconnectAsSupplier(old);
    }
    connectAsSupplier(input);
    parameterInputsByName_[name] = input;
    valueOutOfDate();
    updateValidity();
}

bool KRExpressionInputController::suppliedLocally(const std::string& name) const {
    return (addedParameters_ && addedParameters_->count(name)) || parameterInputsByName_.count(name);
}

bool KRExpressionInputController::isDefined(const std::string& name) {
    if (suppliedLocally(name)) return true;
    KRDocumentLink* doc = readsDocumentVariables() ? document() : nullptr;
    return doc && doc->valueParameterIsValid(name);
}

// Later sources overwrite earlier ones: with x at 1 in addedParameters_, 2 in values and 3 in its
// bound input, x is 3. An input without a number leaves the 2.
VQArgumentMap KRExpressionInputController::localArguments(const std::map<std::string, double>* values) const {
    VQArgumentMap arguments;
    if (addedParameters_)
        for (const auto& [name, v] : *addedParameters_) arguments[name] = v;
    if (values)
        for (const auto& [name, v] : *values) arguments[name] = v;
    for (const auto& [name, input] : parameterInputsByName_)
        if (auto n = input->number()) arguments[name] = *n;
    return arguments;
}

// A document value replaces one already in arguments, which serves as the fallback. The first name
// with neither ends the work with false and leaves arguments partly filled.
bool KRExpressionInputController::addDocumentArguments(VQArgumentMap& arguments, bool onlyValidVariables) {
    if (!expression_) return false;
    KRDocumentLink* doc = document();
    for (const auto& name : expression_->unknowns()) {
        std::optional<double> v;
        if (doc && (!onlyValidVariables || doc->valueParameterIsValid(name))) v = doc->valueForParameter(name);
        if (v)
            arguments[name] = *v;
        else if (!arguments.count(name))
            return false;
    }
    return true;
}

std::string KRExpressionInputController::undefinedNamesMessage() {
    if (!expression_) return {};
    std::vector<std::string> undefined;
    for (const auto& name : expression_->unknowns())
        if (!isDefined(name)) undefined.push_back(name);
    if (undefined.empty()) return {};
    std::vector<std::string> known;
    if (KRDocumentLink* doc = readsDocumentVariables() ? document() : nullptr) known = doc->listOfNumericalParameters();
    if (additionalParameters_) known.insert(known.end(), additionalParameters_->begin(), additionalParameters_->end());
    if (addedParameters_)
        for (const auto& [name, v] : *addedParameters_) known.push_back(name);
    for (const auto& [name, input] : parameterInputsByName_) known.push_back(name);
    return undefinedConstantsMessage(undefined, known);
}

// ---- Validity and colours ------------------------------------------------------------

void KRExpressionInputController::updateValidity() {
    bool invalid = !expression_ || !entriesAreValid(*expression_);
    if (!invalid)
        for (const auto& name : expression_->unknowns())
            if (!isDefined(name)) {
                invalid = true;
                break;
            }
    // Painting happens on a change of state alone, which is why the methods below set red
    // themselves.
    if (invalid != fieldInvalid_) paintFields(invalid ? platform::TextColor::systemRed() : validTextColor());
    fieldInvalid_ = invalid;
}

void KRExpressionInputController::paintEditedField(platform::TextField& field) { field.setTextColor(validTextColor()); }

void KRExpressionInputController::showMovedField(platform::TextField& field) {
    // A move brings no change of validity, so updateValidity() would not paint this field.
    if (fieldInvalid_) field.setTextColor(platform::TextColor::systemRed());
}

void KRExpressionInputController::controlTextDidEndEditing(platform::TextField& field) {
    // The edited field is painted in the valid colour even over an invalid text; red returns when
    // editing ends.
    if (fieldInvalid_) paintFields(platform::TextColor::systemRed());
    KRTextFieldInputController::controlTextDidEndEditing(field);
}

// ---- Graph -------------------------------------------------------------------------

bool KRExpressionInputController::isUnusedBoundInput(const KRDependencyBase* supplier) const {
    // An input bound to both a and b is in use if the text depends on either. A supplier bound to
    // no name gives false, so its changes are passed on; with no expression, a bound input counts
    // as unused.
    bool bound = false;
    for (const auto& [name, input] : parameterInputsByName_) {
        if (static_cast<const KRDependencyBase*>(input) != supplier) continue;
        bound = true;
        if (expression_ && expression_->dependsOn(name)) return false;
    }
    return bound;
}

void KRExpressionInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The owner hears of a bound input directly; through this input only when the text uses it.
    if (isUnusedBoundInput(supplier)) return;
    valueOutOfDate();
    updateValidity();
    KRTextFieldInputController::entryChangedAlreadySentFor(supplier, visited);
}

// Each name bound to the node is dropped, since the map holds plain pointers that localArguments()
// follows.
void KRExpressionInputController::removeSupplier(KRDependencyBase* node) {
    KRTextFieldInputController::removeSupplier(node);
    // The value may have come from the input that goes.
    if (std::erase_if(parameterInputsByName_, [&](const auto& e) { return e.second == node; }) > 0) valueOutOfDate();
}

void KRExpressionInputController::parametersAddedOrRemoved() {
    valueOutOfDate();
    // A name can become defined or undefined without any change of the text.
    updateValidity();
    KRTextFieldInputController::parametersAddedOrRemoved();
}

void KRExpressionInputController::setUnknowns(std::optional<std::set<std::string>> names) {
    // Allowed names are the owner's, not links to document variables.
    bool unlink = names && !names->empty() && additionalParameters_ && !linksAllowedNames();
    if (unlink)
        for (const auto& name : *additionalParameters_) names->erase(name);
    // With a allowed and a and b unknown, the base class receives b alone. The expression keeps
    // both names, so updateValidity() still checks a. The set is moved from here, which is why
    // unlink was settled earlier.
    KRTextFieldInputController::setUnknowns(std::move(names));
    if (unlink) {
        valueOutOfDate();
        updateValidity();
    }
}
