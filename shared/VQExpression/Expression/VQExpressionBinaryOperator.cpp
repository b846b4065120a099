#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"

#include <algorithm>
#include <cmath>

#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {

using Link = VQExpressionBinaryOperator::Link;
using Type = VQExpressionBinaryOperator::Type;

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

// The entry count of a binary node whose operands have a and b entries.
int32_t combinedEntries(int32_t a, int32_t b) {
    if (a == 1 && b > 1) return b;
    if (a > 1 && b == 1) return a;
    if (a == b) return a;
    return 0;
}

int32_t entriesOf(const VQNodePtr& node) { return node ? node->numberOfEntries() : 0; }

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

// A "*" or "/" node (t1, t2) whose left operand, in the binary view, is a
// number value: a node of two operands whose first is one (a longer chain's
// left operand is a chain, never a number).
const VQExpressionBinaryOperator* productWithLeftNumber(const VQNodePtr& node, int32_t t1, int32_t t2,
                                                        const VQExpressionValue** number) {
    if (!node || node->expType() != VQExpressionManipulation::kBinaryOperator) return nullptr;
    auto* op = static_cast<const VQExpressionBinaryOperator*>(node.get());
    if (op->functionType() != t1 && op->functionType() != t2) return nullptr;
    if (op->operands().size() != 2) return nullptr;
    *number = numberLeaf(op->operands()[0]);
    return *number ? op : nullptr;
}

VQNodePtr numberNode(double v) { return VQExpressionValue::createWithValue(VQExprValue(v)); }

// Folds d (the left number of a "*" or "/" node) with a into a new node of
// that node's type, simplified again.
VQNodePtr refolded(const VQExpressionBinaryOperator& inner, double folded) {
    VQNodePtr node = VQExpressionBinaryOperator::make(inner.functionType(), numberNode(folded), inner.operands()[1]);
    return node ? node->simplify() : nullptr;
}

// Identities with a number on the left. A zero on the left folds a product,
// quotient or power to zero only when the other side cannot make the result
// differ (an infinite or NaN operand, or a zero divisor or exponent, would).
VQNodePtr withLeftNumber(int32_t type, double a, const VQNodePtr& left, const VQNodePtr& right) {
    switch (type) {
        case Type::kAdd:
            if (a == 0) return right;
            break;
        case Type::kSubtract:
            if (a == 0) return VQExpressionBinaryOperator::make(Type::kMultiply, numberNode(-1.0), right);
            break;
        case Type::kMultiply:
        case Type::kDivide: {
            if (a == 0) {
                const bool divide = type == Type::kDivide;
                if (right->numberOfEntries() == 1 && isFiniteLiteral(right, divide)) return left;
                if (right->numberOfEntries() != 1 && isListOfFiniteLiterals(right, divide))
                    return copiesOf(left, right->numberOfEntries());
                break;
            }
            if (type == Type::kMultiply && std::fabs(a - 1) < 1e-15) return right;
            const VQExpressionValue* d = nullptr;
            if (type == Type::kMultiply && right->numberOfEntries() == 1) {
                if (auto* inner = productWithLeftNumber(right, Type::kMultiply, Type::kDivide, &d))
                    return refolded(*inner, a * d->value().doubleValue());
            }
            break;
        }
        case Type::kPower:
            if (a == 1) return left;  // 1^x is 1 for every x, NaN included
            break;
        default: break;
    }
    return nullptr;
}

VQNodePtr withRightNumber(int32_t type, double a, const VQNodePtr& left, const VQNodePtr& right) {
    switch (type) {
        case Type::kAdd:
        case Type::kSubtract:
            if (a == 0) return left;
            break;
        case Type::kMultiply: {
            if (a == 0) {
                if (left->numberOfEntries() == 1 && isFiniteLiteral(left, false)) return right;
                if (left->numberOfEntries() != 1 && isListOfFiniteLiterals(left, false))
                    return copiesOf(right, left->numberOfEntries());
                break;
            }
            if (a == 1) return left;
            const VQExpressionValue* d = nullptr;
            if (left->numberOfEntries() == 1) {
                if (auto* inner = productWithLeftNumber(left, Type::kMultiply, Type::kDivide, &d))
                    return refolded(*inner, d->value().doubleValue() * a);
            }
            break;
        }
        case Type::kDivide:
            if (a == 1) return left;
            if (left->numberOfEntries() == 1 &&
                (left->expType() == VQExpressionManipulation::kValue ||
                 (left->expType() == VQExpressionManipulation::kBinaryOperator &&
                  static_cast<const VQExpressionBinaryOperator*>(left.get())->functionType() == Type::kMultiply))) {
                VQNodePtr product = VQExpressionBinaryOperator::make(Type::kMultiply, numberNode(1 / a), left);
                return product ? product->simplify() : nullptr;
            }
            break;
        case Type::kPower:
            if (a == 0) return numberNode(1.0);
            if (a == 1) return left;
            break;
        default: break;
    }
    return nullptr;
}

// One step of simplification over two simplified operands: a rule gives a
// node, no rule leaves them joined by the link, and a failed constant fold
// fails the whole simplification.
struct Step {
    enum Kind { kJoin, kResult, kFail } kind;
    VQNodePtr node;
};

Step simplifyStep(const Link& link, const VQNodePtr& left, const VQNodePtr& right) {
    using M = VQExpressionManipulation;
    if (left->expType() == M::kValue && right->expType() == M::kValue) {
        const VQExpressionArgument empty;
        VQExprValue a = left->evaluateExpression(empty, nullptr);
        VQExprValue b = right->evaluateExpression(empty, nullptr);
        if (a.isNone() || b.isNone() || !link.selector) return {Step::kFail, nullptr};
        if (!VQValueAnswers(a.kind(), *link.selector)) return {Step::kFail, nullptr};
        VQExprValue r = VQPerformOperation(*link.selector, std::move(a), b);
        if (r.isNone()) return {Step::kFail, nullptr};
        return {Step::kResult, VQExpressionValue::createWithValue(std::move(r))};
    }
    VQNodePtr r;
    if (auto* l = numberLeaf(left))
        r = withLeftNumber(link.type, l->value().doubleValue(), left, right);
    else if (auto* rr = numberLeaf(right))
        r = withRightNumber(link.type, rr->value().doubleValue(), left, right);
    if (r) return {Step::kResult, std::move(r)};
    return {Step::kJoin, nullptr};
}

}  // namespace

// ---- Links and construction -------------------------------------------------

int32_t VQExpressionBinaryOperator::typeOfText(const std::string& text) {
    for (int i = 0; i < 13; ++i)
        if (text == kOperators[i].text) return i + 1;
    if (startsWith(text, "\u2260")) return kNotEqual;
    if (startsWith(text, "\u2264")) return kLessEqual;
    if (startsWith(text, "\u2265")) return kGreaterEqual;
    return kNone;
}

int VQExpressionBinaryOperator::passOfType(int32_t type) {
    return type >= 1 && type <= 13 ? kOperators[type - 1].pass : 0;
}

int VQExpressionBinaryOperator::passNumber(const std::string& text) {
    const int32_t t = typeOfText(text);
    return t == kNone ? 3 : kOperators[t - 1].pass;
}

Link VQExpressionBinaryOperator::Link::ofToken(VQTokenPtr token) {
    Link link;
    link.name = token ? token->tokenName() : std::string();
    link.token = std::move(token);
    link.type = typeOfText(link.name);
    if (link.type != kNone) link.selector = kOperators[link.type - 1].operation;
    return link;
}

Link VQExpressionBinaryOperator::Link::ofType(int32_t type) {
    Link link;
    if (type < 1 || type > 13) return link;
    link.name = kOperators[type - 1].text;
    link.selector = kOperators[type - 1].operation;
    link.type = type;
    return link;
}

VQExpressionBinaryOperator::VQExpressionBinaryOperator(VQTokenPtr token)
    : operands_(2), links_{Link::ofToken(std::move(token))} {
    update();
}

VQExpressionBinaryOperator::VQExpressionBinaryOperator(VQTokenPtr token, std::string opName,
                                                       std::optional<VQOperation> functionSel, int32_t functionType,
                                                       VQNodePtr firstArg, VQNodePtr secondArg)
    : operands_{std::move(firstArg), std::move(secondArg)},
      links_{Link{std::move(token), std::move(opName), functionSel, functionType}} {
    update();
}

VQExpressionBinaryOperator::VQExpressionBinaryOperator(std::vector<VQNodePtr> operands, std::vector<Link> links)
    : operands_(std::move(operands)), links_(std::move(links)) {
    if (links_.empty()) links_.emplace_back();
    operands_.resize(links_.size() + 1);
    update();
}

void VQExpressionBinaryOperator::update() {
    int32_t deepest = 0;
    for (const auto& o : operands_) deepest = std::max(deepest, depthOf(o));
    setDepth(deepest + 1);
    if (groupsFromRight()) {
        entries_ = entriesOf(operands_.back());
        for (size_t k = operands_.size() - 1; k-- > 0;) entries_ = combinedEntries(entriesOf(operands_[k]), entries_);
    } else {
        entries_ = entriesOf(operands_.front());
        for (size_t k = 1; k < operands_.size(); ++k) entries_ = combinedEntries(entries_, entriesOf(operands_[k]));
    }
}

std::shared_ptr<VQExpressionBinaryOperator> VQExpressionBinaryOperator::operatorWithOfType(int32_t type) {
    if (type < 1 || type > 13) return nullptr;
    const OperatorRow& row = kOperators[type - 1];
    return std::make_shared<VQExpressionBinaryOperator>(nullptr, row.text, row.operation, type, nullptr, nullptr);
}

namespace {

// A chain all of whose operators are of the given pass.
const VQExpressionBinaryOperator* runOfPass(const VQNodePtr& node, int pass) {
    if (!node || node->expType() != VQExpressionManipulation::kBinaryOperator) return nullptr;
    auto* op = static_cast<const VQExpressionBinaryOperator*>(node.get());
    if (!op->argumentsDefined()) return nullptr;
    for (const Link& l : op->links())
        if (l.type == Type::kNone || kOperators[l.type - 1].pass != pass) return nullptr;
    return op;
}

}  // namespace

// Joining a run of the same level on the side the operator groups towards
// extends the run (a copy of it), so that sums built one term at a time stay
// one level deep.
VQNodePtr VQExpressionBinaryOperator::make(int32_t type, VQNodePtr first, VQNodePtr second) {
    Link link = Link::ofType(type);
    if (link.type == kNone) return nullptr;
    const bool fromRight = groupsFromRight(type);
    if (auto* run = runOfPass(fromRight ? second : first, kOperators[type - 1].pass)) {
        std::vector<VQNodePtr> operands;
        std::vector<Link> links;
        operands.reserve(run->operands().size() + 1);
        links.reserve(run->links().size() + 1);
        if (fromRight) {
            operands.push_back(std::move(first));
            links.push_back(std::move(link));
        }
        operands.insert(operands.end(), run->operands().begin(), run->operands().end());
        links.insert(links.end(), run->links().begin(), run->links().end());
        if (!fromRight) {
            operands.push_back(std::move(second));
            links.push_back(std::move(link));
        }
        return chain(std::move(operands), std::move(links));
    }
    return chain({std::move(first), std::move(second)}, {std::move(link)});
}

std::shared_ptr<VQExpressionBinaryOperator> VQExpressionBinaryOperator::chain(std::vector<VQNodePtr> operands,
                                                                              std::vector<Link> links) {
    if (links.empty() || operands.size() != links.size() + 1) return nullptr;
    const bool fromRight = groupsFromRight(links.front().type);
    for (const Link& l : links)
        if (groupsFromRight(l.type) != fromRight) return nullptr;  // one tree leans one way
    auto node = std::make_shared<VQExpressionBinaryOperator>(std::move(operands), std::move(links));
    return node->depth() > kMaximumDepth ? nullptr : node;
}

void VQExpressionBinaryOperator::setFirstSecond(VQNodePtr first, VQNodePtr second) {
    if (links_.size() != 1) links_ = {topLink()};
    operands_ = {std::move(first), std::move(second)};
    update();
}

bool VQExpressionBinaryOperator::argumentsDefined() const {
    return std::all_of(operands_.begin(), operands_.end(), [](const VQNodePtr& o) { return o != nullptr; });
}

// The shorter chain of the binary view keeps the mark of the whole: its
// simplification takes the same steps as the start (or, for "^", the end)
// of the whole chain's.
VQNodePtr VQExpressionBinaryOperator::firstArgument() const {
    if (operands_.size() == 2 || groupsFromRight()) return operands_.front();
    auto prefix = std::make_shared<VQExpressionBinaryOperator>(
        std::vector<VQNodePtr>(operands_.begin(), operands_.end() - 1), std::vector<Link>(links_.begin(), links_.end() - 1));
    prefix->setSimplified(isSimplified());
    return prefix;
}

VQNodePtr VQExpressionBinaryOperator::secondArgument() const {
    if (operands_.size() == 2 || !groupsFromRight()) return operands_.back();
    auto suffix = std::make_shared<VQExpressionBinaryOperator>(
        std::vector<VQNodePtr>(operands_.begin() + 1, operands_.end()), std::vector<Link>(links_.begin() + 1, links_.end()));
    suffix->setSimplified(isSimplified());
    return suffix;
}

// ---- Queries and text -------------------------------------------------------

bool VQExpressionBinaryOperator::returnIsAScalarForScalarsLists(const VQNameSet& scalars,
                                                                const VQNameSet& lists) const {
    if (!argumentsDefined()) return false;
    for (const auto& o : operands_)
        if (!o->returnIsAScalarForScalarsLists(scalars, lists)) return false;
    return true;
}

void VQExpressionBinaryOperator::addTokensForConstantToArray(const std::string& name,
                                                             std::vector<VQTokenPtr>& tokens) const {
    for (const auto& o : operands_)
        if (o) o->addTokensForConstantToArray(name, tokens);
}

size_t VQExpressionBinaryOperator::memoryUsed() const {
    size_t total = 0;
    for (const Link& l : links_) total += (l.token ? l.token->memoryUsed() : 0) + l.name.capacity() + 20;
    for (const auto& o : operands_)
        if (o) total += o->memoryUsed();
    return total;
}

// ---- Substitution -----------------------------------------------------------

template <class Rewrite>
VQNodePtr VQExpressionBinaryOperator::withRewrittenOperands(Rewrite rewrite) const {
    if (!argumentsDefined()) return nullptr;
    std::vector<VQNodePtr> operands;
    operands.reserve(operands_.size());
    for (const auto& o : operands_) {
        VQNodePtr r = rewrite(*o);
        if (!r) return nullptr;
        operands.push_back(std::move(r));
    }
    return chain(std::move(operands), links_);
}

VQNodePtr VQExpressionBinaryOperator::insertValues(const VQNodeMap& values) const {
    return withRewrittenOperands([&](const VQExpressionManipulation& n) { return n.insertValues(values); });
}

VQNodePtr VQExpressionBinaryOperator::insertFunctions(const VQFunctionDefinitions& definitions) const {
    return withRewrittenOperands([&](const VQExpressionManipulation& n) { return n.insertFunctions(definitions); });
}

// ---- Evaluation -------------------------------------------------------------

VQExprValue VQExpressionBinaryOperator::evaluateExpression(const VQExpressionArgument& context,
                                                           VQExpressionEvaluationErrorHandler* errors) const {
    for (const Link& l : links_) {
        if (!l.selector) {
            VQEvaluationError(errors, "Function doesn't have a selector");
            return {};
        }
    }
    if (!argumentsDefined()) {
        VQEvaluationError(errors, "The argument to an operator is nil");
        return {};
    }
    return groupsFromRight() ? evaluateFromRight(context, errors) : evaluateFromLeft(context, errors);
}

// (((a + b) - c) + d): the value so far is the left value of the next link.
VQExprValue VQExpressionBinaryOperator::evaluateFromLeft(const VQExpressionArgument& context,
                                                         VQExpressionEvaluationErrorHandler* errors) const {
    VQExprValue left = operands_.front()->evaluateExpression(context, errors);
    for (size_t k = 1; k < operands_.size(); ++k) {
        if (left.isNone()) return {};
        const Link& link = links_[k - 1];
        if (link.type == kOr && left.isNumber() && left.doubleValue() != 0) {
            left = VQExprValue(1.0);
            continue;
        }
        if (link.type == kAnd && left.isNumber() && left.doubleValue() == 0) {
            left = VQExprValue(0.0);
            continue;
        }
        VQExprValue right = operands_[k]->evaluateExpression(context, errors);
        if (right.isNone()) return {};
        if (!VQValueAnswers(left.kind(), *link.selector)) {
            VQEvaluationError(errors, "The operator argument doesn't respond to the function");
            return {};
        }
        left = VQPerformOperation(*link.selector, std::move(left), right);
    }
    return left;
}

// a ^ (b ^ c): every operand is evaluated first, left to right, as the tree
// does, and the powers are taken from the right. ("^" does not short-circuit.)
VQExprValue VQExpressionBinaryOperator::evaluateFromRight(const VQExpressionArgument& context,
                                                          VQExpressionEvaluationErrorHandler* errors) const {
    std::vector<VQExprValue> values;
    values.reserve(operands_.size());
    for (const auto& o : operands_) {
        values.push_back(o->evaluateExpression(context, errors));
        if (values.back().isNone()) return {};
    }
    VQExprValue right = std::move(values.back());
    for (size_t k = values.size() - 1; k-- > 0;) {
        const VQOperation op = *links_[k].selector;
        if (!VQValueAnswers(values[k].kind(), op)) {
            VQEvaluationError(errors, "The operator argument doesn't respond to the function");
            return {};
        }
        right = VQPerformOperation(op, std::move(values[k]), right);
        if (right.isNone()) return {};
    }
    return right;
}

// ---- Simplification ---------------------------------------------------------

VQNodePtr VQExpressionBinaryOperator::simplify() const {
    if (isSimplified()) return self();
    if (!argumentsDefined()) return nullptr;
    return groupsFromRight() ? simplifyFromRight() : simplifyFromLeft();
}

// Step by step as the tree (((a + b) - c) + d) would be: the result so far is
// the left operand of the next link. Where no rule applies the operands stay
// joined; the chain this makes grows in place while nothing else holds it.
VQNodePtr VQExpressionBinaryOperator::simplifyFromLeft() const {
    VQNodePtr left = operands_.front()->simplify();
    if (!left) return nullptr;
    std::shared_ptr<VQExpressionBinaryOperator> run;  // the chain being made here, while left is it
    for (size_t k = 1; k < operands_.size(); ++k) {
        VQNodePtr right = operands_[k]->simplify();
        if (!right) return nullptr;
        const Link& link = links_[k - 1];
        Step step = simplifyStep(link, left, right);
        if (step.kind == Step::kFail) return nullptr;
        if (step.kind == Step::kResult) {
            left = std::move(step.node);
            continue;
        }
        if (run && run.get() == left.get()) {
            run->operands_.push_back(right);
            run->links_.push_back(link);
            run->setDepth(std::max(run->depth(), right->depth() + 1));
            run->entries_ = combinedEntries(run->entries_, right->numberOfEntries());
            run->setSimplified(run->isSimplified() && right->isSimplified());
        } else {
            run = std::make_shared<VQExpressionBinaryOperator>(std::vector<VQNodePtr>{left, right},
                                                               std::vector<Link>{link});
            run->setSimplified(left->isSimplified() && right->isSimplified());
            left = run;
        }
        if (run->depth() > kMaximumDepth) return nullptr;
    }
    return left;
}

// a ^ (b ^ (c ^ d)): the operands are simplified left to right, then the
// steps run from the right, the result so far being the right operand. The
// chain is collected backwards and made once at the end. Of the rules of
// "^" (the only level that groups from the right) only 1^x applies with a
// right operand that is not a number value, and a run of two or more
// operands is none, so while it grows nothing else needs it as a node.
VQNodePtr VQExpressionBinaryOperator::simplifyFromRight() const {
    std::vector<VQNodePtr> simplified;
    simplified.reserve(operands_.size());
    for (const auto& o : operands_) {
        simplified.push_back(o->simplify());
        if (!simplified.back()) return nullptr;
    }
    std::vector<VQNodePtr> run{simplified.back()};  // backwards
    std::vector<Link> runLinks;                      // backwards
    int32_t deepest = run.front()->depth();
    bool marked = run.front()->isSimplified();
    for (size_t k = simplified.size() - 1; k-- > 0;) {
        const VQNodePtr& left = simplified[k];
        const Link& link = links_[k];
        Step step{Step::kJoin, nullptr};
        if (run.size() == 1) {
            step = simplifyStep(link, left, run.front());
        } else if (auto* l = numberLeaf(left); l && link.type == kPower && l->value().doubleValue() == 1) {
            step = {Step::kResult, left};
        }
        if (step.kind == Step::kFail) return nullptr;
        if (step.kind == Step::kResult) {
            run = {std::move(step.node)};
            runLinks.clear();
            deepest = run.front()->depth();
            marked = run.front()->isSimplified();
            continue;
        }
        run.push_back(left);
        runLinks.push_back(link);
        deepest = std::max(deepest, left->depth());
        marked = marked && left->isSimplified();
        if (deepest + 1 > kMaximumDepth) return nullptr;
    }
    if (run.size() == 1) return run.front();
    std::reverse(run.begin(), run.end());
    std::reverse(runLinks.begin(), runLinks.end());
    auto node = chain(std::move(run), std::move(runLinks));
    if (node) node->setSimplified(marked);
    return node;
}
