/*
 * Turns the text of one or two fields into a point and keeps text, parsed expression, cached point
 * and field colour in step. A text set by code goes through setCurrentString and a typed one
 * through fieldChanged; both replace the expression, hand over its names and drop the cache, and
 * point() evaluates again only when asked. Names take their values from the document, from bound
 * number inputs or from values handed over, so a change in these sources must drop the cache too.
 */
#include "app/InputControllers/KRPointInputController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRNumberListInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRInputSupport;

// One cache serves all instances and is built on first use. fieldChanged bypasses it because it
// needs the parser's error details.
KRExpressionParseCache& KRPointInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

// The fields are shared and can outlive the controller, so their target and delegate links to it
// have to be cleared here.
KRPointInputController::~KRPointInputController() { disconnectUI(); }

// Evaluates at most once between two calls of dropCache; a null result is remembered as well.
// "1,a" with a = 2 gives (1, 2), while a result that is not exactly two numbers gives null.
std::shared_ptr<VQContainerPoint2D> KRPointInputController::point() {
    KRDependencyBase::complainIfBroadcasting();
    if (pointUpToDate_) return pointToReturn_;
    std::optional<std::vector<double>> numbers;
    if (expression_) {
        if (expression_->hasUnknowns() || addedParameters_) {
            // Sources are merged from weakest to strongest, later ones overwriting earlier ones.
            // If a is handed over as 1, bound to an input showing 2 and valid in the document as
            // 3, then 3 is used.
            VQArgumentMap a;
            if (addedParameters_)
                for (const auto& [name, v] : *addedParameters_) a[name] = v;
            for (const auto& [name, input] : parameterInputsByName_)
                if (auto n = input->number()) a[name] = *n;
            KRDocumentLink* doc = document();
            for (const auto& name : expression_->unknowns()) {
                std::optional<double> v;
                if (doc && doc->valueParameterIsValid(name)) v = doc->valueForParameter(name);
                if (v) {
                    a[name] = *v;
                } else if (!a.count(name)) {
                    // One name without a value means no point at all. The flag is set so that
                    // further calls do not search again until something drops the cache.
                    pointUpToDate_ = true;
                    return nullptr;
                }
            }
            numbers = KRNumbersOfValue(expression_->evaluateArrayOfNumbersWithArguments(&a));
        } else {
            numbers = KRNumbersOfValue(expression_->evaluateArrayOfNumbers());
        }
    }
    pointUpToDate_ = true;
    if (numbers && numbers->size() == 2) pointToReturn_ = VQContainerPoint2D::pointXY((*numbers)[0], (*numbers)[1]);
    return pointToReturn_;
}

std::shared_ptr<VQContainerPoint2D> KRPointInputController::pointWithoutParameters() const {
    // A text with names gives null here even if each name has a value.
    if (!expression_ || expression_->hasUnknowns()) return nullptr;
    auto numbers = KRNumbersOfValue(expression_->evaluateArrayOfNumbers());
    if (!numbers || numbers->size() != 2) return nullptr;
    return VQContainerPoint2D::pointXY((*numbers)[0], (*numbers)[1]);
}

// The order typed does not matter: "5,2" gives 2 here and 5 from maxR.
double KRPointInputController::minR() {
    auto p = point();
    return p ? std::min(p->x(), p->y()) : -std::numeric_limits<double>::infinity();
}

double KRPointInputController::maxR() {
    auto p = point();
    return p ? std::max(p->x(), p->y()) : std::numeric_limits<double>::infinity();
}

// True without a point, since the bounds are then -inf and +inf. "5,2" gives false, and so does a
// NaN lower or upper bound, because hi > lo fails for NaN.
bool KRPointInputController::allValues() {
    double lo = minR(), hi = maxR();
    auto open = [](double v) { return std::isinf(v) || std::isnan(v); };
    return open(lo) && open(hi) && hi > lo;
}

// Neither writes to the fields nor records undo; callers that need the display refreshed follow it
// with showText and updateValidity.
void KRPointInputController::setCurrentString(const std::string& text) {
    currentString_ = text;
    expression_ = parseCache().parse(currentString_);
    setUnknownsFrom(expression_.get());
    dropCache();
}

void KRPointInputController::setPointStringRecordUndo(const std::string& text, bool recordUndo) {
    // Recorded while currentString_ still holds the old text, which is what undo has to bring
    // back.
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    setCurrentString(text);
    showText(currentString_, {field_.get(), field2_.get()});
    updateValidity();
    thisControllerChanged();
}

void KRPointInputController::setStringValue(const std::string& text) {
    // An unchanged text must not add an undo step or a broadcast.
    if (text == currentString_) return;
    setPointStringRecordUndo(text, true);
}

void KRPointInputController::recordUndoWithState() {
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
}

void KRPointInputController::setFromPropertyList(const PropertyList& value) {
    // A value of another type leaves the current text in place. A string is taken without undo
    // step or broadcast.
    if (!value.isString()) return;
    setCurrentString(value.asString());
    showText(currentString_, {field_.get(), field2_.get()});
    updateValidity();
}

void KRPointInputController::setParameters(const std::map<std::string, double>& values) {
    if (!addedParameters_) addedParameters_.emplace();
    if (!additionalParameters_) additionalParameters_.emplace();
    // Values are merged, not replaced: handing over a = 1 and later b = 2 leaves both defined.
    for (const auto& [name, v] : values) (*addedParameters_)[name] = v;
    updateValidity();
    dropCache();
}

// The name starts with the value 1, replacing one handed over before, so "a,2" gives (1, 2) until
// setParameters, a bound input or the document supplies something else.
void KRPointInputController::allowParameter(const std::string& name) {
    std::set<std::string> names = additionalParameters_ ? *additionalParameters_ : std::set<std::string>();
    names.insert(name);
    additionalParameters_ = std::move(names);
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = 1.0;
    dropCache();
    updateValidity();
}

void KRPointInputController::setParameterUsingInput(const std::string& name, KRNumberInputController* input) {
    if (!input) return;
    auto it = parameterInputsByName_.find(name);
    if (it != parameterInputsByName_.end() && it->second != input) {
        KRNumberInputController* old = it->second;
        parameterInputsByName_.erase(it);
        // The same input may be bound to several names. It is disconnected only when the erased
        // entry was its last one, otherwise changes for the other names would no longer arrive.
        if (std::none_of(parameterInputsByName_.begin(), parameterInputsByName_.end(),
                         [&](const auto& e) { return e.second == old; }))
            disconnectAsSupplier(old);
    }
    connectAsSupplier(input);
    // The map holds a plain pointer without ownership; removeSupplier erases it when the input
    // leaves the graph.
    parameterInputsByName_[name] = input;
    dropCache();
    updateValidity();
}

// Asks whether the name has a source, not whether that source has a number at the moment: a bound
// input counts even while its number() is empty.
bool KRPointInputController::isDefined(const std::string& name) {
    if ((addedParameters_ && addedParameters_->count(name)) || parameterInputsByName_.count(name)) return true;
    KRDocumentLink* doc = document();
    return doc && doc->valueParameterIsValid(name);
}

// Paints only when validity flips, with fieldInvalid_ remembering the last state. Code that
// changes a field's colour by other means has to restore the red itself.
void KRPointInputController::updateValidity() {
    bool valid = expression_ && expression_->numberOfEntries() == 2;
    if (valid)
        for (const auto& name : expression_->unknowns())
            if (!isDefined(name)) {
                valid = false;
                break;
            }
    if (!valid && !fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), field2_.get()});
    if (valid && fieldInvalid_) paint(platform::TextColor::controlText(), {field_.get(), field2_.get()});
    fieldInvalid_ = !valid;
}

// ---- Controls ------------------------------------------------------------------

void KRPointInputController::takeControl(platform::TextField& field) {
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

// Clears only links that still point here, so a field already taken over by another controller
// keeps its new owner. The reference passed in is the member itself, which ends up null.
void KRPointInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

// The field's text wins and becomes the current string; connectField works the other way and
// writes the current string into the field.
void KRPointInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    setCurrentString(field_->stringValue());
    takeControl(*field_);
}

void KRPointInputController::setField2(const std::shared_ptr<platform::TextField>& field) {
    if (field2_ != field) release(field2_);
    field2_ = field;
    if (field2_) field2_->setAction("fieldChanged:");
}

void KRPointInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    takeControl(*field_);
    field_->setStringValue(currentString_);
}

void KRPointInputController::disconnectAsTargetFor(platform::ActionSender& control) {
    // The cast to the base class makes both sides addresses of the same ActionSender part, so they
    // can be compared.
    if (field_ && &control == static_cast<platform::ActionSender*>(field_.get())) release(field_);
    if (field2_ && &control == static_cast<platform::ActionSender*>(field2_.get())) release(field2_);
}

void KRPointInputController::disconnectUI() {
    release(field_);
    release(field2_);
}

void KRPointInputController::moveUIFrom(KRDependencyBase* other) {
    auto* template_ = dynamic_cast<KRPointInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    // Copied before the releases below, which reset the other controller's pointers.
    auto f1 = template_->field_, f2 = template_->field2_;
    template_->release(template_->field_);
    template_->release(template_->field2_);
    release(field_);
    release(field2_);
    field_ = f1;
    field2_ = f2;
    for (auto* f : {field_.get(), field2_.get()}) {
        if (!f) continue;
        f->setStringValue(currentString_);
        takeControl(*f);
        // updateValidity would not paint here, since the state has not changed, only the field.
        if (fieldInvalid_) f->setTextColor(platform::TextColor::systemRed());
    }
}

void KRPointInputController::setDocument(KRDocumentLink* document) {
    // On losing its document the controller stops receiving field actions. The check needs the old
    // document, so it comes before the base class call.
    if (!document && KRDependencyBase::document())
        for (auto* f : {field_.get(), field2_.get()})
            if (f && f->target() == this) f->setTarget(nullptr);
    KRInputController::setDocument(document);
}

// ---- Editing -----------------------------------------------------------------------

std::string KRPointInputController::userMessage(const VQExpressionErrorHandler& errors) {
    // With two entries only undefined names can be wrong, and the message gets the known names
    // along with them. Any other number of entries leads to the parser's message or, failing that,
    // the hint about two components.
    if (expression_ && expression_->numberOfEntries() == 2) {
        std::vector<std::string> undefined;
        for (const auto& name : expression_->unknowns())
            if (!isDefined(name)) undefined.push_back(name);
        if (undefined.empty()) return {};
        std::vector<std::string> known;
        if (KRDocumentLink* doc = document()) known = doc->listOfNumericalParameters();
        if (additionalParameters_) known.insert(known.end(), additionalParameters_->begin(), additionalParameters_->end());
        if (addedParameters_)
            for (const auto& [name, v] : *addedParameters_) known.push_back(name);
        for (const auto& [name, input] : parameterInputsByName_) known.push_back(name);
        return undefinedConstantsMessage(undefined, known);
    }
    std::string message = parseErrorMessage(errors);
    if (message.empty()) message = "Needs to have two components, separated by a comma (,)";
    return message;
}

// Order matters: refusals come first and put the old text back, then the undo step is recorded,
// the text replaced and parsed, and the broadcast goes out last, when cache and validity already
// match the new text.
void KRPointInputController::fieldChanged(platform::TextField& sender) {
    std::string text = sender.stringValue();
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
    if (cutToCharacters(text, kMaxCharacters)) sender.setStringValue(text);
    // If a caller already has an undo stream open, this edit joins it; only the call that opened
    // the stream names and closes it.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    currentString_ = text;
    showText(currentString_, {field_.get(), field2_.get()}, &sender);
    VQExpressionErrorHandler errors;
    expression_ = VQExpression::createFromStringErrorHandler(currentString_, &errors);
    setUnknownsFrom(expression_.get());
    std::string message = userMessage(errors);
    if (message.empty())
        KRFloatingAlert::removeAlert();
    else
        KRFloatingAlert::createAlertWithStringForView(message, &sender);
    dropCache();
    updateValidity();
    thisControllerChanged();
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Point Change");
        endingAnUndoStream();
    }
}

void KRPointInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

// The text turns to the normal colour while it is being edited, although fieldInvalid_ may stay
// true.
void KRPointInputController::controlTextDidBeginEditing(platform::TextField& field) {
    field.setTextColor(platform::TextColor::controlText());
    if (haveStartedEditing()) {
        VQMessageCenter::seriousErrorMessage(&field == field_.get() ? "Point - Why"
                                                                    : "Point - Coming from an unexpected source");
        return;
    }
    registerEditing();
}

void KRPointInputController::controlTextDidChange(platform::TextField& field) {
    // Covers a change that arrives without a begin notice; once editing is registered there is
    // nothing to do.
    if (haveStartedEditing()) return;
    field.setTextColor(platform::TextColor::controlText());
    registerEditing();
}

void KRPointInputController::controlTextDidEndEditing(platform::TextField&) {
    // Brings back the red removed at the start of editing; updateValidity alone would not, as the
    // flag has not flipped.
    if (fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), field2_.get()});
    endEditingRegistration();
}

bool KRPointInputController::commitEditing() {
    if (field_) fieldChanged(*field_);
    endEditingRegistration();
    return true;
}

void KRPointInputController::abortAllEditing() {
    for (auto* f : {field_.get(), field2_.get()})
        if (f)
            if (auto w = f->window(); w && w->firstResponder() == f) w->endEditingFor(f);
    if (haveStartedEditing()) endEditingRegistration();
    KRInputController::abortAllEditing();
}

// ---- Graph -------------------------------------------------------------------------

void KRPointInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (auto* input = dynamic_cast<KRNumberInputController*>(supplier)) {
        // Stops the news here if the point cannot depend on the input. With the text "a,1" and
        // inputs bound to a and b, a change of b's input goes no further, while a's drops the
        // cache and is passed on.
        if (!expression_ || !expression_->hasUnknowns()) return;
        bool bound = false, used = false;
        for (const auto& [name, bound_input] : parameterInputsByName_) {
            if (bound_input != input) continue;
            bound = true;
            if (expression_->dependsOn(name)) used = true;
        }
        if (bound && !used) return;
    }
    dropCache();
    updateValidity();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRPointInputController::removeSupplier(KRDependencyBase* node) {
    KRInputController::removeSupplier(node);
    // Removes each name bound to the leaving node, so no pointer to it stays in the map.
    if (std::erase_if(parameterInputsByName_, [&](const auto& e) { return e.second == node; }) > 0) dropCache();
}

void KRPointInputController::parametersAddedOrRemoved() {
    dropCache();
    updateValidity();
    KRInputController::parametersAddedOrRemoved();
}

void KRPointInputController::setUnknowns(std::optional<std::set<std::string>> names) {
    if (names && !names->empty() && additionalParameters_) {
        // Names the owner allows are taken out before the base class sees the set: {a, b} with a
        // allowed becomes {b}.
        for (const auto& name : *additionalParameters_) names->erase(name);
        KRInputController::setUnknowns(std::move(names));
        dropCache();
        updateValidity();
        return;
    }
    KRInputController::setUnknowns(std::move(names));
}

namespace {
const KROperationTable<KRPointInputController>& pointOperations() {
    static const KROperationTable<KRPointInputController> table{
        {"setStringValue:", [](KRPointInputController& self, const PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRPointInputController::answersOperation(const std::string& operation) const {
    return pointOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRPointInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    // The class's own table is tried first; the base class is asked only if that reports false.
    return pointOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
