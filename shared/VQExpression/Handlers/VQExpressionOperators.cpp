/*
 * Answers which kind of value accepts which operator or function, and routes an accepted message
 * to the code for that kind. Operators go by a fixed table and the functions of numbers, arrays
 * and pairs by switches, while lists look up a process-wide table of function pointers that can
 * change at run time. The enum values serve as indexes throughout, so the tables here must keep
 * the order of the enums in the header. Failure is reported as a none value.
 */
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

#include <array>
#include <atomic>
#include <mutex>

#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

namespace {

using Kind = VQExprValue::Kind;
// Count is the last enumerator, so its value is the number of entries before it and sizes the
// tables below.
constexpr int kOps = static_cast<int>(VQOperation::Count);
constexpr int kFunctions = static_cast<int>(VQFunctionSelector::Count);

// Indexed by the enum value, so a new operation needs its name at the same position. A missing
// name would compile and leave a null pointer at the end, with the later names shifted.
const char* const kOperationNames[kOps] = {
    "addToIt",         "subtractObject", "multiplyObject", "divideByObject",     "raiseToPower",
    "logicalOr",       "logicalAnd",     "logicalNotEqual", "logicalEqual",      "logicalLess",
    "logicalGreater",  "logicalLessEqual", "logicalGreaterEqual", "addWith",     "subtractFrom",
    "multiplyBy",      "divide",         "raiseNumberToPower", "minimumWith",    "maximumWith",
    "squareAndAddTo"};

// Same order rule as above, here against VQFunctionSelector.
const char* const kFunctionNames[kFunctions] = {
    "sin",      "cos",       "log",       "exp",     "abs",       "erf",       "acos",     "asin",
    "atan",     "cosh",      "sinh",      "tanh",    "atanh",     "gamma",     "loggamma", "log10",
    "log1p",    "log2",      "tan",       "erfc",    "HeavySide", "sqrt",      "cbrt",     "min",
    "max",      "norm",      "median",    "mean",    "sd",        "sum",       "signswitch", "iffcn",
    "isnan",    "isfinite",  "seconds",   "year",    "month",     "day",       "dayofweek", "dayofyear",
    "week",     "weekyear",  "hour",      "minute",  "second",    "isAM",      "isPM",     "ternaryX",
    "ternaryY", "floor",     "ceil",      "round",   "fact",      "angle",     "mod",      "rem",
    "j0",       "j1",        "jn",        "y0",      "y1",        "yn",        "sinc",     "rect",
    "tri",      "H",         "sgn",       "betainc", "tpdf",      "tcdf",      "tinv",     "lambertw"};

// Which kind answers which operation: number, double array, float array, list.
struct AnswerRow {
    // Labels the row for the reader; the lookup goes by position and does not compare it.
    VQOperation op;
    bool number, doubleArray, floatArray, list;
};
// Row i must describe the operation with value i. RaiseToPower is 4, so asking about a list reads
// row 4 and gets false.
constexpr AnswerRow kAnswers[kOps] = {
    {VQOperation::AddToIt, true, true, true, true},
    {VQOperation::SubtractObject, true, true, true, true},
    {VQOperation::MultiplyObject, true, true, true, true},
    {VQOperation::DivideByObject, true, true, true, true},
    {VQOperation::RaiseToPower, true, true, true, false},
    {VQOperation::LogicalOr, true, true, true, true},
    {VQOperation::LogicalAnd, true, true, true, true},
    {VQOperation::LogicalNotEqual, true, true, true, true},
    {VQOperation::LogicalEqual, true, true, true, true},
    {VQOperation::LogicalLess, true, true, true, true},
    {VQOperation::LogicalGreater, true, true, true, true},
    {VQOperation::LogicalLessEqual, true, true, true, true},
    {VQOperation::LogicalGreaterEqual, true, true, true, true},
    {VQOperation::AddWith, false, true, true, true},
    {VQOperation::SubtractFrom, true, true, true, true},
    {VQOperation::MultiplyBy, true, true, true, true},
    {VQOperation::Divide, false, true, true, true},
    {VQOperation::RaiseNumberToPower, false, true, true, false},
    {VQOperation::MinimumWith, false, true, true, false},
    {VQOperation::MaximumWith, false, true, true, false},
    {VQOperation::SquareAndAddTo, false, true, true, false},
};

// The functions numbers answer (arrays answer the same but median, mean, sd).
bool numberAnswers(VQFunctionSelector f) {
    using F = VQFunctionSelector;
    // Lists the exceptions, so a function added to the enum counts as answered by numbers, and by
    // arrays too, until it is named here.
    switch (f) {
        case F::sum: case F::signswitch: case F::iffcn: case F::seconds: case F::ternaryX: case F::ternaryY:
        case F::angle: case F::mod: case F::rem: case F::jn: case F::yn: case F::betainc: case F::tpdf:
        case F::tcdf: case F::tinv:
            return false;
        default: return true;
    }
}

// The functions a value-derivative pair answers: those with a derivative rule.
bool pairAnswers(VQFunctionSelector f) {
    using F = VQFunctionSelector;
    // The default is the reverse of numberAnswers: a new function is refused for pairs until it is
    // added here.
    switch (f) {
        case F::sin: case F::cos: case F::tan: case F::exp: case F::log: case F::log10: case F::log2:
        case F::log1p: case F::sqrt: case F::cbrt: case F::erf: case F::erfc: case F::acos: case F::asin:
        case F::atan: case F::sinh: case F::cosh: case F::tanh: case F::atanh: case F::lambertw: case F::floor:
        case F::ceil: case F::round: case F::abs: case F::norm: case F::sinc: case F::H: case F::gamma:
            return true;
        default: return false;
    }
}

// The list functions: the built-in ones, installed once, and any registered later.
std::array<std::atomic<VQListFunction>, kFunctions>& listFunctions() {
    // The entries start as null, which means that lists do not answer the function. They are
    // atomic so that a registration on one thread can run beside lookups on others.
    static std::array<std::atomic<VQListFunction>, kFunctions> table{};
    static std::once_flag installed;
    // The built-in functions are stored before any caller gets the table. A registration also
    // comes through here first, so the installation cannot overwrite it later.
    std::call_once(installed, [] {
        for (int i = 0; i < kFunctions; ++i)
            table[i].store(VQBuiltInListFunction(static_cast<VQFunctionSelector>(i)), std::memory_order_release);
    });
    return table;
}

}  // namespace

// Count and values beyond it give "unknown", so the name can be printed without a null check.
const char* VQOperationName(VQOperation op) {
    const int i = static_cast<int>(op);
    return i >= 0 && i < kOps ? kOperationNames[i] : "unknown";
}

// Relies on the logical operations standing together in the enum, from LogicalOr (5) to
// LogicalGreaterEqual (12). An operation inserted between them would count as logical, and a
// logical one added elsewhere would not.
bool VQOperationIsLogical(VQOperation op) {
    return op >= VQOperation::LogicalOr && op <= VQOperation::LogicalGreaterEqual;
}

const char* VQFunctionSelectorName(VQFunctionSelector f) {
    const int i = static_cast<int>(f);
    return i >= 0 && i < kFunctions ? kFunctionNames[i] : "unknown";
}

// The function second belongs here, but seconds does not.
bool VQFunctionIsDateFunction(VQFunctionSelector f) {
    using F = VQFunctionSelector;
    switch (f) {
        case F::year: case F::month: case F::day: case F::dayofweek: case F::dayofyear: case F::week:
        case F::weekyear: case F::hour: case F::minute: case F::second: case F::isAM: case F::isPM:
            return true;
        default: return false;
    }
}

bool VQValueAnswers(Kind kind, VQOperation op) {
    const int i = static_cast<int>(op);
    if (i < 0 || i >= kOps) return false;
    const AnswerRow& row = kAnswers[i];
    switch (kind) {
        case Kind::Number: return row.number;
        case Kind::DoubleArray: return row.doubleArray;
        case Kind::FloatArray: return row.floatArray;
        case Kind::List: return row.list;
        case Kind::Pair: return true;  // every operator, mirrored message and list step
        case Kind::None: return false;
    }
    // Reached only by a kind outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is not handled.
    return false;
}

bool VQValueAnswersFunction(Kind kind, VQFunctionSelector f) {
    const int i = static_cast<int>(f);
    if (i < 0 || i >= kFunctions) return false;
    using F = VQFunctionSelector;
    switch (kind) {
        case Kind::Number: return numberAnswers(f);
        case Kind::DoubleArray:
        // Arrays take the rule for numbers minus three functions: mean is answered by a number but
        // not by an array, while min and max are answered by both.
        case Kind::FloatArray: return numberAnswers(f) && f != F::median && f != F::mean && f != F::sd;
        case Kind::List: return listFunctions()[i].load(std::memory_order_acquire) != nullptr;
        case Kind::Pair: return pairAnswers(f);
        case Kind::None: return false;
    }
    return false;
}

// The latest registration replaces the earlier one, built-in or not, and a null fn makes lists
// stop answering f. A selector out of range is ignored.
void VQRegisterListFunction(VQFunctionSelector f, VQListFunction fn) {
    const int i = static_cast<int>(f);
    if (i >= 0 && i < kFunctions) listFunctions()[i].store(fn, std::memory_order_release);
}

VQExprValue VQListFunctionPerform(VQFunctionSelector f, const VQExpressionListOutput& list) {
    const int i = static_cast<int>(f);
    if (i < 0 || i >= kFunctions) return {};
    // The pointer is loaded once, so the null test and the call use the same function even if
    // another thread registers a new one in between.
    VQListFunction fn = listFunctions()[i].load(std::memory_order_acquire);
    return fn ? fn(list) : VQExprValue();
}

// The answer table is not consulted here: the code for the kind of left decides what to do with
// op. A none on either side ends in none.
VQExprValue VQPerformOperation(VQOperation op, VQExprValue left, const VQExprValue& right) {
    if (right.isNone()) return {};
    switch (left.kind()) {
        case Kind::Number: return VQNumberPerform(op, left.doubleValue(), right);
        // left is this function's own copy, so its array can be moved onward instead of being
        // shared with a second holder, which would stand in the way of reuse.
        case Kind::DoubleArray: return VQDoubleArrayPerform(op, std::move(left).takeDoubleArray(), right);
        case Kind::FloatArray: return VQFloatArrayPerform(op, std::move(left).takeFloatArray(), right);
        case Kind::List: return VQListPerform(op, *left.list(), right);
        case Kind::Pair: return VQPairPerform(op, left, right);
        case Kind::None: return {};
    }
    return {};
}

VQExprValue VQPerformFunction(VQFunctionSelector f, VQExprValue value) {
    // Unlike the operators, functions are checked against the answer rules first, so the code for
    // each kind is called only with selectors its kind answers.
    if (!VQValueAnswersFunction(value.kind(), f)) return {};
    switch (value.kind()) {
        case Kind::Number: return VQNumberFunction(f, value.doubleValue());
        case Kind::DoubleArray: return VQDoubleArrayFunction(f, std::move(value).takeDoubleArray());
        case Kind::FloatArray: return VQFloatArrayFunction(f, std::move(value).takeFloatArray());
        case Kind::List: return VQListFunctionPerform(f, *value.list());
        case Kind::Pair: return VQPairFunction(f, value);
        case Kind::None: return {};
    }
    return {};
}
