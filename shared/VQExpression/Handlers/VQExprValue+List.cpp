// List values as operands: pairwise with the same message when the list is
// on the left, element-wise (keeping the operand order) when it is the
// argument of a mirrored message.
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

namespace {

using Op = VQOperation;

// Applies one operator across the elements of a list and builds a new list from the results.
// VQListPerform chooses between the two loops, both loops send VQPerformOperation for each
// element, and both finish in collect, which moves the results out of the caller's vector. The
// operation is all or nothing: one element without a result makes the whole answer none.
VQExprValue collect(std::vector<VQExprValue>& results) {
    return VQExprValue(VQExpressionListOutput::createFromList(std::move(results)));
}

VQExprValue performPairWise(const VQExpressionListOutput& list, Op op, const VQExprValue& v) {
    const auto& left = list.expressionOutput();
    std::vector<VQExprValue> results;
    results.reserve(left.size());
    if (v.isList()) {
        const auto& right = v.list()->expressionOutput();
        // Tested before the loop so that right[i] stays in range: {1, 2} + {1, 2, 3} gives none,
        // not a shortened list.
        if (right.size() != left.size()) return {};
        for (size_t i = 0; i < left.size(); ++i) {
            // Asked for each element, since the elements of one list may differ in kind.
            if (!VQValueAnswers(left[i].kind(), op)) return {};
            VQExprValue r = VQPerformOperation(op, left[i], right[i]);
            if (r.isNone()) return {};
            results.push_back(std::move(r));
        }
        return collect(results);
    }
    // The argument is not a list, so each element is the left operand against the same v: {10, 20}
    // - 1 gives {9, 19}.
    for (const VQExprValue& e : left) {
        if (!VQValueAnswers(e.kind(), op)) return {};
        VQExprValue r = VQPerformOperation(op, e, v);
        if (r.isNone()) return {};
        results.push_back(std::move(r));
    }
    return collect(results);
}

// v OP list, element by element: each element either receives the message
// with v (commutative operators) or v receives it with the element.
VQExprValue performElementWise(const VQExpressionListOutput& list, Op op, const VQExprValue& v, bool valueOnLeft) {
    std::vector<VQExprValue> results;
    results.reserve(list.expressionOutput().size());
    for (const VQExprValue& e : list.expressionOutput()) {
        VQExprValue r;
        // The side matters for subtraction and division: with v = 10 and the list {1, 2}, v on the
        // left gives {9, 8}, the other way round {-9, -8}.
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

VQExprValue VQListPerform(Op op, const VQExpressionListOutput& list, const VQExprValue& b) {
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
        case Op::LogicalGreaterEqual: return performPairWise(list, op, b);
        // The mirrored messages are turned back into direct ones here: AddWith with 5 on {1, 2}
        // becomes 1 + 5 and 2 + 5.
        case Op::AddWith: return performElementWise(list, Op::AddToIt, b, false);
        case Op::MultiplyBy: return performElementWise(list, Op::MultiplyObject, b, false);
        case Op::SubtractFrom: return performElementWise(list, Op::SubtractObject, b, true);
        case Op::Divide: return performElementWise(list, Op::DivideByObject, b, true);
        default: return {};
    }
}
