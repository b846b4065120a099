/*
 * Shortens the way from an expression's text to numbers a test can compare: vectors become
 * argument arrays, run() parses and evaluates, and entries() flattens the result for sameNumber().
 * Errors arrive by two routes: run() copies what its own handlers collected into Result, while
 * messages() and reported() read the shared message center, which nothing here resets. The
 * functions are inline or templates, so several test files can include them.
 */
#pragma once
// Small helpers of the expression tests: parse and evaluate in one call,
// make arrays from lists of numbers, read arrays back.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

namespace expr_test {

// A negative m means one column of the vector's full length. With explicit sizes m * n * o must
// not exceed v.size(), because the copy sees only a pointer: six numbers can be passed as 2, 3.
inline VQExprDoubleArrayRef doubles(const std::vector<double>& v, int64_t m = -1, int64_t n = 1, int64_t o = 1) {
    if (m < 0) m = static_cast<int64_t>(v.size());
    return VQExprDoubleArray::createCopy(v.data(), m, n, o);
}

inline VQExprFloatArrayRef floats(const std::vector<float>& v, int64_t m = -1, int64_t n = 1, int64_t o = 1) {
    if (m < 0) m = static_cast<int64_t>(v.size());
    return VQExprFloatArray::createCopy(v.data(), m, n, o);
}

// A const array, as a caller's column would be.
inline VQExprDoubleArrayRef constDoubles(const std::vector<double>& v) {
    // The array reads this memory in place, so the vector is copied to the heap and its owner
    // handed over with the pointer; v itself may be a temporary.
    auto keep = std::make_shared<std::vector<double>>(v);
    return VQExprDoubleArray::createWithConstData(keep->data(), static_cast<int64_t>(keep->size()), 1, 1, keep);
}

template <class T>
std::vector<double> entries(const VQExprArrayRef<T>& a) {
    std::vector<double> out;
    for (int64_t i = 0; i < a->length(); ++i) out.push_back(double(a->constPointer()[i]));
    return out;
}

// A number gives one entry and a list one entry per item, with NaN standing for items that are not
// numbers: an array followed by 7 gives {NaN, 7}. A value of another kind gives no entries.
inline std::vector<double> entries(const VQExprValue& v) {
    if (v.isDoubleArray()) return entries(v.doubleArray());
    if (v.isFloatArray()) return entries(v.floatArray());
    if (v.isNumber()) return {v.doubleValue()};
    std::vector<double> out;
    if (v.isList())
        for (const auto& e : v.list()->expressionOutput()) out.push_back(e.isNumber() ? e.doubleValue() : NAN);
    return out;
}

// When parsed is false, value and evaluationError keep their initial state, since evaluation was
// not tried.
struct Result {
    VQExprValue value;
    std::string parseError;  // message of the parse error record
    std::string evaluationError;
    int32_t errorNumber = 0;
    bool parsed = false;
};

inline Result run(const std::string& text, const VQArgumentMap& arguments = {},
                  std::shared_ptr<const VQFunctionDefinitions> functions = nullptr) {
    Result r;
    VQExpressionErrorHandler errors;
    auto e = VQExpression::createFromStringFunctionsErrorHandler(text, functions, &errors);
    // Copied before the null check, so that a failed parse still returns its message and number.
    r.parseError = errors.errorMessage();
    r.errorNumber = errors.errorNumber();
    if (!e) return r;
    r.parsed = true;
    VQExpressionEvaluationErrorHandler evaluationErrors;
    VQExpressionArgument context(arguments, functions);
    r.value = e->evaluateExpressionErrorHandler(&context, &evaluationErrors);
    if (evaluationErrors.hasError()) r.evaluationError = evaluationErrors.errorString();
    return r;
}

inline bool sameNumber(double a, double b, double tolerance = 0) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Settles equal infinities, whose difference is NaN and would fail the comparison below.
    if (a == b) return true;
    // Relative to b, the expected value, when that is above 1 in size, and absolute otherwise: a
    // tolerance of 1e-9 allows 1e-6 at 1000 but 1e-9 at 0.001.
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// A value-derivative pair.
inline VQExprValue pairOf(VQExprValue value, VQExprValue derivative) {
    return VQExpression_PartialDerivativeEvaluation::initWithValueDerivative(std::move(value), std::move(derivative));
}

// The short texts of the messages waiting in the message centre.
inline std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        out.push_back(e.shortDescription());
    return out;
}
inline bool reported(const std::string& text) {
    for (const auto& m : messages())
        if (m == text) return true;
    return false;
}

// The lines of a fixture in tests/data (comment lines dropped).
inline std::vector<std::string> fixtureLines(const std::string& relative) {
    const char* root = std::getenv("AMBREL_TEST_DATA");
    // Without the environment variable the path depends on the working directory. A file that
    // cannot be opened gives an empty vector, not an error.
    std::ifstream in(std::string(root ? root : "tests/data") + "/" + relative);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

}  // namespace expr_test
