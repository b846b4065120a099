/*
 * Turns the text of a numeric setting into a number and keeps that number until the text or the
 * names it depends on change. Evaluation gathers arguments from values held locally and from the
 * document, and the result, even a missing one, is normally cached by number(). The same input
 * answers the pop-up slider, asking its owner first and falling back to its own value. A number
 * input can itself be the owner of another, so the questions asked in one half of the slider code
 * are answered by the other half.
 */
#include "app/Settings/InputControllers/KRNumberInputController.h"

#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRInputSupport;

namespace {
const KRTextFieldInputController::Kind kNumberKind{"Number", "Value Change", KRNumberInputController::kMaxCharacters};

// The colour of valid text: the one the first field taken over had.
std::optional<platform::TextColor>& dynamicColor() {
    // One colour for the whole program: once a field has set it, every number input paints valid
    // text with it.
    static std::optional<platform::TextColor> color;
    return color;
}

const VQNumberFormatter& fewDigits() {
    static const auto formatter = VQNumberFormatter::createWithSignificantDigits(5);
    return *formatter;
}

// A result that is not a single number, such as a list, counts as no value.
std::optional<double> numberOf(const VQExprValue& v) {
    return v.isNumber() ? std::optional<double>(v.doubleValue()) : std::nullopt;
}
}  // namespace

KRExpressionParseCache& KRNumberInputController::parseCache() {
    // Created at first use and then kept until the program ends, so the base class can hold on to
    // it from any constructor.
    static KRExpressionParseCache cache;
    return cache;
}

void KRNumberInputController::resetColorForTesting() { dynamicColor().reset(); }

KRNumberInputController::KRNumberInputController(const std::string& text)
    : KRExpressionInputController(kNumberKind, parseCache()) {
    setCurrentString(text);
}

// ---- Value -----------------------------------------------------------------------

void KRNumberInputController::setNumberStringDuringCreation(const std::string& text) { setTextQuietly(text); }

// Answers from the cache when it is current, otherwise evaluates the text and stores the result.
// Empty or unparsable text gives no value, and that answer is cached as well. Inputs with names
// allowed through allowParameters should use numberOverwriteParameters, since the values held here
// for those names may be mere placeholders; the call is reported but still evaluated.
std::optional<double> KRNumberInputController::number() {
    KRDependencyBase::complainIfBroadcasting();
    if (numberUpToDate_) return numberToReturn_;
    if (additionalParameters_ && !additionalParameters_->empty()) {
        if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::NameForObject))
            VQMessageCenter::seriousErrorMessage(
                "Might not work properly, call numberOverwriteParameters:  Called for \"" + o->nameForObject(*this) + "\"");
        else
            VQMessageCenter::seriousErrorMessage("Might not work properly, call numberOverwriteParameters: (" +
                                                 (usedInside() ? usedInside()->className() : std::string("nil")) + ")");
    }
    std::optional<double> value;
    if (const VQExpression::Ptr& parse = expression()) {
        std::set<std::string> unknowns = parse->unknowns();
        if (unknowns.empty()) {
            value = numberOf(parse->evaluateNumber());
        } else {
            VQArgumentMap arguments = localArguments();
            KRDocumentLink* doc = document();
            // Without usable document variables every name must have a local value. With a
            // document, its value replaces a local one of the same name: if width is 3 locally and
            // 5 in the document, 2*width gives 10.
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
            value = numberOf(parse->evaluateNumberWithArguments(arguments));
        }
    }
    numberToReturn_ = value;
    numberUpToDate_ = true;
    return value;
}

// Evaluates the text for one set of values without touching the cache, so it can be called
// repeatedly with changing values. A null map, or a text without names, evaluates the expression
// as it stands.
std::optional<double> KRNumberInputController::numberOverwriteParameters(const std::map<std::string, double>* values) {
    const VQExpression::Ptr& parse = expression();
    if (!parse) return std::nullopt;
    if (!values || !parse->hasUnknowns()) return numberOf(parse->evaluateNumber());
    VQArgumentMap arguments = localArguments(values);
    KRDocumentLink* doc = document();
    for (const auto& name : parse->unknowns()) {
        // Names given by the caller or by addedParameters_ are never looked up in the document,
        // the reverse of the precedence in number(). With width handed in as 4 and 5 in the
        // document, 2*width gives 8 here.
        if (values->count(name) || (addedParameters_ && addedParameters_->count(name))) continue;
        std::optional<double> v = doc ? doc->valueForParameter(name) : std::nullopt;
        if (v)
            arguments[name] = *v;
        else if (!arguments.count(name))
            return std::nullopt;
    }
    return numberOf(parse->evaluateNumberWithArguments(arguments));
}

std::string KRNumberInputController::stringValue() const {
    VQMessageCenter::addMessage("Should not call stringValue for a KRNumberInputController, please report.\nSaving \"" +
                                currentString() + "\"");
    return currentString();
}

void KRNumberInputController::setNumberStringRecordUndo(const std::string& text, bool recordUndo) {
    // Setting the same text again must not leave an undo step that changes nothing.
    if (text == currentString()) return;
    setTextRecordUndo(text, recordUndo);
}

void KRNumberInputController::setNumberRecordUndo(double value, bool recordUndo) {
    setTextRecordUndo(standardNumberText(value), recordUndo);
}

std::optional<std::string> KRNumberInputController::savedText(const platform::PropertyList& value) {
    // Integers are tested first so that a saved 3 comes back as the digits 3 instead of going
    // through the formatting for reals.
    if (value.isInteger()) return std::to_string(value.asInteger());
    if (value.isReal()) return standardNumberText(value.asReal());
    return KRExpressionInputController::savedText(value);
}

// ---- Extra names -----------------------------------------------------------------

bool KRNumberInputController::allowParameters(const std::set<std::string>& names) {
    if (additionalParameters_ && *additionalParameters_ == names) return false;
    additionalParameters_ = names;
    addedParameters_.emplace();
    for (const auto& name : names) (*addedParameters_)[name] = 1.0;
    valueOutOfDate();
    updateValidity();
    return true;
}

// Replaces all the values held before, unlike the list input, which merges. A text without names,
// such as 2*3, cannot depend on them, so its cached number stays.
void KRNumberInputController::setParameters(const std::map<std::string, double>& values) {
    if (addedParameters_ && *addedParameters_ == values) return;
    if (!additionalParameters_) additionalParameters_.emplace();
    addedParameters_ = values;
    if (expression() && expression()->hasUnknowns()) {
        valueOutOfDate();
        updateValidity();
    }
}

void KRNumberInputController::setAdditionalParameterToValue(const std::string& name, double value) {
    if (!addedParameters_) addedParameters_.emplace();
    (*addedParameters_)[name] = value;
}

// ---- Controls ------------------------------------------------------------------

void KRNumberInputController::connectFieldBecauseMoveIsMissing() {
    // Both fields are read in turn, so when both exist the text of field2_ is the one kept.
    for (auto* f : {field_.get(), field2_.get()}) {
        if (!f) continue;
        setCurrentString(f->stringValue());
        f->setTarget(this);
        f->setAction("fieldChanged:");
    }
}

platform::TextColor KRNumberInputController::validTextColor() const {
    return dynamicColor().value_or(platform::TextColor::controlText());
}

// The colour is read before the base class runs, and just from the main field; once taken it is
// not replaced by later fields.
void KRNumberInputController::showMovedField(platform::TextField& field) {
    // The first field taken over gives valid text its colour.
    if (&field == field_.get() && !dynamicColor()) dynamicColor() = field.textColor();
    KRExpressionInputController::showMovedField(field);
}

// Takes over the view that is hidden in place of the fields and hides it at once. The cast is
// unchecked, so the caller has to pass a KRNumberInputController. The other input gives up its
// reference, so that afterwards one input alone controls the view.
void KRNumberInputController::moveExtrasFrom(KRTextFieldInputController& from) {
    auto& other = static_cast<KRNumberInputController&>(from);
    auto hide = other.hideThis_.lock();
    other.hideThis_.reset();
    hideThis_ = hide;
    if (hide) hide->setHidden(true);
}

void KRNumberInputController::setHidden(bool hidden) {
    isHidden_ = hidden;
    auto apply = [hidden](platform::View* v) {
        if (v && v->isHidden() != hidden) v->setHidden(hidden);
    };
    // A living hideThis_ stands in for both fields, which are then left alone. The mini field is
    // not part of that view and is switched in either case.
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

std::optional<std::string> KRNumberInputController::messageForText(const VQExpressionErrorHandler& errors) {
    const VQExpression::Ptr& parse = expression();
    if (parse && parse->numberOfEntries() == 1) {
        // Without usable document variables, an undefined name is only painted.
        bool useDocument = document() && !ignoreGlobalVariables_;
        return useDocument ? undefinedNamesMessage() : std::string();
    }
    std::string message = parseErrorMessage(errors);
    if (message.empty() && parse && parse->numberOfEntries() >= 2) message = "Can only have one number.";
    return message;
}

void KRNumberInputController::typedTextTaken(platform::TextField&) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UserChangedStringInNumber)) o->userChangedStringInNumber(*this);
}

bool KRNumberInputController::commitEditing() {
    // With no main field the mini field's text is taken first, so that the base class commits what
    // the user sees there.
    if (!field_) {
        if (platform::TextField* mini = miniField()) {
            VQMessageCenter::seriousErrorMessage("Mini field sent the change");
            fieldChanged(*mini);
        } else {
            VQMessageCenter::seriousErrorMessage("Field is not connected - " +
                                                 (usedInside() ? usedInside()->className() : std::string("nil")));
        }
    }
    return KRExpressionInputController::commitEditing();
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

// Picks the text written while a slider drags the number: the owner's wording, else the name of a
// bound input, else five significant digits. The name needs exact equality: with an input bound to
// n holding 3, a value of 3 is written as n, while 3.0001 is written as digits.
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
    // With a document the owner is not told about the drag; endedSliderChange updates the
    // document's sequence instead. Both methods have to test the same condition, or the owner
    // would get a start without an end.
    if (document()) return;
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::SliderChange)) o->startedSliderChange();
}

void KRNumberInputController::endedSliderChange() {
    if (KRDocumentLink* doc = document()) {
        KRSliderPopUp::updateSequence(doc);
        return;
    }
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::SliderChange)) o->endedSliderChange();
}

// Has to agree with the owner methods this class overrides: an input asks its owner a question
// after finding that it answers it, so a new override needs its case here.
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

// The asking input uses this text as it is, so its search for a bound name and its five digits are
// not reached.
std::optional<std::string> KRNumberInputController::formatValueForInput(double value, KRNumberInputController&) {
    return gFormat(value);
}
