// Element-wise expressions and their evaluation over pieces of the array
// arguments, for callers that split long evaluations themselves (over
// processors, or into pieces that stay in the cache).
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {

// Operators work entry by entry (a number stands for every entry), and so do
// the built-in functions of one argument that an array answers; lists
// (functions of several arguments), user functions, subscripts and
// callbacks may combine entries and are not element-wise.
bool isElementwiseNode(const VQExpressionManipulation& node) {
    switch (node.expType()) {
        case VQExpressionManipulation::kConstant: return true;
        case VQExpressionManipulation::kValue: {
            const auto* value = dynamic_cast<const VQExpressionValue*>(&node);
            return value && value->value().isNumber();
        }
        case VQExpressionManipulation::kBinaryOperator: {
            const auto* op = dynamic_cast<const VQExpressionBinaryOperator*>(&node);
            if (!op) return false;
            for (const VQNodePtr& operand : op->operands())
                if (!operand || !isElementwiseNode(*operand)) return false;
            return true;
        }
        case VQExpressionManipulation::kFunction: {
            const auto* f = dynamic_cast<const VQExpressionFunction*>(&node);
            return f && f->functionType() == VQExpressionFunction::kBuiltIn && f->argument() &&
                   f->argument()->expType() != VQExpressionManipulation::kList && isElementwiseNode(*f->argument());
        }
        default: return false;
    }
}

template <class T>
VQExprValue viewOf(const VQExprArrayRef<T>& array, int64_t from, int64_t to) {
    if (!array || array->length() < to) return {};
    return VQExprValue(VQExprArray<T>::createWithConstData(array->constPointer() + from, to - from, 1, 1, nullptr));
}

}  // namespace

bool VQExpression::isElementwise() const { return theEntry_ && isElementwiseNode(*theEntry_); }

VQExprValue VQExpression::evaluateWithArgumentsFromTo(const VQArgumentMap& arguments, int64_t from,
                                                      int64_t to) const {
    if (!theEntry_ || from < 0 || to <= from) return {};
    VQArgumentMap pieces;
    for (const auto& [name, value] : arguments) {
        VQExprValue piece;
        if (value.isNumber())
            piece = value;
        else if (value.isDoubleArray())
            piece = viewOf(value.doubleArray(), from, to);
        else if (value.isFloatArray())
            piece = viewOf(value.floatArray(), from, to);
        if (piece.isNone()) return {};
        pieces.emplace_hint(pieces.end(), name, std::move(piece));
    }
    // The views point into the arguments, which the caller holds until the
    // evaluation returns.
    const VQExpressionArgument context(std::move(pieces), nullptr);
    return theEntry_->evaluateExpression(context, nullptr);
}
