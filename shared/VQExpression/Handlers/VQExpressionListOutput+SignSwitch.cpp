// signswitch(x, negative, zero[, positive]) and if(condition, then, else):
// a number selector picks one argument whole; an array selector picks per
// entry into a new array of its shape (doubles when any argument is a double
// array, floats otherwise).
#include <cmath>
#include <limits>
#include <type_traits>

#include "shared/VQExpression/Handlers/VQExpressionListFunctions.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"

namespace {

// One branch or selector read in precision T: a number for every entry, or
// an array (converted to T) of exactly the selector's length.
template <class T>
struct Branch {
    VQExprArrayRef<T> array;
    T number = 0;
    bool valid = false;
    T at(int64_t i) const { return array ? array->constPointer()[i] : number; }
};

VQExprFloatArrayRef asFloatArray(const VQExprValue& v) {
    if (v.isFloatArray()) return v.floatArray();
    if (!v.isDoubleArray()) return {};
    const auto& d = v.doubleArray();
    auto out = VQExprFloatArray::createArrayOfSize(d->m(), d->n(), d->o());
    if (out->length() != d->length()) return {};
    for (int64_t i = 0; i < d->length(); ++i) out->mutablePointer()[i] = float(d->constPointer()[i]);
    return out;
}

template <class T>
VQExprArrayRef<T> arrayIn(const VQExprValue& v) {
    if constexpr (std::is_same_v<T, double>)
        return VQExprValueAsDoubleArray(v);
    else
        return asFloatArray(v);
}

template <class T>
Branch<T> branchOf(const VQExprValue& v, int64_t length) {
    Branch<T> b;
    if (v.isNumber()) {
        b.number = T(v.doubleValue());
        b.valid = true;
    } else if (v.isDoubleArray() || v.isFloatArray()) {
        b.array = arrayIn<T>(v);
        b.valid = b.array && b.array->length() == length;  // a branch of another length is not read
    }
    return b;
}

// Fills a new array of the selector's shape; pick(x) gives the branch index
// for an entry x, or -1 for none (NaN).
template <class T, class Pick>
VQExprValue select(const VQExprValue& selector, const std::vector<VQExprValue>& branches, Pick pick) {
    VQExprArrayRef<T> x = arrayIn<T>(selector);
    if (!x) return {};
    const int64_t n = x->length();
    std::vector<Branch<T>> read;
    for (const VQExprValue& v : branches) {
        read.push_back(branchOf<T>(v, n));
        if (!read.back().valid) return {};
    }
    auto out = VQExprArray<T>::createArrayOfSize(x->m(), x->n(), x->o());
    if (out->length() != n) return {};
    T* o = out->mutablePointer();
    const T* in = x->constPointer();
    for (int64_t i = 0; i < n; ++i) {
        const int k = pick(in[i]);
        o[i] = k < 0 ? std::numeric_limits<T>::quiet_NaN() : read[static_cast<size_t>(k)].at(i);
    }
    return VQExprValue(std::move(out));
}

bool anyDoubleArray(const std::vector<VQExprValue>& values) {
    for (const VQExprValue& v : values)
        if (v.isDoubleArray()) return true;
    return false;
}

}  // namespace

VQExprValue VQListSignSwitch(const VQExpressionListOutput& list) {
    const auto& v = list.expressionOutput();
    if (v.size() < 3 || v.size() > 4) return {};
    const bool four = v.size() == 4;
    if (v[0].isNumber()) {
        const double x = v[0].doubleValue();
        if (x < 0) return v[1];
        if (x == 0) return v[2];
        return four ? v[3] : v[2];
    }
    if (v[0].isPair()) {
        v[0].pair()->convertToDouble();  // reports the refusal
        return {};
    }
    const std::vector<VQExprValue> branches(v.begin() + 1, v.end());
    // A NaN entry satisfies none of the tests: it stays NaN.
    auto pickFour = [](auto x) { return x < 0 ? 0 : x == 0 ? 1 : x > 0 ? 2 : -1; };
    auto pickThree = [](auto x) { return x <= 0 ? 0 : x > 0 ? 1 : -1; };
    if (anyDoubleArray(v))
        return four ? select<double>(v[0], branches, pickFour) : select<double>(v[0], branches, pickThree);
    return four ? select<float>(v[0], branches, pickFour) : select<float>(v[0], branches, pickThree);
}

VQExprValue VQListIf(const VQExpressionListOutput& list) {
    const auto& v = list.expressionOutput();
    if (v.size() != 3) return {};
    const VQExprValue& c = v[0];
    const VQExprValue* decider = c.isPair() ? &c.pair()->value() : &c;
    if (decider->isNumber()) return decider->doubleValue() != 0 ? v[1] : v[2];  // NaN counts as not 0
    int64_t length = -1;
    bool anyPair = false;
    for (const VQExprValue& item : v) {
        anyPair = anyPair || item.isPair();
        const VQExprValue& part = item.isPair() ? item.pair()->value() : item;
        if (!part.isDoubleArray() && !part.isFloatArray()) continue;
        const int64_t n = part.isDoubleArray() ? part.doubleArray()->length() : part.floatArray()->length();
        if (length >= 0 && n != length) return {};
        length = n;
    }
    if (anyPair) return VQExpression_PartialDerivativeEvaluation::handleIF(v);
    const std::vector<VQExprValue> branches{v[1], v[2]};
    auto pick = [](auto x) { return x != 0 ? 0 : 1; };
    if (anyDoubleArray(v)) return select<double>(c, branches, pick);
    return select<float>(c, branches, pick);
}
