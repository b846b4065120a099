#pragma once
// Small constructors for the trees that rules build (derivatives, stored
// expressions): number values, operator nodes of a type, built-in calls and
// lists. Each gives none when an operand is none or the node would be
// nested too deeply, so a failed step fails the whole rule.
#include <initializer_list>

#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace vq_build {

using T = VQExpressionBinaryOperator::Type;
using F = VQFunctionSelector;

inline VQNodePtr number(double v) { return VQExpressionValue::createWithValue(VQExprValue(v)); }

inline VQNodePtr op(int32_t type, VQNodePtr a, VQNodePtr b) {
    if (!a || !b) return nullptr;
    return VQExpressionBinaryOperator::make(type, std::move(a), std::move(b));
}
inline VQNodePtr add(VQNodePtr a, VQNodePtr b) { return op(T::kAdd, std::move(a), std::move(b)); }
inline VQNodePtr sub(VQNodePtr a, VQNodePtr b) { return op(T::kSubtract, std::move(a), std::move(b)); }
inline VQNodePtr mul(VQNodePtr a, VQNodePtr b) { return op(T::kMultiply, std::move(a), std::move(b)); }
inline VQNodePtr div(VQNodePtr a, VQNodePtr b) { return op(T::kDivide, std::move(a), std::move(b)); }
inline VQNodePtr pow(VQNodePtr a, VQNodePtr b) { return op(T::kPower, std::move(a), std::move(b)); }

inline VQNodePtr list(std::vector<VQNodePtr> entries) {
    for (const auto& e : entries)
        if (!e) return nullptr;
    return VQExpressionList::createFromList(std::move(entries));
}

// A built-in call; the name is the selector's, except "if" for iffcn.
inline VQNodePtr call(F selector, VQNodePtr argument) {
    if (!argument) return nullptr;
    const std::string name = selector == F::iffcn ? "if" : VQFunctionSelectorName(selector);
    auto f = VQExpressionFunction::functionWithSelectorName(selector, name);
    if (!f) return nullptr;
    f->setArgument(std::move(argument));
    if (f->depth() > VQExpressionManipulation::kMaximumDepth) return nullptr;
    return f;
}

}  // namespace vq_build
