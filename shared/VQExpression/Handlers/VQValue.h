#pragma once
// One value of the expression language: nothing (the failure signal), a
// number, a double array, a float array or a list of values. Copies are
// cheap and share the arrays and lists they hold.
#include <memory>
#include <string>
#include <variant>

#include "shared/VQExpression/Handlers/VQValueArray.h"

class VQExpressionListOutput;

class VQValue {
public:
    enum class Kind { None, Number, DoubleArray, FloatArray, List };
    static constexpr int kKindCount = 5;

    VQValue() = default;
    VQValue(double number) : v_(number) {}  // NOLINT: numbers convert freely
    VQValue(VQDoubleArrayRef a) : v_(std::move(a)) {
        if (!std::get<VQDoubleArrayRef>(v_)) v_ = std::monostate{};
    }
    VQValue(VQFloatArrayRef a) : v_(std::move(a)) {
        if (!std::get<VQFloatArrayRef>(v_)) v_ = std::monostate{};
    }
    VQValue(std::shared_ptr<const VQExpressionListOutput> list);

    static VQValue none() { return VQValue(); }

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
    const VQDoubleArrayRef& doubleArray() const { return std::get<VQDoubleArrayRef>(v_); }
    const VQFloatArrayRef& floatArray() const { return std::get<VQFloatArrayRef>(v_); }
    const std::shared_ptr<const VQExpressionListOutput>& list() const {
        return std::get<std::shared_ptr<const VQExpressionListOutput>>(v_);
    }
    // Moves the array handle out, so that the caller may hold the only reference.
    VQDoubleArrayRef takeDoubleArray() && { return std::move(std::get<VQDoubleArrayRef>(v_)); }
    VQFloatArrayRef takeFloatArray() && { return std::move(std::get<VQFloatArrayRef>(v_)); }

    // Whether both hold the same object (numbers: the same value, NaN included).
    bool isSameObject(const VQValue& other) const;
    std::string description() const;
    size_t memoryUsed() const;

private:
    std::variant<std::monostate, double, VQDoubleArrayRef, VQFloatArrayRef,
                 std::shared_ptr<const VQExpressionListOutput>>
        v_;
};
