/*
 * Checks the shared-buffer array template and the conversions between arrays of point or vector
 * records and numeric arrays. Copies share one counted buffer, while IncreaseSize yields a
 * separate one. In the conversions a record becomes a column and its coordinates become the rows,
 * so the tests go from records to columns and back and compare values. Bad input gives an empty
 * array and, apart from empty or non-positive sizes, a message whose exact text is compared.
 */
#include "shared/Arrays/Storage/ArrayOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "shared/Classes/ArrayOfConversions.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

using arraytest::clearMessages;
using arraytest::messages;
using arraytest::reported;

TEST(ArrayOf, CopiesShareOneBufferUntilTheLastGoes) {
    // Made on the heap so that the first owner can go before its copy; b must then keep the buffer
    // alive alone.
    auto* a = new ArrayOf<int>(3);
    for (int i = 0; i < 3; ++i) a->Pointer()[i] = i * 10;
    ArrayOf<int> b = *a;
    EXPECT_TRUE(b.SharesBufferWith(*a));
    EXPECT_EQ(b.ReferenceCount(), 2);
    // Neither assigning to itself nor assigning from an array that already shares the buffer may
    // change the count of 2.
    b = std::as_const(b);
    b = *a;
    EXPECT_EQ(b.ReferenceCount(), 2);
    delete a;
    EXPECT_EQ(b.ReferenceCount(), 1);
    EXPECT_EQ(b(2), 20);

    ArrayOf<int> c(5);
    // The assignment drops c's own buffer of five elements and joins b's, so the length becomes 3
    // and the count covers b and c.
    c = b;
    EXPECT_EQ(c.Length(), 3);
    EXPECT_EQ(b.ReferenceCount(), 2);
}

TEST(ArrayOf, BadIndexAndNonPositiveSizes) {
    // A negative length is taken as empty without a buffer, yet the record behind it is counted
    // like any other and can be shared.
    ArrayOf<_Point2D> empty(-3);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Pointer(), nullptr);
    EXPECT_EQ(empty.ReferenceCount(), 1);
    clearMessages();
    // With length 0 even index 0 is out of range; the access gives a zeroed spare element instead
    // of following the null pointer. The reported upper bound is length - 1 = -1.
    _Point2D spare = empty(0);
    EXPECT_EQ(spare.x, 0);
    EXPECT_EQ(spare.y, 0);
    EXPECT_TRUE(reported("Out of range error A(0) when valid range is [0,-1]"));
    ArrayOf<_Point2D> copy = empty;
    EXPECT_EQ(empty.ReferenceCount(), 2);

    clearMessages();
    // 2^62 elements of 8 bytes would need 2^65 bytes.
    ArrayOf<double> impossible(1L << 62);  // the byte count does not fit
    EXPECT_EQ(impossible.Length(), 0);
    EXPECT_EQ(impossible.Pointer(), nullptr);
    EXPECT_TRUE(reported("Allocating ArrayOf<T>(...) : memory allocation failed"));
}

TEST(ArrayOf, IncreaseSizeMakesAnIndependentBuffer) {
    ArrayOf<double> a(2);
    a.Pointer()[0] = 1;
    a.Pointer()[1] = 2;
    // A negative increase does not shrink: the length stays 2, but the result still has its own
    // buffer.
    ArrayOf<double> same = IncreaseSize(a, -2);
    EXPECT_FALSE(same.SharesBufferWith(a));
    EXPECT_EQ(same.Length(), 2);
    EXPECT_EQ(same(1), 2);
    ArrayOf<double> grown = IncreaseSize(a, 2);
    EXPECT_EQ(grown.Length(), 4);
    EXPECT_EQ(grown(0), 1);
}

TEST(ArrayOf, RecordsOfClassTypeKeepTheirOwnSharing) {
    // The elements are objects, so the buffer has to hold constructed handles and not just raw
    // memory.
    ArrayOf<DoubleArray> list(2);
    EXPECT_TRUE(list(0).IsEmpty());  // default-constructed
    MutableDoubleArray values(3, 1, 1);
    values = 4;
    list.Pointer()[1] = values;
    DoubleArray read = list(1);
    EXPECT_TRUE(read.SharesStorageWith(values));
    // Growing copies the handles as objects: the new list has its own buffer, but its element 1
    // still shares the numbers of values.
    ArrayOf<DoubleArray> more = IncreaseSize(list, 1);
    EXPECT_TRUE(more(1).SharesStorageWith(values));
}

TEST(ArrayOfConversions, RecordsAndColumnsBothWays) {
    ArrayOf<_Point2D> points(3);
    // Point j is (j, 10j), so row 1 of column 2 is the y of the last point, 20.
    for (int j = 0; j < 3; ++j) points.Pointer()[j] = {double(j), double(10 * j)};
    DoubleArray asArray = ConvertToDoubleArray(points);
    ASSERT_EQ(asArray.m(), 2);
    ASSERT_EQ(asArray.n(), 3);
    EXPECT_EQ(asArray(1, 2), 20);
    ArrayOf<_Point2D> back = ConvertToPoint2DArray(asArray);
    ASSERT_EQ(back.Length(), 3);
    EXPECT_EQ(back(2).y, 20);
    ArrayOf<_Vector2D> vectors = ConvertToVector2DArray(asArray);
    EXPECT_EQ(vectors(1).x, 1);
    EXPECT_EQ(ConvertToDoubleArray(vectors), asArray);

    ArrayOf<_Point3D> p3(2);
    // 1.5 and the small whole numbers are exact in float, so they compare equal after widening to
    // double.
    p3.Pointer()[0] = {1.5f, 2, 3};
    p3.Pointer()[1] = {4, 5, 6};
    DoubleArray wide = ConvertToDoubleArray(p3);
    EXPECT_EQ(wide(0, 0), 1.5);
    EXPECT_EQ(wide(2, 1), 6);
    MutableFloatArray f = ConvertToFloatArray(p3);
    EXPECT_EQ(f(1, 1), 5);
    EXPECT_EQ(ConvertToPoint3DArray(f)(1).z, 6);
    EXPECT_EQ(ConvertToVector3DArray(f)(0).x, 1.5f);

    MutableDoubleArray cols(3, 4, 1);
    // Elements run down the columns: element (i, j) is i + 3j, so z of the last point is 2 + 3 * 3
    // = 11.
    for (long i = 0; i < 12; ++i) cols(i) = static_cast<double>(i);
    ArrayOf<_DoublePoint3D> d3 = ConvertToPoint3DArray(cols);
    ASSERT_EQ(d3.Length(), 4);
    EXPECT_EQ(d3(3).z, 11);
    EXPECT_EQ(ConvertToDoubleArray(d3), cols);
    EXPECT_EQ(ConvertToDoublePoint3DArray(p3)(0).x, 1.5);

    ArrayOf<_DoublePoint3D> odd(1);
    // Narrowing to float rounds 0.1 to the nearest float and turns 1e40, above the float maximum
    // of about 3.4e38, into infinity.
    odd.Pointer()[0] = {0.1, 1e40, -2};
    _Point3D rounded = ConvertFromDoublePoint3DArray(odd)(0);
    EXPECT_EQ(rounded.x, 0.1f);
    EXPECT_EQ(rounded.y, std::numeric_limits<float>::infinity());
    EXPECT_EQ(rounded.z, -2);

    // No points give an array without rows, not one of 2 rows and 0 columns.
    EXPECT_EQ(ConvertToDoubleArray(ArrayOf<_Point2D>()).m(), 0);
}

// The second case has the right 3 rows but two layers, so the row count alone does not make an
// array acceptable.
TEST(ArrayOfConversions, WrongShapesAreReported) {
    struct Case {
        std::function<long()> convert;
        const char* text;
    } cases[] = {
        {[] { return ConvertToPoint3DArray(DoubleArray(2, 4, 1)).Length(); },
         "ConvertToArrayOfPoint3D: Needs to have a two dimensional array with 3 rows."},
        {[] { return ConvertToPoint3DArray(FloatArray(3, 2, 2)).Length(); },
         "ConvertToArrayOfPoint3D: Needs to have a two dimensional array with 3 rows."},
        {[] { return ConvertToPoint2DArray(DoubleArray(3, 2, 1)).Length(); },
         "ConvertToArrayOfPoint2D: Needs to have a two dimensional array with 2 rows."},
        {[] { return ConvertToVector3DArray(FloatArray(2, 2, 1)).Length(); },
         "When converting a float array to a Vector3D array: Array had incompatible size."},
        {[] { return ConvertToVector2DArray(DoubleArray(1, 2, 1)).Length(); },
         "When converting a double array to a Vector2D array: Array had incompatible size."},
    };
    for (const Case& c : cases) {
        // The first two cases expect the same text, so the messages must go between them.
        clearMessages();
        EXPECT_EQ(c.convert(), 0) << c.text;
        EXPECT_TRUE(reported(c.text)) << c.text;
    }
    clearMessages();
    // An empty array does not have 3 rows either, but it converts to an empty result without a
    // message.
    EXPECT_EQ(ConvertToPoint3DArray(DoubleArray()).Length(), 0);
    EXPECT_TRUE(messages().empty());
}
