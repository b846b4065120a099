// Numbers as values: arithmetic and logic between two numbers, the hand-over
// of every other pair to the argument, and the one-argument functions.
#include <cmath>
#include <string>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExprKernels.h"
#include "shared/VQExpression/Handlers/VQExprSineCosine.h"
#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"
#include "shared/VQExpression/Handlers/VQScalarFunctions.h"

namespace {

using Op = VQOperation;

// Computes number-with-number operations directly and passes other arguments a message with the
// operands exchanged, so that lists and pairs apply their own rules. VQNumberPerform handles the
// operators, with logical and mirrored serving its comparisons and powerOfList its list exponents.
// VQNumberFunction handles the one-argument functions separately. Truth values are ordinary
// numbers, 1 or 0, and can go straight into further arithmetic.
double truth(bool b) { return b ? 1.0 : 0.0; }

// The mirrored comparison that a number hands to a non-number argument.
Op mirrored(Op op) {
    switch (op) {
        case Op::LogicalLess: return Op::LogicalGreater;
        case Op::LogicalGreater: return Op::LogicalLess;
        case Op::LogicalLessEqual: return Op::LogicalGreaterEqual;
        case Op::LogicalGreaterEqual: return Op::LogicalLessEqual;
        // Or, and, equal and not equal mean the same with the operands exchanged, so they pass
        // through unchanged.
        default: return op;
    }
}

double logical(Op op, double a, double b) {
    switch (op) {
        // Any value other than 0 counts as true, NaN included, because NaN != 0 holds.
        case Op::LogicalOr: return truth(a != 0 || b != 0);
        case Op::LogicalAnd: return truth(a != 0 && b != 0);
        // NaN is not equal to anything, itself included, so this gives 1 when either side is NaN,
        // while equality and the four order comparisons give 0.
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
VQExprValue powerOfList(double a, const VQExpressionListOutput& list) {
    std::vector<VQExprValue> results;
    results.reserve(list.expressionOutput().size());
    for (const VQExprValue& e : list.expressionOutput()) {
        // Goes through the general dispatch, not std::pow, so an entry need not be a number. For
        // numbers, 2 to the power of {1, 3} gives {2, 8}; one entry without a result makes the
        // whole answer none.
        VQExprValue r = VQPerformOperation(Op::RaiseToPower, VQExprValue(a), e);
        if (r.isNone()) return {};
        results.push_back(std::move(r));
    }
    return VQExprValue(VQExpressionListOutput::createFromList(std::move(results)));
}

}  // namespace

// The number a is the left operand except in SubtractFrom, where it is the one taken away. A none
// result means that the pair of operands has no rule here.
VQExprValue VQNumberPerform(Op op, double a, const VQExprValue& b) {
    const bool bNumber = b.isNumber();
    const auto kind = b.kind();
    switch (op) {
        case Op::AddToIt:
            // This question comes before the number case: a kind that answers AddWith performs the
            // sum itself, with a as its argument.
            if (VQValueAnswers(kind, Op::AddWith)) return VQPerformOperation(Op::AddWith, b, VQExprValue(a));
            return bNumber ? VQExprValue(a + b.doubleValue()) : VQExprValue();
        case Op::MultiplyObject:
            if (bNumber) return VQExprValue(a * b.doubleValue());
            return VQPerformOperation(Op::MultiplyBy, b, VQExprValue(a));
        case Op::SubtractObject:
            if (bNumber) return VQExprValue(a - b.doubleValue());
            // The exchanged message keeps the order of the operands: 10 - {1, 2} sends
            // SubtractFrom with 10 to the list, which computes 10 - 1 and 10 - 2.
            if (VQValueAnswers(kind, Op::SubtractFrom)) return VQPerformOperation(Op::SubtractFrom, b, VQExprValue(a));
            return {};
        case Op::SubtractFrom:
            // The roles are reversed here: a = 3 and b = 10 give 7. For other kinds b becomes the
            // left operand and performs a plain SubtractObject with a.
            if (bNumber) return VQExprValue(b.doubleValue() - a);
            if (VQValueAnswers(kind, Op::SubtractObject))
                return VQPerformOperation(Op::SubtractObject, b, VQExprValue(a));
            return {};
        case Op::DivideByObject:
            if (VQValueAnswers(kind, Op::Divide)) return VQPerformOperation(Op::Divide, b, VQExprValue(a));
            // A zero divisor is not tested: 1 / 0 gives infinity and 0 / 0 gives NaN, following
            // IEEE arithmetic.
            return bNumber ? VQExprValue(a / b.doubleValue()) : VQExprValue();
        case Op::RaiseToPower:
            // The exponent gets the first chance, because a value-derivative pair needs its own
            // rule to carry the derivative. Only then come the plain power and the loop over a
            // list's entries.
            if (VQValueAnswers(kind, Op::RaiseNumberToPower))
                return VQPerformOperation(Op::RaiseNumberToPower, b, VQExprValue(a));
            if (bNumber) return VQExprValue(std::pow(a, b.doubleValue()));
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
            if (bNumber) return VQExprValue(logical(op, a, b.doubleValue()));
            // The operands change places, so the comparison must turn round too: 3 < {1, 5} is
            // sent as {1, 5} > 3 and gives {0, 1}. Sending the operator unmirrored would give {1,
            // 0}.
            if (VQValueAnswers(kind, op)) return VQPerformOperation(mirrored(op), b, VQExprValue(a));
            // A kind that does not answer the operator is reported to the user as well as giving
            // none, unlike the arithmetic cases above, which return none silently.
            VQMessageCenter::addMessage(std::string("Internal error (") + VQOperationName(op) + "), please report");
            return {};
        default:
            // multiplyBy and the messages numbers do not answer.
            return {};
    }
}

namespace {

// A number through the vector form an array's entries take, so that a value
// has the same bits alone as in a column.
double mathOfOne(int which, double x, double (*plain)(double)) {
    double r;
    // r has no value until the kernel reports success, so it is read only in that case; otherwise
    // the plain function computes the result.
    return VQKernelMathD(which, &r, &x, 1) ? r : plain(x);
}

}  // namespace

VQExprValue VQNumberFunction(VQFunctionSelector f, double x) {
    using F = VQFunctionSelector;
    // Infinity and NaN have no calendar or clock fields, so date functions hand them back
    // unchanged before any conversion is tried.
    if (VQFunctionIsDateFunction(f) && !std::isfinite(x)) return VQExprValue(x);
    switch (f) {
        case F::abs: case F::norm: return VQExprValue(std::fabs(x));
        case F::median: case F::mean: return VQExprValue(x);  // of one number: the number itself
        // One number has no spread to estimate; the answer is NaN, not 0 or none, and so carries
        // on through later arithmetic.
        case F::sd: return VQExprValue(NAN);
        case F::min: case F::max: return VQExprValue(x);
        case F::sin: return VQExprValue(VQSine(x));
        case F::cos: return VQExprValue(VQCosine(x));
        case F::tan: return VQExprValue(std::tan(x));
        case F::asin: return VQExprValue(std::asin(x));
        case F::acos: return VQExprValue(std::acos(x));
        case F::atan: return VQExprValue(std::atan(x));
        case F::sinh: return VQExprValue(std::sinh(x));
        case F::cosh: return VQExprValue(std::cosh(x));
        case F::tanh: return VQExprValue(std::tanh(x));
        case F::atanh: return VQExprValue(std::atanh(x));
        case F::exp: return VQExprValue(mathOfOne(kVQKernelExp, x, [](double v) { return std::exp(v); }));
        case F::log: return VQExprValue(mathOfOne(kVQKernelLog, x, [](double v) { return std::log(v); }));
        case F::log10: return VQExprValue(std::log10(x));
        case F::log1p: return VQExprValue(std::log1p(x));
        case F::log2: return VQExprValue(std::log2(x));
        case F::sqrt: return VQExprValue(std::sqrt(x));
        case F::cbrt: return VQExprValue(std::cbrt(x));
        case F::floor: return VQExprValue(std::floor(x));
        case F::ceil: return VQExprValue(std::ceil(x));
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        case F::round: return VQExprValue(std::round(x));
        case F::erf: return VQExprValue(std::erf(x));
        case F::erfc: return VQExprValue(std::erfc(x));
        // The Bessel functions come from the platform's math.h and not from namespace std, hence
        // the leading colons here and in the next three cases.
        case F::j0: return VQExprValue(::j0(x));
        case F::j1: return VQExprValue(::j1(x));
        case F::y0: return VQExprValue(::y0(x));
        case F::y1: return VQExprValue(::y1(x));
        case F::gamma: return VQExprValue(std::tgamma(x));
        // This is the natural logarithm of the absolute value of gamma, so the sign is lost where
        // gamma is negative, as at -0.5. The case above returns gamma itself: 5 gives 24.
        case F::loggamma: return VQExprValue(std::lgamma(x));
        case F::lambertw: return VQExprValue(lambertW(x));
        case F::isnan: return VQExprValue(isnanfcn(x));
        case F::isfinite: return VQExprValue(isfinitefcn(x));
        case F::HeavySide: return VQExprValue(heaviSideFunction(x));
        case F::H: return VQExprValue(H(x));
        case F::sgn: return VQExprValue(sgn(x));
        case F::sinc: return VQExprValue(sinc(x));
        case F::rect: return VQExprValue(rect(x));
        case F::tri: return VQExprValue(tri(x));
        case F::fact: {
            // The factorial comes back as an optional; an empty one becomes none, not NaN.
            auto r = VQNumberFactorial(x);
            return r ? VQExprValue(*r) : VQExprValue();
        }
        case F::hour: return VQExprValue(VQHourOfTime(x));
        case F::minute: return VQExprValue(VQMinuteOfTime(x));
        case F::second: return VQExprValue(VQSecondOfTime(x));
        case F::isAM: return VQExprValue(VQIsAMOfTime(x));
        case F::isPM: return VQExprValue(VQIsPMOfTime(x));
        // The calendar fields share one call, which receives f to tell them apart, and an empty
        // optional becomes none.
        case F::year: case F::month: case F::day: case F::week: case F::weekyear: case F::dayofweek:
        case F::dayofyear: {
            auto r = VQExpressionCalendarFunction(f, x);
            return r ? VQExprValue(*r) : VQExprValue();
        }
        default: return {};
    }
}
