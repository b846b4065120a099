// Value-derivative pairs: creation, text, and the arithmetic, power and
// logic rules. Each rule is written with the parts' own operators, in the
// order given here: the left operand of each step performs it, which decides
// between element-wise and scalar arithmetic and fixes the rounding. No step
// tests for special values; poles give the IEEE results of the parts.
#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExprPairSteps.h"

using namespace vq_pair_steps;
using Pair = VQExpression_PartialDerivativeEvaluation;

VQExprValue Pair::initWithValueDerivative(VQExprValue value, VQExprValue derivative) {
    if (value.isNone() || derivative.isNone()) return {};
    return VQExprValue(std::make_shared<const Pair>(std::move(value), std::move(derivative)));
}

std::string Pair::description() const {
    return "(v = " + value_.description() + ", d = " + derivative_.description() + ")";
}

std::optional<double> Pair::convertToDouble() const {
    VQMessageCenter::seriousErrorMessage("Should not call this for the partial derivative");
    return std::nullopt;
}

const char* VQExprValueClassName(const VQExprValue& value) {
    switch (value.kind()) {
        case VQExprValue::Kind::None: return "nil";
        case VQExprValue::Kind::Number: return "NSNumber";
        case VQExprValue::Kind::DoubleArray: return "VQDoubleArrayContainer";
        case VQExprValue::Kind::FloatArray: return "VQFloatArrayContainer";
        case VQExprValue::Kind::List: return "VQExpressionListOutput";
        case VQExprValue::Kind::Pair: return "VQExpression_PartialDerivativeEvaluation";
    }
    return "unknown";
}

VQExprDoubleArrayRef VQExprValueAsDoubleArray(const VQExprValue& value) {
    if (value.isDoubleArray()) return value.doubleArray();
    if (!value.isFloatArray()) return {};
    const auto& f = value.floatArray();
    auto out = VQExprDoubleArray::createArrayOfSize(f->m(), f->n(), f->o());
    if (out->length() != f->length()) return {};
    double* o = out->mutablePointer();
    const float* in = f->constPointer();
    for (int64_t i = 0; i < f->length(); ++i) o[i] = double(in[i]);
    return out;
}

namespace {

VQExprValue make(VQExprValue value, VQExprValue derivative) {
    return Pair::initWithValueDerivative(std::move(value), std::move(derivative));
}

// c + u^2 (the step of the list norm). A number has no square-and-add of its
// own, so a number value takes the plain meaning.
VQExprValue squareAndAdd(const VQExprValue& u, const VQExprValue& c) {
    if (u.isNumber()) {
        const double u2 = u.doubleValue() * u.doubleValue();
        if (c.isNumber()) return VQExprValue(c.doubleValue() + u2);
        return add(c, num(u2));
    }
    return send(Op::SquareAndAddTo, u, c);
}

// self OP q with q another pair.
VQExprValue withPair(Op op, const VQExprValue& self, const Pair& p, const VQExprValue& qValue, const Pair& q) {
    const VQExprValue &u = p.value(), &du = p.derivative(), &v = q.value(), &dv = q.derivative();
    switch (op) {
        case Op::AddToIt:
        case Op::AddWith: return make(add(u, v), add(du, dv));
        case Op::SubtractObject: return make(sub(u, v), sub(du, dv));
        case Op::SubtractFrom: return make(subFrom(u, v), subFrom(du, dv));
        case Op::MultiplyObject:
        case Op::MultiplyBy: return make(mul(u, v), add(mul(u, dv), mul(du, v)));
        // self ÷ q and self ^ q are handed to q, which then holds both pairs.
        case Op::DivideByObject: return VQPairPerform(Op::Divide, qValue, self);
        case Op::RaiseToPower: return VQPairPerform(Op::RaiseNumberToPower, qValue, self);
        case Op::Divide:  // q ÷ self
            return make(div(v, u), div(sub(mul(u, dv), mul(du, v)), mul(u, u)));
        case Op::RaiseNumberToPower: {  // q ^ self
            VQExprValue s = pow(v, u);
            return make(s, mul(s, add(mul(div(dv, v), u), mul(fn(F::log, v), du))));
        }
        case Op::SquareAndAddTo:  // q + self^2
            return make(squareAndAdd(u, v), add(mul(mul(u, du), num(2)), dv));
        default: return {};
    }
}

// self OP c with c a plain number or array (a constant).
VQExprValue withPlain(Op op, const Pair& p, const VQExprValue& c) {
    const VQExprValue &u = p.value(), &du = p.derivative();
    switch (op) {
        case Op::AddToIt:
        case Op::AddWith: return make(add(u, c), du);
        case Op::SubtractObject: return make(sub(u, c), du);
        case Op::SubtractFrom: return make(subFrom(u, c), subFrom(du, num(0)));
        case Op::MultiplyObject:
        case Op::MultiplyBy: return make(mul(u, c), mul(du, c));
        case Op::DivideByObject: return make(div(u, c), div(du, c));
        case Op::Divide: return make(div(c, u), div(subFrom(mul(du, c), num(0)), mul(u, u)));
        case Op::RaiseToPower: return make(pow(u, c), mul(mul(pow(u, sub(c, num(1))), c), du));
        case Op::RaiseNumberToPower: {
            VQExprValue s = pow(c, u);
            return make(s, mul(s, mul(fn(F::log, c), du)));
        }
        case Op::SquareAndAddTo: return make(squareAndAdd(u, c), mul(mul(u, du), num(2)));
        default: return {};
    }
}

}  // namespace

VQExprValue VQPairPerform(Op op, const VQExprValue& self, const VQExprValue& q) {
    if (!self.isPair() || q.isNone()) return {};
    const Pair& p = *self.pair();
    if (VQOperationIsLogical(op)) return send(op, p.value(), q);  // the derivative is dropped
    if (op == Op::MinimumWith) return p.minimumWith(q);
    if (op == Op::MaximumWith) return p.maximumWith(q);
    if (q.isPair()) return withPair(op, self, p, q, *q.pair());
    if (q.isList()) {
        // A pair met by a list: the operation with each element.
        std::vector<VQExprValue> results;
        results.reserve(q.list()->expressionOutput().size());
        for (const VQExprValue& e : q.list()->expressionOutput()) {
            results.push_back(VQPairPerform(op, self, e));
            if (results.back().isNone()) return {};
        }
        return VQExprValue(VQExpressionListOutput::createFromList(std::move(results)));
    }
    return withPlain(op, p, q);
}
