// List values as operands: pairwise with the same message when the list is
// on the left, element-wise (keeping the operand order) when it is the
// argument of a mirrored message.
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

namespace {

using Op = VQOperation;

// Empties the caller's vector, so it must be the last use of the results.
VQValue collect(std::vector<VQValue>& results) {
    return VQValue(VQExpressionListOutput::createFromList(std::move(results)));
}

// Each element of the list is the left operand. A list argument must have the same length and is
// matched by position: {1, 2} - {10, 20} gives {-9, -18}. Anything else is applied whole to each
// element: {1, 2} - 5 gives {-4, -3}. One failed element drops the results so far and makes the
// whole operation none.
VQValue performPairWise(const VQExpressionListOutput& list, Op op, const VQValue& v) {
    const auto& left = list.expressionOutput();
    std::vector<VQValue> results;
    results.reserve(left.size());
    if (v.isList()) {
        const auto& right = v.list()->expressionOutput();
        // Lengths are never padded or cut to fit; two empty lists match and give an empty list.
        if (right.size() != left.size()) return {};
        for (size_t i = 0; i < left.size(); ++i) {
            if (!VQValueAnswers(left[i].kind(), op)) return {};
            VQValue r = VQPerformOperation(op, left[i], right[i]);
            if (r.isNone()) return {};
            results.push_back(std::move(r));
        }
        return collect(results);
    }
    for (const VQValue& e : left) {
        if (!VQValueAnswers(e.kind(), op)) return {};
        VQValue r = VQPerformOperation(op, e, v);
        if (r.isNone()) return {};
        results.push_back(std::move(r));
    }
    return collect(results);
}

// v OP list, element by element: each element either receives the message
// with v (commutative operators) or v receives it with the element.
VQValue performElementWise(const VQExpressionListOutput& list, Op op, const VQValue& v, bool valueOnLeft) {
    std::vector<VQValue> results;
    results.reserve(list.expressionOutput().size());
    for (const VQValue& e : list.expressionOutput()) {
        VQValue r;
        // Subtraction and division need v kept on the left: 10 - {1, 2} must give {9, 8}, not {-9,
        // -8}. The kind asked whether it answers op is always that of the left operand.
        if (valueOnLeft) {
            if (!VQValueAnswers(v.kind(), op)) return {};
            r = VQPerformOperation(op, v, e);
        } else {
            if (!VQValueAnswers(e.kind(), op)) return {};
            r = VQPerformOperation(op, e, v);
        }
        if (r.isNone()) return {};
        results.push_back(std::move(r));
    }
    return collect(results);
}

}  // namespace

VQValue VQListPerform(Op op, const VQExpressionListOutput& list, const VQValue& b) {
    // Tested before any element is visited, since an empty list would otherwise turn a missing
    // operand into an empty list.
    if (b.isNone()) return {};
    switch (op) {
        case Op::AddToIt:
        case Op::SubtractObject:
        case Op::MultiplyObject:
        case Op::DivideByObject:
        case Op::LogicalOr:
        case Op::LogicalAnd:
        case Op::LogicalNotEqual:
        case Op::LogicalEqual:
        case Op::LogicalLess:
        case Op::LogicalGreater:
        case Op::LogicalLessEqual:
        // Comparisons have no mirrored message of their own: a number on the left has already
        // turned 3 < list into list > 3 before it arrives here.
        case Op::LogicalGreaterEqual: return performPairWise(list, op, b);
        // In these four messages b was the left operand. They are translated to the direct
        // operation, because that is what the single elements are asked to perform.
        case Op::AddWith: return performElementWise(list, Op::AddToIt, b, false);
        case Op::MultiplyBy: return performElementWise(list, Op::MultiplyObject, b, false);
        case Op::SubtractFrom: return performElementWise(list, Op::SubtractObject, b, true);
        case Op::Divide: return performElementWise(list, Op::DivideByObject, b, true);
        default: return {};
    }
}
