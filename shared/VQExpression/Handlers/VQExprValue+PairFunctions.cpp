// The chain rules of the one-argument built-in functions for value-derivative
// pairs: the function of the value, and the incoming derivative times the
// function's derivative, each written with the parts' own operators in the
// order shown. abs, norm, sinc and H pick per entry; gamma has no rule.
#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExprPairSteps.h"

using namespace vq_pair_steps;
using Pair = VQExpression_PartialDerivativeEvaluation;

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kTwoOverSqrtPi = 1.1283791670955126;

VQExprValue make(VQExprValue value, VQExprValue derivative) {
    return Pair::initWithValueDerivative(std::move(value), std::move(derivative));
}

// The general rules: value f(u), derivative by the table.
VQExprValue chainRule(F f, const VQExprValue& u, const VQExprValue& du) {
    switch (f) {
        case F::sin: return make(fn(F::sin, u), mul(du, fn(F::cos, u)));
        case F::cos: return make(fn(F::cos, u), mul(mul(du, fn(F::sin, u)), num(-1)));
        case F::tan: return make(fn(F::tan, u), div(du, mul(fn(F::cos, u), fn(F::cos, u))));
        case F::exp: {
            VQExprValue e = fn(F::exp, u);
            return make(e, mul(e, du));
        }
        case F::log: return make(fn(F::log, u), div(du, u));
        case F::log10: return make(fn(F::log10, u), div(du, mul(u, num(kLn10))));
        case F::log2: return make(fn(F::log2, u), div(du, mul(u, num(kLn2))));
        case F::log1p: return make(fn(F::log1p, u), div(du, add(u, num(1))));
        case F::sqrt: {
            VQExprValue r = fn(F::sqrt, u);
            return make(r, div(mul(du, num(0.5)), r));
        }
        case F::cbrt: {
            VQExprValue r = fn(F::cbrt, u);
            return make(r, div(mul(du, num(0.3333333333333333)), mul(r, r)));
        }
        case F::erf:
            return make(fn(F::erf, u), mul(du, mul(fn(F::exp, mul(mul(u, u), num(-1))), num(kTwoOverSqrtPi))));
        case F::erfc:
            return make(fn(F::erfc, u), mul(mul(fn(F::exp, mul(mul(u, u), num(-1))), num(-kTwoOverSqrtPi)), du));
        case F::acos: return make(fn(F::acos, u), mul(div(du, fn(F::sqrt, subFrom(mul(u, u), num(1)))), num(-1)));
        case F::asin: return make(fn(F::asin, u), div(du, fn(F::sqrt, subFrom(mul(u, u), num(1)))));
        case F::atan: return make(fn(F::atan, u), div(du, add(mul(u, u), num(1))));
        case F::sinh: return make(fn(F::sinh, u), mul(du, fn(F::cosh, u)));
        case F::cosh: return make(fn(F::cosh, u), mul(du, fn(F::sinh, u)));
        case F::tanh: return make(fn(F::tanh, u), div(du, mul(fn(F::cosh, u), fn(F::cosh, u))));
        case F::atanh: return make(fn(F::atanh, u), div(du, subFrom(mul(u, u), num(1))));
        case F::lambertw: {
            VQExprValue w = fn(F::lambertw, u);
            return make(w, div(du, add(fn(F::exp, w), u)));
        }
        // The incoming derivative times 0, so an infinite or NaN one gives NaN.
        case F::floor: return make(fn(F::floor, u), mul(du, num(0)));
        case F::ceil: return make(fn(F::ceil, u), mul(du, num(0)));
        case F::round: return make(fn(F::round, u), mul(du, num(0)));
        default: return {};
    }
}

// The derivative at entry i: the number for every entry, or entry i of an array.
double derivativeAt(const VQExprValue& du, const VQExprDoubleArrayRef& da, int64_t i) {
    return da ? da->valueAtIndex(i) : du.doubleValue();
}

// A derivative an array-valued pair can use per entry: a number or a double
// array; anything else is reported.
bool usableDerivative(const VQExprValue& u, const VQExprValue& du) {
    if (du.isNumber() || du.isDoubleArray()) return true;
    VQMessageCenter::seriousErrorMessage(std::string("Not implemented for this type ") + VQExprValueClassName(u) +
                                         " vs " + VQExprValueClassName(du));
    return false;
}

template <class Entry>
VQExprValue perEntry(const VQExprDoubleArrayRef& a, Entry entry) {
    const int64_t n = a->length();
    auto values = VQExprDoubleArray::createArrayOfLength(n);
    auto derivatives = VQExprDoubleArray::createArrayOfLength(n);
    if (values->length() != n || derivatives->length() != n) return {};
    double* v = values->mutablePointer();
    double* d = derivatives->mutablePointer();
    const double* in = a->constPointer();
    for (int64_t i = 0; i < n; ++i) entry(i, in[i], v[i], d[i]);
    return make(VQExprValue(std::move(values)), VQExprValue(std::move(derivatives)));
}

// |u| with the derivative du where u > 0 and -du elsewhere (0 and NaN included).
VQExprValue absoluteValue(const VQExprValue& u, const VQExprValue& du) {
    if (u.isNumber()) {
        const double x = u.doubleValue();
        const double sign = x > 0 ? 1.0 : -1.0;
        VQExprValue d = du.isNumber() ? num(sign * du.doubleValue()) : mul(du, num(sign));
        return make(num(std::fabs(x)), d);
    }
    if (!u.isDoubleArray()) {
        VQMessageCenter::seriousErrorMessage(std::string("Not implemented for this type ") + VQExprValueClassName(u));
        return {};
    }
    const auto& a = u.doubleArray();
    if (a->isEmpty()) return {};
    if (!usableDerivative(u, du)) return {};
    const VQExprDoubleArrayRef da = du.isDoubleArray() ? du.doubleArray() : VQExprDoubleArrayRef();
    return perEntry(a, [&](int64_t i, double x, double& v, double& d) {
        const double di = derivativeAt(du, da, i);
        v = std::fabs(x);
        d = x > 0 ? di : -di;
    });
}

// sin(u)/u with its removable point: (1, 0) at u = 0 whatever the derivative.
void sincEntry(double x, double dx, double& v, double& d) {
    if (x == 0) {
        v = 1;
        d = 0;
        return;
    }
    const double s = std::sin(x), c = std::cos(x);
    v = s / x;
    d = dx * ((c * x - s) / (x * x));
}

VQExprValue sincValue(const VQExprValue& u, const VQExprValue& du) {
    if (u.isNumber()) {
        if (!du.isNumber() && u.doubleValue() != 0) return {};
        double v = 0, d = 0;
        sincEntry(u.doubleValue(), du.isNumber() ? du.doubleValue() : 0, v, d);
        return make(num(v), num(d));
    }
    VQExprDoubleArrayRef a = VQExprValueAsDoubleArray(u);
    if (!a || a->isEmpty()) return {};
    if (!usableDerivative(u, du)) return {};
    const VQExprDoubleArrayRef da = du.isDoubleArray() ? du.doubleArray() : VQExprDoubleArrayRef();
    return perEntry(a, [&](int64_t i, double x, double& v, double& d) {
        // The derivative is read only where it is used.
        sincEntry(x, x == 0 ? 0.0 : derivativeAt(du, da, i), v, d);
    });
}

// The step function: 1 where u >= 0, 0 elsewhere (NaN too); derivative 0.
VQExprValue stepValue(const VQExprValue& u) {
    if (u.isNumber()) return make(num(u.doubleValue() >= 0 ? 1.0 : 0.0), num(0));
    VQExprDoubleArrayRef a = VQExprValueAsDoubleArray(u);
    if (!a || a->isEmpty()) return {};
    return perEntry(a, [](int64_t, double x, double& v, double& d) {
        v = x >= 0 ? 1.0 : 0.0;
        d = 0;
    });
}

}  // namespace

VQExprValue VQPairFunction(F f, const VQExprValue& self) {
    if (!self.isPair()) return {};
    const VQExprValue& u = self.pair()->value();
    const VQExprValue& du = self.pair()->derivative();
    switch (f) {
        case F::abs:
        case F::norm: return absoluteValue(u, du);
        case F::sinc: return sincValue(u, du);
        case F::H: return stepValue(u);
        case F::gamma:
            VQMessageCenter::addMessage("Haven't implemented the derivative of a gamma function yet.");
            return {};
        default: return chainRule(f, u, du);
    }
}
