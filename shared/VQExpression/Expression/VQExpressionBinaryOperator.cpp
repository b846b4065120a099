#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"

#include <cmath>

#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {

struct OperatorRow {
    const char* text;
    VQOperation operation;
    int pass;
};
// Indexed by type - 1.
const OperatorRow kOperators[13] = {
    {"+", VQOperation::AddToIt, 3},           {"-", VQOperation::SubtractObject, 3},
    {"*", VQOperation::MultiplyObject, 2},    {"/", VQOperation::DivideByObject, 2},
    {"^", VQOperation::RaiseToPower, 1},      {"||", VQOperation::LogicalOr, 7},
    {"&&", VQOperation::LogicalAnd, 6},       {"!=", VQOperation::LogicalNotEqual, 5},
    {"==", VQOperation::LogicalEqual, 5},     {"<", VQOperation::LogicalLess, 4},
    {">", VQOperation::LogicalGreater, 4},    {"<=", VQOperation::LogicalLessEqual, 4},
    {">=", VQOperation::LogicalGreaterEqual, 4},
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A number value holding a plain number.
const VQExpressionValue* numberLeaf(const VQNodePtr& node) {
    if (!node || node->expType() != VQExpressionManipulation::kValue) return nullptr;
    auto* leaf = static_cast<const VQExpressionValue*>(node.get());
    return leaf->value().isNumber() ? leaf : nullptr;
}

// Whether a node is a finite literal number (nonzero when asked): the
// folds with a zero operand are exact only against such operands.
bool isFiniteLiteral(const VQNodePtr& node, bool nonzero) {
    auto* leaf = numberLeaf(node);
    if (!leaf) return false;
    const double v = leaf->value().doubleValue();
    return std::isfinite(v) && (!nonzero || v != 0);
}

// A list whose every entry is a finite literal (nonzero when asked).
bool isListOfFiniteLiterals(const VQNodePtr& node, bool nonzero) {
    if (!node || node->expType() != VQExpressionManipulation::kList) return false;
    for (const auto& e : static_cast<const VQExpressionList*>(node.get())->expressionList())
        if (!isFiniteLiteral(e, nonzero)) return false;
    return true;
}

VQNodePtr copiesOf(const VQNodePtr& node, int32_t count) {
    if (count == 1) return node;
    return VQExpressionList::createFromList(std::vector<VQNodePtr>(static_cast<size_t>(std::max(count, 0)), node));
}

const VQExpressionBinaryOperator* operatorNode(const VQNodePtr& node, int32_t t1, int32_t t2) {
    if (!node || node->expType() != VQExpressionManipulation::kBinaryOperator) return nullptr;
    auto* op = static_cast<const VQExpressionBinaryOperator*>(node.get());
    return (op->functionType() == t1 || op->functionType() == t2) ? op : nullptr;
}

}  // namespace

int32_t VQExpressionBinaryOperator::typeOfText(const std::string& text) {
    for (int i = 0; i < 13; ++i)
        if (text == kOperators[i].text) return i + 1;
    if (startsWith(text, "\u2260")) return kNotEqual;
    if (startsWith(text, "\u2264")) return kLessEqual;
    if (startsWith(text, "\u2265")) return kGreaterEqual;
    return kNone;
}

int VQExpressionBinaryOperator::passNumber(const std::string& text) {
    const int32_t t = typeOfText(text);
    return t == kNone ? 3 : kOperators[t - 1].pass;
}

VQExpressionBinaryOperator::VQExpressionBinaryOperator(VQTokenPtr token)
    : token_(std::move(token)), operatorName_(token_ ? token_->tokenName() : std::string()) {
    functionType_ = typeOfText(operatorName_);
    if (functionType_ != kNone) functionSelector_ = kOperators[functionType_ - 1].operation;
}

VQExpressionBinaryOperator::VQExpressionBinaryOperator(VQTokenPtr token, std::string opName,
                                                       std::optional<VQOperation> functionSel, int32_t functionType,
                                                       VQNodePtr firstArg, VQNodePtr secondArg)
    : token_(std::move(token)),
      operatorName_(std::move(opName)),
      functionSelector_(functionSel),
      functionType_(functionType),
      firstArgument_(std::move(firstArg)),
      secondArgument_(std::move(secondArg)) {}

std::shared_ptr<VQExpressionBinaryOperator> VQExpressionBinaryOperator::operatorWithOfType(int32_t type) {
    if (type < 1 || type > 13) return nullptr;
    const OperatorRow& row = kOperators[type - 1];
    return std::make_shared<VQExpressionBinaryOperator>(nullptr, row.text, row.operation, type, nullptr, nullptr);
}

VQNodePtr VQExpressionBinaryOperator::make(int32_t type, VQNodePtr first, VQNodePtr second) {
    auto node = operatorWithOfType(type);
    if (!node) return nullptr;
    node->setFirstSecond(std::move(first), std::move(second));
    return node;
}

VQNodePtr VQExpressionBinaryOperator::withOperands(VQNodePtr first, VQNodePtr second) const {
    return std::make_shared<VQExpressionBinaryOperator>(token_, operatorName_, functionSelector_, functionType_,
                                                        std::move(first), std::move(second));
}

int32_t VQExpressionBinaryOperator::numberOfEntries() const {
    const int32_t a = firstArgument_ ? firstArgument_->numberOfEntries() : 0;
    const int32_t b = secondArgument_ ? secondArgument_->numberOfEntries() : 0;
    if (a == 1 && b > 1) return b;
    if (a > 1 && b == 1) return a;
    if (a == b) return a;
    return 0;
}

bool VQExpressionBinaryOperator::returnIsAScalarForScalarsLists(const VQNameSet& scalars,
                                                                const VQNameSet& lists) const {
    return firstArgument_ && secondArgument_ && firstArgument_->returnIsAScalarForScalarsLists(scalars, lists) &&
           secondArgument_->returnIsAScalarForScalarsLists(scalars, lists);
}

void VQExpressionBinaryOperator::addTokensForConstantToArray(const std::string& name,
                                                             std::vector<VQTokenPtr>& tokens) const {
    if (firstArgument_) firstArgument_->addTokensForConstantToArray(name, tokens);
    if (secondArgument_) secondArgument_->addTokensForConstantToArray(name, tokens);
}

template <class Rewrite>
VQNodePtr VQExpressionBinaryOperator::withRewrittenOperands(Rewrite rewrite) const {
    if (!argumentsDefined()) return nullptr;
    VQNodePtr a = rewrite(*firstArgument_);
    VQNodePtr b = rewrite(*secondArgument_);
    if (!a || !b) return nullptr;
    return withOperands(std::move(a), std::move(b));
}

VQNodePtr VQExpressionBinaryOperator::insertValues(const VQNodeMap& values) const {
    return withRewrittenOperands([&](const VQExpressionManipulation& n) { return n.insertValues(values); });
}

VQNodePtr VQExpressionBinaryOperator::insertFunctions(const VQFunctionDefinitions& definitions) const {
    return withRewrittenOperands([&](const VQExpressionManipulation& n) { return n.insertFunctions(definitions); });
}

std::string VQExpressionBinaryOperator::description() const {
    if (!firstArgument_ && !secondArgument_) return operatorName_;
    return "(" + (firstArgument_ ? firstArgument_->description() : std::string()) + " " + operatorName_ + " " +
           (secondArgument_ ? secondArgument_->description() : std::string()) + ")";
}

size_t VQExpressionBinaryOperator::memoryUsed() const {
    return (token_ ? token_->memoryUsed() : 0) + operatorName_.capacity() +
           (firstArgument_ ? firstArgument_->memoryUsed() : 0) +
           (secondArgument_ ? secondArgument_->memoryUsed() : 0) + 20;
}

VQExprValue VQExpressionBinaryOperator::evaluateExpression(const VQExpressionArgument& context,
                                                       VQExpressionEvaluationErrorHandler* errors) const {
    if (!functionSelector_) {
        VQEvaluationError(errors, "Function doesn't have a selector");
        return {};
    }
    if (!argumentsDefined()) {
        VQEvaluationError(errors, "The argument to an operator is nil");
        return {};
    }
    const VQOperation op = *functionSelector_;
    VQExprValue left = firstArgument_->evaluateExpression(context, errors);
    if (left.isNone()) return {};
    if (functionType_ == kOr && left.isNumber() && left.doubleValue() != 0) return VQExprValue(1.0);
    if (functionType_ == kAnd && left.isNumber() && left.doubleValue() == 0) return VQExprValue(0.0);
    VQExprValue right = secondArgument_->evaluateExpression(context, errors);
    if (right.isNone()) return {};
    if (!VQValueAnswers(left.kind(), op)) {
        VQEvaluationError(errors, "The operator argument doesn't respond to the function");
        return {};
    }
    return VQPerformOperation(op, std::move(left), right);
}

VQNodePtr VQExpressionBinaryOperator::simplify() const {
    if (!argumentsDefined()) return nullptr;
    VQNodePtr left = firstArgument_->simplify();
    VQNodePtr right = secondArgument_->simplify();
    if (!left || !right) return nullptr;
    if (left->expType() == kValue && right->expType() == kValue) {
        const VQExpressionArgument empty;
        VQExprValue a = left->evaluateExpression(empty, nullptr);
        VQExprValue b = right->evaluateExpression(empty, nullptr);
        if (a.isNone() || b.isNone() || !functionSelector_) return nullptr;
        if (!VQValueAnswers(a.kind(), *functionSelector_)) return nullptr;
        VQExprValue r = VQPerformOperation(*functionSelector_, std::move(a), b);
        if (r.isNone()) return nullptr;
        return VQExpressionValue::createWithValue(std::move(r));
    }
    if (auto* l = numberLeaf(left)) {
        if (VQNodePtr r = simplifyWithLeftNumber(l->value().doubleValue(), left, right)) return r;
    } else if (auto* rr = numberLeaf(right)) {
        if (VQNodePtr r = simplifyWithRightNumber(rr->value().doubleValue(), left, right)) return r;
    }
    return withOperands(std::move(left), std::move(right));
}

// Identities with a number on the left. A zero on the left folds a product,
// quotient or power to zero only when the other side cannot make the result
// differ (an infinite or NaN operand, or a zero divisor or exponent, would).
VQNodePtr VQExpressionBinaryOperator::simplifyWithLeftNumber(double a, const VQNodePtr& left,
                                                             const VQNodePtr& right) const {
    switch (functionType_) {
        case kAdd:
            if (a == 0) return right;
            break;
        case kSubtract:
            if (a == 0) return make(kMultiply, VQExpressionValue::createWithValue(VQExprValue(-1.0)), right);
            break;
        case kMultiply:
        case kDivide:
            if (a == 0) {
                const bool divide = functionType_ == kDivide;
                if (right->numberOfEntries() == 1 && isFiniteLiteral(right, divide)) return left;
                if (right->numberOfEntries() != 1 && isListOfFiniteLiterals(right, divide))
                    return copiesOf(left, right->numberOfEntries());
                break;
            }
            if (functionType_ == kMultiply && std::fabs(a - 1) < 1e-15) return right;
            if (functionType_ == kMultiply && right->numberOfEntries() == 1) {
                if (auto* inner = operatorNode(right, kMultiply, kDivide)) {
                    if (auto* d = numberLeaf(inner->firstArgument())) {
                        VQNodePtr folded = make(inner->functionType(),
                                                VQExpressionValue::createWithValue(VQExprValue(a * d->value().doubleValue())),
                                                inner->secondArgument());
                        return folded ? folded->simplify() : nullptr;
                    }
                }
            }
            break;
        case kPower:
            if (a == 1) return left;  // 1^x is 1 for every x, NaN included
            break;
        default: break;
    }
    return nullptr;
}

VQNodePtr VQExpressionBinaryOperator::simplifyWithRightNumber(double a, const VQNodePtr& left,
                                                              const VQNodePtr& right) const {
    switch (functionType_) {
        case kAdd:
        case kSubtract:
            if (a == 0) return left;
            break;
        case kMultiply:
            if (a == 0) {
                if (left->numberOfEntries() == 1 && isFiniteLiteral(left, false)) return right;
                if (left->numberOfEntries() != 1 && isListOfFiniteLiterals(left, false))
                    return copiesOf(right, left->numberOfEntries());
                break;
            }
            if (a == 1) return left;
            if (left->numberOfEntries() == 1) {
                if (auto* inner = operatorNode(left, kMultiply, kDivide)) {
                    if (auto* d = numberLeaf(inner->firstArgument())) {
                        VQNodePtr folded = make(inner->functionType(),
                                                VQExpressionValue::createWithValue(VQExprValue(d->value().doubleValue() * a)),
                                                inner->secondArgument());
                        return folded ? folded->simplify() : nullptr;
                    }
                }
            }
            break;
        case kDivide:
            if (a == 1) return left;
            if (left->numberOfEntries() == 1 && (left->expType() == kValue || operatorNode(left, kMultiply, kMultiply))) {
                VQNodePtr product = make(kMultiply, VQExpressionValue::createWithValue(VQExprValue(1 / a)), left);
                return product ? product->simplify() : nullptr;
            }
            break;
        case kPower:
            if (a == 0) return VQExpressionValue::createWithValue(VQExprValue(1.0));
            if (a == 1) return left;
            break;
        default: break;
    }
    return nullptr;
}
