/*
 * Creates and combines three-dimensional boxes and checks their bounds, flags and messages.
 * Creation is driven by a table of small functions, each run just before its message is checked,
 * while the combinations are compared one by one. As in two dimensions, an empty box is a valid
 * result and an invalid one a failure. The plain Box3D functions come last and treat an empty box
 * as no restriction in an intersection.
 */
#include "shared/Classes/VQBoundingBox3D.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/shared/Classes/ExtentTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_bounding_box3_d_test_file {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The six limits are compared as one vector, in the order xmin, xmax, ymin, ymax, zmin, zmax. One
// failure then shows the whole box.
void expectBox(const VQBoundingBox3D& b, std::vector<double> bounds, bool empty, bool found) {
    EXPECT_EQ((std::vector<double>{b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}), bounds);
    EXPECT_EQ(b.isEmpty, empty);
    EXPECT_EQ(b.couldBeFound, found);
}

// Takes expectOneMessage from the shared base class.
class VQBoundingBox3DTest : public ambrel_test::ExtentTest {};

TEST_F(VQBoundingBox3DTest, CreationChecksAndMessages) {
    // One creation call with everything expected of it. Reversed limits are kept in the result,
    // whereas a refused NaN or infinity gives six zeros. The forms named after one or two axes
    // leave the others unbounded, and those for a single axis accept reversed limits without a
    // message.
    struct Case {
        // A function instead of a finished box: the call, and with it the message, has to wait
        // until the loop reaches the case. Lambdas without captures convert to this pointer type.
        VQBoundingBox3D (*make)();
        std::vector<double> bounds;
        bool empty, found;
        const char* message;  // null: none
        // The level expected for the message, unused when there is none. It depends on the form
        // called: reversed limits are serious in the plain creation but not in the one that allows
        // infinity.
        bool serious;
    } cases[] = {
        {[] { return VQBoundingBox3DCreate(0, 1, 2, 3, 4, 5); }, {0, 1, 2, 3, 4, 5}, false, true, nullptr, false},
        {[] { return VQBoundingBox3DCreate(0, 1, 2, 3, 5, 4); }, {0, 1, 2, 3, 5, 4}, true, false,
         "Bounding box creation: xmin>xmax or ymin>ymax or zmin>zmax.", true},
        {[] { return VQBoundingBox3DCreate(0, 1, 2, 3, 4, kInf); }, {0, 0, 0, 0, 0, 0}, true, false,
         "Not allowing VQBoundingBox3D to contain NaN or Inf", true},
        {[] { return VQBoundingBox3DCreateAllowInf(0, 1, 2, 3, -kInf, kInf); }, {0, 1, 2, 3, -kInf, kInf}, false, true,
         nullptr, false},
        {[] { return VQBoundingBox3DCreateAllowInf(0, 1, 2, 3, kNaN, 1); }, {0, 0, 0, 0, 0, 0}, true, false,
         "Not allowing VQBoundingBox3D to contain NaN", false},
        {[] { return VQBoundingBox3DCreateAllowInf(0, 1, 2, 3, 2, 1); }, {0, 1, 2, 3, 2, 1}, true, false,
         "Bounding box creation: xmin>xmax or ymin>ymax.", false},
        {[] { return VQBoundingBox3D_XY(0, 1, 2, 3); }, {0, 1, 2, 3, -kInf, kInf}, false, true, nullptr, false},
        {[] { return VQBoundingBox3D_XY(0, 1, 3, 2); }, {0, 1, 3, 2, -kInf, kInf}, true, false,
         "Bounding box creation: xmin>xmax or ymin>ymax.", true},
        {[] { return VQBoundingBox3D_XY(0, 1, kNaN, 2); }, {0, 0, 0, 0, 0, 0}, true, false,
         "Not allowing VQBoundingBox3D to contain NaN or Inf", true},
        {[] { return VQBoundingBox3D_XZ(1, 0, 0, 1); }, {1, 0, -kInf, kInf, 0, 1}, true, false,
         "Bounding box creation: xmin>xmax or zmin>zax.", true},
        {[] { return VQBoundingBox3D_YZ(0, 1, 1, 0); }, {-kInf, kInf, 0, 1, 1, 0}, true, false,
         "Bounding box creation: ymin>ymax or zmin>zmax.", true},
        {[] { return VQBoundingBox3D_YZ(0, 1, 0, kInf); }, {0, 0, 0, 0, 0, 0}, true, false,
         "Not allowing VQBoundingBox3D to contain NaN or Inf", true},
        {[] { return VQBoundingBox3D_X(2, 1); }, {2, 1, -kInf, kInf, -kInf, kInf}, false, true, nullptr, false},
        {[] { return VQBoundingBox3D_Y(1, 2); }, {-kInf, kInf, 1, 2, -kInf, kInf}, false, true, nullptr, false},
        {[] { return VQBoundingBox3D_Z(1, 2); }, {-kInf, kInf, -kInf, kInf, 1, 2}, false, true, nullptr, false},
        {[] { return VQBoundingBox3DFromBox(Box3D{0, 1, 2, 3, 4, 5, 1}); }, {0, 1, 2, 3, 4, 5}, false, true, nullptr,
         false},
    };
    for (const auto& c : cases) {
        expectBox(c.make(), c.bounds, c.empty, c.found);
        // This has to follow make(), which causes the message. Cases without one check that the
        // list is still empty, so a stray message from an earlier case would show up here.
        if (c.message) expectOneMessage(c.message, c.serious);
        else EXPECT_TRUE(ambrel_test::reportedMessages().empty());
    }
}

TEST_F(VQBoundingBox3DTest, Combinations) {
    auto box = [](double a, double b, double c, double d, double e, double f) {
        return VQBoundingBox3DCreate(a, b, c, d, e, f);
    };
    auto empty = VQBoundingBox3DCreateEmpty();
    auto invalid = VQBoundingBox3DCreateInvalid();
    // Each axis takes the higher lower limit and the lower upper limit: 1..2, 1..2 and 0..1.
    expectBox(VQBoundingBox3DIntersection(box(0, 2, 0, 2, 0, 2), box(1, 3, 1, 3, -1, 1)), {1, 2, 1, 2, 0, 1}, false, true);
    // The boxes overlap in x and y, but z has 0..2 against 3..4. One separate axis is enough to
    // make the result empty, and it still counts as found.
    expectBox(VQBoundingBox3DIntersection(box(0, 2, 0, 2, 0, 2), box(1, 3, 1, 3, 3, 4)), {0, 0, 0, 0, 0, 0}, true, true);
    expectBox(VQBoundingBox3DIntersection(invalid, empty), {0, 0, 0, 0, 0, 0}, true, false);
    // The first box is unbounded in x and y. Those limits give way to the finite 2..3, and z
    // covers 0..1 and 2..3 as 0..3.
    expectBox(VQBoundingBox3DUnion(VQBoundingBox3D_Z(0, 1), box(2, 3, 2, 3, 2, 3)), {2, 3, 2, 3, 0, 3}, false, true);
    expectBox(VQBoundingBox3DUnion(empty, box(2, 3, 2, 3, 2, 3)), {2, 3, 2, 3, 2, 3}, false, true);
    // Limits are added pairwise: 0 + 1 and 1 + 2 in x, 0 + 3 and 1 + 4 in y, 0 + 5 and 1 + 6 in z.
    expectBox(VQBoundingBox3DAddBoxes(box(0, 1, 0, 1, 0, 1), box(1, 2, 3, 4, 5, 6)), {1, 3, 3, 5, 5, 7}, false, true);
    // An empty operand alone would not spoil a sum, but an invalid one does.
    expectBox(VQBoundingBox3DAddBoxes(empty, invalid), {0, 0, 0, 0, 0, 0}, true, false);
    // The two differ in whether they could be found, which equality leaves out.
    EXPECT_TRUE(VQBoundingBox3DEqual(empty, invalid));
    EXPECT_FALSE(VQBoundingBox3DEqual(box(0, 1, 0, 1, 0, 1), box(0, 1, 0, 1, 0, 2)));
    // Shared faces are allowed: both boxes span 0..3 in z.
    EXPECT_TRUE(VQBoundingBox3DContains(box(0, 3, 0, 3, 0, 3), box(1, 2, 1, 2, 0, 3)));
    EXPECT_FALSE(VQBoundingBox3DContains(box(0, 3, 0, 3, 0, 3), box(1, 2, 1, 2, 0, 4)));
    // The fields are filled directly, because creation would already have marked the reversed z
    // limits. The flags look good, so the bounds must decide.
    EXPECT_FALSE(VQBoundingBox3DCheckValidity(VQBoundingBox3D{0, 1, 0, 1, 2, 1, false, true}));
    // A thickness of 0, here in z, is valid.
    EXPECT_TRUE(VQBoundingBox3DCheckValidity(box(0, 1, 0, 1, 1, 1)));
    // Each axis grows by 1e-5 of its own extent: 0.0001 for the 10 in x, 0.00002 for the 2 in z,
    // and nothing for the flat y.
    auto bigger = VQBoundingBox3DSlightlyBigger(box(0, 10, 5, 5, -1, 1));
    EXPECT_DOUBLE_EQ(bigger.xmin, -0.0001);
    EXPECT_DOUBLE_EQ(bigger.zmax, 1.00002);
    EXPECT_EQ(bigger.ymin, 5);
    expectBox(VQBoundingBox3DSlightlyBigger(empty), {0, 0, 0, 0, 0, 0}, false, true);
}

TEST_F(VQBoundingBox3DTest, PlainBoxes) {
    Box3D a = CreateBox3D(0, 1, 0, 1, 0, 1), e = CreateEmptyBox3D();
    // An empty plain box does not restrict the other one, but boxes that do not meet, here in z,
    // give the empty box.
    EXPECT_TRUE(Box3DAreEqual(CreateBox3DIntersection(e, a), a));
    EXPECT_TRUE(Box3DAreEqual(CreateBox3DIntersection(a, CreateBox3D(0, 1, 0, 1, 2, 3)), e));
    // The union is the smallest box around both, so y runs over 0..3 although neither box covers
    // the gap between 1 and 2.
    EXPECT_TRUE(Box3DAreEqual(CreateBox3DUnion(a, CreateBox3D(-1, 0.5, 2, 3, 0, 0)), CreateBox3D(-1, 1, 0, 3, 0, 1)));
    // The empty box has no effect on either side. Its zero limits must not be mixed in as if they
    // were real ones.
    EXPECT_TRUE(Box3DAreEqual(CreateBox3DUnion(e, a), a));
    EXPECT_TRUE(Box3DAreEqual(CreateBox3DUnion(a, e), a));
    // The inner box is flat in y and shares faces in x and z, and still counts as contained.
    // Reaching 1.1 in z is enough to fail.
    EXPECT_TRUE(Box3DContains(a, CreateBox3D(0, 1, 0.5, 0.5, 0, 1)));
    EXPECT_FALSE(Box3DContains(a, CreateBox3D(0, 1, 0.5, 0.5, 0, 1.1)));
}

}  // namespace

}  // namespace vq_bounding_box3_d_test_file
