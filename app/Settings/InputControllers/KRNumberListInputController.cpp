/*
 * Evaluates a text into a list of numbers and keeps the result in two forms, a vector and a double
 * array, that are always rebuilt together. Both getters go through updateNumbers, which does the
 * work when valueOutOfDate has dropped the cache. Anything that can change the result, such as the
 * text's names, the extra values or the allowed count, has to call valueOutOfDate. Messages for
 * the user are worked out separately from the parse, without evaluating the list.
 */
#include "app/Settings/InputControllers/KRNumberListInputController.h"

#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

using namespace KRInputSupport;

namespace {
const KRTextFieldInputController::Kind kListKind{"List", "List Change", KRNumberListInputController::kMaxCharacters};
}  // namespace

std::optional<std::vector<double>> KRNumbersOfValue(const VQExprValue& value) {
    std::vector<double> out;
    if (value.isNumber()) {
        out.push_back(value.doubleValue());
    } else if (value.isList()) {
        for (const auto& e : value.list()->expressionOutput()) {
            // One entry that is no number discards the whole list, so later numbers never move up
            // into the wrong position. An empty list still gives an empty vector, which differs
            // from no value.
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

KRExpressionParseCache& KRNumberListInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

KRNumberListInputController::KRNumberListInputController(const std::string& text)
    : KRExpressionInputController(kListKind, parseCache()) {
    setCurrentString(text);
    valueOutOfDate();
    updateValidity();
}

void KRNumberListInputController::setMinNumberMaxNumber(int32_t minimum, int32_t maximum) {
    minNumber_ = minimum;
    maxNumber_ = maximum;
    valueOutOfDate();
}

void KRNumberListInputController::valueOutOfDate() {
    // With nothing cached there is nothing to drop, which makes repeated calls cheap.
    if (!numbersUpToDate_) return;
    parsedNumbers_.reset();
    doubleNumbers_.reset();
    numbersUpToDate_ = false;
}

// Fills both cached forms from the text. A failure is cached like a success, so a list that cannot
// be resolved is not evaluated again until valueOutOfDate is called.
void KRNumberListInputController::updateNumbers() {
    KRDependencyBase::complainIfBroadcasting();
    if (numbersUpToDate_) return;
    std::optional<std::vector<double>> list;
    if (const VQExpression::Ptr& parse = expression()) {
        // Held extra values send even a text without names through the evaluation with arguments.
        // If the document step reports failure, the list is left without a value.
        if (parse->hasUnknowns() || addedParameters_) {
            VQArgumentMap a = localArguments();
            if (addDocumentArguments(a, false)) list = KRNumbersOfValue(parse->evaluateArrayOfNumbersWithArguments(&a));
        } else {
            list = KRNumbersOfValue(parse->evaluateArrayOfNumbers());
        }
    }
    // The limits apply to the evaluated numbers. With 2 to 4 allowed, five numbers give no list at
    // all rather than the first four; with a maximum of 0 the minimum is ignored too.
    if (list && maxNumber_ > 0) {
        auto n = static_cast<int64_t>(list->size());
        if (n < minNumber_ || n > maxNumber_) list.reset();
    }
    // An empty list becomes no value, so a vector from numbers() has at least one element. The
    // array is still created, with length 0.
    if (list && list->empty()) list.reset();
    parsedNumbers_ = list;
    doubleNumbers_ = VQDoubleArrayContainer::createArrayOfLength(list ? list->size() : 0);
    if (list)
        for (size_t i = 0; i < list->size(); ++i) doubleNumbers_->setValueAtIndex((*list)[i], i);
    numbersUpToDate_ = true;
}

std::optional<std::vector<double>> KRNumberListInputController::numbers() {
    updateNumbers();
    return parsedNumbers_;
}

// The container is the cached one, shared by all callers until the next recomputation. That
// creates a new container, so one handed out earlier keeps its old numbers.
std::shared_ptr<VQDoubleArrayContainer> KRNumberListInputController::asDoubleArray() {
    updateNumbers();
    return doubleNumbers_;
}

void KRNumberListInputController::updateViewsForText() {
    if (auto view = viewIfNonEmpty_.lock()) {
        bool hide = currentString().empty();
        if (view->isHidden() != hide) view->setHidden(hide);
    }
}

void KRNumberListInputController::setStringValueRecordUndo(const std::string& text, bool recordUndo) {
    setTextRecordUndo(text, recordUndo);
}

void KRNumberListInputController::setNumberRecordUndo(double value, bool recordUndo) {
    setTextRecordUndo(standardNumberText(value), recordUndo);
}

// Merges the values and rechecks the names of the current parse against them, without announcing a
// change. setParameters adds the announcement.
void KRNumberListInputController::setParametersOnCreation(const std::map<std::string, double>& values) {
    if (!additionalParameters_) additionalParameters_.emplace();
    if (!addedParameters_) addedParameters_.emplace();
    for (const auto& [name, v] : values) (*addedParameters_)[name] = v;
    setUnknownsFrom(expression().get());
    valueOutOfDate();
    updateValidity();
}

void KRNumberListInputController::setParameters(const std::map<std::string, double>& values) {
    setParametersOnCreation(values);
    thisControllerChanged();
}

void KRNumberListInputController::setUnknowns(std::optional<std::set<std::string>> names) {
    // Also for a text set by the program: a list's validity follows every parse.
    KRExpressionInputController::setUnknowns(std::move(names));
    valueOutOfDate();
    updateValidity();
}

// ---- Controls ------------------------------------------------------------------

void KRNumberListInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    // The field's text wins: once a field is connected, its content replaces the text held before.
    adoptField(field_, field);
    if (!field_) return;
    setCurrentString(field_->stringValue());
    updateValidity();
}

void KRNumberListInputController::setViewIfNonEmpty(const std::shared_ptr<platform::View>& view) {
    viewIfNonEmpty_ = view;
    updateViewsForText();
}

void KRNumberListInputController::showMovedField(platform::TextField& field) {
    field.setTextColor(fieldInvalid() ? platform::TextColor::systemRed() : platform::TextColor::controlText());
}

void KRNumberListInputController::moveExtrasFrom(KRTextFieldInputController& from) {
    auto& other = static_cast<KRNumberListInputController&>(from);
    viewIfNonEmpty_ = other.viewIfNonEmpty_;
    other.viewIfNonEmpty_.reset();
    updateViewsForText();
}

void KRNumberListInputController::disconnectUI() {
    KRExpressionInputController::disconnectUI();
    viewIfNonEmpty_.reset();
}

// ---- Editing -----------------------------------------------------------------------

std::string KRNumberListInputController::countMessage(int32_t entries) const {
    if (entries >= minNumber_ && entries <= maxNumber_) return {};
    std::string a = std::to_string(minNumber_), b = std::to_string(maxNumber_);
    if (maxNumber_ == minNumber_ + 1) return "Need to have " + a + " or " + b + " entries";
    return "Need to have " + a + "-" + b + " entries";
}

// Reports one problem at a time: syntax first, then undefined names, then the number of entries,
// which is checked under the same condition on the maximum as in updateNumbers.
std::optional<std::string> KRNumberListInputController::messageForText(const VQExpressionErrorHandler& errors) {
    const VQExpression::Ptr& parse = expression();
    if (!parse) return parseErrorMessage(errors);
    std::string message = undefinedNamesMessage();
    if (message.empty() && maxNumber_ > 0) message = countMessage(parse->numberOfEntries());
    return message;
}
