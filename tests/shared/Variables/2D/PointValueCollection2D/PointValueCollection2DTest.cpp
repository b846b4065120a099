/*
 * Checks a collection of 2D points with one value per point, and the free functions that crop,
 * thin, combine, move and scale it. Each function returns a collection, and the tests follow what
 * it keeps: stored point numbers, the values, and the serial number of the points, which stays the
 * same when the points are passed on unchanged. Refused input gives an empty collection and a
 * message.
 */
#include "shared/Variables/2D/PointValueCollection2D/PointValueCollection2D.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

class PointValueCollection2DTest : public plane_test::PlaneTest {};

// Fills an array of m rows column by column. The size of v must be a multiple of m: the column
// count is rounded down, yet every element of v is written.
DoubleArray columns(long m, std::vector<double> v) {
    MutableDoubleArray a(m, m ? static_cast<long>(v.size()) / m : 0, 1);
    for (size_t i = 0; i < v.size(); ++i) a.Pointer()[i] = v[i];
    return a;
}

// Ten points (i, i) with the value 10·i.
PointValueCollection2D ten() {
    std::vector<double> v;
    for (int i = 0; i < 10; ++i) v.insert(v.end(), {static_cast<double>(i), static_cast<double>(i), 10.0 * i});
    return PointValueCollection2D(columns(3, v));
}

TEST_F(PointValueCollection2DTest, ConstructionAndRefusals) {
    // An array with three rows and no columns, or a default array, is a valid empty collection and
    // raises no message, unlike an array with two or four rows.
    EXPECT_EQ(PointValueCollection2D(columns(3, {})).Length(), 0);
    EXPECT_EQ(PointValueCollection2D(DoubleArray()).Length(), 0);
    expectNoMessage();
    EXPECT_EQ(PointValueCollection2D(columns(2, {1, 2})).Length(), 0);
    EXPECT_EQ(PointValueCollection2D(columns(4, {1, 2, 3, 4})).Length(), 0);
    expectMessages({"PointValueCollection2D::PointValueCollection2D: Array needs to have 3 rows..",
                    "PointValueCollection2D::PointValueCollection2D: Array needs to have 3 rows.."});

    const PointCollection2D points = ten().Points();
    EXPECT_EQ(PointValueCollection2D(points, columns(1, std::vector<double>(11, 1))).Length(), 0);
    // This is a 2 by 5 array: the count of ten matches the points, but it is not a list. The 10 by
    // 1 array below is accepted.
    EXPECT_EQ(PointValueCollection2D(points, columns(2, std::vector<double>(10, 1))).Length(), 0);
    expectMessages({"PointValueCollection2D(Points,Values): Points and Numbers don't have the same length.",
                    "PointValueCollection2D(Points,Values): Value array needs to be a list."});
    auto kept = PointValueCollection2D(points, columns(10, std::vector<double>(10, 1)));
    EXPECT_EQ(kept.Points().SerialNumber(), points.SerialNumber());
    EXPECT_FALSE(PointValueCollection2D().ValueRange().couldBeFound);
}

TEST_F(PointValueCollection2DTest, ValueRangeSkipsValuesThatAreNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto c = PointValueCollection2D(columns(3, {0, 0, 3, 1, 1, nan, 2, 2, -1, 3, 3, inf}));
    EXPECT_EQ(c.ValueRange().minR, -1);
    EXPECT_EQ(c.ValueRange().maxR, 3);
    EXPECT_FALSE(PointValueCollection2D(columns(3, {0, 0, nan, 1, 1, nan})).ValueRange().couldBeFound);
}

TEST_F(PointValueCollection2DTest, CropKeepsNumbersValuesAndEdges) {
    auto c = ten();
    auto whole = Crop(c, CreateBox2D(-1, 20, -1, 20));
    EXPECT_EQ(whole.Points().SerialNumber(), c.Points().SerialNumber());
    // Point 8 lies on the edge x = 8 and stays, while point 9 is beyond it. The result stores the
    // numbers 0 to 8.
    auto cut = Crop(c, CreateBox2D(0, 8, 0, 9));  // drops point 9, keeps the edges
    ASSERT_EQ(cut.Length(), 9);
    EXPECT_EQ(cut.Points().StoredPointNumbers().Pointer()[8], 8);
    EXPECT_EQ(cut.Values().Pointer()[8], 80);
    EXPECT_EQ(cut.ValueRange().maxR, 80);
    // The numbers refer to the collection that was first thinned: the first point left is stored
    // as 3, not as its position 1 in the thinned collection.
    auto again = Crop(Sparsify(c, 1, 2), CreateBox2D(2, 20, 0, 20));  // numbers 1,3,5,7,9 -> 3,5,7,9
    ASSERT_EQ(again.Length(), 4);
    EXPECT_EQ(again.Points().StoredPointNumbers().Pointer()[0], 3);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto withNaN = PointValueCollection2D(columns(3, {0, 0, 1, nan, 1, 2, 5, 5, 3}));
    // The point with the NaN is kept by a box that holds both finite points. The smaller box,
    // which has to drop (5,5), drops it as well, although its y of 1 is within the limits.
    EXPECT_EQ(Crop(withNaN, CreateBox2D(-1, 6, -1, 6)).Length(), 3);
    EXPECT_EQ(Crop(withNaN, CreateBox2D(-1, 1, -1, 1)).Length(), 1);
}

TEST_F(PointValueCollection2DTest, SparsifyCombineAndMaps) {
    auto c = ten();
    // Start 2 and stride 3 pick points 2, 5 and 8, with the values 20, 50 and 80.
    auto s = Sparsify(c, 2, 3);
    ASSERT_EQ(s.Length(), 3);
    EXPECT_EQ(s.Points().StoredPointNumbers().Pointer()[2], 8);
    EXPECT_EQ(s.Values().Pointer()[1], 50);
    // A negative start counts as 0, giving points 0, 4 and 8; stepping from -5 itself would reach
    // only 3 and 7. A stride of 0 or a start past the last point gives an empty collection.
    EXPECT_EQ(Sparsify(c, -5, 4).Length(), 3);
    EXPECT_EQ(Sparsify(c, 0, 0).Length(), 0);
    EXPECT_EQ(Sparsify(c, 10, 1).Length(), 0);

    auto both = Combine(s, s);
    EXPECT_EQ(both.Length(), 6);
    // Joining s to itself would list the numbers 2, 5 and 8 twice, and the result has no point
    // numbers. Combining with an empty collection hands back the other one with its numbers.
    EXPECT_FALSE(both.Points().HasPointNumbers());
    EXPECT_EQ(both.Values().Pointer()[5], 80);
    auto same = Combine(PointValueCollection2D(), s);
    EXPECT_EQ(same.Points().SerialNumber(), s.Points().SerialNumber());
    EXPECT_TRUE(same.Points().HasPointNumbers());

    auto scaled = ScaleAndShift(c, _Point2D{1, 1}, 2, 3);
    EXPECT_EQ(scaled.Points().Points().Pointer()[1].x, 3);
    EXPECT_EQ(scaled.Points().Points().Pointer()[1].y, 4);
    // Only the points are rebuilt: 1·2 + 1 = 3 and 1·3 + 1 = 4 for point 1. The values stay in the
    // same buffer.
    EXPECT_EQ(scaled.Values().Pointer(), c.Values().Pointer());
    EXPECT_EQ(scaled.ValueRange().maxR, 90);
    auto moved = Transform(c, CreateTransform2D(1, 0, 5, 0, 1, 0));
    EXPECT_EQ(moved.Points().Points().Pointer()[2].x, 7);
    EXPECT_FALSE(RemovePointNumbers(s).Points().HasPointNumbers());
    EXPECT_EQ(RemovePointNumbers(c).Points().SerialNumber(), c.Points().SerialNumber());
}

}  // namespace
