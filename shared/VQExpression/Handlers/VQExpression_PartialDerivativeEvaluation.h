#pragma once
// A value-derivative pair: the value of a sub-expression together with its
// partial derivative with respect to one chosen variable. A caller passes
// that variable as a pair whose derivative is 1; every operator and built-in
// function that meets a pair answers a new pair by the rules of calculus
// (forward-mode differentiation through the ordinary evaluator). Plain
// operands are constants. Each part is a number or an array; the parts'
// own operators do the arithmetic, so a pair of arrays works element by
// element with no code of its own.
//
// Immutable: both parts are set at creation and never change, so pairs and
// their parts may be shared and read from any thread.
#include <optional>
#include <string>
#include <vector>

#include "shared/VQExpression/Handlers/VQExprValue.h"

class VQExpression_PartialDerivativeEvaluation {
public:
    VQExpression_PartialDerivativeEvaluation(VQExprValue value, VQExprValue derivative)
        : value_(std::move(value)), derivative_(std::move(derivative)) {}

    // A pair as a value; none when either part is missing (nothing reported),
    // so a failed step anywhere makes the whole operation give none.
    static VQExprValue initWithValueDerivative(VQExprValue value, VQExprValue derivative);

    const VQExprValue& value() const { return value_; }
    const VQExprValue& derivative() const { return derivative_; }
    // "(v = ..., d = ...)".
    std::string description() const;
    // A pair is no plain number: reports "Should not call this for the
    // partial derivative" and gives none.
    std::optional<double> convertToDouble() const;

    // The element-wise minimum and maximum of an array-valued pair with a
    // pair, an array or a number; a tie or a NaN takes the argument's side.
    VQExprValue minimumWith(const VQExprValue& q) const { return extremumWith(q, false); }
    VQExprValue maximumWith(const VQExprValue& q) const { return extremumWith(q, true); }
    // if(condition, then, else) over arrays when any item is a pair: the
    // value and derivative of the chosen item at each entry, shaped like the
    // condition.
    static VQExprValue handleIF(const std::vector<VQExprValue>& items);

private:
    VQExprValue extremumWith(const VQExprValue& q, bool maximum) const;
    VQExprValue value_;
    VQExprValue derivative_;
};

// The class name of a value's kind, for messages.
const char* VQExprValueClassName(const VQExprValue& value);
// A double array of a double or float array value (floats widened into a
// new array); none for any other kind.
VQExprDoubleArrayRef VQExprValueAsDoubleArray(const VQExprValue& value);
