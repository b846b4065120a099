/*
 * Turns a text of two expressions into a lower and an upper bound and keeps text, parsed
 * expression, cached range, field colours and expand button in step. Text comes from code through
 * setRangeStringRecordUndo, from typing through fieldChanged, or from saved data through
 * setFromPropertyList; these replace the expression and drop the cache, and range() evaluates when
 * next asked. A text that cannot be evaluated means everything, while contradictory bounds mean an
 * invalid range. The main field is held as a shared pointer, the mini field only through a weak
 * one, so each is detached in its own way.
 */
#include "app/InputControllers/KRRangeInputController.h"

#include <cmath>
#include <limits>

#include "app/InputControllers/KRNumberListInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Variables/KRVariable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

using namespace KRInputSupport;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// Splits at each comma, including those inside brackets, and keeps empty parts and spaces: "1,"
// gives "1" and "", an empty text gives one empty part, and "max(1,2),3" gives three parts.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
}  // namespace

// Shared by all instances and built on the first call; texts typed by the user are parsed outside
// it.
KRExpressionParseCache& KRRangeInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

// everything() stands for a text that yields no pair of bounds, invalid() for a pair that
// contradicts itself. Callers can tell them apart by the last two members.
VQBoundingRange KRRangeInputController::everything() { return VQBoundingRange{-kInf, kInf, false, true}; }
VQBoundingRange KRRangeInputController::invalid() { return VQBoundingRange{0, 0, true, false}; }

KRRangeInputController::~KRRangeInputController() {
    disconnectUI();
    // disconnectUI leaves the mini field alone, so its links to this object are cleared
    // separately.
    connectToMiniField(nullptr);
}

// "2,5" gives 2 to 5 and "3,3" is accepted as a range of one value. "5,2" or a NaN bound gives
// invalid(), and a result without exactly two numbers gives everything().
VQBoundingRange KRRangeInputController::rangeOfValue(const VQExprValue& value) {
    auto numbers = KRNumbersOfValue(value);
    if (!numbers || numbers->size() != 2) return everything();
    double start = (*numbers)[0], end = (*numbers)[1];
    if (std::isnan(start) || std::isnan(end) || start > end) return invalid();
    return VQBoundingRange{start, end, false, true};
}

// The result is kept until dropCache runs, so a change of text or of a document value has to drop
// it to be noticed.
VQBoundingRange KRRangeInputController::range() {
    KRDependencyBase::complainIfBroadcasting();
    if (rangeUpToDate_) return rangeToReturn_;
    VQBoundingRange result = everything();
    if (expression_) {
        if (expression_->hasUnknowns()) {
            VQArgumentMap a;
            bool complete = true;
            KRDocumentLink* doc = document();
            for (const auto& name : expression_->unknowns()) {
                std::optional<double> v = doc ? doc->valueForParameter(name) : std::nullopt;
                if (!v) {
                    // One missing value is enough to leave the result at everything(); there is no
                    // range with only one bound evaluated.
                    complete = false;
                    break;
                }
                a[name] = *v;
            }
            if (complete) result = rangeOfValue(expression_->evaluateArrayOfNumbersWithArguments(&a));
        } else {
            result = rangeOfValue(expression_->evaluateArrayOfNumbers());
        }
    }
    rangeToReturn_ = result;
    rangeUpToDate_ = true;
    return result;
}

// Evaluates with the given values in place of the document's and leaves the cache untouched. For
// "a,b" with a = 1 and b = 9 in the document, passing a = 4 gives 4 to 9.
VQBoundingRange KRRangeInputController::rangeOverwriteParameters(const std::map<std::string, double>& values) {
    if (!expression_) return everything();
    if (!expression_->hasUnknowns()) return rangeOfValue(expression_->evaluateArrayOfNumbers());
    VQArgumentMap a;
    KRDocumentLink* doc = document();
    for (const auto& name : expression_->unknowns()) {
        // Names the caller supplies are not looked up in the document, as their values would be
        // overwritten below anyway.
        if (values.count(name) || !doc) continue;
        if (auto v = doc->valueForParameter(name)) a[name] = *v;
    }
    for (const auto& [name, v] : values) a[name] = v;
    return rangeOfValue(expression_->evaluateArrayOfNumbersWithArguments(&a));
}

// An owner that answers the question decides which text stands for the full range; kEverything is
// used otherwise.
std::string KRRangeInputController::everythingText() {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::DefaultStringForRange)) return o->defaultStringForRange(*this);
    return kEverything;
}

// Compares texts, not bounds: a text that evaluates to the same range but is written differently
// gives false.
bool KRRangeInputController::allValues() { return currentString_ == everythingText(); }

bool KRRangeInputController::containsInfinity() const {
    if (!expression_) return true;
    VQArgumentMap a;
    // NaN stands in for each name, so a bound that depends on one normally comes out as NaN and
    // not as infinite. Only bounds that are infinite whatever the names' values are then count;
    // for "0,a" the answer is false.
    for (const auto& name : expression_->unknowns()) a[name] = std::numeric_limits<double>::quiet_NaN();
    auto numbers = KRNumbersOfValue(expression_->evaluateArrayOfNumbersWithArguments(&a));
    if (!numbers || numbers->size() != 2) return true;
    return std::isinf((*numbers)[0]) || std::isinf((*numbers)[1]);
}

// Without names both parts must be dates. With names one is enough, either a document parameter
// marked as a date or a date literal, because the other part may be a name that says nothing about
// its kind.
bool KRRangeInputController::rangeIsDates() {
    auto parts = splitAtCommas(currentString_);
    if (parts.size() != 2) return false;
    if (expression_ && expression_->hasUnknowns()) {
        KRDocumentLink* doc = document();
        for (const auto& part : parts) {
            // A part is tested as a literal only if no document parameter has exactly that text as
            // its name.
            if (KRParameterController* p = doc ? doc->valueParameterForName(part) : nullptr) {
                if (p->isDate()) return true;
            } else if (VQExpressionValue::isADate(part)) {
                return true;
            }
        }
        return false;
    }
    return VQExpressionValue::isADate(parts[0]) && VQExpressionValue::isADate(parts[1]);
}

// Evaluates one part of the text on its own. The names are taken from the whole expression, so a
// missing value for the other part's name also gives no result.
std::optional<double> KRRangeInputController::evaluateString(const std::string& text) {
    VQExpression::Ptr e = VQExpression::createFromStringErrorHandler(text, nullptr);
    if (!e) return std::nullopt;
    VQExprValue v;
    if (!expression_ || !expression_->hasUnknowns()) {
        v = e->evaluateNumber();
    } else {
        VQArgumentMap a;
        KRDocumentLink* doc = document();
        for (const auto& name : expression_->unknowns()) {
            std::optional<double> value = doc ? doc->valueForParameter(name) : std::nullopt;
            if (!value) return std::nullopt;
            a[name] = *value;
        }
        v = e->evaluateNumberWithArguments(a);
    }
    return v.isNumber() ? std::optional<double>(v.doubleValue()) : std::nullopt;
}

// Returns the text as typed if it stands for the bound, else the formatted bound. In "2*3,10" the
// first part evaluates to 6, equal to the lower bound, so "2*3" is returned. In "5,2" the invalid
// range has bounds 0, which neither part matches, so the number is formatted.
std::string KRRangeInputController::component(bool first) {
    VQBoundingRange r = range();
    double bound = first ? r.minR : r.maxR;
    auto parts = splitAtCommas(currentString_);
    if (parts.size() == 2) {
        const std::string& part = first ? parts[0] : parts[1];
        auto v = evaluateString(part);
        if (v && *v == bound) return part;
    }
    return VQNumberFormatter::convert(bound);
}

std::string KRRangeInputController::firstComponent() { return component(true); }
std::string KRRangeInputController::secondComponent() { return component(false); }

void KRRangeInputController::updateValidity() {
    bool valid = expression_ && expression_->numberOfEntries() == 2;
    if (valid) {
        KRDocumentLink* doc = document();
        for (const auto& name : expression_->unknowns())
            if (!(additionalParameters_ && additionalParameters_->count(name)) &&
                !(doc && doc->valueParameterIsValid(name))) {
                valid = false;
                break;
            }
    }
    if (!valid && !fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), miniField()});
    if (valid && fieldInvalid_) paint(platform::TextColor::controlText(), {field_.get(), miniField()});
    fieldInvalid_ = !valid;
}

void KRRangeInputController::updateExpandButtonVisibility() {
    if (!expandButton_) return;
    // The button resets the range, so it is hidden when the text already is the full range. This
    // must run after each text change.
    bool hide = allValues();
    if (expandButton_->isHidden() != hide) expandButton_->setHidden(hide);
}

// ---- Text --------------------------------------------------------------------------

void KRRangeInputController::setCurrentString(const std::string& text) {
    // Text, expression, names and cache change together here; fields, button and broadcast are
    // left to the caller.
    currentString_ = text;
    expression_ = parseCache().parse(currentString_);
    setUnknownsFrom(expression_.get());
    dropCache();
}

void KRRangeInputController::setRangeStringRecordUndo(const std::string& text, bool recordUndo) {
    // Stops unchanged text before the undo step, so repeating a text neither fills the undo stack
    // nor broadcasts.
    if (text == currentString_) return;
    // Has to come before setCurrentString, while the old text is still there to be stored.
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    setCurrentString(text);
    showText(currentString_, {field_.get(), miniField()});
    updateExpandButtonVisibility();
    updateValidity();
    thisControllerChanged();
}

void KRRangeInputController::setStringValue(const std::string& text) { setRangeStringRecordUndo(text, true); }

void KRRangeInputController::recordUndoWithState() {
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
}

void KRRangeInputController::setEverything(platform::ActionSender* sender) {
    if (documentIsReadOnly()) return;
    // A locked owner refuses this change like any other.
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", dynamic_cast<platform::View*>(sender), 70);
        return;
    }
    // Opens an undo stream only if none is running, so that inside a larger action this becomes
    // part of that action and does not rename it.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    setStringValue(everythingText());
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove Crop");
        endingAnUndoStream();
    }
}

void KRRangeInputController::allowParameter(const std::string& name) {
    std::set<std::string> names = additionalParameters_ ? *additionalParameters_ : std::set<std::string>();
    names.insert(name);
    additionalParameters_ = std::move(names);
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = 1.0;
    dropCache();
    updateValidity();
}

void KRRangeInputController::setFromPropertyList(const PropertyList& value) {
    // Anything but a string is ignored. A string refreshes fields and button but records no undo
    // and broadcasts nothing.
    if (!value.isString()) return;
    setCurrentString(value.asString());
    showText(currentString_, {field_.get(), miniField()});
    updateExpandButtonVisibility();
    updateValidity();
}

// ---- Controls ------------------------------------------------------------------

void KRRangeInputController::takeControl(platform::TextField& field) {
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

void KRRangeInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    // The comparisons protect a field that another controller has taken over in the meantime.
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

void KRRangeInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    // Here the field provides the text; in connectField the controller does and the field's old
    // content is overwritten.
    setCurrentString(field_->stringValue());
    takeControl(*field_);
}

void KRRangeInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (!field_) return;
    takeControl(*field_);
    field_->setStringValue(currentString_);
}

void KRRangeInputController::setExpandButton(const std::shared_ptr<platform::Button>& button) {
    // A replaced button is let go only if it still sends to this controller; passing the same
    // button again keeps it.
    if (expandButton_ && expandButton_ != button && expandButton_->target() == this) expandButton_->setTarget(nullptr);
    expandButton_ = button;
    if (!expandButton_) return;
    expandButton_->setTarget(this);
    expandButton_->setAction("setEverything:");
    updateExpandButtonVisibility();
}

void KRRangeInputController::connectToMiniField(const std::shared_ptr<platform::TextField>& field) {
    // The mini field may already be gone, in which case lock gives null and there is nothing to
    // detach. Passing null just detaches the present one.
    if (auto old = miniField_.lock(); old && old != field) {
        if (old->target() == this) old->setTarget(nullptr);
        if (old->delegate() == this) old->setDelegate(nullptr);
    }
    miniField_ = field;
    if (!field) return;
    field->setStringValue(currentString_);
    takeControl(*field);
}

void KRRangeInputController::disconnectAsTargetFor(platform::ActionSender& control) {
    if (field_ && &control == static_cast<platform::ActionSender*>(field_.get())) release(field_);
}

void KRRangeInputController::disconnectUI() {
    release(field_);
    if (expandButton_ && expandButton_->target() == this) expandButton_->setTarget(nullptr);
    expandButton_.reset();
}

void KRRangeInputController::moveUIFrom(KRDependencyBase* other) {
    if (!other) {
        VQMessageCenter::seriousErrorMessage("Not connected");
        return;
    }
    auto* template_ = dynamic_cast<KRRangeInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    auto field = template_->field_;
    auto button = template_->expandButton_;
    // The local copies above keep field and button alive here, since this call resets the other
    // controller's pointers to them.
    template_->disconnectUI();
    release(field_);
    field_ = field;
    if (field_) {
        field_->setStringValue(currentString_);
        takeControl(*field_);
        // Validity has not changed, so updateValidity would not colour the newly arrived field.
        if (fieldInvalid_) field_->setTextColor(platform::TextColor::systemRed());
    }
    // Goes through the setter so the button gets its new target and is shown or hidden according
    // to this controller's text.
    setExpandButton(button);
}

void KRRangeInputController::setDocument(KRDocumentLink* document) {
    // The old document is still visible at this point; after the base class call the test could no
    // longer tell that one is being lost.
    if (!document && KRDependencyBase::document() && field_ && field_->target() == this) field_->setTarget(nullptr);
    KRInputController::setDocument(document);
}

// ---- Editing -----------------------------------------------------------------------

std::string KRRangeInputController::userMessage(const VQExpressionErrorHandler& errors) {
    if (expression_ && expression_->numberOfEntries() == 2) {
        if (expression_->hasUnknowns()) {
            KRDocumentLink* doc = document();
            std::vector<std::string> undefined;
            for (const auto& name : expression_->unknowns())
                if (!(additionalParameters_ && additionalParameters_->count(name)) &&
                    !(doc && doc->valueParameterIsValid(name)))
                    undefined.push_back(name);
            // With names that are all defined no message is given, even if their present values
            // put the start after the end.
            if (undefined.empty()) return {};
            std::vector<std::string> known;
            if (doc) known = doc->listOfNumericalParameters();
            if (additionalParameters_) known.insert(known.end(), additionalParameters_->begin(), additionalParameters_->end());
            return undefinedConstantsMessage(undefined, known);
        }
        auto numbers = KRNumbersOfValue(expression_->evaluateArrayOfNumbers());
        // Only finite bounds in the wrong order are reported: "5,2" gets the message, "2,5" and
        // "3,3" do not.
        if (numbers && numbers->size() == 2 && std::isfinite((*numbers)[0]) && std::isfinite((*numbers)[1]) &&
            (*numbers)[1] < (*numbers)[0])
            return "Since the first number (start of the range) is larger than the second number (the end of the range) "
                   "the range is empty.";
        return {};
    }
    // An empty text is not explained to the user, and fieldChanged then leaves an alert already on
    // screen alone.
    if (currentString_.empty()) return {};
    std::string message = parseErrorMessage(errors);
    if (message.empty()) {
        int entries = expression_ ? expression_->numberOfEntries() : 0;
        // Three or more entries may be a date typed with commas, as in 2013,5,7, so the date
        // format is added to the hint.
        message = entries >= 3 ? "Needs to have two components, separated by a comma (,).\nIf you are typing in a date, "
                                 "use the format yyyy:MM:dd, yyyy:MM:dd:hh:mm or yyyy:MM:dd:hh:mm:ss, e.g. 2013:5:7, or "
                                 "2013:5:7:11:17."
                               : "Needs to have two components, separated by a comma (,)";
    }
    return message;
}

// Refusals come first: a read-only document restores the old text silently, a locked owner does so
// with an alert. After that the old text is recorded for undo before it is replaced, and the
// broadcast comes last.
void KRRangeInputController::fieldChanged(platform::TextField& sender) {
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
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(currentString_));
    currentString_ = text;
    showText(currentString_, {field_.get(), miniField()}, &sender);
    VQExpressionErrorHandler errors;
    // Parsed directly and not through parseCache, since userMessage needs the error details of
    // this very text.
    expression_ = VQExpression::createFromStringErrorHandler(currentString_, &errors);
    setUnknownsFrom(expression_.get());
    std::string message = userMessage(errors);
    if (message.empty()) {
        if (!(expression_ && expression_->numberOfEntries() == 2) && currentString_.empty()) {
            // An empty text shows nothing and leaves an alert as it is.
        } else {
            KRFloatingAlert::removeAlert();
        }
    } else {
        KRFloatingAlert::createAlertWithStringForView(message, &sender);
    }
    // Must happen before thisControllerChanged, or whoever reads the range after the news would
    // get the old one.
    dropCache();
    updateExpandButtonVisibility();
    updateValidity();
    thisControllerChanged();
    // Only the call that opened the stream may name and close it; an outer stream stays open for
    // its owner.
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Range Change");
        endingAnUndoStream();
    }
}

void KRRangeInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "setEverything:") {
        setEverything(&sender);
        return;
    }
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

void KRRangeInputController::controlTextDidBeginEditing(platform::TextField& field) {
    field.setTextColor(platform::TextColor::controlText());
    // A second begin without an end in between is reported and not registered again, so the
    // registration stays single.
    if (haveStartedEditing()) {
        std::string from = "Coming from " + (usedInside() ? usedInside()->className() : std::string("nil"));
        VQMessageCenter::seriousErrorMessage(&field == field_.get()
                                                 ? "Range - Why (" + from + ")"
                                                 : "Range - Coming from an unexpected source (" + from + ")");
        return;
    }
    registerEditing();
}

void KRRangeInputController::controlTextDidChange(platform::TextField& field) {
    if (haveStartedEditing()) return;
    field.setTextColor(platform::TextColor::controlText());
    registerEditing();
}

void KRRangeInputController::controlTextDidEndEditing(platform::TextField&) {
    // Editing began by setting the normal colour, so a text that is still invalid has to be
    // painted red again here.
    if (fieldInvalid_) paint(platform::TextColor::systemRed(), {field_.get(), miniField()});
    endEditingRegistration();
}

bool KRRangeInputController::commitEditing() {
    // Unchanged text makes fieldChanged return early, so committing twice adds no second undo
    // step.
    if (field_) fieldChanged(*field_);
    endEditingRegistration();
    return true;
}

void KRRangeInputController::abortAllEditing() {
    // Editing is ended only if the field has the focus in its window, so another control's editing
    // is not disturbed.
    if (field_)
        if (auto w = field_->window(); w && w->firstResponder() == field_.get()) w->endEditingFor(field_.get());
    if (haveStartedEditing()) endEditingRegistration();
    KRInputController::abortAllEditing();
}

void KRRangeInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Own state is renewed before the base class passes the change on, so dependents do not find
    // the old range cached.
    dropCache();
    updateValidity();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRRangeInputController::parametersAddedOrRemoved() {
    dropCache();
    updateValidity();
    KRInputController::parametersAddedOrRemoved();
}

bool KRRangeInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::DefaultStringForRange || KRInputController::answers(question);
}

namespace {
const KROperationTable<KRRangeInputController>& rangeOperations() {
    // The key must equal the name given to recordUndoWithMethodArgument. setStringValue records an
    // undo step itself, so running an undo through it also yields the redo step.
    static const KROperationTable<KRRangeInputController> table{
        {"setStringValue:", [](KRRangeInputController& self, const PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRRangeInputController::answersOperation(const std::string& operation) const {
    return rangeOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRRangeInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    return rangeOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
