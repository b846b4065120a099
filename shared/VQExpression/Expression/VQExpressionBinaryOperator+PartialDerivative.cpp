// The sum, product, quotient and power rules over operator chains. A run of
// "+" and "-" differentiates operand by operand into one chain with the same
// operators; products and quotients fold link by link from the left, powers
// from the right, exactly as the binary tree the chain stands for would.
// Comparisons and logic are steps: their derivative is 0.
#include "shared/VQExpression/Expression/VQExpressionBuilder.h"

using namespace vq_build;

namespace {

// The operands first..last joined by their links: a node of the source
// chain's shape (an operand itself when first == last).
VQNodePtr span(const std::vector<VQNodePtr>& operands, const std::vector<VQExpressionBinaryOperator::Link>& links,
               size_t first, size_t last) {
    if (first == last) return operands[first];
    return VQExpressionBinaryOperator::chain(
        std::vector<VQNodePtr>(operands.begin() + static_cast<long>(first), operands.begin() + static_cast<long>(last) + 1),
        std::vector<VQExpressionBinaryOperator::Link>(links.begin() + static_cast<long>(first),
                                                      links.begin() + static_cast<long>(last)));
}

bool isNumberValue(const VQNodePtr& node) {
    return node && node->expType() == VQExpressionManipulation::kValue &&
           static_cast<const VQExpressionValue*>(node.get())->value().isNumber();
}

}  // namespace

VQNodePtr VQExpressionBinaryOperator::partial(const std::string& variable) const {
    if (!argumentsDefined()) return nullptr;
    for (const Link& l : links_)
        if (l.type == kNone) return nullptr;
    std::vector<VQNodePtr> derivatives;
    derivatives.reserve(operands_.size());
    for (const auto& o : operands_) {
        derivatives.push_back(o->partial(variable));
        if (!derivatives.back()) return nullptr;
    }
    const int32_t type = links_.front().type;
    if (type == kAdd || type == kSubtract) {
        std::vector<Link> links;
        links.reserve(links_.size());
        for (const Link& l : links_) links.push_back(Link{nullptr, l.name, l.selector, l.type});
        return chain(std::move(derivatives), std::move(links));
    }
    if (type >= kOr) return number(0);
    if (type == kPower) {
        // a ^ (b ^ c): from the right, B the power to the right of operand k.
        VQNodePtr b = operands_.back(), db = derivatives.back();
        for (size_t k = operands_.size() - 1; k-- > 0;) {
            const VQNodePtr& a = operands_[k];
            VQNodePtr inner = mul(mul(b, pow(a, sub(b, number(1)))), derivatives[k]);
            if (isNumberValue(b)) {
                db = inner;
            } else {
                VQNodePtr power = span(operands_, links_, k, operands_.size() - 1);
                db = add(mul(mul(power, call(F::log, a)), db), inner);
            }
            if (!db) return nullptr;
            b = span(operands_, links_, k, operands_.size() - 1);
            if (!b) return nullptr;
        }
        return db;
    }
    // ((a * b) / c) * d: from the left, A the product so far.
    VQNodePtr d = derivatives.front();
    for (size_t k = 1; k < operands_.size(); ++k) {
        const VQNodePtr a = span(operands_, links_, 0, k - 1);
        const VQNodePtr& b = operands_[k];
        const VQNodePtr& db = derivatives[k];
        if (links_[k - 1].type == kMultiply)
            d = add(mul(d, b), mul(a, db));
        else
            d = sub(div(d, b), mul(a, div(db, pow(b, number(2)))));
        if (!d) return nullptr;
    }
    return d;
}
