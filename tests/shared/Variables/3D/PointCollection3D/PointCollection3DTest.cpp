/*
 * Checks the plain 3D point collection: construction from arrays, precision conversion, cropping,
 * thinning, combining, equality and scaling. Points carry numbers that tell where they stood in
 * the source, and most selections are verified through those numbers. Bad input yields an empty
 * collection plus a message. Operations that change nothing are expected to keep the serial number
 * or the buffer, which is how an avoided copy is detected.
 */
#include "shared/Variables/3D/PointCollection3D/PointCollection3D.h"

#include <cmath>
#include <vector>

#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

class PointCollection3DTest : public plane_test::PlaneTest {};

// Builds n float points (0,0,0) to (n-1,0,0). As x equals the index, a crop range in x can be read
// directly as a range of point numbers.
ArrayOf<_Point3D> line(int n) {
    ArrayOf<_Point3D> p(n);
    for (int i = 0; i < n; ++i) p.Pointer()[i] = _Point3D{static_cast<float>(i), 0, 0};
    return p;
}

// Copies the point numbers into a vector for comparison. A collection without stored numbers
// reports 0, 1, 2 and so on. The local array holds the data while it is copied.
std::vector<int> numbers(const PointCollection3D& c) {
    const IntArray a = c.PointNumbers();
    return std::vector<int>(a.Pointer(), a.Pointer() + a.Length());
}

TEST_F(PointCollection3DTest, ArrayConstructorsCheckTheShape) {
    // Three rows and no columns is a valid empty collection, so nothing is logged.
    EXPECT_EQ(PointCollection3D(MutableFloatArray(3, 0, 1)).NumberOfPoints(), 0);
    expectNoMessage();
    PointCollection3D four(MutableFloatArray(4, 5, 1));
    EXPECT_EQ(four.NumberOfPoints(), 0);
    EXPECT_TRUE(four.GetBoundingBox().isEmpty);
    expectMessages({"PointCollection3D::PointCollection3D: Array needs to have 3 rows.."});
    // The row count is right, but a second layer is refused as well. A count of one relies on
    // expectMessages having cleared the earlier message.
    PointCollection3D layered(MutableFloatArray(3, 5, 2));
    EXPECT_EQ(layered.NumberOfPoints(), 0);
    EXPECT_EQ(plane_test::messages().size(), 1u);
}

TEST_F(PointCollection3DTest, PrecisionConversionsAreReported) {
    MutableDoubleArray a(3, 2, 1);
    for (long i = 0; i < 6; ++i) a.Pointer()[i] = static_cast<double>(i) + 0.1;
    PointCollection3D c(a);
    EXPECT_TRUE(c.HasDoublePoints());
    // Values are stored point after point, so point 1 starts at element 3, whose value is 3 + 0.1.
    EXPECT_FLOAT_EQ(c.Points()(1).x, 3.1f);
    expectMessages({"PointCollection3D::Points : Converting from double to float"});
    EXPECT_FLOAT_EQ(c.PointsDontComplain()(1).x, 3.1f);
    expectNoMessage();
    EXPECT_EQ(numbers(c), (std::vector<int>{0, 1}));
}

TEST_F(PointCollection3DTest, CropKeepsNumbersAndSkipsNaN) {
    ArrayOf<_Point3D> p = line(5);
    p.Pointer()[4] = _Point3D{NAN, 0, 0};
    PointCollection3D c(p);
    // The NaN point is left out of the box, so the largest x is 3.
    EXPECT_EQ(c.GetBoundingBox().xmax, 3);
    // The box holds the whole bounding box, so the collection comes back as it was, NaN point and
    // serial number included. The narrower box below filters point by point, and there the NaN
    // point is dropped.
    const PointCollection3D all = Crop(c, CreateBox3D(-1, 10, -1, 1, -1, 1));
    EXPECT_TRUE(all == c);
    EXPECT_EQ(all.SerialNumber(), c.SerialNumber());
    const PointCollection3D some = Crop(c, CreateBox3D(0.5, 10, -1, 1, -1, 1));
    EXPECT_EQ(numbers(some), (std::vector<int>{1, 2, 3}));
    PointCollection3D inPlace(p);
    inPlace.Crop(CreateBox3D(1.5, 2.5, -1, 1, -1, 1));
    EXPECT_EQ(numbers(inPlace), (std::vector<int>{2}));
}

TEST_F(PointCollection3DTest, SparsifyCombineAndExtract) {
    PointCollection3D c(line(10));
    EXPECT_EQ(numbers(Sparsify(c, 1, 4)), (std::vector<int>{1, 5, 9}));
    // A negative start is moved to 0 before stepping. Stepping on from -3 would have picked 2 and
    // 7 instead.
    EXPECT_EQ(numbers(Sparsify(c, -3, 5)), (std::vector<int>{0, 5}));
    EXPECT_EQ(Sparsify(c, 0, 0).NumberOfPoints(), 0);
    EXPECT_EQ(Sparsify(c, 10, 1).NumberOfPoints(), 0);
    EXPECT_EQ(Combine(PointCollection3D(), c).SerialNumber(), c.SerialNumber());
    // The thinned half carries numbers and the full one does not, so the 5 + 10 points end up
    // without any.
    const PointCollection3D both = Combine(Sparsify(c, 0, 2), c);
    EXPECT_EQ(both.NumberOfPoints(), 15);
    EXPECT_FALSE(both.HasPointNumbers());
    MutableIntArray at(2, 1, 1);
    at.Pointer()[0] = 3, at.Pointer()[1] = 3;
    // An index may be repeated. One index out of range, such as 10 for ten points, empties the
    // whole result even though the other is valid.
    EXPECT_EQ(numbers(ExtractEntries(c, at)), (std::vector<int>{3, 3}));
    at.Pointer()[1] = 10;
    EXPECT_EQ(ExtractEntries(c, at).NumberOfPoints(), 0);
    expectMessages({"ExtractEntries(PointCollection3D,IntArray) : Index out of bounds"});
}

TEST_F(PointCollection3DTest, EqualityComparesBytesPrecisionAndNumbers) {
    ArrayOf<_Point3D> a = line(3), b = line(3);
    EXPECT_TRUE(PointCollection3D(a) == PointCollection3D(b));
    ArrayOf<_Point3D> negativeZero = line(3);
    // -0.0f equals 0.0f as a number but differs in its sign bit, so this fails equality because
    // bytes are compared.
    negativeZero.Pointer()[0].y = -0.0f;
    EXPECT_FALSE(PointCollection3D(a) == PointCollection3D(negativeZero));
    MutableIntArray n(3, 1, 1);
    n.Fill(7);
    EXPECT_FALSE(PointCollection3D(a) == PointCollection3D(a, n));
    MutableIntArray shortNumbers(2, 1, 1);
    EXPECT_EQ(PointCollection3D(a, shortNumbers).NumberOfPoints(), 0);
    expectMessages({"PointCollection3D(Points,Numbers): Points and Numbers don't have the same length."});
}

TEST_F(PointCollection3DTest, ScaleAndShiftCollapsesAZeroScaleOntoTheShift) {
    const PointCollection3D c(line(3));
    const PointCollection3D s = ScaleAndShift(c, _Point3D{1, 2, 3}, 0, 2, 1);
    // Point 2 is (2,0,0): x becomes 2*0+1 = 1 and y becomes 0*2+2 = 2. Below, a scale of 1 with no
    // shift must share the input buffer.
    EXPECT_EQ(s.StoredFloatPoints()(2).x, 1);
    EXPECT_EQ(s.StoredFloatPoints()(2).y, 2);
    EXPECT_TRUE(ScaleAndShift(c, _Point3D{0, 0, 0}, 1, 1, 1).StoredFloatPoints().SharesBufferWith(c.StoredFloatPoints()));
}

}  // namespace
