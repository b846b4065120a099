#pragma once
// The value protocol: every operator and built-in function is a message sent
// to a value. The tables here say which kind of value answers which message,
// and the perform functions carry a message out, each kind deciding whether
// to compute or to hand a mirrored message to its argument (double dispatch).
#include <cstdint>
#include <string>

#include "shared/VQExpression/Handlers/VQExprValue.h"

enum class VQOperation : uint8_t {
    AddToIt,
    SubtractObject,
    MultiplyObject,
    DivideByObject,
    RaiseToPower,
    LogicalOr,
    LogicalAnd,
    LogicalNotEqual,
    LogicalEqual,
    LogicalLess,
    LogicalGreater,
    LogicalLessEqual,
    LogicalGreaterEqual,
    // Mirrored messages and the messages of the list functions.
    AddWith,
    SubtractFrom,
    MultiplyBy,
    Divide,
    RaiseNumberToPower,
    MinimumWith,
    MaximumWith,
    SquareAndAddTo,
    Count
};

// The operation's message name without the colon ("addToIt", "logicalLess").
const char* VQOperationName(VQOperation op);
bool VQOperationIsLogical(VQOperation op);

// The built-in functions, named as their messages ("if" sends iffcn).
enum class VQFunctionSelector : uint8_t {
    sin, cos, log, exp, abs, erf, acos, asin, atan, cosh, sinh, tanh, atanh, gamma, loggamma, log10, log1p,
    log2, tan, erfc, HeavySide, sqrt, cbrt, min, max, norm, median, mean, sd, sum, signswitch, iffcn, isnan,
    isfinite, seconds, year, month, day, dayofweek, dayofyear, week, weekyear, hour, minute, second, isAM,
    isPM, ternaryX, ternaryY, floor, ceil, round, fact, angle, mod, rem, j0, j1, jn, y0, y1, yn, sinc, rect,
    tri, H, sgn, betainc, tpdf, tcdf, tinv, lambertw,
    Count
};

const char* VQFunctionSelectorName(VQFunctionSelector f);
bool VQFunctionIsDateFunction(VQFunctionSelector f);

// Which kind answers which message.
bool VQValueAnswers(VQExprValue::Kind kind, VQOperation op);
bool VQValueAnswersFunction(VQExprValue::Kind kind, VQFunctionSelector f);

// Sends op to left with right as argument. left is taken by value so that a
// temporary nobody else holds may be reused. None when the message fails.
VQExprValue VQPerformOperation(VQOperation op, VQExprValue left, const VQExprValue& right);
// Sends the function's message to the value.
VQExprValue VQPerformFunction(VQFunctionSelector f, VQExprValue value);

// The functions of several arguments that a list value answers (min, max,
// round, seconds, iffcn, ...) live with the list functions; they register
// here. A list answers a function's message only when one is registered.
using VQListFunction = VQExprValue (*)(const VQExpressionListOutput& list);
void VQRegisterListFunction(VQFunctionSelector f, VQListFunction fn);

// Per-kind implementations (one file per kind).
VQExprValue VQNumberPerform(VQOperation op, double a, const VQExprValue& b);
VQExprValue VQNumberFunction(VQFunctionSelector f, double x);
VQExprValue VQDoubleArrayPerform(VQOperation op, VQExprDoubleArrayRef a, const VQExprValue& b);
VQExprValue VQDoubleArrayFunction(VQFunctionSelector f, VQExprDoubleArrayRef a);
VQExprValue VQFloatArrayPerform(VQOperation op, VQExprFloatArrayRef a, const VQExprValue& b);
VQExprValue VQFloatArrayFunction(VQFunctionSelector f, VQExprFloatArrayRef a);
VQExprValue VQListPerform(VQOperation op, const VQExpressionListOutput& list, const VQExprValue& b);
VQExprValue VQListFunctionPerform(VQFunctionSelector f, const VQExpressionListOutput& list);
VQExprValue VQPairPerform(VQOperation op, const VQExprValue& pair, const VQExprValue& b);
VQExprValue VQPairFunction(VQFunctionSelector f, const VQExprValue& pair);
// The list functions of the language (VQExpressionListFunctions.cpp): the
// function of a selector, null for the selectors lists do not answer.
VQListFunction VQBuiltInListFunction(VQFunctionSelector f);
