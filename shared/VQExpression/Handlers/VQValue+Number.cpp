// Numbers as values: arithmetic and logic between two numbers, the hand-over
// of every other pair to the argument, and the one-argument functions.
#include <cmath>
#include <string>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"
#include "shared/VQExpression/Handlers/VQScalarFunctions.h"

namespace {

using Op = VQOperation;

double truth(bool b) { return b ? 1.0 : 0.0; }

// The mirrored comparison that a number hands to a non-number argument.
Op mirrored(Op op) {
    // Swapping the operands turns a < b into b > a, so 3 < list is sent as list > 3. Or, and,
    // equal and not equal read the same both ways and pass unchanged.
    switch (op) {
        case Op::LogicalLess: return Op::LogicalGreater;
        case Op::LogicalGreater: return Op::LogicalLess;
        case Op::LogicalLessEqual: return Op::LogicalGreaterEqual;
        case Op::LogicalGreaterEqual: return Op::LogicalLessEqual;
        default: return op;
    }
}

// Any nonzero operand counts as true, NaN included, because NaN != 0 holds. In the comparisons NaN
// gives 0, except for not equal, which gives 1.
double logical(Op op, double a, double b) {
    switch (op) {
        case Op::LogicalOr: return truth(a != 0 || b != 0);
        case Op::LogicalAnd: return truth(a != 0 && b != 0);
        case Op::LogicalNotEqual: return truth(!(a == b));
        case Op::LogicalEqual: return truth(a == b);
        case Op::LogicalLess: return truth(a < b);
        case Op::LogicalGreater: return truth(a > b);
        case Op::LogicalLessEqual: return truth(a <= b);
        case Op::LogicalGreaterEqual: return truth(a >= b);
        default: return NAN;
    }
}

// A number raised to the power of a list: the power of each entry.
VQValue powerOfList(double a, const VQExpressionListOutput& list) {
    std::vector<VQValue> results;
    results.reserve(list.expressionOutput().size());
    for (const VQValue& e : list.expressionOutput()) {
        // Going through VQPerformOperation instead of std::pow lets an entry be something other
        // than a number. 2 to the power {1, 2, 3} gives {2, 4, 8}; one entry without an answer
        // makes the whole result none.
        VQValue r = VQPerformOperation(Op::RaiseToPower, VQValue(a), e);
        if (r.isNone()) return {};
        results.push_back(std::move(r));
    }
    return VQValue(VQExpressionListOutput::createFromList(std::move(results)));
}

}  // namespace

// Performs op with a as the receiver. Two numbers are computed here. For most other kinds the
// roles are swapped: b receives the counterpart message with a as its argument, so the code for
// arrays and lists stays with those kinds. A new operation therefore needs a counterpart that
// keeps the operand order.
VQValue VQNumberPerform(Op op, double a, const VQValue& b) {
    const bool bNumber = b.isNumber();
    const auto kind = b.kind();
    switch (op) {
        case Op::AddToIt:
            // The kind is asked before the number test, so this relies on numbers not answering
            // AddWith: the default case below has no sum for it. Division follows the same order
            // with Divide.
            if (VQValueAnswers(kind, Op::AddWith)) return VQPerformOperation(Op::AddWith, b, VQValue(a));
            return bNumber ? VQValue(a + b.doubleValue()) : VQValue();
        case Op::MultiplyObject:
            if (bNumber) return VQValue(a * b.doubleValue());
            // Handed over without first asking whether the kind answers MultiplyBy, unlike the
            // other arithmetic cases.
            return VQPerformOperation(Op::MultiplyBy, b, VQValue(a));
        case Op::SubtractObject:
            if (bNumber) return VQValue(a - b.doubleValue());
            // The operand order survives the swap: 10 - {1, 2} reaches the list as SubtractFrom
            // with 10 and gives {9, 8}.
            if (VQValueAnswers(kind, Op::SubtractFrom)) return VQPerformOperation(Op::SubtractFrom, b, VQValue(a));
            return {};
        case Op::SubtractFrom:
            // Here a is what gets subtracted: a = 3 and b = 10 give 7. A b of another kind is thus
            // the true left operand and receives the direct SubtractObject.
            if (bNumber) return VQValue(b.doubleValue() - a);
            if (VQValueAnswers(kind, Op::SubtractObject))
                return VQPerformOperation(Op::SubtractObject, b, VQValue(a));
            return {};
        case Op::DivideByObject:
            if (VQValueAnswers(kind, Op::Divide)) return VQPerformOperation(Op::Divide, b, VQValue(a));
            // A zero divisor is not an error: 1 / 0 gives infinity and 0 / 0 gives NaN, both still
            // numbers.
            return bNumber ? VQValue(a / b.doubleValue()) : VQValue();
        case Op::RaiseToPower:
            // A kind with its own power message goes first; a list that lacks it is worked through
            // entry by entry below.
            if (VQValueAnswers(kind, Op::RaiseNumberToPower))
                return VQPerformOperation(Op::RaiseNumberToPower, b, VQValue(a));
            // A negative base with a fractional exponent gives NaN, not none.
            if (bNumber) return VQValue(std::pow(a, b.doubleValue()));
            if (b.isList()) return powerOfList(a, *b.list());
            return {};
        case Op::LogicalOr:
        case Op::LogicalAnd:
        case Op::LogicalNotEqual:
        case Op::LogicalEqual:
        case Op::LogicalLess:
        case Op::LogicalGreater:
        case Op::LogicalLessEqual:
        case Op::LogicalGreaterEqual:
            if (bNumber) return VQValue(logical(op, a, b.doubleValue()));
            if (VQValueAnswers(kind, op)) return VQPerformOperation(mirrored(op), b, VQValue(a));
            // Only this failure is reported here; arithmetic without an answer returns none
            // silently.
            VQMessageCenter::addMessage(std::string("Internal error (") + VQOperationName(op) + "), please report");
            return {};
        default:
            // multiplyBy and the messages numbers do not answer.
            return {};
    }
}

// Applies f to one number. A result outside the function's domain is NaN or infinity, which is
// still a number and lets evaluation go on, whereas none signals failure.
VQValue VQNumberFunction(VQFunctionSelector f, double x) {
    using F = VQFunctionSelector;
    // Must come before the switch, as the time-of-day helpers do not test for finiteness; NaN and
    // infinity come back unchanged.
    if (VQFunctionIsDateFunction(f) && !std::isfinite(x)) return VQValue(x);
    switch (f) {
        case F::abs: case F::norm: case F::median: case F::mean: return VQValue(std::fabs(x));
        // A single value has no defined sample deviation.
        case F::sd: return VQValue(NAN);
        case F::min: case F::max: return VQValue(x);
        case F::sin: return VQValue(std::sin(x));
        case F::cos: return VQValue(std::cos(x));
        case F::tan: return VQValue(std::tan(x));
        case F::asin: return VQValue(std::asin(x));
        case F::acos: return VQValue(std::acos(x));
        case F::atan: return VQValue(std::atan(x));
        case F::sinh: return VQValue(std::sinh(x));
        case F::cosh: return VQValue(std::cosh(x));
        case F::tanh: return VQValue(std::tanh(x));
        case F::atanh: return VQValue(std::atanh(x));
        case F::exp: return VQValue(std::exp(x));
        case F::log: return VQValue(std::log(x));
        case F::log10: return VQValue(std::log10(x));
        case F::log1p: return VQValue(std::log1p(x));
        case F::log2: return VQValue(std::log2(x));
        case F::sqrt: return VQValue(std::sqrt(x));
        case F::cbrt: return VQValue(std::cbrt(x));
        case F::floor: return VQValue(std::floor(x));
        case F::ceil: return VQValue(std::ceil(x));
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        case F::round: return VQValue(std::round(x));
        case F::erf: return VQValue(std::erf(x));
        case F::erfc: return VQValue(std::erfc(x));
        // The Bessel functions come from the platform's math library in the global namespace, not
        // from std.
        case F::j0: return VQValue(::j0(x));
        case F::j1: return VQValue(::j1(x));
        case F::y0: return VQValue(::y0(x));
        case F::y1: return VQValue(::y1(x));
        case F::gamma: return VQValue(std::tgamma(x));
        // This is the logarithm of the absolute value of gamma, so -0.5, where gamma is about
        // -3.54, gives about 1.27.
        case F::loggamma: return VQValue(std::lgamma(x));
        case F::lambertw: return VQValue(lambertW(x));
        case F::isnan: return VQValue(isnanfcn(x));
        case F::isfinite: return VQValue(isfinitefcn(x));
        case F::HeavySide: return VQValue(heaviSideFunction(x));
        // Differs from HeavySide only at 0, where H gives 0.5 and HeavySide gives 1.
        case F::H: return VQValue(H(x));
        case F::sgn: return VQValue(sgn(x));
        case F::sinc: return VQValue(sinc(x));
        case F::rect: return VQValue(rect(x));
        case F::tri: return VQValue(tri(x));
        case F::fact: {
            // 2.5 gives none here, while the array version of the factorial puts NaN in the entry.
            // A negative whole number gives NaN in both.
            auto r = VQNumberFactorial(x);
            return r ? VQValue(*r) : VQValue();
        }
        case F::hour: return VQValue(VQHourOfTime(x));
        case F::minute: return VQValue(VQMinuteOfTime(x));
        case F::second: return VQValue(VQSecondOfTime(x));
        case F::isAM: return VQValue(VQIsAMOfTime(x));
        case F::isPM: return VQValue(VQIsPMOfTime(x));
        case F::year: case F::month: case F::day: case F::week: case F::weekyear: case F::dayofweek:
        case F::dayofyear: {
            auto r = VQExpressionCalendarFunction(f, x);
            return r ? VQValue(*r) : VQValue();
        }
        default: return {};
    }
}
