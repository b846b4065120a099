#pragma once
// How the functions of several arguments read the items of a list value:
// a number, or an array (float arrays widened to double). A value-derivative
// pair is no plain number: asking it for one reports the refusal. Only the
// list function files include this.
#include <cstdint>
#include <vector>

#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"

namespace vq_list_items {

struct Item {
    enum Kind { kNumber, kArray, kOther } kind = kOther;
    double number = 0;
    VQExprDoubleArrayRef array;  // kArray: the entries as doubles
    const VQExprValue* source = nullptr;

    int64_t length() const { return array ? array->length() : 1; }
    double at(int64_t i) const { return kind == kArray ? array->constPointer()[i] : number; }
};

// The item of a value; false after the pair's refusal.
inline bool readItem(const VQExprValue& v, Item& item) {
    item = Item{};
    item.source = &v;
    if (v.isNumber()) {
        item.kind = Item::kNumber;
        item.number = v.doubleValue();
    } else if (v.isDoubleArray() || v.isFloatArray()) {
        item.array = VQExprValueAsDoubleArray(v);
        item.kind = item.array ? Item::kArray : Item::kOther;
    } else if (v.isPair()) {
        v.pair()->convertToDouble();
        return false;
    }
    return true;
}

// The items of a list of count elements (count in [least, most]); false when
// the count is off or a pair refused.
inline bool readItems(const VQExpressionListOutput& list, size_t least, size_t most, std::vector<Item>& items) {
    const auto& values = list.expressionOutput();
    if (values.size() < least || values.size() > most) return false;
    items.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!readItem(values[i], items[i])) return false;
    return true;
}

// A new double column of n entries filled by f(i); none when it cannot be made.
template <class F>
VQExprValue columnOf(int64_t n, F f) {
    auto out = VQExprDoubleArray::createArrayOfLength(n);
    if (out->length() != n) return {};
    double* o = out->mutablePointer();
    for (int64_t i = 0; i < n; ++i) o[i] = f(i);
    return VQExprValue(std::move(out));
}

// A new double array of the given array's shape filled by f(i).
template <class F>
VQExprValue shapedLike(const VQExprDoubleArrayRef& shape, F f) {
    auto out = VQExprDoubleArray::createArrayOfSize(shape->m(), shape->n(), shape->o());
    const int64_t n = shape->length();
    if (out->length() != n) return {};
    double* o = out->mutablePointer();
    for (int64_t i = 0; i < n; ++i) o[i] = f(i);
    return VQExprValue(std::move(out));
}

// Two items as a function of two doubles. Two numbers give a number. With
// one array, the result has that array's shape, or is a column of its
// length where the form says so; two arrays must be of equal length and give
// the shape of the first (or of the second when bothLikeSecond).
struct TwoForms {
    bool columnWhenFirstIsArray = false;
    bool columnWhenSecondIsArray = false;
    bool bothLikeSecond = false;
};

template <class F>
VQExprValue broadcastTwo(const Item& a, const Item& b, F f, TwoForms forms = {}) {
    if (a.kind == Item::kOther || b.kind == Item::kOther) return {};
    if (a.kind == Item::kNumber && b.kind == Item::kNumber) return VQExprValue(f(a.number, b.number));
    auto g = [&](int64_t i) { return f(a.at(i), b.at(i)); };
    if (a.kind == Item::kArray && b.kind == Item::kArray) {
        if (a.array->length() != b.array->length()) return {};
        return shapedLike(forms.bothLikeSecond ? b.array : a.array, g);
    }
    const bool firstIsArray = a.kind == Item::kArray;
    const VQExprDoubleArrayRef& array = firstIsArray ? a.array : b.array;
    const bool column = firstIsArray ? forms.columnWhenFirstIsArray : forms.columnWhenSecondIsArray;
    return column ? columnOf(array->length(), g) : shapedLike(array, g);
}

}  // namespace vq_list_items
