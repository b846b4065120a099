/*
 * Evaluates an expression with at most one unknown over an array of x values and returns an array
 * of results. The double path goes through evaluateFunctionAtProgress, which valueFor reaches with
 * an array of one element; evaluateFloatArray repeats the same steps for floats. Both choose
 * between evaluation in one go and in chunks, then turn the result into an array, spreading a
 * single number over the full length. Failure is returned as a null pointer, in some cases with a
 * message.
 */
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"

namespace {

// Longer arrays are evaluated in chunks of this many values.
constexpr int32_t kChunk = 30000;

// The name of the expression's one unknown, when it has exactly one.
std::optional<std::string> singleUnknown(const VQExpression& e) {
    // The chunked evaluation takes its arguments by name, so the name has to be found first. A
    // constant expression has no unknown and gives none here.
    const std::set<std::string> names = e.unknowns();
    if (names.size() != 1) return std::nullopt;
    return *names.begin();
}

}  // namespace

VQContainerFunction1D::Ptr VQContainerFunction1D::createEmpty() {
    return std::make_shared<VQContainerFunction1D>(VQExpression::createFromString(""), std::string());
}

VQContainerFunction1D::Ptr VQContainerFunction1D::createFromExpressionDescription(
    const Expression& expression, const std::optional<std::string>& description) {
    if (!expression) return nullptr;
    // No unknown is allowed, which makes a constant function; the evaluation methods have a branch
    // for its result. The public constructor does not make this check.
    if (expression->numberOfUnknowns() > 1 || expression->numberOfEntries() != 1) {
        VQMessageCenter::addMessage("Illegal function used to create a VQContainerFunction1D.");
        return nullptr;
    }
    return std::make_shared<VQContainerFunction1D>(expression, description);
}

VQContainerFunction1D::VQContainerFunction1D(Expression expression, std::optional<std::string> description)
    : expression_(std::move(expression)), description_(std::move(description)) {
    // Counts the text of the given description alone; the expression is not included.
    if (description_) memoryUsed_ += static_cast<int64_t>(description_->size());
}

VQContainerFunction1D::~VQContainerFunction1D() = default;

bool VQContainerFunction1D::isEmpty() const { return !expression_ || expression_->numberOfEntries() == 0; }

std::string VQContainerFunction1D::description() const {
    if (description_) return *description_;
    return expression_ ? expression_->description() : std::string();
}

void VQContainerFunction1D::registerParameters(std::initializer_list<const char*> names) {
    // Meant for the constructors of subclasses. The names given here should be the ones the
    // subclass answers in returnParameter, since nothing ties the two lists together.
    auto parameters = VQDictionary::create();
    for (const char* name : names) parameters->set(name, std::string("Real Number"));
    setPossibleParameters(parameters);
}

VQContainerFunction1D::ArrayPtr VQContainerFunction1D::evaluateFunctionAtProgress(const ArrayPtr& x,
                                                                                  const VQProgressCPP& progress) const {
    // A subclass may pass a null expression and override this method instead. Without the
    // override, evaluation ends here with a message.
    if (!expression_) {
        VQMessageCenter::addMessage("Internal error - overwrite evaluateFunctionAt for the function class.");
        return nullptr;
    }
    if (!x) return nullptr;
    const long length = x->doubleArray().Length();
    const std::optional<std::string> unknown = singleUnknown(*expression_);
    VQExprValue result;
    // An array of exactly 30,000 values still goes in one call, and 30,001 values are chunked.
    // Without a single unknown there is no name to bind x to, so even a long array takes the other
    // branch, which does not hand on the progress object.
    if (length > kChunk && unknown) {
        VQArgumentMap arguments;
        arguments[*unknown] = VQExprValueFromContainer(x);
        result = expression_->evaluateWithArgumentsMaximumArrayLengthProgress(arguments, kChunk, progress);
    } else {
        result = expression_->evaluateAt(VQExprValueFromContainer(x));
    }
    // An evaluation without a result is passed on without a message from here, unlike a result of
    // the wrong kind below.
    if (result.isNone()) return nullptr;
    // Callers rely on one value per x. The constant 3 evaluated at four x values yields the number
    // 3, which becomes 3, 3, 3, 3.
    if (result.isNumber()) {  // a constant function
        ArrayPtr filled = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(length));
        filled->setAllValues(result.doubleValue());
        return filled;
    }
    if (ArrayPtr array = VQExprValueDoubleContainer(result)) return array;
    VQMessageCenter::addMessage("Internal error: Expected a double array.");
    return nullptr;
}

// Not virtual, and it reads expression_ itself: a subclass that overrides
// evaluateFunctionAtProgress does not change what this method returns. It takes no progress object
// either.
VQContainerFunction1D::FloatArrayPtr VQContainerFunction1D::evaluateFloatArray(const FloatArrayPtr& x) const {
    if (!expression_) {
        VQMessageCenter::addMessage("Internal error - overwrite evaluateFunctionAt for the function class.");
        return nullptr;
    }
    if (!x) return nullptr;
    const long length = x->floatArray().Length();
    const std::optional<std::string> unknown = singleUnknown(*expression_);
    VQExprValue result;
    if (length > kChunk && unknown) {
        VQArgumentMap arguments;
        arguments[*unknown] = VQExprValueFromContainer(x);
        result = expression_->evaluateWithArgumentsMaximumArrayLength(arguments, kChunk);
    } else {
        result = expression_->evaluateAt(VQExprValueFromContainer(x));
    }
    if (result.isNone()) return nullptr;
    if (result.isNumber()) {
        FloatArrayPtr filled = VQFloatArrayContainer::createArrayOfLength(length);
        // The constant is computed as a double and narrowed to float only here.
        filled->setAllValues(static_cast<float>(result.doubleValue()));
        return filled;
    }
    if (FloatArrayPtr array = VQExprValueFloatContainer(result)) return array;
    VQMessageCenter::addMessage("Internal error: Expected a float array.");
    return nullptr;
}

std::optional<double> VQContainerFunction1D::valueFor(double x) const {
    // The value is wrapped in an array of length 1 so that single points follow the same virtual
    // path as whole arrays.
    ArrayPtr one = VQDoubleArrayContainer::createArrayOfLength(1);
    one->setValueAtIndex(x, 0);
    const ArrayPtr values = evaluateFunctionAt(one);
    // Covers both a failed evaluation and an empty result, so that element 0 is read only when it
    // exists.
    if (!values || values->doubleArray().Length() < 1) return std::nullopt;
    return values->doubleArray()(0);
}
