/*
 * Creates and combines two-dimensional boxes and checks their bounds, their two flags and the
 * messages they cause. A box without area to offer can be empty but found, which is a valid
 * result, or not found, which marks a failure, and the combinations treat the two differently. The
 * fixture's message checks follow the call they belong to. The plain Box2D functions at the end
 * have rules of their own for empty boxes.
 */
#include "shared/Classes/VQBoundingBox2D.h"

#include <gtest/gtest.h>

#include <limits>

#include "shared/Classes/Box2D.h"
#include "tests/shared/Classes/ExtentTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_bounding_box2_d_test_file {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bounds are compared exactly. Infinite bounds can be expected this way, but NaN could not, as
// it does not equal itself.
void expectBox(const VQBoundingBox2D& b, double x0, double x1, double y0, double y1, bool empty, bool found) {
    EXPECT_EQ(b.xmin, x0);
    EXPECT_EQ(b.xmax, x1);
    EXPECT_EQ(b.ymin, y0);
    EXPECT_EQ(b.ymax, y1);
    EXPECT_EQ(b.isEmpty, empty);
    EXPECT_EQ(b.couldBeFound, found);
}

// Takes the message checks used below from the shared base class.
class VQBoundingBox2DTest : public ambrel_test::ExtentTest {};

TEST_F(VQBoundingBox2DTest, CreationChecksAndMessages) {
    expectBox(VQBoundingBox2DCreate(0, 1, 2, 3), 0, 1, 2, 3, false, true);
    expectNoMessage();
    // Reversed limits are kept in the result, which is marked empty and not found. NaN or
    // infinity, as in the next creation, gives zeros instead.
    expectBox(VQBoundingBox2DCreate(0, 1, 2, 1), 0, 1, 2, 1, true, false);
    expectOneMessage("Bounding box creation: xmin>xmax or ymin>ymax.", false);
    expectBox(VQBoundingBox2DCreate(0, kInf, 2, 3), 0, 0, 0, 0, true, false);
    expectOneMessage("Not allowing VQBoundingBox2D to contain NaN or Inf", true);
    // This form accepts infinite bounds without a message but still refuses NaN and reversed
    // limits.
    expectBox(VQBoundingBox2DCreateAllowInf(0, kInf, -kInf, 3), 0, kInf, -kInf, 3, false, true);
    expectNoMessage();
    expectBox(VQBoundingBox2DCreateAllowInf(kNaN, 1, 2, 3), 0, 0, 0, 0, true, false);
    expectOneMessage("Not allowing VQBoundingBox2D to contain NaN", true);
    expectBox(VQBoundingBox2DCreateAllowInf(2, 1, 2, 3), 2, 1, 2, 3, true, false);
    expectOneMessage("Bounding box creation: xmin>xmax or ymin>ymax.", false);
    expectBox(VQBoundingBox2DCreateFromPoint(4, 5), 4, 4, 5, 5, false, true);
    expectBox(VQBoundingBox2DCreateFromPoint(4, -kInf), 0, 0, 0, 0, true, false);
    expectOneMessage("Not allowing VQBoundingBox2D to contain NaN or Inf", true);
    // A box limited in x alone is unbounded in y. Reversed limits pass silently here, while the y
    // form below reports them; both still count as found.
    expectBox(VQBoundingBox2D_X(3, 1), 3, 1, -kInf, kInf, false, true);
    expectNoMessage();
    expectBox(VQBoundingBox2D_Y(0, 1), -kInf, kInf, 0, 1, false, true);
    expectBox(VQBoundingBox2D_Y(kNaN, 1), 0, 0, 0, 0, true, false);
    expectOneMessage("Not allowing VQBoundingBox2D to contain a NaN", true);
    expectBox(VQBoundingBox2D_Y(2, 1), -kInf, kInf, 2, 1, false, true);
    expectOneMessage("minY>maxY when calling BoundingBox2D_Y", false);
    // These two differ in the last flag alone: an empty box is a valid answer, an invalid one is
    // not.
    expectBox(VQBoundingBox2DCreateEmpty(), 0, 0, 0, 0, true, true);
    expectBox(VQBoundingBox2DCreateInvalid(), 0, 0, 0, 0, true, false);
}

TEST_F(VQBoundingBox2DTest, Combinations) {
    auto box = [](double a, double b, double c, double d) { return VQBoundingBox2DCreate(a, b, c, d); };
    auto empty = VQBoundingBox2DCreateEmpty();
    auto invalid = VQBoundingBox2DCreateInvalid();
    // Infinite bounds give way to finite ones in a union: x becomes 2..3 instead of staying
    // unbounded, and y covers 0..1 and 2..3 as 0..3.
    expectBox(VQBoundingBox2DUnion(VQBoundingBox2D_Y(0, 1), box(2, 3, 2, 3)), 2, 3, 0, 3, false, true);
    // Neither an empty nor an invalid operand affects the other box.
    expectBox(VQBoundingBox2DUnion(box(0, 1, 0, 1), empty), 0, 1, 0, 1, false, true);
    expectBox(VQBoundingBox2DUnion(invalid, box(0, 1, 0, 1)), 0, 1, 0, 1, false, true);
    expectBox(VQBoundingBox2DIntersection(box(0, 2, 0, 2), box(1, 3, -1, 1)), 1, 2, 0, 1, false, true);
    // Boxes that do not meet give an empty box that counts as found. An invalid operand makes the
    // result invalid, even next to an empty one.
    expectBox(VQBoundingBox2DIntersection(box(0, 1, 0, 1), box(2, 3, 0, 1)), 0, 0, 0, 0, true, true);
    expectBox(VQBoundingBox2DIntersection(box(0, 1, 0, 1), empty), 0, 0, 0, 0, true, true);
    expectBox(VQBoundingBox2DIntersection(empty, invalid), 0, 0, 0, 0, true, false);
    // The boxes share the edge x = 1, an overlap without area, which does not count.
    EXPECT_FALSE(VQBoundingBox2DNonZeroIntersection(box(0, 1, 0, 1), box(1, 2, 0, 1)));
    EXPECT_TRUE(VQBoundingBox2DNonZeroIntersection(box(0, 1, 0, 1), box(0.5, 2, 0.5, 2)));
    EXPECT_FALSE(VQBoundingBox2DNonZeroIntersection(box(0, 1, 0, 1), empty));
    // Limits are added pairwise: 0 + 10, 1 + 20, 2 - 1 and 3 + 1. An empty operand changes
    // nothing, but an invalid one makes the sum invalid, unlike in a union.
    expectBox(VQBoundingBox2DAddBoxes(box(0, 1, 2, 3), box(10, 20, -1, 1)), 10, 21, 1, 4, false, true);
    expectBox(VQBoundingBox2DAddBoxes(box(0, 1, 2, 3), empty), 0, 1, 2, 3, false, true);
    expectBox(VQBoundingBox2DAddBoxes(box(0, 1, 2, 3), invalid), 0, 0, 0, 0, true, false);
    // Equality does not look at whether the boxes could be found.
    EXPECT_TRUE(VQBoundingBox2DEqual(empty, invalid));
    EXPECT_TRUE(VQBoundingBox2DEqual(box(0, 1, 2, 3), box(0, 1, 2, 3)));
    EXPECT_FALSE(VQBoundingBox2DEqual(box(0, 1, 2, 3), box(0, 1, 2, 4)));
    // Points on the border belong to the box: (1, 2) is a corner.
    EXPECT_TRUE(VQBoundingBox2DContainsPoint(box(0, 1, 2, 3), 1, 2));
    EXPECT_FALSE(VQBoundingBox2DContainsPoint(box(0, 1, 2, 3), 1.5, 2));
    EXPECT_FALSE(VQBoundingBox2DContainsPoint(empty, 0, 0));
    EXPECT_TRUE(VQBoundingBox2DCheckValidity(box(0, 1, 2, 3)));
    // Filling the fields directly gets past the checks made on creation. The flags claim a good
    // box, so the result has to come from the bounds.
    EXPECT_FALSE(VQBoundingBox2DCheckValidity(VQBoundingBox2D{0, 1, 3, 2, false, true}));
    EXPECT_FALSE(VQBoundingBox2DCheckValidity(VQBoundingBox2D{kNaN, 1, 2, 3, false, true}));
}

TEST_F(VQBoundingBox2DTest, SlightlyBigger) {
    // Each side moves out by 1e-5 of the extent: a width of 10 gives 0.0001. The height is 0, so y
    // stays at 5.
    auto b = VQBoundingBox2DSlightlyBigger(VQBoundingBox2DCreate(0, 10, 5, 5));
    EXPECT_DOUBLE_EQ(b.xmin, -0.0001);
    EXPECT_DOUBLE_EQ(b.xmax, 10.0001);
    expectBox(VQBoundingBox2DSlightlyBigger(VQBoundingBox2DCreate(0, 10, 5, 5)), b.xmin, b.xmax, 5, 5, false, true);
    expectBox(VQBoundingBox2DSlightlyBigger(VQBoundingBox2DCreateInvalid()), 0, 0, 0, 0, false, true);
    expectBox(VQBoundingBox2DSlightlyBigger(VQBoundingBox2D_Y(0, 1)), -kInf, kInf, -1e-5, 1 + 1e-5, false, true);
    // One infinite limit makes the width infinite, and so the margin too, which moves the finite
    // lower limit 0 to -infinity.
    expectBox(VQBoundingBox2DSlightlyBigger(VQBoundingBox2DCreateAllowInf(0, kInf, 0, 1)), -kInf, kInf, -1e-5,
              1 + 1e-5, false, true);
}

TEST_F(VQBoundingBox2DTest, PlainBoxes) {
    Box2D a = CreateBox2D(0, 1, 0, 1), b = CreateBox2D(2, 3, 0, 1), e = CreateEmptyBox2D();
    // For plain boxes an empty operand means no restriction, so the other box comes back. Above,
    // an empty operand made the intersection empty.
    EXPECT_TRUE(Box2DAreEqual(CreateBox2DIntersection(e, b), b));
    EXPECT_TRUE(Box2DAreEqual(CreateBox2DIntersection(a, e), a));
    EXPECT_TRUE(Box2DAreEqual(CreateBox2DIntersection(a, b), e));
    // Boxes that touch at x = 1 give a box of width 0, which is not the empty box.
    EXPECT_TRUE(Box2DAreEqual(CreateBox2DIntersection(a, CreateBox2D(1, 2, 0.5, 3)), CreateBox2D(1, 1, 0.5, 1)));
    // NaN does not equal itself, so a box with a NaN bound is not even equal to an identical one.
    EXPECT_FALSE(Box2DAreEqual(CreateBox2D(kNaN, 1, 0, 1), CreateBox2D(kNaN, 1, 0, 1)));
    EXPECT_FALSE(Box2DAreEqual(a, CreateBox2D(0, 1, 0, 2)));
    EXPECT_TRUE(Box2DContains(CreateBox2D(0, 3, 0, 3), b));
    EXPECT_FALSE(Box2DContains(b, CreateBox2D(0, 3, 0, 3)));
    // Comparisons with NaN are false, so nothing is found to lie inside such a limit.
    EXPECT_FALSE(Box2DContains(CreateBox2D(0, kNaN, 0, 3), b));
    Box2D reversed = CreateBox2D(3, 1, 0, 1);  // no checks or ordering
    EXPECT_EQ(reversed.xmin, 3);
    EXPECT_EQ(reversed.isEmpty, 0);
}

}  // namespace

}  // namespace vq_bounding_box2_d_test_file
