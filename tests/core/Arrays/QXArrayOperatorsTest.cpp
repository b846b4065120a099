/*
 * Checks element-wise arithmetic on arrays and Daxpy, including size rules, exact rounding and
 * integer wraparound. On a size mismatch an operator that makes a new array returns an empty one,
 * while a compound one leaves its left side as it was. Both record a text, which TakeErrors
 * returns and clears for the next check.
 */
#include <bit>
#include <cmath>
#include <limits>

#include "core/Arrays/QXArrayOperators.h"
#include "tests/core/Arrays/QXErrorsFixture.h"

using QXArrayOperatorsTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {
QXMutableDoubleArray values(int64_t m, int64_t n, double first = 1) {
    QXMutableDoubleArray a(m, n);
    for (int64_t k = 0; k < a.Length(); ++k) a(k) = first + double(k);
    return a;
}
}  // namespace

TEST_F(QXArrayOperatorsTest, ArrayWithArrayNeedsEqualDimensions) {
    // Both have six elements, so it is the shape and not the length that makes them incompatible.
    QXMutableDoubleArray a = values(2, 3), b = values(3, 2);
    EXPECT_TRUE((a + b).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"DoubleArray+DoubleArray: Incompatible sizes."});
    a += b;
    EXPECT_EQ(TakeErrors(), Strings{"A+=B: Incompatible sizes."});
    EXPECT_EQ(a, values(2, 3));
    EXPECT_TRUE((QXDoubleArray() * QXDoubleArray()).IsEmpty());
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXArrayOperatorsTest, ElementWiseResults) {
    // Element 3 decides each case, and its operands differ, so swapped operands in - or / would
    // show.
    QXMutableDoubleArray a = values(2, 2), b = values(2, 2, 10);
    struct Case {
        QXMutableDoubleArray result;
        double expected3;  // element 3: a = 4, b = 13
    } cases[] = {{a + b, 17}, {a - b, -9}, {a * b, 52}, {a / b, 4.0 / 13}, {a + 1, 5},   {1 + a, 5},
                 {a - 1, 3},  {10 - a, 6}, {a * 2, 8},  {2 * a, 8},         {12 / a, 3}, {-a, -4}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.m(), 2);
        EXPECT_DOUBLE_EQ(c.result(3), c.expected3);
    }
    QXMutableDoubleArray c = a.Copy();
    c += b;
    c -= 1.0;
    c *= b;
    c /= 2.0;
    // The four steps act in order on element 3: 4 + 13 - 1 = 16, times 13 is 208, halved is 104.
    EXPECT_DOUBLE_EQ(c(3), (4 + 13 - 1) * 13 / 2.0);
}

TEST_F(QXArrayOperatorsTest, NegationFlipsTheSignBit) {
    QXDoubleArray a{0.0, std::numeric_limits<double>::quiet_NaN()};
    QXMutableDoubleArray r = -a;
    EXPECT_TRUE(std::signbit(r(0)));
    // Compared as bits because NaN never equals itself. Computing 0 - x instead would turn 0.0
    // into +0.0 and fail the check before.
    EXPECT_EQ(std::bit_cast<uint64_t>(r(1)), std::bit_cast<uint64_t>(a(1)) ^ (uint64_t(1) << 63));
}

TEST_F(QXArrayOperatorsTest, DivisionByANumberUsesTheReciprocal) {
    QXMutableDoubleArray a(1000);
    for (int k = 0; k < 1000; ++k) a(k) = k + 0.1;
    QXMutableDoubleArray r = a / 3.0;
    const double reciprocal = 1.0 / 3.0;
    // Multiplying by a rounded 1/3 can differ from a true division in the last bit, hence exact
    // comparison. The operator /= below must divide, so the two forms may not share one loop.
    for (int k = 0; k < 1000; ++k) EXPECT_EQ(r(k), a(k) * reciprocal);
    QXMutableDoubleArray inPlace = a.Copy();
    inPlace /= 3.0;
    for (int k = 0; k < 1000; ++k) EXPECT_EQ(inPlace(k), a(k) / 3.0);
}

TEST_F(QXArrayOperatorsTest, DaxpyNeedsEqualLengthsOnly) {
    QXMutableDoubleArray y = values(2, 3);
    QXMutableDoubleArray x = values(6, 1, 10);
    // The shapes 2 x 3 and 6 x 1 are accepted, and entries pair up by flat index. Element (1, 2)
    // is flat index 5: 6 + 2 * 15 = 36.
    Daxpy(y, 2.0, x);
    EXPECT_EQ(y(1, 2), 6 + 15 * 2.0);
    Daxpy(y, 2.0, values(5, 1));
    EXPECT_EQ(TakeErrors(), Strings{"Daxpy(y,a,x): y.Length()!=x.Length()"});
    EXPECT_EQ(y(0), 1 + 20.0);
}

TEST_F(QXArrayOperatorsTest, OtherElementTypes) {
    QXMutableFloatArray f(2);
    f = 1.5f;
    f *= 2.0f;
    QXMutableFloatArray g(3);
    g = 1.0f;
    f += g;
    EXPECT_EQ(TakeErrors(), Strings{"A+=B: Incompatible sizes."});
    EXPECT_EQ(f(1), 3.0f);

    QXMutableIntArray i{2147483647, 0};
    // Overflow must wrap around modulo 2^32, and subtracting 1 leads back.
    i += 1;
    EXPECT_EQ(i(0), -2147483647 - 1);
    i -= 1;
    EXPECT_EQ(i(0), 2147483647);

    QXMutableUShortIntArray a(1), b(1);
    a(0) = 65535;
    b(0) = 1;
    // 65535 + 1 = 65536 is 0 modulo 2^16.
    EXPECT_EQ((a + b)(0), 0);
    QXMutableUShortIntArray c(2);
    EXPECT_TRUE((a + c).IsEmpty());
    EXPECT_EQ(TakeErrors(), Strings{"UShortIntArray+UShortIntArray: Incompatible sizes."});
}
