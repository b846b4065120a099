// Subscripted names: x(3) is the third value of x, x(2,5) row 2 and column 5,
// x(2,5,1) with a plane, and x(k) with an array k of indices picks many
// values at once. Errors of a single index fail the evaluation; errors of an
// array of indices leave NaN and mark the row in the error record's mask.
#include <algorithm>
#include <cmath>

#include "core/Support/QXCheckedConversion.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

namespace {

bool isWhole(double x) { return !std::isnan(x) && x == std::round(x); }

// A whole x as a 32-bit index, none outside that range (NaN and infinities included).
std::optional<int64_t> index32(double x) {
    if (!QXFitsInt32(x)) return std::nullopt;
    return static_cast<int32_t>(x);
}

}  // namespace

VQExprValue VQExpressionFunction::evaluateSubscript(const VQExprValue& v, VQExpressionEvaluationErrorHandler* errors) const {
    if (v.isNone() || !subscriptArray_.isDoubleArray()) return {};
    const VQExprDoubleArrayRef& values = subscriptArray_.doubleArray();
    const int64_t length = values->length();
    const double* data = values->constPointer();
    const std::vector<int8_t>* mask = subscriptMask_.get();
    auto included = [&](int64_t i) {
        return !mask || (static_cast<size_t>(i) < mask->size() && (*mask)[static_cast<size_t>(i)] != 0);
    };
    const std::string outOfBounds = "Argument out of bounds for " + functionName_;
    if (v.isNumber()) {
        const double x = v.doubleValue();
        if (!isWhole(x)) {
            VQEvaluationError(errors, "Need an integer argument for subscript of " + functionName_);
            return {};
        }
        auto i = index32(x);
        if (i && *i >= 1 && *i <= length && included(*i - 1)) return VQExprValue(data[*i - 1]);
        VQEvaluationError(errors, outOfBounds);
        return {};
    }
    if (v.isList()) {
        const auto& items = v.list()->expressionOutput();
        if ((items.size() != 2 && items.size() != 3) ||
            !std::all_of(items.begin(), items.end(), [](const VQExprValue& e) { return e.isNumber(); })) {
            VQMessageCenter::addMessage("Not finished");
            return {};
        }
        const int64_t sizes[3] = {values->m(), values->n(), values->o()};
        int64_t at[3] = {1, 1, 1};
        for (size_t k = 0; k < items.size(); ++k) {
            auto i = index32(std::round(items[k].doubleValue()));
            if (!i || *i < 1 || *i > sizes[k]) {
                VQEvaluationError(errors, outOfBounds);
                return {};
            }
            at[k] = *i;
        }
        // Two indices address the first plane.
        return VQExprValue(data[(at[0] - 1) + sizes[0] * ((at[1] - 1) + sizes[1] * (at[2] - 1))]);
    }
    if (v.isFloatArray()) {
        VQMessageCenter::addMessage("Not finished");
        return {};
    }
    if (!v.isDoubleArray()) return {};
    const VQExprDoubleArrayRef& indices = v.doubleArray();
    const int64_t c = indices->length();
    auto out = VQExprDoubleArray::createArrayOfLength(c);
    if (out->length() != c) return {};
    double* o = out->mutablePointer();
    const double* e = indices->constPointer();
    for (int64_t r = 0; r < c; ++r) {
        o[r] = NAN;
        const double x = e[r];
        // A NaN index is out of bounds where the values have a mask, not an
        // integer where they have none.
        const bool notWhole = mask ? (std::isfinite(x) && x != std::round(x)) : !isWhole(x);
        if (notWhole) {
            if (errors) errors->indexNotIntegerErrorAtOutOf(r, c);
            continue;
        }
        auto i = std::isfinite(x) ? index32(std::round(x)) : std::nullopt;
        if (i && *i >= 1 && *i <= length && included(*i - 1)) {
            o[r] = data[*i - 1];
        } else if (errors) {
            errors->indexOutOfBoundsErrorAtOutOf(r, c);
        }
    }
    return VQExprValue(std::move(out));
}
