/*
 * Computes the value range of small double and float arrays and checks how NaN and infinity are
 * handled. The flags of the result tell an array without elements from one without finite values,
 * and BoundingRange() turns both into an empty range that still counts as found.
 */
#include "shared/Classes/QXValueRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Packs the values into a single column.
DoubleArray doubles(std::vector<double> values) {
    MutableDoubleArray a(static_cast<long>(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i)) = values[i];
    return a;
}

TEST(QXValueRange, DoubleArrays) {
    QXValueRange empty = ComputeValueRange(DoubleArray());
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_TRUE(empty.isDouble);
    EXPECT_FALSE(empty.hadNonFiniteValue);
    EXPECT_EQ(empty.minimum, 0);
    VQBoundingRange r = empty.BoundingRange();
    EXPECT_TRUE(r.isEmpty && r.couldBeFound);

    // With no finite value the limits keep the reversed pair, +infinity and -infinity. The result
    // is not marked empty, since the array has elements, yet its bounding range is.
    QXValueRange nonFinite = ComputeValueRange(doubles({std::nan(""), kInf}));
    EXPECT_TRUE(nonFinite.hadNonFiniteValue);
    EXPECT_EQ(nonFinite.minimum, kInf);
    EXPECT_EQ(nonFinite.maximum, -kInf);
    EXPECT_FALSE(nonFinite.isEmpty);
    r = nonFinite.BoundingRange();
    EXPECT_TRUE(r.isEmpty && r.couldBeFound);

    // NaN is skipped wherever it stands, so the range is -1..2, but the flag still records it.
    QXValueRange mixed = ComputeValueRange(doubles({2, std::nan(""), -1}));
    EXPECT_EQ(mixed.minimum, -1);
    EXPECT_EQ(mixed.maximum, 2);
    EXPECT_EQ(mixed.minimumFloat, -1.0f);
    EXPECT_TRUE(mixed.hadNonFiniteValue);
    r = mixed.BoundingRange();
    EXPECT_EQ(r.minR, -1);
    EXPECT_EQ(r.maxR, 2);
    EXPECT_TRUE(r.couldBeFound && !r.isEmpty);
}

TEST(QXValueRange, FloatArraysEveryDimension) {
    MutableFloatArray f(2, 2, 2);
    // The values run from -3.5 to 7 - 3.5 = 3.5. The largest is in the last cell of the second
    // layer, so a scan that missed a dimension would return a smaller maximum.
    for (long i = 0; i < 8; ++i) f(i) = static_cast<float>(i) - 3.5f;
    QXValueRange v = ComputeValueRange(f);
    EXPECT_FALSE(v.isDouble);
    EXPECT_FALSE(v.hadNonFiniteValue);
    EXPECT_EQ(v.minimum, -3.5);
    EXPECT_EQ(v.maximum, 3.5);
    EXPECT_EQ(v.maximumFloat, 3.5f);
}

}  // namespace
