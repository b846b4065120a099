/*
 * Turns a text of two expressions into a point and keeps the result until valueOutOfDate clears
 * it. The base class holds the text and its parse; point() evaluates that parse, with document
 * values and handed-over parameters if needed. minR, maxR and allValues are all built on point()
 * and so share its stored result.
 */
#include "app/Settings/InputControllers/KRPointInputController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRNumberListInputController.h"

using namespace KRInputSupport;

namespace {
const KRTextFieldInputController::Kind kPointKind{"Point", "Point Change", KRPointInputController::kMaxCharacters};
}  // namespace

// One cache serves all point inputs and is made on first use.
KRExpressionParseCache& KRPointInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

KRPointInputController::KRPointInputController(const std::string& text)
    : KRExpressionInputController(kPointKind, parseCache()) {
    setCurrentString(text);
}

std::shared_ptr<VQContainerPoint2D> KRPointInputController::point() {
    KRDependencyBase::complainIfBroadcasting();
    // A failure is stored as well: a null result is returned again without evaluating until
    // valueOutOfDate is called.
    if (pointUpToDate_) return pointToReturn_;
    std::optional<std::vector<double>> numbers;
    if (const VQExpression::Ptr& parse = expression()) {
        // Handed-over parameters lead to this path even when the text has no unknown names. If the
        // document cannot supply all that is needed, there is no point.
        if (parse->hasUnknowns() || addedParameters_) {
            VQArgumentMap a = localArguments();
            if (!addDocumentArguments(a, true)) {
                pointUpToDate_ = true;
                return nullptr;
            }
            numbers = KRNumbersOfValue(parse->evaluateArrayOfNumbersWithArguments(&a));
        } else {
            numbers = KRNumbersOfValue(parse->evaluateArrayOfNumbers());
        }
    }
    pointUpToDate_ = true;
    // Any count other than two leaves the stored pointer as it is, which is null after
    // valueOutOfDate.
    if (numbers && numbers->size() == 2) pointToReturn_ = VQContainerPoint2D::pointXY((*numbers)[0], (*numbers)[1]);
    return pointToReturn_;
}

std::shared_ptr<VQContainerPoint2D> KRPointInputController::pointWithoutParameters() const {
    if (!expression() || expression()->hasUnknowns()) return nullptr;
    auto numbers = KRNumbersOfValue(expression()->evaluateArrayOfNumbers());
    if (!numbers || numbers->size() != 2) return nullptr;
    return VQContainerPoint2D::pointXY((*numbers)[0], (*numbers)[1]);
}

double KRPointInputController::minR() {
    auto p = point();
    return p ? std::min(p->x(), p->y()) : -std::numeric_limits<double>::infinity();
}

double KRPointInputController::maxR() {
    auto p = point();
    return p ? std::max(p->x(), p->y()) : std::numeric_limits<double>::infinity();
}

bool KRPointInputController::allValues() {
    double lo = minR(), hi = maxR();
    auto open = [](double v) { return std::isinf(v) || std::isnan(v); };
    // True without a point, as the bounds are then -inf and +inf. A point 0,5 gives false, and so
    // do two equal infinities or a NaN, since hi > lo fails.
    return open(lo) && open(hi) && hi > lo;
}

void KRPointInputController::setPointStringRecordUndo(const std::string& text, bool recordUndo) {
    setTextRecordUndo(text, recordUndo);
}

void KRPointInputController::setParameters(const std::map<std::string, double>& values) {
    if (!addedParameters_) addedParameters_.emplace();
    if (!additionalParameters_) additionalParameters_.emplace();
    // Merges into the earlier values: a name not mentioned keeps its value, and an empty map
    // removes nothing. The stored point is dropped at the end so that the next read uses the new
    // values.
    for (const auto& [name, v] : values) (*addedParameters_)[name] = v;
    updateValidity();
    valueOutOfDate();
}

// ---- Controls ------------------------------------------------------------------

void KRPointInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    adoptField(field_, field);
    // The field's text replaces the current one, not the other way round.
    if (field_) setCurrentString(field_->stringValue());
}

void KRPointInputController::setField2(const std::shared_ptr<platform::TextField>& field) {
    if (field2_ != field) release(field2_);
    field2_ = field;
    if (field2_) field2_->setAction("fieldChanged:");
}

// ---- Editing -----------------------------------------------------------------------

std::optional<std::string> KRPointInputController::messageForText(const VQExpressionErrorHandler& errors) {
    const VQExpression::Ptr& parse = expression();
    // A text with two entries parsed well, so only undefined names can be left to report.
    if (parse && parse->numberOfEntries() == 2) return undefinedNamesMessage();
    std::string message = parseErrorMessage(errors);
    if (message.empty()) message = "Needs to have two components, separated by a comma (,)";
    return message;
}
