/*
 * Draws columns of uniform, normal and Weibull random numbers for three callback functions of the
 * expression language. Each function reads its parameters as numbers or arrays, settles how many
 * values to make, has the generator draw a raw column of that length and then rescales it in
 * place. Array parameters apply entry by entry, so the column must be as long as they are.
 * Unusable input gives none before anything is drawn, so it does not advance the random sequence.
 */
#include "shared/VQExpression/Handlers/VQExpressionRandomNumber.h"

#include <cmath>
#include <numbers>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExprListItems.h"

using namespace vq_list_items;

// ---- generator --------------------------------------------------------------

VQExprValue VQExpressionRandomGenerator::randomListWithLengthUniform(int64_t length, bool uniform) {
    // A negative length is treated as 0 and gives an empty column.
    auto out = VQExprDoubleArray::createArrayOfLength(length < 0 ? 0 : length);
    const int64_t n = out->length();
    double* o = n ? out->mutablePointer() : nullptr;
    if (uniform) {
        for (int64_t i = 0; i < n; ++i) o[i] = engine_.UniformClosed();
        return VQExprValue(std::move(out));
    }
    // The Box-Muller method turns two uniform draws into two normal values. An odd length still
    // draws a full pair at the end and drops the sine half: n = 3 uses four draws.
    for (int64_t i = 0; i < n; i += 2) {
        const double u1 = engine_.UniformClosed();
        const double u2 = engine_.UniformClosed();
        const double radius = std::sqrt(-2.0 * std::log(u1));  // u1 = 0 gives an infinite value
        const double theta = 2.0 * std::numbers::pi * u2;
        o[i] = radius * std::cos(theta);
        if (i + 1 < n) o[i + 1] = radius * std::sin(theta);
    }
    return VQExprValue(std::move(out));
}

VQExprValue VQExpressionRandomGenerator::randomListHalfWithLength(int64_t length) {
    auto out = VQExprDoubleArray::createArrayOfLength(length < 0 ? 0 : length);
    for (int64_t i = 0; i < out->length(); ++i) out->mutablePointer()[i] = engine_.UniformHalf();
    return VQExprValue(std::move(out));
}

// ---- the three functions ----------------------------------------------------

namespace {

// A fixed number of arguments sets count alone; a range sets minCount and maxCount and leaves
// count at its default.
VQFunctionDefinition callbackDefinition(int32_t least, int32_t most) {
    VQFunctionDefinition d;
    d.type = "Callback";
    if (least == most) {
        d.count = least;
    } else {
        d.minCount = least;
        d.maxCount = most;
    }
    return d;
}

// The number of values for two items: the default length for two numbers,
// else the count of the array (two arrays must agree); -1 when unusable.
int64_t countFor(const Item& a, const Item& b, int64_t defaultLength) {
    // An empty array gives 0, which is a usable count; callers reject only negative ones. A number
    // with an array of 5 gives 5, arrays of 5 and 3 give -1.
    if (a.kind == Item::kOther || b.kind == Item::kOther) return -1;
    if (a.kind == Item::kArray && b.kind == Item::kArray) return a.length() == b.length() ? a.length() : -1;
    if (a.kind == Item::kArray) return a.length();
    if (b.kind == Item::kArray) return b.length();
    return defaultLength;
}

// The two items of a two-argument call, after the checks and reports shared by
// rand and wrand; false when there is nothing to compute.
bool twoItems(const VQExprValue& input, const char* name, Item& a, Item& b) {
    // A missing input or one that is not a list is reported to the user, while a wrong number of
    // elements or an unreadable element fails silently.
    if (input.isNone()) {
        VQMessageCenter::seriousErrorMessage("nil input");
        return false;
    }
    if (!input.isList()) {
        VQMessageCenter::seriousErrorMessage(std::string("Invalid argument for ") + name + "() - " +
                                             VQExprValueClassName(input));
        return false;
    }
    const auto& values = input.list()->expressionOutput();
    if (values.size() != 2) return false;
    return readItem(values[0], a) && readItem(values[1], b);
}

// Fills the drawn column in place with f(i, draw).
template <class F>
VQExprValue transform(VQExprValue drawn, F f) {
    // Overwrites the array it is given, so it must be passed a freshly drawn column that nobody
    // else holds.
    if (!drawn.isDoubleArray()) return {};
    const auto& a = drawn.doubleArray();
    double* o = a->length() ? a->mutablePointer() : nullptr;
    for (int64_t i = 0; i < a->length(); ++i) o[i] = f(i, o[i]);
    return drawn;
}

}  // namespace

VQFunctionDefinition VQExpressionRandomNumberUniform::definition() { return callbackDefinition(2, 2); }
VQFunctionDefinition VQExpressionRandomNumberNormal::definition() { return callbackDefinition(1, 2); }
VQFunctionDefinition VQExpressionRandomNumberWeibull::definition() { return callbackDefinition(2, 2); }

VQExprValue VQExpressionRandomNumberUniform::evaluateWithArgumentAndInput(const VQExpressionArgument&,
                                                                          const VQExprValue& input) {
    Item a, b;
    if (!twoItems(input, "rand", a, b)) return {};
    const int64_t n = countFor(a, b, defaultLength());
    if (n < 0) return {};
    // Maps u from 0..1 onto a..b: with a = 2 and b = 5, u = 0.5 gives 3.5. The bounds may come in
    // either order.
    return transform(generator().randomListWithLengthUniform(n, true),
                     [&](int64_t i, double u) { return u * (b.at(i) - a.at(i)) + a.at(i); });
}

VQExprValue VQExpressionRandomNumberWeibull::evaluateWithArgumentAndInput(const VQExpressionArgument&,
                                                                          const VQExprValue& input) {
    Item k, lambda;
    if (!twoItems(input, "wrand", k, lambda)) return {};
    const int64_t n = countFor(k, lambda, defaultLength());
    if (n < 0) return {};
    // Inverts the Weibull distribution function, with k as shape and lambda as scale: k = 2,
    // lambda = 3 and u = 0.75 give about 3.53. A draw of 1 would make the logarithm infinite.
    return transform(generator().randomListHalfWithLength(n), [&](int64_t i, double u) {
        return lambda.at(i) * std::pow(-std::log(1 - u), 1 / k.at(i));
    });
}

VQExprValue VQExpressionRandomNumberNormal::evaluateWithArgumentAndInput(const VQExpressionArgument&,
                                                                         const VQExprValue& input) {
    // The mean stays the number 0 when only sigma is given, so sigma alone then decides the count.
    Item mu{Item::kNumber, 0.0, {}, nullptr}, sigma;
    // A bare value is accepted as sigma, as is a list of one, whereas the other two functions
    // insist on a list.
    if (input.isList()) {
        const auto& values = input.list()->expressionOutput();
        if (values.size() == 1) {
            if (!readItem(values[0], sigma)) return {};
        } else if (values.size() == 2) {
            if (!readItem(values[0], mu) || !readItem(values[1], sigma)) return {};
        } else {
            return {};
        }
    } else if (input.isNone() || !readItem(input, sigma)) {
        return {};
    }
    const int64_t n = countFor(mu, sigma, defaultLength());
    if (n < 0) return {};
    // Scales and shifts a standard normal value: z = -1.5 with sigma = 2 and mu = 10 gives 7.
    return transform(generator().randomListWithLengthUniform(n, false),
                     [&](int64_t i, double z) { return z * sigma.at(i) + mu.at(i); });
}
