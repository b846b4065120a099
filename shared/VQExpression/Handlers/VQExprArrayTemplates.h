#pragma once
// Element-wise loops shared by the double and the float array values. Only
// the two array value files include this.
#include <cmath>
#include <type_traits>

#include "shared/VQExpression/Handlers/VQExprKernels.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

namespace vq_array_ops {

using Op = VQOperation;

template <class T>
struct Scalar {
    T v;
    T operator[](int64_t) const { return v; }
};

template <class T>
inline T truth(bool b) {
    return b ? T(1) : T(0);
}

// The array that receives a result of the receiver's shape: the receiver
// itself when it is a temporary nobody else holds, else a new one.
template <class R, class S>
VQExprArrayRef<R> resultFor(VQExprArrayRef<S>& s) {
    if constexpr (std::is_same_v<R, S>) {
        if (s->canBeOverwritten()) return s;
    }
    return VQExprArray<R>::createArrayOfSize(s->m(), s->n(), s->o());
}

// out[i] = f(a[i], b[i]) where b is an array or a Scalar.
template <class R, class A, class B, class F>
inline void loop(R* out, const A* a, const B& b, int64_t n, F f) {
    for (int64_t i = 0; i < n; ++i) out[i] = f(a[i], b[i]);
}

// Element-wise minimum and maximum with the NaN rules of each precision:
// doubles ignore a NaN on either side, floats take the argument whenever
// either side is NaN.
template <class S, class V>
inline auto minimumOf(S s, V v) {
    using C = std::common_type_t<S, V>;
    if constexpr (std::is_same_v<S, double>) {
        if (std::isnan(v)) return C(s);
        if (std::isnan(s)) return C(v);
        return C(s < v ? s : v);
    } else {
        return C(s < v ? C(s) : C(v));
    }
}
template <class S, class V>
inline auto maximumOf(S s, V v) {
    using C = std::common_type_t<S, V>;
    if constexpr (std::is_same_v<S, double>) {
        if (std::isnan(v)) return C(s);
        if (std::isnan(s)) return C(v);
        return C(s > v ? s : v);
    } else {
        return C(s > v ? C(s) : C(v));
    }
}

// One binary operation over the receiver s (element type S) and the
// argument b (an array pointer or a Scalar of element type V) into an array
// of element type R. Powers use pow in double precision, rounded to R.
template <class R, class S, class V, class B>
bool binary(Op op, R* out, const S* s, const B& b, int64_t n) {
    using C = std::common_type_t<S, V>;
    switch (op) {
        case Op::AddToIt:
        case Op::AddWith: VQKernelAdd(out, s, b, n); return true;
        case Op::SubtractObject: VQKernelSubtract(out, s, b, n); return true;
        case Op::SubtractFrom: loop(out, s, b, n, [](S x, V y) { return R(C(y) - C(x)); }); return true;
        case Op::MultiplyObject:
        case Op::MultiplyBy: VQKernelMultiply(out, s, b, n); return true;
        case Op::DivideByObject: VQKernelDivide(out, s, b, n); return true;
        case Op::Divide: loop(out, s, b, n, [](S x, V y) { return R(C(y) / C(x)); }); return true;
        case Op::RaiseToPower:
            loop(out, s, b, n, [](S x, V y) { return R(std::pow(double(x), double(y))); });
            return true;
        case Op::RaiseNumberToPower:
            loop(out, s, b, n, [](S x, V y) { return R(std::pow(double(y), double(x))); });
            return true;
        case Op::MinimumWith: loop(out, s, b, n, [](S x, V y) { return R(minimumOf(x, y)); }); return true;
        case Op::MaximumWith: loop(out, s, b, n, [](S x, V y) { return R(maximumOf(x, y)); }); return true;
        case Op::SquareAndAddTo:
            loop(out, s, b, n, [](S x, V y) { return R(C(S(x * x)) + C(y)); });
            return true;
        case Op::LogicalOr: loop(out, s, b, n, [](S x, V y) { return truth<R>(x != 0 || y != 0); }); return true;
        case Op::LogicalAnd: loop(out, s, b, n, [](S x, V y) { return truth<R>(x != 0 && y != 0); }); return true;
        case Op::LogicalNotEqual: loop(out, s, b, n, [](S x, V y) { return truth<R>(!(C(x) == C(y))); }); return true;
        case Op::LogicalEqual: loop(out, s, b, n, [](S x, V y) { return truth<R>(C(x) == C(y)); }); return true;
        case Op::LogicalLess: loop(out, s, b, n, [](S x, V y) { return truth<R>(C(x) < C(y)); }); return true;
        case Op::LogicalGreater: loop(out, s, b, n, [](S x, V y) { return truth<R>(C(x) > C(y)); }); return true;
        case Op::LogicalLessEqual: loop(out, s, b, n, [](S x, V y) { return truth<R>(C(x) <= C(y)); }); return true;
        case Op::LogicalGreaterEqual:
            loop(out, s, b, n, [](S x, V y) { return truth<R>(C(x) >= C(y)); });
            return true;
        default: return false;
    }
}

// The receiver raised to a number, with the shortcuts computed in the
// receiver's precision.
template <class S>
void powerOfNumber(S* out, const S* s, S p, double pd, int64_t n) {
    if (pd == -1) {
        loop(out, s, Scalar<S>{p}, n, [](S x, S) { return S(1) / x; });
    } else if (pd == -2) {
        loop(out, s, Scalar<S>{p}, n, [](S x, S) { return S(1) / (x * x); });
    } else if (pd == 2) {
        VQKernelSquare(out, s, n);
    } else if (pd == 0.5) {
        VQKernelSqrt(out, s, n);
    } else if (pd == 3) {
        loop(out, s, Scalar<S>{p}, n, [](S x, S) { return x * x * x; });
    } else {
        loop(out, s, Scalar<double>{pd}, n, [](S x, double y) { return S(std::pow(double(x), y)); });
    }
}

// Sends op to the receiver with each entry of a list, collecting the results.
template <class S>
VQExprValue withEachEntry(Op op, const VQExprArrayRef<S>& s, const VQExpressionListOutput& list) {
    std::vector<VQExprValue> results;
    results.reserve(list.expressionOutput().size());
    for (const VQExprValue& e : list.expressionOutput()) {
        VQExprValue r = VQPerformOperation(op, VQExprValue(s), e);
        if (r.isNone()) return {};
        results.push_back(std::move(r));
    }
    return VQExprValue(VQExpressionListOutput::createFromList(std::move(results)));
}

inline bool isListFunctionMessage(Op op) {
    return op == Op::MinimumWith || op == Op::MaximumWith || op == Op::SquareAndAddTo;
}

// Applies f entry by entry, in place when the receiver may be overwritten.
template <class S, class F>
VQExprValue eachEntry(VQExprArrayRef<S> s, F f) {
    VQExprArrayRef<S> out = resultFor<S>(s);
    const int64_t n = out->length();
    if (n != s->length() || n == 0) return VQExprValue(std::move(out));
    S* o = out.get() == s.get() ? s->mutablePointer() : out->mutablePointer();
    const S* in = s->constPointer();
    for (int64_t i = 0; i < n; ++i) o[i] = f(in[i]);
    return VQExprValue(std::move(out));
}

// Applies f to every entry into a new array (the date functions never reuse).
template <class S, class F>
VQExprValue eachEntryNew(const VQExprArrayRef<S>& s, F f) {
    auto out = VQExprArray<S>::createArrayOfSize(s->m(), s->n(), s->o());
    const int64_t n = out->length();
    if (n != s->length()) return VQExprValue(std::move(out));
    S* o = out->mutablePointer();
    const S* in = s->constPointer();
    for (int64_t i = 0; i < n; ++i) o[i] = f(in[i]);
    return VQExprValue(std::move(out));
}

}  // namespace vq_array_ops
