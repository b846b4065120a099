/*
 * Builds, compares, prints and measures values of the expression language. Most functions switch
 * on the kind, read the one alternative it names, and hand arrays, lists and pairs on to the
 * object held. A list calls back into the same functions for its items, so nested lists are
 * handled by recursion.
 */
#include "shared/VQExpression/Handlers/VQExprValue.h"

#include <charconv>
#include <cmath>

#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"

VQExprValue::VQExprValue(std::shared_ptr<const VQExpressionListOutput> list) : v_(std::move(list)) {
    // A null handle turns into None here, so code that sees kind List may dereference the handle
    // without a test. The other handle constructors keep the same rule.
    if (!std::get<std::shared_ptr<const VQExpressionListOutput>>(v_)) v_ = std::monostate{};
}

VQExprValue::VQExprValue(VQExprPairRef pair) : v_(std::move(pair)) {
    if (!std::get<VQExprPairRef>(v_)) v_ = std::monostate{};
}

bool VQExprValue::isSameObject(const VQExprValue& other) const {
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::None: return true;
        case Kind::Number: {
            const double a = doubleValue(), b = other.doubleValue();
            // NaN never equals itself, so two NaN numbers need the second test to count as the
            // same.
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        case Kind::DoubleArray: return doubleArray() == other.doubleArray();
        case Kind::FloatArray: return floatArray() == other.floatArray();
        // This compares handles, not contents: two lists built separately differ even when their
        // items are equal.
        case Kind::List: return list() == other.list();
        case Kind::Pair: return pair() == other.pair();
    }
    return false;
}

std::string VQExprValue::description() const {
    switch (kind()) {
        case Kind::None: return "(none)";
        case Kind::Number: {
            char buffer[64];
            // Without a precision argument, to_chars writes the shortest text that reads back as
            // the same double, so 0.1 gives "0.1". It adds no terminating zero, hence the length
            // taken from r.ptr.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, doubleValue());
            return std::string(buffer, r.ptr);
        }
        case Kind::DoubleArray: return doubleArray()->description();
        case Kind::FloatArray: return floatArray()->description();
        case Kind::List: return list()->description();
        case Kind::Pair: return pair()->description();
    }
    return {};
}

size_t VQExprValue::memoryUsed() const {
    switch (kind()) {
        case Kind::None: return 0;
        case Kind::Number: return 16;
        case Kind::DoubleArray: return doubleArray()->memoryUsed();
        case Kind::FloatArray: return floatArray()->memoryUsed();
        case Kind::List: return list()->memoryUsed();
        case Kind::Pair: return pair()->value().memoryUsed() + pair()->derivative().memoryUsed() + 16;
    }
    return 0;
}

std::string VQExpressionListOutput::description() const {
    std::string s = "(";
    // The separator goes before every item but the first: an empty list gives "()" and two numbers
    // give "(1, 2)".
    for (size_t i = 0; i < expressionOutput_.size(); ++i) {
        if (i) s += ", ";
        s += expressionOutput_[i].description();
    }
    return s + ")";
}

size_t VQExpressionListOutput::memoryUsed() const {
    size_t total = 8;
    // An array held by two items is counted twice. Two numbers give 8 + 16 + 16 = 40.
    for (const auto& v : expressionOutput_) total += v.memoryUsed();
    return total;
}
