/*
 * Holds a number as text, parses it into an expression and evaluates it on demand, keeping the
 * result for later calls. Names in the expression take their values from addedParameters_, from
 * other number inputs bound to a name, or from the document. Text set by code goes through
 * setCurrentString and then updateValidity, and changes that others must hear about end with
 * thisControllerChanged. Two shared fields and one weakly held mini field show the same text, and
 * what the user types in them comes back through fieldChanged.
 */
#include "app/InputControllers/KRNumberInputController.h"

#include <algorithm>
#include <cmath>

#include "app/InputControllers/KRTextInputPopup.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRInputSupport;

namespace {
// The colour of valid text: the one the first field taken over had.
std::optional<platform::TextColor>& dynamicColor() {
    static std::optional<platform::TextColor> color;
    return color;
}

const VQNumberFormatter& fewDigits() {
    static const auto formatter = VQNumberFormatter::createWithSignificantDigits(5);
    return *formatter;
}

// An evaluation that yields something other than a number becomes "no value" here, so callers
// handle one kind of failure.
std::optional<double> numberOf(const VQExprValue& v) {
    return v.isNumber() ? std::optional<double>(v.doubleValue()) : std::nullopt;
}
}  // namespace

// One cache serves all number inputs. fieldChanged goes around it because it needs the parser's
// error details for its message.
KRExpressionParseCache& KRNumberInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

void KRNumberInputController::resetColorForTesting() { dynamicColor().reset(); }

KRNumberInputController::KRNumberInputController(const std::string& text) { setCurrentString(text); }

// The fields can outlive this object and hold plain pointers to it as target and delegate, so
// those must be cleared here.
KRNumberInputController::~KRNumberInputController() {
    disconnectUI();
    connectToMiniField(nullptr);
}

// ---- Value -----------------------------------------------------------------------

void KRNumberInputController::setNumberStringDuringCreation(const std::string& text) {
    // Sends no change and records no undo, since the text is only being given its first value.
    for (auto* f : {field_.get(), field2_.get()})
        if (f) f->setStringValue(text);
    setCurrentString(text);
    updateValidity();
}

// Keeps text, expression, unknowns and cached number in step. Text that does not parse leaves
// expression_ null, which updateValidity shows as invalid and number() turns into no value.
// Callers update the fields and call updateValidity themselves.
void KRNumberInputController::setCurrentString(const std::string& text) {
    currentString_ = text;
    expression_ = parseCache().parse(currentString_);
    setUnknownsFrom(expression_.get());
    reset();
}

// Only asks whether a source for the name exists, not whether it has a value: a bound input that
// currently has no number still counts.
bool KRNumberInputController::suppliedLocally(const std::string& name) const {
    return (addedParameters_ && addedParameters_->count(name)) || parameterInputsByName_.count(name);
}

// Returns the cached result when there is one, and "no value" is cached like any other result.
// Otherwise it collects arguments in the order added values, bound inputs, document, where a later
// source replaces an earlier one. With the text "a+1", an added a of 1 and a document a of 4, the
// result is 5.
std::optional<double> KRNumberInputController::number() {
    KRDependencyBase::complainIfBroadcasting();
    if (numberUpToDate_) return numberToReturn_;
    // Names in additionalParameters_ are meant to get their values per call through
    // numberOverwriteParameters. The message only reports the wrong entry point; the evaluation
    // below still runs with the stored values.
    if (additionalParameters_ && !additionalParameters_->empty()) {
        if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::NameForObject))
            VQMessageCenter::seriousErrorMessage(
                "Might not work properly, call numberOverwriteParameters:  Called for \"" + o->nameForObject(*this) + "\"");
        else
            VQMessageCenter::seriousErrorMessage("Might not work properly, call numberOverwriteParameters: (" +
                                                 (usedInside() ? usedInside()->className() : std::string("nil")) + ")");
    }
    std::optional<double> value;
    if (expression_) {
        std::set<std::string> unknowns = expression_->unknowns();
        if (unknowns.empty()) {
            value = numberOf(expression_->evaluateNumber());
        } else {
            VQArgumentMap arguments;
            if (addedParameters_)
                for (const auto& [name, v] : *addedParameters_) arguments[name] = v;
            // A bound input without a number is left out, so an added value of the same name stays
            // in force.
            for (const auto& [name, input] : parameterInputsByName_)
                if (auto n = input->number()) arguments[name] = *n;
            KRDocumentLink* doc = document();
            if (!doc || ignoreGlobalVariables_) {
                for (const auto& name : unknowns)
                    if (!arguments.count(name)) return std::nullopt;  // not cached: asked again next time
            } else {
                for (const auto& name : unknowns) {
                    if (auto v = doc->valueForParameter(name))
                        arguments[name] = *v;
                    else if (!arguments.count(name))
                        break;
                }
            }
            value = numberOf(expression_->evaluateNumberWithArguments(arguments));
        }
    }
    // Reached also when the expression is missing or gives no number, so a failing text is not
    // evaluated again on each call.
    numberToReturn_ = value;
    numberUpToDate_ = true;
    return value;
}

// Evaluates with values given for this call and neither reads nor writes the cached number. Added
// values come first, the caller's replace them, and bound inputs replace both: with an added a of
// 1, a caller's a of 3 and a bound input at 5, a is 5. A null map evaluates without any arguments.
std::optional<double> KRNumberInputController::numberOverwriteParameters(const std::map<std::string, double>* values) {
    if (!expression_) return std::nullopt;
    if (!values || !expression_->hasUnknowns()) return numberOf(expression_->evaluateNumber());
    VQArgumentMap arguments;
    if (addedParameters_)
        for (const auto& [name, v] : *addedParameters_) arguments[name] = v;
    for (const auto& [name, v] : *values) arguments[name] = v;
    for (const auto& [name, input] : parameterInputsByName_)
        if (auto n = input->number()) arguments[name] = *n;
    KRDocumentLink* doc = document();
    for (const auto& name : expression_->unknowns()) {
        // The document is not asked for names the caller or the added values supply, so a document
        // constant called x cannot displace the x passed in. For a name that only a bound input
        // supplies, the document's value wins.
        if (values->count(name) || (addedParameters_ && addedParameters_->count(name))) continue;
        std::optional<double> v = doc ? doc->valueForParameter(name) : std::nullopt;
        if (v)
            arguments[name] = *v;
        else if (!arguments.count(name))
            return std::nullopt;
    }
    return numberOf(expression_->evaluateNumberWithArguments(arguments));
}

// Returns the text, but also logs a message, because callers are expected to read the text of a
// number input in another way.
std::string KRNumberInputController::stringValue() const {
    VQMessageCenter::addMessage("Should not call stringValue for a KRNumberInputController, please report.\nSaving \"" +
                                currentString_ + "\"");
    return currentString_;
}

// The text is valid when it parses and each unknown has a local source or a valid document
// parameter. The fields are repainted only when the verdict changes, so code that alters the
// colour in between has to restore it itself, as controlTextDidEndEditing does.
void KRNumberInputController::updateValidity() {
    bool invalid = !expression_;
    if (!invalid) {
        KRDocumentLink* doc = document();
        for (const auto& name : expression_->unknowns()) {
            if (suppliedLocally(name)) continue;
            if (!doc || ignoreGlobalVariables_ || !doc->valueParameterIsValid(name)) {
                invalid = true;
                break;
            }
        }
    }
    if (invalid != fieldInvalid_) paintFields(invalid);
    fieldInvalid_ = invalid;
}

// Without a remembered colour the field goes back to its own default, which is the case until
// moveUIFrom has taken over a first field.
void KRNumberInputController::paintFields(bool invalid) {
    for (auto* f : {field_.get(), field2_.get(), miniField()}) {
        if (!f) continue;
        if (invalid)
            f->setTextColor(platform::TextColor::systemRed());
        else if (dynamicColor())
            f->setTextColor(*dynamicColor());
        else
            f->setDefaultTextColor();
    }
}

void KRNumberInputController::showInFields(const std::string& text, const platform::TextField* except) {
    showText(text, {field_.get(), field2_.get(), miniField()}, except);
}

// Equal text ends here, so setting the same value twice leaves no undo step and sends no change.
void KRNumberInputController::setNumberStringRecordUndo(const std::string& text, bool recordUndo) {
    if (text == currentString_) return;
    // The old text must be recorded before setCurrentString replaces it. Undo comes back by name
    // through performOperation to setStringValue, which records the text it replaces in turn.
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    showInFields(text);
    setCurrentString(text);
    updateValidity();
    thisControllerChanged();
}

// Unlike the text version it does not compare first: setting the number already shown still sends
// a change.
void KRNumberInputController::setNumberRecordUndo(double value, bool recordUndo) {
    std::string text = standardNumberText(value);
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    showInFields(text);
    setCurrentString(text);
    updateValidity();
    thisControllerChanged();
}

void KRNumberInputController::setStringValue(const std::string& text) {
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    showInFields(text);
    setCurrentString(text);
    updateValidity();
    thisControllerChanged();
    // The popup assistant works on the main field, so it is told last, when that field already
    // shows the new text.
    if (field_) KRTextInputPopupAssistant::fieldChanged(*field_);
}

// Accepts a string, an integer or a real; another type leaves the input untouched. It records no
// undo and does not call thisControllerChanged, so a caller restoring many settings has to
// announce the change itself.
void KRNumberInputController::setFromPropertyList(const PropertyList& value) {
    std::string text;
    if (value.isString())
        text = value.asString();
    else if (value.isInteger())
        text = std::to_string(value.asInteger());
    else if (value.isReal())
        text = standardNumberText(value.asReal());
    else
        return;
    setCurrentString(text);
    showInFields(text);
    updateValidity();
}

// ---- Extra names -----------------------------------------------------------------

void KRNumberInputController::allowParameter(const std::string& name) {
    std::set<std::string> names = additionalParameters_ ? *additionalParameters_ : std::set<std::string>();
    names.insert(name);
    additionalParameters_ = std::move(names);
    // The value 1 stands in until a real one is set, so that the name counts as supplied and the
    // text can be evaluated.
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = 1.0;
    reset();
    updateValidity();
}

// Replaces the whole set of names and returns whether it changed. The same set leaves stored
// values alone, while a different one resets them all: with x at 5, allowing {x} again keeps 5,
// but allowing {x, y} puts both at 1.
bool KRNumberInputController::allowParameters(const std::set<std::string>& names) {
    if (additionalParameters_ && *additionalParameters_ == names) return false;
    additionalParameters_ = names;
    // On an optional that already holds a map, emplace() destroys it and starts an empty one,
    // which drops values of names no longer allowed.
    addedParameters_.emplace();
    for (const auto& name : names) (*addedParameters_)[name] = 1.0;
    reset();
    updateValidity();
    return true;
}

// Replaces all added values at once. The cached number is dropped only when the expression has
// unknowns, since a plain "12" cannot depend on them.
void KRNumberInputController::setParameters(const std::map<std::string, double>& values) {
    if (addedParameters_ && *addedParameters_ == values) return;
    if (!additionalParameters_) additionalParameters_.emplace();
    addedParameters_ = values;
    if (expression_ && expression_->hasUnknowns()) {
        reset();
        updateValidity();
    }
}

// Only stores the value: the cached number and the validity are left as they are, so number() goes
// on returning a cached result until a reset. numberOverwriteParameters sees the new value at
// once.
void KRNumberInputController::setAdditionalParameterToValue(const std::string& name, double value) {
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = value;
}

// Binds a name to another number input, which becomes a supplier so that its changes arrive in
// entryChangedAlreadySentFor. The map holds a plain pointer; removeSupplier takes the entry out
// when the input goes.
void KRNumberInputController::setParameterUsingInput(const std::string& name, KRNumberInputController* input) {
    if (!input) return;
    auto it = parameterInputsByName_.find(name);
    if (it != parameterInputsByName_.end() && it->second != input) {
        KRNumberInputController* old = it->second;
        // Erased before the scan so that only other names count. If a and b are both bound to the
        // old input, rebinding a must keep the supplier link for b.
        parameterInputsByName_.erase(it);
        bool stillBound = std::any_of(parameterInputsByName_.begin(), parameterInputsByName_.end(),
                                      [&](const auto& e) { return e.second == old; });
        if (!stillBound) disconnectAsSupplier(old);
    }
    connectAsSupplier(input);
    parameterInputsByName_[name] = input;
    reset();
    updateValidity();
}

// ---- Controls ------------------------------------------------------------------

void KRNumberInputController::takeControl(platform::TextField& field) {
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

// Target and delegate are cleared only if they still point here, because another controller may
// have taken the field over meanwhile. The parameter is a reference to the member, which is null
// afterwards.
void KRNumberInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

// Goes the opposite way from connectField: the text is read from the field into this input. When
// both fields exist, the text of the second is the one that stays.
void KRNumberInputController::connectFieldBecauseMoveIsMissing() {
    for (auto* f : {field_.get(), field2_.get()}) {
        if (!f) continue;
        setCurrentString(f->stringValue());
        f->setTarget(this);
        f->setAction("fieldChanged:");
    }
}

void KRNumberInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (!field || field == field_) return;
    // The previous controller lets go first, so that two controllers do not both hold the field
    // and write their text into it.
    if (platform::ControlTarget* other = field->target(); other && other != this) other->disconnectAsTargetFor(*field);
    release(field_);
    field_ = field;
    field_->setStringValue(currentString_);
    takeControl(*field_);
}

void KRNumberInputController::disconnectAsTargetFor(platform::ActionSender& control) {
    if (field_ && &control == static_cast<platform::ActionSender*>(field_.get())) release(field_);
    if (field2_ && &control == static_cast<platform::ActionSender*>(field2_.get())) release(field2_);
}

// The mini field is held weakly and can vanish at any time. Passing null detaches the current one,
// as the destructor does.
void KRNumberInputController::connectToMiniField(const std::shared_ptr<platform::TextField>& field) {
    if (auto old = miniField_.lock(); old && old != field) {
        if (old->target() == this) old->setTarget(nullptr);
        if (old->delegate() == this) old->setDelegate(nullptr);
    }
    miniField_ = field;
    if (!field) return;
    field->setStringValue(currentString_);
    takeControl(*field);
}

// Takes the fields over from another number input but keeps this input's own text, which is
// written into them.
void KRNumberInputController::moveUIFrom(KRDependencyBase* other) {
    auto* template_ = dynamic_cast<KRNumberInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    // Copied before the releases, because release() empties the members it is given and the fields
    // would be lost.
    auto f1 = template_->field_, f2 = template_->field2_;
    auto hide = template_->hideThis_.lock();
    template_->release(template_->field_);
    template_->release(template_->field2_);
    template_->hideThis_.reset();
    release(field_);
    release(field2_);
    field_ = f1;
    field2_ = f2;
    // Remembered once for all number inputs, and before the loop below can paint the field red.
    if (field_ && !dynamicColor()) dynamicColor() = field_->textColor();
    for (auto* f : {field_.get(), field2_.get()}) {
        if (!f) continue;
        f->setStringValue(currentString_);
        takeControl(*f);
        if (fieldInvalid_) f->setTextColor(platform::TextColor::systemRed());
    }
    // The view that stands for the whole row starts out hidden; a later setHidden(false) brings it
    // up.
    hideThis_ = hide;
    if (hide) hide->setHidden(true);
}

void KRNumberInputController::disconnectUI() {
    release(field_);
    release(field2_);
}

// Leaving a document cuts the fields' pointers to this input but keeps the fields. The old
// document has to be read before the base class replaces it.
void KRNumberInputController::setDocument(KRDocumentLink* document) {
    if (!document && KRDependencyBase::document())
        for (auto* f : {field_.get(), field2_.get()})
            if (f) {
                if (f->target() == this) f->setTarget(nullptr);
                if (f->delegate() == this) f->setDelegate(nullptr);
            }
    KRInputController::setDocument(document);
}

void KRNumberInputController::setHidden(bool hidden) {
    isHidden_ = hidden;
    auto apply = [hidden](platform::View* v) {
        if (v && v->isHidden() != hidden) v->setHidden(hidden);
    };
    // When a view encloses the whole row, hiding it is enough and the single fields keep their own
    // state. The mini field lives elsewhere and is switched in both cases.
    if (auto hide = hideThis_.lock()) {
        apply(hide.get());
        apply(miniField());
    } else {
        apply(field_.get());
        apply(field2_.get());
        apply(miniField());
    }
}

void KRNumberInputController::setPopUpMenu() { VQMessageCenter::seriousErrorMessage("Should not be called (number input)"); }

// ---- Editing -----------------------------------------------------------------------

std::string KRNumberInputController::userMessage(const VQExpressionErrorHandler& errors) {
    if (expression_ && expression_->numberOfEntries() == 1) {
        KRDocumentLink* doc = document();
        bool useDocument = doc && !ignoreGlobalVariables_;
        std::vector<std::string> undefined;
        for (const auto& name : expression_->unknowns()) {
            if (suppliedLocally(name)) continue;
            // Without a usable document there are no constants to suggest, so no message is given.
            // A text such as "2*k" then only turns red through updateValidity.
            if (!useDocument) {
                undefined.clear();
                break;
            }
            if (!doc->valueParameterIsValid(name)) undefined.push_back(name);
        }
        if (undefined.empty()) return {};
        std::vector<std::string> known;
        if (useDocument) known = doc->listOfNumericalParameters();
        if (additionalParameters_) known.insert(known.end(), additionalParameters_->begin(), additionalParameters_->end());
        if (addedParameters_)
            for (const auto& [name, v] : *addedParameters_) known.push_back(name);
        for (const auto& [name, input] : parameterInputsByName_) known.push_back(name);
        return undefinedConstantsMessage(undefined, known);
    }
    std::string message = parseErrorMessage(errors);
    if (message.empty() && expression_ && expression_->numberOfEntries() >= 2) message = "Can only have one number.";
    return message;
}

// Handles a user's edit: refuse or accept it, record undo, store and parse, then tell the others.
// A refused edit puts the stored text back into the sender, so field and input agree again.
void KRNumberInputController::fieldChanged(platform::TextField& sender) {
    std::string text = sender.stringValue();
    // Cut before anything else, so the comparison sees what would be stored.
    if (cutToCharacters(text, kMaxCharacters)) sender.setStringValue(text);
    if (text == currentString_) {
        KRFloatingAlert::removeAlert();
        return;
    }
    if (documentIsReadOnly()) {
        sender.setStringValue(currentString_);
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        sender.setStringValue(currentString_);
        return;
    }
    // A stream that is already open is joined, and whoever opened it closes it. Only a stream
    // started here is named and ended here.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    // Has to come before the assignment, or undo would restore the new text.
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    currentString_ = text;
    // The sender is left out because it already holds this text and may still be in use by the
    // user.
    showInFields(currentString_, &sender);
    VQExpressionErrorHandler errors;
    expression_ = VQExpression::createFromStringErrorHandler(currentString_, &errors);
    setUnknownsFrom(expression_.get());
    std::string message = userMessage(errors);
    if (message.empty())
        KRFloatingAlert::removeAlert();
    else
        KRFloatingAlert::createAlertWithStringForView(message, &sender);
    // The cached number belongs to the old expression and must go before dependents are told,
    // since they may ask for the number at once.
    reset();
    updateValidity();
    thisControllerChanged();
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Value Change");
        endingAnUndoStream();
    }
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UserChangedStringInNumber)) o->userChangedStringInNumber(*this);
}

void KRNumberInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

void KRNumberInputController::controlTextDidBeginEditing(platform::TextField& field) {
    // Text being edited is shown in the normal colour even when it is invalid. fieldInvalid_ stays
    // as it is.
    if (dynamicColor())
        field.setTextColor(*dynamicColor());
    else
        field.setDefaultTextColor();
    if (haveStartedEditing()) {
        bool ours = &field == field_.get() || &field == field2_.get();
        VQMessageCenter::seriousErrorMessage(ours ? "Number - Why" : "Number - Coming from an unexpected source");
        return;
    }
    registerEditing();
}

void KRNumberInputController::controlTextDidChange(platform::TextField&) {
    // Covers a change that arrives without a begin message, so that the edit is still registered.
    if (!haveStartedEditing()) registerEditing();
}

void KRNumberInputController::controlTextDidEndEditing(platform::TextField&) {
    // updateValidity paints only on a change of verdict, so text that was invalid before and after
    // the edit needs its red put back here.
    if (fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), field2_.get(), miniField()});
    endEditingRegistration();
}

// Takes over what the field holds now and always returns true, also for invalid text, which is
// stored and shown in red.
bool KRNumberInputController::commitEditing() {
    if (field_) {
        fieldChanged(*field_);
    } else if (auto mini = miniField_.lock()) {
        VQMessageCenter::seriousErrorMessage("Mini field sent the change");
        fieldChanged(*mini);
    } else {
        VQMessageCenter::seriousErrorMessage("Field is not connected - " +
                                             (usedInside() ? usedInside()->className() : std::string("nil")));
    }
    endEditingRegistration();
    return true;
}

void KRNumberInputController::discardEditing() {
    if (field_) field_->abortEditing();
    if (field2_) field2_->abortEditing();
    KRInputController::discardEditing();
}

void KRNumberInputController::abortAllEditing() {
    auto endIn = [](platform::TextField* f) {
        if (!f) return;
        auto w = f->window();
        // Only a field that has the focus of its window and is being edited is ended, so editing
        // in another control goes on.
        if (w && w->firstResponder() == f && f->isEditing()) w->endEditingFor(f);
    };
    endIn(field_.get());
    endIn(field2_.get());
    // A second pass follows only if the registration is still open after the first.
    if (haveStartedEditing()) {
        endIn(field_.get());
        endIn(field2_.get());
    }
    KRInputController::abortAllEditing();
}

// ---- Graph -------------------------------------------------------------------------

void KRNumberInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A change of a bound input stops here when the text uses none of its names: with "a+1", a
    // change of the input bound to b is not passed on. Suppliers that are not bound to a name
    // always go through.
    if (auto* input = dynamic_cast<KRNumberInputController*>(supplier)) {
        bool bound = false, used = false;
        for (const auto& [name, bound_input] : parameterInputsByName_) {
            if (bound_input != input) continue;
            bound = true;
            if (expression_ && expression_->dependsOn(name)) used = true;
        }
        if (bound && !used) return;
    }
    // The cache is cleared before the change travels on, so dependents that ask for the number get
    // the new one.
    reset();
    updateValidity();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRNumberInputController::removeSupplier(KRDependencyBase* node) {
    KRInputController::removeSupplier(node);
    // The value may have come from the input that goes.
    if (std::erase_if(parameterInputsByName_, [&](const auto& e) { return e.second == node; }) > 0) reset();
}

void KRNumberInputController::parametersAddedOrRemoved() {
    reset();
    updateValidity();
    KRInputController::parametersAddedOrRemoved();
}

// Names in additionalParameters_ are supplied per call, so they are taken out before the base
// class sees the set: with x allowed, the unknowns of "x*k" become just k.
void KRNumberInputController::setUnknowns(std::optional<std::set<std::string>> names) {
    if (names && !names->empty() && additionalParameters_) {
        for (const auto& name : *additionalParameters_) names->erase(name);
        KRInputController::setUnknowns(std::move(names));
        reset();
        updateValidity();
        return;
    }
    KRInputController::setUnknowns(std::move(names));
}

// ---- Slider support ------------------------------------------------------------

VQBoundingRange KRNumberInputController::floatingSliderRange() {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::RangeOfSlider)) return o->rangeOfSliderFor(*this);
    return VQBoundingRange{0, 0, false, true};
}

double KRNumberInputController::floatingSliderValue() {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValueForNumberInput)) return o->valueForNumberInput(*this);
    return number().value_or(0.0);
}

double KRNumberInputController::valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValueForSlider))
        return o->valueForSliderForRangeProposedValue(*this, range, proposed);
    return proposed;
}

// Tries three sources in turn: the owner, which may decline, then the name of a bound input with
// exactly this value, then five significant digits. With a bound to 2, the value 2 shows as "a",
// while 3.14159265 shows as 3.1416.
std::string KRNumberInputController::formatValue(double value) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::FormatValue))
        if (auto text = o->formatValueForInput(value, *this)) return *text;
    for (const auto& [name, input] : parameterInputsByName_) {
        auto n = input->number();
        if (n && *n == value) return name;
    }
    return fewDigits().convertNumber(value);
}

void KRNumberInputController::startedSliderChange() {
    // With a document the owner is not told about the start or the end; endedSliderChange updates
    // the document instead.
    if (document()) return;
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::SliderChange)) o->startedSliderChange();
}

void KRNumberInputController::endedSliderChange() {
    // Brings the document up to date after a drag. Column expressions are computed before the
    // table is synced, and the search is applied after both, so it works on the new values.
    if (KRDocumentLink* doc = document()) {
        KRDataTableLink* table = doc->table();
        if (table) {
            table->performUpdateColumnExpressions();
            table->performDataTableSync();
        }
        doc->updateAllOutOfDateMenus();
        doc->updateGraphicNowIfNeeded();
        if (table) table->applySearchIfNeeded();
        doc->updateNonGeometricCommands();
        doc->forceViewReset();
        return;
    }
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::SliderChange)) o->endedSliderChange();
}

// A yes here lets this input serve as the owner for another number input that asks the question.
// SliderChange is not in the list and is left to the base class.
bool KRNumberInputController::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForNumberInput:
        case KROwnerQuestion::ValueForSlider:
        case KROwnerQuestion::FormatValue:
        case KROwnerQuestion::UserChangedStringInNumber:
            return true;
        default:
            return KRInputController::answers(question);
    }
}

double KRNumberInputController::valueForNumberInput(KRNumberInputController& input) {
    return input.number().value_or(0.0);
}

std::optional<std::string> KRNumberInputController::formatValueForInput(double value, KRNumberInputController&) {
    return gFormat(value);
}

namespace {
const KROperationTable<KRNumberInputController>& numberOperations() {
    // The name must match the one passed to recordUndoWithMethodArgument, or a recorded undo step
    // would find no operation here.
    static const KROperationTable<KRNumberInputController> table{
        {"setStringValue:", [](KRNumberInputController& self, const PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRNumberInputController::answersOperation(const std::string& operation) const {
    return numberOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRNumberInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    // The own table goes first, and the base class is tried only when the table does not handle
    // the name.
    return numberOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
