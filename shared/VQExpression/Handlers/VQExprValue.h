#pragma once
// One value of the expression language: nothing (the failure signal), a
// number, a double array, a float array, a list of values, or (while a
// derivative is evaluated) a value-derivative pair. Copies are
// cheap and share the arrays and lists they hold.
#include <memory>
#include <string>
#include <variant>

#include "shared/VQExpression/Handlers/VQExprArray.h"

class VQExpressionListOutput;
class VQExpression_PartialDerivativeEvaluation;
using VQExprPairRef = std::shared_ptr<const VQExpression_PartialDerivativeEvaluation>;

class VQExprValue {
public:
    enum class Kind { None, Number, DoubleArray, FloatArray, List, Pair };
    static constexpr int kKindCount = 6;

    VQExprValue() = default;
    VQExprValue(double number) : v_(number) {}  // NOLINT: numbers convert freely
    VQExprValue(VQExprDoubleArrayRef a) : v_(std::move(a)) {
        if (!std::get<VQExprDoubleArrayRef>(v_)) v_ = std::monostate{};
    }
    VQExprValue(VQExprFloatArrayRef a) : v_(std::move(a)) {
        if (!std::get<VQExprFloatArrayRef>(v_)) v_ = std::monostate{};
    }
    VQExprValue(std::shared_ptr<const VQExpressionListOutput> list);
    VQExprValue(VQExprPairRef pair);

    static VQExprValue none() { return VQExprValue(); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNone() const { return kind() == Kind::None; }
    explicit operator bool() const { return !isNone(); }

    // Numbers answer doubleValue; no other kind does.
    bool isNumber() const { return kind() == Kind::Number; }
    double doubleValue() const { return std::get<double>(v_); }
    bool isDoubleArray() const { return kind() == Kind::DoubleArray; }
    bool isFloatArray() const { return kind() == Kind::FloatArray; }
    bool isArray() const { return isDoubleArray() || isFloatArray(); }
    bool isList() const { return kind() == Kind::List; }
    const VQExprDoubleArrayRef& doubleArray() const { return std::get<VQExprDoubleArrayRef>(v_); }
    const VQExprFloatArrayRef& floatArray() const { return std::get<VQExprFloatArrayRef>(v_); }
    const std::shared_ptr<const VQExpressionListOutput>& list() const {
        return std::get<std::shared_ptr<const VQExpressionListOutput>>(v_);
    }
    bool isPair() const { return kind() == Kind::Pair; }
    const VQExprPairRef& pair() const { return std::get<VQExprPairRef>(v_); }
    // Moves the array handle out, so that the caller may hold the only reference.
    VQExprDoubleArrayRef takeDoubleArray() && { return std::move(std::get<VQExprDoubleArrayRef>(v_)); }
    VQExprFloatArrayRef takeFloatArray() && { return std::move(std::get<VQExprFloatArrayRef>(v_)); }

    // Whether both hold the same object (numbers: the same value, NaN included).
    bool isSameObject(const VQExprValue& other) const;
    std::string description() const;
    size_t memoryUsed() const;

private:
    std::variant<std::monostate, double, VQExprDoubleArrayRef, VQExprFloatArrayRef,
                 std::shared_ptr<const VQExpressionListOutput>, VQExprPairRef>
        v_;
};
