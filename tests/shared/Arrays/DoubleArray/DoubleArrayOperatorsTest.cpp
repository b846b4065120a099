/*
 * Exercises the arithmetic operators between double arrays and between an array and a number.
 * Tables of expressions check the numbers, the refusal of unequal shapes and the IEEE special
 * values. The last test follows storage: an operator may write its result into a temporary
 * operand, but only when no other handle shares that block, which it checks through pointers,
 * reference counts and operands that must stay unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace double_array_operators_test_file {

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

namespace {
MutableDoubleArray values(std::initializer_list<double> list, long m = 0, long n = 1) {
    return arraytest::filled<MutableDoubleArray>(list, m, n);
}
}  // namespace

TEST(DoubleArrayOperators, ElementWiseResultsOfEveryForm) {
    DoubleArray A = values({1, 2, 4, 0}, 2, 2), B = values({2, 8, -1, 5}, 2, 2);
    // The expected numbers are in storage order and the products are entry by entry, not matrix
    // products: A*B is 1*2, 2*8, 4*-1, 0*5. Cases with brackets put a temporary on the left, the
    // right or both sides. For subtraction the side matters even if the result reuses the right
    // operand's block: 2-(A*2) starts with 2 - 2 = 0 and 2 - 4 = -2.
    struct Case {
        const char* name;
        DoubleArray result;
        double expected[4];
    } cases[] = {
        {"A+B", A + B, {3, 10, 3, 5}},
        {"A-B", A - B, {-1, -6, 5, -5}},
        {"A*B", A * B, {2, 16, -4, 0}},
        {"A/B", A / B, {0.5, 0.25, -4, 0}},
        {"2+A", 2 + A, {3, 4, 6, 2}},
        {"2-A", 2 - A, {1, 0, -2, 2}},
        {"2*A", 2 * A, {2, 4, 8, 0}},
        {"8/B", 8 / B, {4, 1, -8, 1.6}},
        {"A+2", A + 2, {3, 4, 6, 2}},
        {"A-2.5", A - 2.5, {-1.5, -0.5, 1.5, -2.5}},
        {"A*3", A * 3, {3, 6, 12, 0}},
        {"A/4", A / 4, {0.25, 0.5, 1, 0}},
        {"A*B+A", A * B + A, {3, 18, 0, 0}},
        {"A-(A*B)", A - (A * B), {-1, -14, 8, 0}},
        {"(A+1)*(B+1)", (A + 1) * (B + 1), {6, 27, 0, 6}},
        {"2-(A*2)", 2 - (A * 2), {0, -2, -6, 2}},
        {"(A*2)/4", (A * 2) / 4, {0.5, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.result.m(), 2) << c.name;
        ASSERT_EQ(c.result.n(), 2) << c.name;
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(c.result(i), c.expected[i]) << c.name << " at " << i;
    }
    // Every expression in the table has run by now, so a write into A or B by any of them would
    // show here.
    EXPECT_EQ(A, values({1, 2, 4, 0}, 2, 2));  // operands never change
    EXPECT_EQ(B, values({2, 8, -1, 5}, 2, 2));
}

TEST(DoubleArrayOperators, IEEEResultsAndSubtractionOfANumber) {
    DoubleArray A = values({0, -2, 3});
    DoubleArray inv = 1 / A;
    EXPECT_EQ(inv(0), std::numeric_limits<double>::infinity());
    // 0/0 gives NaN, while 1/0 above gives infinity; neither is treated as an error.
    EXPECT_TRUE(std::isnan((A / A)(0)));
    EXPECT_EQ(A - 2.5, A + (-2.5));
    DoubleArray big = values({0.1, 1e300, -7});
    EXPECT_EQ(big / 3, values({0.1 / 3, 1e300 / 3, -7.0 / 3}));  // a division, not a product with 1/3
}

TEST(DoubleArrayOperators, ShapeMismatchReportsAndGivesTheEmptyArray) {
    // Both arrays have 6 entries, so equal length is not enough for these operators: the shapes
    // must agree.
    DoubleArray a(2, 3, 1), b(3, 2, 1);
    struct Case {
        // A lambda converts to this pointer type only if it returns exactly DoubleArray, so the
        // operators must return that type itself.
        DoubleArray (*op)(const DoubleArray&, const DoubleArray&);
        const char* text;
    } cases[] = {
        {[](const DoubleArray& x, const DoubleArray& y) { return x + y; },
         "DoubleArray+DoubleArray: Arrays have to have the same size."},
        {[](const DoubleArray& x, const DoubleArray& y) { return x - y; },
         "DoubleArray-DoubleArray: Arrays have to have the same size."},
        {[](const DoubleArray& x, const DoubleArray& y) { return x * y; },
         "DoubleArray*DoubleArray: Arrays have to have the same size."},
        {[](const DoubleArray& x, const DoubleArray& y) { return x / y; },
         "DoubleArray/DoubleArray: Arrays have to have the same size."},
    };
    for (const Case& c : cases) {
        clearMessages();
        DoubleArray r = c.op(a, b);
        EXPECT_TRUE(r.IsEmpty());
        EXPECT_EQ(r.m(), 0);
        EXPECT_TRUE(reported(c.text)) << c.text;
    }
    clearMessages();
    // An array with a zero dimension becomes 0 x 0 x 0, so these two empty operands agree in shape
    // and nothing is reported.
    EXPECT_TRUE((DoubleArray() + DoubleArray(0, 4, 1)).IsEmpty());
    EXPECT_TRUE((3 * DoubleArray()).IsEmpty());
    EXPECT_TRUE(messages().empty());
}

TEST(DoubleArrayOperators, ATemporaryLendsItsStorageOnlyWhenNothingElseSharesIt) {
    MutableDoubleArray a = values({1, 2, 3});
    DoubleArray b = values({10, 20, 30});
    // A temporary that shares a named array's storage must not be written.
    DoubleArray keep = a;
    // The temporary, keep and a hold one block here. Writing 11, 22, 33 into it would change both
    // named arrays.
    DoubleArray r1 = DoubleArray(keep) + b;
    EXPECT_EQ(keep, values({1, 2, 3}));
    // The same rule for a temporary on the right-hand side, and below for one combined with a
    // number.
    DoubleArray r2 = b - DoubleArray(a);
    EXPECT_EQ(a, values({1, 2, 3}));
    DoubleArray r3 = DoubleArray(a) * 2;
    EXPECT_EQ(a, values({1, 2, 3}));
    EXPECT_EQ(r1, values({11, 22, 33}));
    EXPECT_EQ(r2, values({9, 18, 27}));
    EXPECT_EQ(r3, values({2, 4, 6}));

    // A temporary held by nothing else becomes the result, without new
    // storage; a handle moved in explicitly is left empty, never changed.
    DoubleArray product = a * b;
    // The address is taken before the move, because product is empty afterwards.
    const double* block = product.Pointer();
    DoubleArray sum = std::move(product) + b;
    EXPECT_EQ(sum.Pointer(), block);
    EXPECT_EQ(sum, values({20, 60, 120}));
    EXPECT_TRUE(product.IsEmpty());
    DoubleArray chained = a * b + b;
    EXPECT_EQ(chained, values({20, 60, 120}));
    // A count of 1 shows that no handle to the intermediate a * b is left behind.
    EXPECT_EQ(chained.ReferenceCount(), 1);
    // Both operands temporary, and the same temporary twice through a sharer.
    DoubleArray t = (a + 0) * (b + 0);
    EXPECT_EQ(t, values({10, 40, 90}));
}

}  // namespace double_array_operators_test_file
