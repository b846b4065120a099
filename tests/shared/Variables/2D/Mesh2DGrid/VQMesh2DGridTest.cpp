/*
 * Checks a value type for a regular 2D grid: an origin, two steps, a size, an optional mask of
 * points and a window of minimum and stride into a parent array. The functions under test take a
 * grid and return another, so the tests chain them: construct, size with ChangeSize, attach a
 * mask, then cut, compare or transpose. A refused request shows both in the returned grid and in
 * the message the fixture then expects.
 */
#include "shared/Variables/2D/Mesh2DGrid/VQMesh2DGrid.h"

#include <cmath>
#include <vector>

#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_mesh2_d_grid_test_file {

namespace {

class VQMesh2DGridTest : public plane_test::PlaneTest {};

// The zeros are linear indices with the first index running fastest: in a 5 by 4 mask k = 1 is the
// point (1, 0). An empty list gives a mask with all points set.
MutableCharacterArray maskOf(long m, long n, const std::vector<long>& zeros) {
    MutableCharacterArray mask(m, n, 1);
    mask = 1;
    for (long k : zeros) mask(k) = 0;
    return mask;
}

// The window lists minimum before stride, i before j. The offsets are the extents of the parent
// array, which a cut leaves as they were.
void expectWindow(const VQMesh2DGrid& g, std::vector<int64_t> window, std::vector<int64_t> offsets) {
    EXPECT_EQ((std::vector<int64_t>{g.iMin(), g.iStride(), g.jMin(), g.jStride()}), window);
    EXPECT_EQ((std::vector<int64_t>{g.offsetStrideM(), g.offsetStrideN()}), offsets);
}

TEST_F(VQMesh2DGridTest, ZeroStepsBecomeOneOthersAreKept) {
    const VQMesh2DGrid a(1, 2, 0, 0.5);
    EXPECT_EQ(a.dx(), 1.0);
    EXPECT_EQ(a.dy(), 0.5);
    EXPECT_EQ(VQMesh2DGrid(0, 0, -1, 1).dx(), -1.0);
    // Only an exact zero is replaced by 1. NaN passes through, and isnan is needed because NaN
    // compares unequal even to itself.
    EXPECT_TRUE(std::isnan(VQMesh2DGrid(0, 0, NAN, 1).dx()));
}

TEST_F(VQMesh2DGridTest, ChangeSizeMakesItsOwnParentAndRefusesBadRequests) {
    const VQMesh2DGrid sized = ChangeSize(VQMesh2DGrid(1, 2, 0.5, 0.5), 4, 3);
    EXPECT_EQ(sized.m(), 4);
    EXPECT_EQ(sized.n(), 3);
    expectWindow(sized, {0, 1, 0, 1}, {4, 3});
    const VQMesh2DGrid unchanged = ChangeSize(sized, -1, 3);
    EXPECT_EQ(unchanged.m(), 4);
    expectMessages({"ChangeSize(VQMesh2DGrid) : One of the sizes is negative"});

    const VQMesh2DGrid masked = SetMask(sized, maskOf(4, 3, {0}));
    // A grid with a mask cannot be resized. The result is a default grid, so the origin 1 and step
    // 0.5 are lost as well.
    const VQMesh2DGrid lost = ChangeSize(masked, 2, 2);
    EXPECT_EQ(lost.m(), 0);
    EXPECT_EQ(lost.xzero(), 0.0);
    EXPECT_EQ(lost.dx(), 1.0);
    expectMessages({"ChangeSize(VQMesh2DGrid) : Domain already defined"});
}

TEST_F(VQMesh2DGridTest, SetMaskSizesAnUnsizedGridAndRefusesAnotherSize) {
    const VQMesh2DGrid g = SetMask(VQMesh2DGrid(0, 0, 1, 1), maskOf(5, 4, {3}));
    EXPECT_TRUE(g.domainIsDefined());
    EXPECT_EQ(g.m(), 5);
    expectWindow(g, {0, 1, 0, 1}, {5, 4});
    EXPECT_EQ(g.GetDomain().numberOfPoints(), 19);
    const VQMesh2DGrid bad = SetMask(g, maskOf(4, 5, {}));
    EXPECT_FALSE(bad.domainIsDefined());
    EXPECT_EQ(bad.m(), 0);
    expectMessages({"SetMask(VQMesh2DGrid,CharacterArray) : Incompatible size"});
}

TEST_F(VQMesh2DGridTest, RegionOfIndicesComposesTheWindow) {
    VQMesh2DGrid g = SetStrides(ChangeSize(VQMesh2DGrid(0, 0, 0.5, 1), 10, 8), 2, 3, 1, 2);
    // For i, first 1, stride 2 and last 8 select 1, 3, 5, 7, so m is 4; for j, 2 and 5 remain. The
    // new window builds on the old one: i starts at 2 + 3 * 1 = 5 with stride 3 * 2 = 6, j at 1 +
    // 2 * 2 = 5 with stride 2 * 3 = 6.
    const VQMesh2DGrid cut = RegionOfIndices(g, 1, 2, 8, 2, 3, 7);
    EXPECT_EQ(cut.m(), 4);
    EXPECT_EQ(cut.n(), 2);
    EXPECT_EQ(cut.xzero(), 0.5);
    EXPECT_EQ(cut.yzero(), 2.0);
    EXPECT_EQ(cut.dx(), 1.0);
    EXPECT_EQ(cut.dy(), 3.0);
    expectWindow(cut, {5, 6, 5, 6}, {10, 8});
    EXPECT_EQ(RegionOfIndices(g, 0, 3, 7, 0, 1, 7).m(), 3);  // points 0, 3, 6
    // A zero stride divides nothing.
    EXPECT_EQ(RegionOfIndices(g, 0, 0, 7, 0, 1, 7).m(), 0);
}

TEST_F(VQMesh2DGridTest, CutMasksAreDroppedWhenAllSet) {
    const VQMesh2DGrid g = SetMask(ChangeSize(VQMesh2DGrid(0, 0, 1, 1), 4, 4), maskOf(4, 4, {0}));
    // The only zero is at (0, 0). This cut starts at (1, 1) and sees nothing but ones, so its mask
    // is dropped.
    EXPECT_FALSE(RegionOfIndices(g, 1, 1, 3, 1, 1, 3).domainIsDefined());
    const VQMesh2DGrid kept = RegionOfIndices(g, 0, 1, 2, 0, 1, 2);
    ASSERT_TRUE(kept.domainIsDefined());
    EXPECT_EQ(kept.mask()(0), 0);
    const VQMesh2DGrid same = Sparsify(g, 0, 1, 0, 1);
    EXPECT_TRUE(same.domainIsDefined());
    EXPECT_TRUE(same.mask().SharesStorageWith(g.mask()));
}

TEST_F(VQMesh2DGridTest, EqualityIgnoresSizeCompatibilityDoesNot) {
    const VQMesh2DGrid a = ChangeSize(VQMesh2DGrid(0, 0, 1, 1), 3, 3);
    const VQMesh2DGrid b = ChangeSize(VQMesh2DGrid(0, 0, 1, 1), 4, 3);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(CompatibleGrids(a, b));
    // The origin may differ by rounding: with step 1 a shift of 0.5e-9 is accepted and 2e-9 is
    // not.
    EXPECT_TRUE(CompatibleGrids(a, ChangeSize(VQMesh2DGrid(0.5e-9, 0, 1, 1), 3, 3)));
    EXPECT_FALSE(CompatibleGrids(a, ChangeSize(VQMesh2DGrid(2e-9, 0, 1, 1), 3, 3)));
    EXPECT_TRUE(VQMesh2DGrid(NAN, 0, 1, 1) != VQMesh2DGrid(NAN, 0, 1, 1));
}

TEST_F(VQMesh2DGridTest, TransposeExchangesAxesAndMask) {
    const VQMesh2DGrid g = SetMask(ChangeSize(VQMesh2DGrid(1, 2, 0.5, 4), 5, 4), maskOf(5, 4, {1}));
    const VQMesh2DGrid t = Transpose(g);
    EXPECT_EQ(t.m(), 4);
    EXPECT_EQ(t.n(), 5);
    EXPECT_EQ(t.xzero(), 2.0);
    EXPECT_EQ(t.dx(), 4.0);
    expectWindow(t, {0, 1, 0, 1}, {4, 5});
    EXPECT_EQ(t.mask()(0, 1), 0);  // old (1, 0)
    // Sized by ChangeSize but given no mask, the grid transposes to size 0.
    EXPECT_EQ(Transpose(ChangeSize(VQMesh2DGrid(), 3, 2)).m(), 0);
}

TEST_F(VQMesh2DGridTest, IndexSpansTakeBoundsWithinTheTolerance) {
    struct Case {
        double low, high;
        int32_t first, last;
    } cases[] = {
        {0.4, 0.6, 1, 0},             // between two lines: nothing
        {1 - 5e-6, 3 + 5e-6, 1, 3},   // a bound just inside a line takes it
        {-INFINITY, INFINITY, 0, 9},  // infinite bounds reach the ends
        {-1e300, 1e300, 0, 9},        // far bounds convert without a report
    };
    for (const Case& c : cases) {
        // Lines lie at 0 to 9. An empty span has first greater than last: 0.4 rounds up to 1 and
        // 0.6 down to 0.
        const VQIndexSpan s = IndexSpanOfInterval(c.low, c.high, 0, 1, 10, 1e-5);
        EXPECT_EQ(s.first, c.first) << c.low;
        EXPECT_EQ(s.last, c.last) << c.high;
    }
    expectNoMessage();
}

TEST_F(VQMesh2DGridTest, ReciprocalSteps) {
    EXPECT_EQ(ReciprocalOfStep(0.25), 4);
    EXPECT_EQ(ReciprocalOfStep(1.0), 1);
    // 1 / 0.3 is not a whole number; 0 reports that no usable reciprocal exists, as for negative
    // and NaN steps.
    EXPECT_EQ(ReciprocalOfStep(0.3), 0);
    EXPECT_EQ(ReciprocalOfStep(-0.5), 0);
    EXPECT_EQ(ReciprocalOfStep(NAN), 0);
}

}  // namespace

}  // namespace vq_mesh2_d_grid_test_file
