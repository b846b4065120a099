/*
 * Checks a collection of arrows, made of base points paired with directions, from construction
 * through cropping, thinning, joining and transforming. Most inputs come from the ten regular
 * arrows built by ten, where the index can be read off both the base and the direction, so a wrong
 * pick shows in the value. Where exact bounds or point numbers matter, typed arrays are filled by
 * hand. Error cases are judged by an empty result together with the messages collected by the
 * fixture.
 */
#include "shared/Variables/2D/VectorCollection2D/VectorCollection2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

class VectorCollection2DTest : public plane_test::PlaneTest {};

// Fills the array column by column, so with m = 2 consecutive pairs in v become one point or
// vector. The size of v must be a multiple of m, since the column count is a truncating division
// while the loop copies every value. The test on m avoids dividing by zero.
DoubleArray rows(long m, std::vector<double> v) {
    MutableDoubleArray a(m, m ? static_cast<long>(v.size()) / m : 0, 1);
    for (size_t i = 0; i < v.size(); ++i) a.Pointer()[i] = v[i];
    return a;
}

// Ten arrows: base (i, 0), direction (1, i).
VectorCollection2D ten() {
    std::vector<double> p, d;
    for (int i = 0; i < 10; ++i) {
        p.insert(p.end(), {static_cast<double>(i), 0});
        d.insert(d.end(), {1, static_cast<double>(i)});
    }
    return VectorCollection2D(rows(2, p), rows(2, d));
}

TEST_F(VectorCollection2DTest, ConstructionFromTwoArrays) {
    auto c = ten();
    EXPECT_EQ(c.Length(), 10);
    EXPECT_FALSE(c.PointCollection().HasPointNumbers());
    EXPECT_EQ(c.Directions().Pointer()[3].y, 3);
    EXPECT_EQ(VectorCollection2D(DoubleArray(), DoubleArray()).Length(), 0);
    expectNoMessage();
    const std::string wrong = "VectorCollection2D::VectorCollection2D: Point or Direction array are incorrect.";
    // Three points against four directions fail on the count. The next line has equal counts but
    // three rows instead of two, and gives the same message.
    EXPECT_EQ(VectorCollection2D(rows(2, {1, 2, 3, 4, 5, 6}), rows(2, {1, 2, 3, 4, 5, 6, 7, 8})).Length(), 0);
    EXPECT_EQ(VectorCollection2D(rows(3, {1, 2, 3}), rows(3, {1, 2, 3})).Length(), 0);
    expectMessages({wrong, wrong});
}

TEST_F(VectorCollection2DTest, MaximumLengthAndPointNumbers) {
    ArrayOf<_Point2D> p(2);
    ArrayOf<_Vector2D> d(2);
    p.Pointer()[0] = {0, 0};
    p.Pointer()[1] = {1, 1};
    d.Pointer()[0] = {3, 4};
    d.Pointer()[1] = {1, 1};
    MutableIntArray numbers(2, 1, 1);
    numbers.Pointer()[0] = 7;
    numbers.Pointer()[1] = 9;
    VectorCollection2D c(p, d, numbers);
    // The direction (3, 4) has length 5 and beats (1, 1).
    EXPECT_EQ(c.MaximumLength(), 5);
    EXPECT_EQ(c.PointNumbers().Pointer()[1], 9);
    EXPECT_EQ(VectorCollection2D().MaximumLength(), 0);
    // Without given numbers the position stands in as the number, although HasPointNumbers is
    // false for this collection.
    EXPECT_EQ(ten().PointNumbers().Pointer()[4], 4);
}

TEST_F(VectorCollection2DTest, RegionUsesSinglePrecisionBounds) {
    ArrayOf<_Point2D> p(3);
    ArrayOf<_Vector2D> d(3);
    p.Pointer()[0] = {0, 0};
    p.Pointer()[1] = {0.1000000014, 0};
    p.Pointer()[2] = {0.1000000015, 0};
    for (int i = 0; i < 3; ++i) d.Pointer()[i] = {1, 0};
    VectorCollection2D c(p, d);
    // The bound 0.1 widens to 0.1f, about 0.10000000149. That lies between the last two x values,
    // so point 1 is kept and point 2 is dropped; a double bound would drop both.
    auto r = Region(c, CreateBox2D(-1, 0.1, -1, 1));
    ASSERT_EQ(r.Length(), 2);
    EXPECT_EQ(r.PointNumbers().Pointer()[1], 1);
    // Inside whole: the same collection.
    auto all = Region(c, CreateBox2D(-1, 1, -1, 1));
    // Equal pointers show that the buffer is shared and not copied.
    EXPECT_EQ(all.Directions().Pointer(), c.Directions().Pointer());
}

TEST_F(VectorCollection2DTest, SparsifyCombineScaleAndTransform) {
    auto c = ten();
    // Starts at index 2 and steps by 3, which picks arrows 2, 5 and 8. A step of 0 gives an empty
    // collection.
    auto s = Sparsify(c, 2, 3);
    ASSERT_EQ(s.Length(), 3);
    EXPECT_EQ(s.PointNumbers().Pointer()[2], 8);
    EXPECT_EQ(Sparsify(c, 0, 0).Length(), 0);

    auto both = Combine(s, s);
    EXPECT_EQ(both.Length(), 6);
    // Joining drops the point numbers, but an empty operand returns the other collection's points
    // under the same serial number.
    EXPECT_FALSE(both.PointCollection().HasPointNumbers());
    EXPECT_EQ(Combine(VectorCollection2D(), s).PointCollection().SerialNumber(), s.PointCollection().SerialNumber());

    EXPECT_EQ(ScaleAndShift(c, _Point2D{0, 0}, 0, 1).Length(), 0);
    auto scaled = ScaleAndShift(c, _Point2D{1, 1}, 2, 3);
    // Base (1, 0) becomes (1 * 2 + 1, 0 * 3 + 1) = (3, 1). Its direction (1, 1) is scaled but not
    // shifted, so y is 3.
    EXPECT_EQ(scaled.PointCollection().Points().Pointer()[1].x, 3);
    EXPECT_EQ(scaled.PointCollection().Points().Pointer()[1].y, 1);
    EXPECT_EQ(scaled.Directions().Pointer()[1].y, 3);
    auto tenth = ScaleAndShift(c, _Point2D{0.1, 0}, 1, 1);
    // The shift goes through single precision, hence the comparison with 0.1f widened to double.
    EXPECT_EQ(tenth.PointCollection().Points().Pointer()[0].x, static_cast<double>(0.1f));

    _Transform2D shift = CreateTransform2D(1, 0, 0.1, 0, 1, 0);
    auto moved = Transform(c, shift);
    EXPECT_EQ(moved.PointCollection().Points().Pointer()[2].x, 2 + static_cast<double>(0.1f));
    EXPECT_EQ(moved.Directions().Pointer()[2].y, 2);
    _Transform2D perspective = CreateTransform2D(1, 0, 0, 0, 1, 0);
    // With a perspective term set, points and directions come back as they were.
    perspective.Px = 1;
    auto same = Transform(c, perspective);
    EXPECT_EQ(same.PointCollection().Points().Pointer()[5].x, 5);
    EXPECT_EQ(same.Directions().Pointer()[5].y, 5);
}

}  // namespace
