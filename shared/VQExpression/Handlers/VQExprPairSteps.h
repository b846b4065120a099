#pragma once
// The single steps the pair rules are written in: one message sent to the
// left operand with the right one, none when either is none or the left
// operand does not answer. Only the pair files include this.
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"

namespace vq_pair_steps {

using Op = VQOperation;
using F = VQFunctionSelector;

inline VQExprValue send(Op op, const VQExprValue& a, const VQExprValue& b) {
    if (a.isNone() || b.isNone() || !VQValueAnswers(a.kind(), op)) return {};
    return VQPerformOperation(op, a, b);
}
inline VQExprValue add(const VQExprValue& a, const VQExprValue& b) { return send(Op::AddToIt, a, b); }
inline VQExprValue sub(const VQExprValue& a, const VQExprValue& b) { return send(Op::SubtractObject, a, b); }
// b - a, sent to a.
inline VQExprValue subFrom(const VQExprValue& a, const VQExprValue& b) { return send(Op::SubtractFrom, a, b); }
inline VQExprValue mul(const VQExprValue& a, const VQExprValue& b) { return send(Op::MultiplyObject, a, b); }
inline VQExprValue div(const VQExprValue& a, const VQExprValue& b) { return send(Op::DivideByObject, a, b); }
inline VQExprValue pow(const VQExprValue& a, const VQExprValue& b) { return send(Op::RaiseToPower, a, b); }
inline VQExprValue fn(F f, const VQExprValue& a) {
    if (a.isNone() || !VQValueAnswersFunction(a.kind(), f)) return {};
    return VQPerformFunction(f, a);
}
inline VQExprValue num(double v) { return VQExprValue(v); }

}  // namespace vq_pair_steps
