/*
 * Keeps a typed list of numbers as text, a parsed expression and a lazily computed cache of its
 * numbers. New text comes in through the setters, which use the shared parse cache, or through
 * fieldChanged, which parses it directly to obtain error details. Each of these paths then drops
 * the cache with outOfDate and recolours the fields with updateValidity; the broadcast to
 * dependants, where there is one, comes last. The numbers are computed when numbers() or
 * asDoubleArray() asks, from the expression and the values gathered by arguments(). Changes in
 * bound inputs or in the document's variables come in through the graph methods and drop the same
 * cache.
 */
#include "app/InputControllers/KRNumberListInputController.h"

#include <algorithm>

#include "app/InputControllers/KRNumberInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

using namespace KRInputSupport;

// An empty list gives an empty vector here, not none; updateNumbers turns that into none later.
std::optional<std::vector<double>> KRNumbersOfValue(const VQExprValue& value) {
    std::vector<double> out;
    if (value.isNumber()) {
        out.push_back(value.doubleValue());
    } else if (value.isList()) {
        for (const auto& e : value.list()->expressionOutput()) {
            // One entry that is not a number, such as a nested list, discards the whole result, so
            // a caller never gets a shortened list.
            if (!e.isNumber()) return std::nullopt;
            out.push_back(e.doubleValue());
        }
    } else if (value.isDoubleArray()) {
        const auto& a = value.doubleArray();
        for (int64_t i = 0; i < a->length(); ++i) out.push_back(a->valueAtIndex(i));
    } else if (value.isFloatArray()) {
        const auto& a = value.floatArray();
        for (int64_t i = 0; i < a->length(); ++i) out.push_back(a->valueAtIndex(i));
    } else {
        return std::nullopt;
    }
    return out;
}

// One cache for the list inputs, created on first use and separate from the one
// KRNumberInputController declares.
KRExpressionParseCache& KRNumberListInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

KRNumberListInputController::KRNumberListInputController(const std::string& text) {
    setCurrentString(text);
    outOfDate();
    updateValidity();
}

// disconnectUI leaves the mini field alone, so it is detached separately. Otherwise a field that
// outlives this controller would keep it as target and delegate.
KRNumberListInputController::~KRNumberListInputController() {
    disconnectUI();
    connectToMiniField(nullptr);
}

// Drops the numbers but does not recolour: the count plays no part in updateValidity. With limits
// 2 and 4, a list of five valid entries gives no numbers, yet fieldInvalid_ stays false.
void KRNumberListInputController::setMinNumberMaxNumber(int32_t minimum, int32_t maximum) {
    minNumber_ = minimum;
    maxNumber_ = maximum;
    outOfDate();
}

// While numbersUpToDate_ is false the cached values are not used, so there is nothing to drop. A
// container handed out earlier stays alive with its holder, because updateNumbers builds a new one
// instead of refilling it.
void KRNumberListInputController::outOfDate() {
    if (!numbersUpToDate_) return;
    parsedNumbers_.reset();
    doubleNumbers_.reset();
    numbersUpToDate_ = false;
}

// additionalParameters_ need not be checked here, since allowParameter gives each name it adds a
// value in addedParameters_ too. A bound name counts even while its input has no number; the text
// is then not red, but arguments() may still find no value.
bool KRNumberListInputController::suppliedLocally(const std::string& name) const {
    return (addedParameters_ && addedParameters_->count(name)) || parameterInputsByName_.count(name);
}

// addedParameters, then the bound inputs' numbers; none when a name of the
// parse has no value anywhere.
std::optional<VQArgumentMap> KRNumberListInputController::arguments() {
    VQArgumentMap a;
    if (addedParameters_)
        for (const auto& [name, v] : *addedParameters_) a[name] = v;
    // A bound input replaces an added value of the same name; if it has no number at the moment,
    // the added value stays.
    for (const auto& [name, input] : parameterInputsByName_)
        if (auto n = input->number()) a[name] = *n;
    KRDocumentLink* doc = document();
    for (const auto& name : expression_->unknowns()) {
        // The document has the last word. If width was added as 3 and the document gives 5, the
        // list is evaluated with 5. Only a name missing from all three sources makes the result
        // none. The expression must not be null here, which updateNumbers checks first.
        std::optional<double> v = doc ? doc->valueForParameter(name) : std::nullopt;
        if (v)
            a[name] = *v;
        else if (!a.count(name))
            return std::nullopt;
    }
    return a;
}

void KRNumberListInputController::updateNumbers() {
    // Runs before the early return, so reads served from the cache are checked as well.
    KRDependencyBase::complainIfBroadcasting();
    if (numbersUpToDate_) return;
    std::optional<std::vector<double>> list;
    if (expression_) {
        // Added values are passed even when the expression reports no unknowns. If arguments()
        // gives none, list stays empty and the evaluation is skipped.
        if (expression_->hasUnknowns() || addedParameters_) {
            if (auto a = arguments()) list = KRNumbersOfValue(expression_->evaluateArrayOfNumbersWithArguments(&*a));
        } else {
            list = KRNumbersOfValue(expression_->evaluateArrayOfNumbers());
        }
    }
    // With limits 2 and 4, "8,2,4,2" passes with four entries and a fifth would reset the list.
    // Without a positive maximum the minimum is ignored too.
    if (list && maxNumber_ > 0) {
        auto n = static_cast<int64_t>(list->size());
        if (n < minNumber_ || n > maxNumber_) list.reset();
    }
    // After this, a result that is present has at least one number.
    if (list && list->empty()) list.reset();
    parsedNumbers_ = list;
    // The container is made even when there is no list, with length 0, so both cached forms agree.
    doubleNumbers_ = VQDoubleArrayContainer::createArrayOfLength(list ? list->size() : 0);
    if (list)
        for (size_t i = 0; i < list->size(); ++i) doubleNumbers_->setValueAtIndex((*list)[i], i);
    // A failure is cached like a result: it is not tried again until outOfDate runs.
    numbersUpToDate_ = true;
}

std::optional<std::vector<double>> KRNumberListInputController::numbers() {
    updateNumbers();
    return parsedNumbers_;
}

// Hands out the cached container itself, not a copy, so a caller that writes into it changes what
// later callers read until the next outOfDate.
std::shared_ptr<VQDoubleArrayContainer> KRNumberListInputController::asDoubleArray() {
    updateNumbers();
    return doubleNumbers_;
}

// Judges only whether the text parses and its names are known, without evaluating it. Text can
// therefore count as valid and still give no numbers.
void KRNumberListInputController::updateValidity() {
    bool invalid = !expression_;
    if (!invalid) {
        KRDocumentLink* doc = document();
        for (const auto& name : expression_->unknowns())
            if (!suppliedLocally(name) && (!doc || !doc->valueParameterIsValid(name))) {
                invalid = true;
                break;
            }
    }
    // Paints only when the state flips. Code that changes the colour otherwise, or attaches a new
    // field, has to paint for itself, as moveUIFrom and controlTextDidEndEditing do.
    if (invalid != fieldInvalid_)
        paint(invalid ? platform::TextColor::systemRed() : platform::TextColor::controlText(), {field_.get(), miniField()});
    fieldInvalid_ = invalid;
}

void KRNumberListInputController::updateViewIfNonEmpty() {
    if (auto view = viewIfNonEmpty_.lock()) {
        bool hide = currentString_.empty();
        if (view->isHidden() != hide) view->setHidden(hide);
    }
}

// Replaces text and expression together so they stay in step; expression_ is null when the text
// does not parse. It records no undo, shows nothing in the fields and does not broadcast, which is
// left to the callers.
void KRNumberListInputController::setCurrentString(const std::string& text) {
    currentString_ = text;
    expression_ = parseCache().parse(currentString_);
    setUnknownsFrom(expression_.get());
    updateViewIfNonEmpty();
}

void KRNumberListInputController::setStringValueRecordUndo(const std::string& text, bool recordUndo) {
    // Must come before setCurrentString, while currentString_ still holds the text to go back to.
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    showText(text, {field_.get(), miniField()});
    setCurrentString(text);
    outOfDate();
    updateValidity();
    // Broadcast last, so that dependants reading the numbers in response get the new ones.
    thisControllerChanged();
}

// The single number replaces the whole list, not one entry of it.
void KRNumberListInputController::setNumberRecordUndo(double value, bool recordUndo) {
    setStringValueRecordUndo(standardNumberText(value), recordUndo);
}

// The undo step, which records undo itself so that undoing can be redone. After a change from
// "1,2" to "3", undoing sets "1,2" and records "3".
void KRNumberListInputController::setStringValue(const std::string& text) { setStringValueRecordUndo(text, true); }

// Anything but a string is ignored and the present text kept. There is neither undo nor broadcast,
// so dependants are not told from here.
void KRNumberListInputController::setFromPropertyList(const PropertyList& value) {
    if (!value.isString()) return;
    setCurrentString(value.asString());
    showText(currentString_, {field_.get(), miniField()});
    outOfDate();
    updateValidity();
}

// Merges: a name given again takes the new value, and names not mentioned keep theirs. It does not
// broadcast; setParameters is the form for when dependants already listen.
void KRNumberListInputController::setParametersOnCreation(const std::map<std::string, double>& values) {
    if (!additionalParameters_) additionalParameters_.emplace();
    if (!addedParameters_) addedParameters_.emplace();
    for (const auto& [name, v] : values) (*addedParameters_)[name] = v;
    setUnknownsFrom(expression_.get());
    outOfDate();
    updateValidity();
}

void KRNumberListInputController::setParameters(const std::map<std::string, double>& values) {
    setParametersOnCreation(values);
    thisControllerChanged();
}

// Makes the name usable before its real value is known, with 1 in its place: "2*n,3" gives 2 and
// 3. It overwrites a value set earlier for the name, so call it before setParameters, not after.
void KRNumberListInputController::allowParameter(const std::string& name) {
    std::set<std::string> names = additionalParameters_ ? *additionalParameters_ : std::set<std::string>();
    names.insert(name);
    additionalParameters_ = std::move(names);
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = 1.0;
    outOfDate();
    updateValidity();
}

void KRNumberListInputController::setParameterUsingInput(const std::string& name, KRNumberInputController* input) {
    if (!input) return;
    auto it = parameterInputsByName_.find(name);
    if (it != parameterInputsByName_.end() && it->second != input) {
        KRNumberInputController* old = it->second;
        parameterInputsByName_.erase(it);
        // One input may be bound under several names. If a and b share an input and a is rebound,
        // the supplier link must stay for b. The old entry is erased first so that it does not
        // count itself.
        if (std::none_of(parameterInputsByName_.begin(), parameterInputsByName_.end(),
                         [&](const auto& e) { return e.second == old; }))
            disconnectAsSupplier(old);
    }
    connectAsSupplier(input);
    parameterInputsByName_[name] = input;
    outOfDate();
    updateValidity();
}

// ---- Controls ------------------------------------------------------------------

void KRNumberListInputController::takeControl(platform::TextField& field) {
    // Target and action bring a finished entry to performAction, which accepts only this action
    // name; the delegate role brings the begin, change and end notices.
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

void KRNumberListInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    // Another controller may have taken the field over in the meantime, so only links that still
    // point here are cleared.
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

// The field's text becomes the value here, whereas connectField writes the value into the field.
// Neither records undo nor broadcasts. Passing null just lets go of the old field.
void KRNumberListInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    setCurrentString(field_->stringValue());
    outOfDate();
    takeControl(*field_);
    updateValidity();
}

void KRNumberListInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    field_->setStringValue(currentString_);
    takeControl(*field_);
}

void KRNumberListInputController::connectToMiniField(const std::shared_ptr<platform::TextField>& field) {
    // The mini field is held weakly and may already be gone, in which case there is nothing to
    // detach.
    if (auto old = miniField_.lock(); old && old != field) {
        if (old->target() == this) old->setTarget(nullptr);
        if (old->delegate() == this) old->setDelegate(nullptr);
    }
    miniField_ = field;
    if (!field) return;
    field->setStringValue(currentString_);
    takeControl(*field);
}

void KRNumberListInputController::setViewIfNonEmpty(const std::shared_ptr<platform::View>& view) {
    viewIfNonEmpty_ = view;
    updateViewIfNonEmpty();
}

// Takes over the field and the optional view of another list input but keeps its own text, which
// is written into the field. The other's mini field stays where it is. An object of another type
// is reported and nothing moves.
void KRNumberListInputController::moveUIFrom(KRDependencyBase* other) {
    auto* template_ = dynamic_cast<KRNumberListInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    // Copied before the release, which clears the other controller's member; the local pointer
    // also keeps the field alive in between.
    auto field = template_->field_;
    auto view = template_->viewIfNonEmpty_.lock();
    template_->release(template_->field_);
    template_->viewIfNonEmpty_.reset();
    release(field_);
    field_ = field;
    if (field_) {
        field_->setStringValue(currentString_);
        takeControl(*field_);
        // The field arrives with the colour of the other controller's text, and updateValidity
        // would not repaint while this one's state is unchanged.
        field_->setTextColor(fieldInvalid_ ? platform::TextColor::systemRed() : platform::TextColor::controlText());
    }
    viewIfNonEmpty_ = view;
    updateViewIfNonEmpty();
}

void KRNumberListInputController::disconnectUI() {
    release(field_);
    viewIfNonEmpty_.reset();
}

// ---- Editing -----------------------------------------------------------------------

std::string KRNumberListInputController::countMessage(int32_t entries) const {
    // An empty answer means the count is fine. With limits 2 and 3 the text says "2 or 3", with 2
    // and 4 it says "2-4". Callers ask only when the maximum is positive.
    if (entries >= minNumber_ && entries <= maxNumber_) return {};
    std::string a = std::to_string(minNumber_), b = std::to_string(maxNumber_);
    if (maxNumber_ == minNumber_ + 1) return "Need to have " + a + " or " + b + " entries";
    return "Need to have " + a + "-" + b + " entries";
}

// Reports one kind of problem at a time: a text that does not parse, then names without a value,
// then the number of entries. Empty means there is nothing to explain. The count comes from the
// expression, so nothing is evaluated.
std::string KRNumberListInputController::userMessage(const VQExpressionErrorHandler& errors) {
    if (!expression_) return parseErrorMessage(errors);
    if (expression_->hasUnknowns()) {
        KRDocumentLink* doc = document();
        std::vector<std::string> undefined;
        for (const auto& name : expression_->unknowns())
            if (!suppliedLocally(name) && (!doc || !doc->valueParameterIsValid(name))) undefined.push_back(name);
        if (!undefined.empty()) {
            std::vector<std::string> known;
            if (doc) known = doc->listOfNumericalParameters();
            if (additionalParameters_) known.insert(known.end(), additionalParameters_->begin(), additionalParameters_->end());
            if (addedParameters_)
                for (const auto& [name, v] : *addedParameters_) known.push_back(name);
            for (const auto& [name, input] : parameterInputsByName_) known.push_back(name);
            return undefinedConstantsMessage(undefined, known);
        }
        return maxNumber_ >= 1 ? countMessage(expression_->numberOfEntries()) : std::string();
    }
    return maxNumber_ > 0 ? countMessage(expression_->numberOfEntries()) : std::string();
}

void KRNumberListInputController::fieldChanged(platform::TextField& sender) {
    std::string text = sender.stringValue();
    // Unchanged text leaves no undo step and no broadcast, so ending or committing an edit
    // repeatedly has no further effect on the value.
    if (text == currentString_) {
        KRFloatingAlert::removeAlert();
        return;
    }
    // A refused edit puts the stored text back into the field, so the field does not show
    // something that is not the value.
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        sender.setStringValue(currentString_);
        return;
    }
    if (documentIsReadOnly()) {
        sender.setStringValue(currentString_);
        return;
    }
    if (cutToCharacters(text, kMaxCharacters)) sender.setStringValue(text);
    // Only the call that opened the undo stream names and closes it. Inside a stream already open,
    // the change joins that step and the naming is left to whoever opened it.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    currentString_ = text;
    updateViewIfNonEmpty();
    // The sender already holds this text; the other connected field has to follow.
    showText(currentString_, {field_.get(), miniField()}, &sender);
    VQExpressionErrorHandler errors;
    expression_ = VQExpression::createFromStringErrorHandler(currentString_, &errors);
    setUnknownsFrom(expression_.get());
    // A message does not reject the edit. The faulty text is still stored, undoable and broadcast,
    // so the user can go on correcting it.
    std::string message = userMessage(errors);
    if (message.empty())
        KRFloatingAlert::removeAlert();
    else
        KRFloatingAlert::createAlertWithStringForView(message, &sender);
    outOfDate();
    updateValidity();
    thisControllerChanged();
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("List Change");
        endingAnUndoStream();
    }
}

void KRNumberListInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

void KRNumberListInputController::controlTextDidBeginEditing(platform::TextField& field) {
    // Red is taken away while the user types, but fieldInvalid_ keeps its state, so the end of
    // editing can restore the colour.
    field.setTextColor(platform::TextColor::controlText());
    if (haveStartedEditing()) {
        VQMessageCenter::seriousErrorMessage(&field == field_.get() ? "List - Why"
                                                                    : "List - Coming from an unexpected source");
        return;
    }
    registerEditing();
}

void KRNumberListInputController::controlTextDidChange(platform::TextField& field) {
    // Registers the edit if a change arrives without a begin notice; once registered, later
    // keystrokes do nothing here.
    if (haveStartedEditing()) return;
    field.setTextColor(platform::TextColor::controlText());
    registerEditing();
}

void KRNumberListInputController::controlTextDidEndEditing(platform::TextField&) {
    // Needed because updateValidity does not paint when the text was invalid before and still is.
    if (fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), miniField()});
    endEditingRegistration();
}

// Takes over what is in the main field, not the mini field. It answers true even if the text was
// refused or is invalid.
bool KRNumberListInputController::commitEditing() {
    if (field_) fieldChanged(*field_);
    endEditingRegistration();
    return true;
}

void KRNumberListInputController::abortAllEditing() {
    if (field_)
        if (auto w = field_->window(); w && w->firstResponder() == field_.get()) w->endEditingFor(field_.get());
    // Checked only after the window has ended its editing, because controlTextDidEndEditing ends
    // the registration as well.
    if (haveStartedEditing()) endEditingRegistration();
    KRInputController::abortAllEditing();
}

// ---- Graph -------------------------------------------------------------------------

void KRNumberListInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (auto* input = dynamic_cast<KRNumberInputController*>(supplier)) {
        // Returning here also stops the broadcast from going further. For "2*a,5" with a and b
        // bound to different inputs, a change of b ends here, while a change of a drops the
        // numbers and is passed on. An input bound under several names matters if any of them is
        // used.
        if (!expression_ || !expression_->hasUnknowns()) return;
        bool bound = false, used = false;
        for (const auto& [name, bound_input] : parameterInputsByName_) {
            if (bound_input != input) continue;
            bound = true;
            if (expression_->dependsOn(name)) used = true;
        }
        if (bound && !used) return;
    }
    outOfDate();
    updateValidity();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRNumberListInputController::removeSupplier(KRDependencyBase* node) {
    KRInputController::removeSupplier(node);
    // The map holds plain pointers, so every name bound to the node has to go; otherwise
    // arguments() would later ask an input that no longer exists.
    if (std::erase_if(parameterInputsByName_, [&](const auto& e) { return e.second == node; }) > 0) outOfDate();
}

void KRNumberListInputController::parametersAddedOrRemoved() {
    // A variable that appears or disappears can change both the numbers and whether a name is
    // known, even though the text is the same.
    outOfDate();
    updateValidity();
    KRInputController::parametersAddedOrRemoved();
}

void KRNumberListInputController::setUnknowns(std::optional<std::set<std::string>> names) {
    // Names the owner allowed are not passed on as unknowns. With n allowed, a set of n and width
    // reaches the base class as width alone.
    if (names && additionalParameters_)
        for (const auto& name : *additionalParameters_) names->erase(name);
    KRInputController::setUnknowns(std::move(names));
    outOfDate();
    updateValidity();
}

namespace {
// The key must match the name that setStringValueRecordUndo and fieldChanged record for undo.
const KROperationTable<KRNumberListInputController>& listOperations() {
    static const KROperationTable<KRNumberListInputController> table{
        {"setStringValue:",
         [](KRNumberListInputController& self, const PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRNumberListInputController::answersOperation(const std::string& operation) const {
    return listOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRNumberListInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    // The own table comes first, and the base class is asked only if the table did not handle the
    // operation, so it is not carried out twice.
    return listOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
