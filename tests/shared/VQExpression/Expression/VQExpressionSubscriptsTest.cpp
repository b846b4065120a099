// Subscripted names: single indices, pairs and triples, and arrays of
// indices with the per-row error mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"

using namespace expr_test;

namespace {

// Outcome of one evaluation. A default-constructed one, with an empty error and no mask, also
// comes back when parsing or insertion fails, so an empty error alone does not prove that the
// expression was evaluated.
struct Subscripted {
    VQExprValue value;
    std::string error;
    std::optional<std::vector<int8_t>> mask;
};

// x(index) with x's values (and mask) inserted as the caller inserts them.
Subscripted subscript(const std::string& index, VQExprValue values, std::optional<std::vector<int8_t>> mask,
                      VQArgumentMap arguments = {}) {
    // One subscript more than there are commas: "k" declares one, "2, 3" two. A comma inside a
    // nested call would be counted too, so the index text has to stay a plain list.
    const auto count = static_cast<int32_t>(std::count(index.begin(), index.end(), ',') + 1);
    auto definitions = std::make_shared<VQFunctionDefinitions>(
        VQFunctionDefinitions{{"x", VQExpressionFunction::subscriptDefinition(count)}});
    auto e = VQExpression::createFromStringFunctionsErrorHandler("x(" + index + ")", definitions, nullptr);
    if (!e) return {};
    VQFunctionDefinition data;
    data.array = std::move(values);
    // The mask is set only when the caller gave one. Having no mask is different from having one
    // of all ones, because a NaN index gets another error code as soon as a mask exists.
    if (mask) data.mask = std::make_shared<const std::vector<int8_t>>(*mask);
    auto inserted = e->insertFunctions({{"x", data}});
    if (!inserted) return {};
    VQExpressionEvaluationErrorHandler errors;
    VQExpressionArgument context(std::move(arguments), nullptr);
    Subscripted r;
    // The handler collects both the error text and the per-row mask while the expression is
    // evaluated, so both are read only after this call.
    r.value = inserted->evaluateExpressionErrorHandler(&context, &errors);
    if (errors.hasError()) r.error = errors.errorString();
    r.mask = errors.subscriptErrorMask();
    return r;
}

}  // namespace

// Indices count from 1, so "2" reads 20, and both 0 and 4 lie outside 1 to 3. Infinity is reported
// as out of bounds, while NaN and 2.5 are reported as not being integers.
TEST(VQExpressionSubscripts, SingleIndices) {
    const VQExprValue values(doubles({10, 20, 30}));
    EXPECT_EQ(subscript("2", values, std::nullopt).value.doubleValue(), 20);
    for (const char* bad : {"0", "4", "Inf"}) {
        Subscripted r = subscript(bad, values, std::nullopt);
        EXPECT_TRUE(r.value.isNone()) << bad;
        EXPECT_EQ(r.error, "Argument out of bounds for x") << bad;
    }
    for (const char* bad : {"2.5", "NaN"})
        EXPECT_EQ(subscript(bad, values, std::nullopt).error, "Need an integer argument for subscript of x") << bad;
    // A masked-out value is out of bounds.
    EXPECT_EQ(subscript("2", values, std::vector<int8_t>{1, 0, 1}).error, "Argument out of bounds for x");
}

TEST(VQExpressionSubscripts, RowsColumnsAndPlanes) {
    // Values are stored column after column. Row 2, column 3 is entry (3-1)*2 + (2-1) = 5 counted
    // from zero, which holds 6, and row 1, column 2 is entry 2, which holds 3.
    const VQExprValue matrix(doubles({1, 2, 3, 4, 5, 6}, 2, 3));  // 2 rows, 3 columns
    EXPECT_EQ(subscript("2, 3", matrix, std::nullopt).value.doubleValue(), 6);
    // A pair accepts a fractional index and reads 2.4 as row 2, whereas a single index of 2.5 is
    // an error.
    EXPECT_EQ(subscript("2.4, 3", matrix, std::nullopt).value.doubleValue(), 6);
    EXPECT_EQ(subscript("1, 2", matrix, std::nullopt).value.doubleValue(), 3);
    EXPECT_EQ(subscript("3, 1", matrix, std::nullopt).error, "Argument out of bounds for x");
    // The third index selects a plane. A matrix has exactly one, so plane 1 gives the same entry
    // as the pair and plane 2 is out of bounds.
    EXPECT_EQ(subscript("2, 3, 1", matrix, std::nullopt).value.doubleValue(), 6);
    EXPECT_EQ(subscript("2, 3, 2", matrix, std::nullopt).error, "Argument out of bounds for x");
    // The mask is not consulted for pairs.
    EXPECT_EQ(subscript("1, 1", matrix, std::vector<int8_t>(6, 0)).value.doubleValue(), 1);
    // Messages gather in a shared center, so it is emptied first; otherwise a "Not finished" left
    // by an earlier call could satisfy the check below.
    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(subscript("1, 1, 1, 1", matrix, std::nullopt).value.isNone());
    EXPECT_TRUE(reported("Not finished"));
}

// An array of indices never fails as a whole here: a bad row becomes NaN in the result and gets a
// code in the mask, 0 for a good row, 1 for an index that is not an integer and 2 for one that is
// out of bounds or masked out.
TEST(VQExpressionSubscripts, ArraysOfIndicesMarkTheirBadRows) {
    const VQExprValue values(doubles({10, 20, 30}));
    Subscripted masked = subscript("k", values, std::vector<int8_t>{1, 0, 1}, {{"k", doubles({1, 2, 3})}});
    ASSERT_TRUE(masked.value.isDoubleArray());
    auto got = entries(masked.value);
    EXPECT_EQ(got[0], 10);
    EXPECT_TRUE(std::isnan(got[1]));
    EXPECT_EQ(got[2], 30);
    ASSERT_TRUE(masked.mask);
    EXPECT_EQ(*masked.mask, (std::vector<int8_t>{0, 2, 0}));
    EXPECT_TRUE(masked.error.empty());  // the evaluation itself does not fail

    // Row by row: 1.5 is not an integer (1), 3 reads 30 (0), 7 lies beyond the three values (2)
    // and NaN counts as not an integer (1).
    Subscripted plain = subscript("k", values, std::nullopt, {{"k", doubles({1.5, 3, 7, NAN})}});
    got = entries(plain.value);
    EXPECT_TRUE(std::isnan(got[0]) && std::isnan(got[2]) && std::isnan(got[3]));
    EXPECT_EQ(got[1], 30);
    EXPECT_EQ(*plain.mask, (std::vector<int8_t>{1, 0, 2, 1}));  // NaN: not an integer without a mask
    Subscripted nanMasked = subscript("k", values, std::vector<int8_t>{1, 1, 1}, {{"k", doubles({NAN})}});
    EXPECT_EQ(*nanMasked.mask, (std::vector<int8_t>{2}));       // and out of bounds with one
    // The result is one column whatever the shape of the indices.
    EXPECT_EQ(subscript("k", values, std::nullopt, {{"k", doubles({1, 2, 3, 1}, 2, 2)}}).value.doubleArray()->n(), 1);
    VQMessageCenter::resetForTesting();
    // Indices held as floats are not supported, even a valid one: the result is none and a message
    // is reported.
    EXPECT_TRUE(subscript("k", values, std::nullopt, {{"k", floats({1})}}).value.isNone());
    EXPECT_TRUE(reported("Not finished"));
}
