// The structured mesh value type: range and flag bookkeeping, size checks,
// crops at the box's edges, value removal and the index operations.
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

// Holds no state of its own. The message checks such as expectNoMessage and expectMessages come
// from the PlaneTest base, so a test that provokes a message has to consume it before it ends with
// expectNoMessage.
class StructuredMesh2DTest : public plane_test::PlaneTest {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// x = 0, 1, .., m-1 and y = 0, 10, .., 10 (n-1), values i + 100 j.
StructuredMesh2D rectilinear(long m, long n) {
    // X has one entry per column and Y one per row, so the grid is given in its compact form. In
    // rectilinear(4, 3) the point (2, 1) lies at x = 2, y = 10 and has the value 102, so an
    // expected number can be read back as its pair of indices.
    MutableFloatArray X(m, 1, 1), Y(1, n, 1), V(m, n, 1);
    for (long i = 0; i < m; ++i) X(i) = float(i);
    for (long j = 0; j < n; ++j) Y(j) = float(10 * j);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) V(i, j) = float(i + 100 * j);
    return StructuredMesh2D(StructuredGrid2D(X, Y), V);
}

}  // namespace

TEST_F(StructuredMesh2DTest, RangeAndFlagFromTheUsableValues) {
    const StructuredGrid2D plain({0, 0}, 1, 1, 2, 2);
    // Flat index 3 is i + j m = 1 + 1 * 2, the corner (1, 1).
    const StructuredGrid2D masked({0, 0}, 1, 1, 2, 2, maskWithout(2, 2, {3}));
    const struct {
        StructuredGrid2D grid;
        std::vector<float> v;
        double lo, hi;
        bool flag;
    } cases[] = {
        {plain, {1, -2, 3, 0.5f}, -2, 3, false},
        {plain, {1, kNaN, kInf, 4}, 1, 4, true},
        {plain, {kNaN, kNaN, kNaN, kNaN}, kInf, -kInf, true},
        // The value at the masked-out point is left out of the range and marks the mesh.
        {masked, {1, 2, 3, 99}, 1, 3, true},
        {StructuredGrid2D({0, 0}, 1, 1, 2, 2, maskWith(2, 2, {})), {1, 2, 3, 4}, kInf, -kInf, true},
    };
    for (const auto& c : cases) {
        const StructuredMesh2D mesh(c.grid, floats(2, 2, c.v));
        // Exact comparison is fine here: the expected bounds are infinities or numbers that a
        // float holds exactly.
        EXPECT_EQ(mesh.valueRange().minR, c.lo);
        EXPECT_EQ(mesh.valueRange().maxR, c.hi);
        // Even with no usable value the range is the reversed pair (+inf, -inf) and not the empty
        // range. Only the mesh without points, checked in the size mismatch test, reports isEmpty.
        EXPECT_FALSE(mesh.valueRange().isEmpty);
        EXPECT_EQ(mesh.nonFiniteValues(), c.flag);
    }
    expectNoMessage();
}

TEST_F(StructuredMesh2DTest, GivenRangeAndFlagCodes) {
    const StructuredGrid2D masked({0, 0}, 1, 1, 2, 2, maskWithout(2, 2, {3}));
    // Wider than the values on purpose: a range computed from them would be 1..3 or 2..3, so
    // reading back -5..5 proves that the given range was kept.
    const VQBoundingRange r = VQBoundingRangeCreate(-5, 5);
    // A finite value outside the domain does not count here; a NaN inside does.
    EXPECT_FALSE(StructuredMesh2D(masked, floats(2, 2, {1, 2, 3, 99}), r, -1).nonFiniteValues());
    // The NaN sits at flat index 3, the masked-out point, so code -1 scans the values and still
    // finds nothing.
    EXPECT_FALSE(StructuredMesh2D(masked, floats(2, 2, {1, 2, 3, kNaN}), r, -1).nonFiniteValues());
    EXPECT_TRUE(StructuredMesh2D(masked, floats(2, 2, {1, kNaN, 3, 4}), r, -1).nonFiniteValues());
    // Code 1 sets the flag without regard to the values, which are all finite here.
    EXPECT_TRUE(StructuredMesh2D(masked, floats(2, 2, {1, 2, 3, 4}), r, 1).nonFiniteValues());
    // Code 0 clears the flag although the NaN is at point 0, inside the domain. The caller's word
    // wins over the data.
    const StructuredMesh2D cleared(masked, floats(2, 2, {kNaN, 2, 3, 4}), r, 0);
    EXPECT_FALSE(cleared.nonFiniteValues());
    EXPECT_EQ(cleared.valueRange().minR, -5);
    EXPECT_EQ(cleared.valueRange().maxR, 5);
}

TEST_F(StructuredMesh2DTest, SizeMismatchGivesTheEmptyMeshWithAMessage) {
    const StructuredGrid2D grid({0, 0}, 1, 1, 2, 3);
    // The array is 3 x 2 against a 2 x 3 grid. Both have six elements, so a check of the total
    // length alone would let it through; m and n have to agree one by one.
    EXPECT_TRUE(StructuredMesh2D(grid, floats(3, 2, {1, 2, 3, 4, 5, 6})).IsEmpty());
    expectMessages({"StructuredMesh2D(grid,array): grid and array don't match."});
    // Here m and n match and the third extent of 2 is what fails. The constructor that takes a
    // range reports with its own text, marked (1).
    EXPECT_TRUE(StructuredMesh2D(grid, MutableFloatArray(2, 3, 2), VQBoundingRangeCreate(0, 1), 0).IsEmpty());
    expectMessages({"StructuredMesh2D(grid,array): grid and array don't match (1)."});
    // Operations on a mesh without points have to give back an empty mesh, so callers can chain
    // them without testing first.
    const StructuredMesh2D empty;
    EXPECT_TRUE(empty.valueRange().isEmpty);
    EXPECT_TRUE(Crop(empty, CreateBox2D(0, 1, 0, 1)).IsEmpty());
    EXPECT_TRUE(Transpose(empty).IsEmpty());
    EXPECT_TRUE(Sparsify(empty, 0, 1, 0, 1).IsEmpty());
}

TEST_F(StructuredMesh2DTest, CropAtTheEdgesOfTheGridsBox) {
    const StructuredMesh2D mesh = rectilinear(4, 3);  // box x 0..3, y 0..20
    // The box itself: a copy (same serial), not a rebuilt grid.
    EXPECT_EQ(Crop(mesh, CreateBox2D(0, 3, 0, 20)).grid().serial(), mesh.grid().serial());
    // Touching at x = 3 only is not disjoint and keeps that column.
    const StructuredMesh2D edge = Crop(mesh, CreateBox2D(3, 5, -1, 30));
    // The box spans x 3..5, so of the columns 0..3 only the last one is left, and all three rows
    // lie within y -1..30.
    ASSERT_EQ(edge.m(), 1);
    ASSERT_EQ(edge.n(), 3);
    EXPECT_EQ(valuesOf(edge.values()), (std::vector<double>{3, 103, 203}));
    // iMin counts in the indices of the grid that was cropped: the single column at position 0 of
    // the result was column 3.
    EXPECT_EQ(edge.grid().iMin(), 3);
    EXPECT_TRUE(Crop(mesh, CreateBox2D(3.5, 5, -1, 30)).IsEmpty());
    // An inner box keeps a full rectangle: no mask, values cut alike, range recomputed.
    const StructuredMesh2D inner = Crop(mesh, CreateBox2D(0.5, 2.5, 5, 25));
    // Columns 1 and 2 lie within 0.5..2.5 and the rows at y = 10 and 20 within 5..25. The first
    // value kept is therefore 1 + 100 * 1 = 101.
    EXPECT_FALSE(inner.grid().HasDomain());
    EXPECT_EQ(valuesOf(inner.values()), (std::vector<double>{101, 102, 201, 202}));
    EXPECT_EQ(inner.valueRange().minR, 101);
    EXPECT_EQ(inner.grid().jMin(), 1);
}

TEST_F(StructuredMesh2DTest, CropOfACurvedGridWithAHoleKeepsAMask) {
    // Point (1, 1) leans far out, so the box takes the corner rectangle without it.
    const StructuredMesh2D mesh(StructuredGrid2D(floats(3, 2, {0, 1, 2, 0, 9, 2}), floats(3, 2, {0, 0, 0, 1, 1, 1})),
                                floats(3, 2, {1, 2, 3, 4, 5, 6}));
    // Point (1, 1) has x = 9 and is outside the box, but its row and column are still needed by
    // other points. The crop stays 3 x 2 and leaves out flat index 1 + 1 * 3 = 4 by a mask.
    const StructuredMesh2D cut = Crop(mesh, CreateBox2D(0, 2, 0, 1));
    ASSERT_EQ(cut.m(), 3);
    ASSERT_TRUE(cut.grid().HasDomain());
    EXPECT_EQ(valuesOf(cut.grid().mask()), (std::vector<double>{1, 1, 1, 1, 0, 1}));
    // The value 6 belongs to point (2, 1), which is still in use; the 5 at the masked point no
    // longer counts.
    EXPECT_EQ(cut.valueRange().maxR, 6);
    EXPECT_TRUE(cut.nonFiniteValues());  // the value left outside the domain
}

TEST_F(StructuredMesh2DTest, CropOutsideNeedsStrictContainmentForACopy) {
    const StructuredMesh2D mesh = rectilinear(5, 5);  // x 0..4, y 0..40
    // Every side of the box lies beyond the mesh, so the mesh comes back with its grid untouched,
    // as the equal serial shows.
    EXPECT_EQ(CropOutside(mesh, CreateBox2D(-1, 5, -1, 41)).grid().serial(), mesh.grid().serial());
    // The box touches the mesh's edges exactly. That is not strict containment, so the grid is
    // rebuilt with a new serial even though all five columns survive.
    const StructuredMesh2D same = CropOutside(mesh, CreateBox2D(0, 4, 0, 40));
    EXPECT_NE(same.grid().serial(), mesh.grid().serial());
    EXPECT_EQ(same.m(), 5);
    // A box over x 1.5..2.5 keeps the columns on both sides of it.
    const StructuredMesh2D part = CropOutside(mesh, CreateBox2D(1.5, 2.5, -1, 41));
    // Column 2 is inside the box, and columns 1 and 3 are its neighbours, which gives three
    // columns starting at index 1.
    EXPECT_EQ(part.m(), 3);
    EXPECT_EQ(part.grid().iMin(), 1);
    EXPECT_TRUE(CropOutside(mesh, CreateBox2D(10, 11, 0, 1)).IsEmpty());
}

TEST_F(StructuredMesh2DTest, RemoveValueMasksMatchesOnANewGrid) {
    const StructuredMesh2D mesh = rectilinear(3, 2);
    // The values are 0, 1, 2, 100, 101 and 102, so 7 matches none and no new grid is made.
    const StructuredMesh2D none = RemoveValue(mesh, 7);
    EXPECT_EQ(none.grid().serial(), mesh.grid().serial());
    // NaN equals nothing, itself included, so asking for its removal must leave the mesh alone as
    // well.
    EXPECT_EQ(RemoveValue(mesh, std::nan("")).grid().serial(), mesh.grid().serial());
    // Starting at column 1 drops column 0 and leaves the values 1, 2, 101, 102 with iMin at 1, so
    // the reset to 0 below can be seen.
    StructuredMesh2D cut = Sparsify(mesh, 1, 1, 0, 1);  // strides to be reset by the removal
    const StructuredMesh2D removed = RemoveValue(cut, 101);
    EXPECT_NE(removed.grid().serial(), cut.grid().serial());
    EXPECT_EQ(removed.grid().iMin(), 0);
    // The 101 is the third value in flat order, which puts the single 0 at index 2.
    EXPECT_EQ(valuesOf(removed.grid().mask()), (std::vector<double>{1, 1, 0, 1}));
    EXPECT_EQ(removed.valueRange().maxR, 102);
}

TEST_F(StructuredMesh2DTest, IndexOperations) {
    const StructuredMesh2D mesh = rectilinear(4, 3);
    EXPECT_TRUE(Sparsify(mesh, 0, 1, 0, 1) == mesh);
    // Start index 9 is past the last column, 3, so no point is left.
    EXPECT_TRUE(Sparsify(mesh, 9, 1, 0, 1).IsEmpty());
    const StructuredMesh2D sparse = Sparsify(mesh, 1, 2, 0, 2);
    // Columns 1 and 3 of rows 0 and 2 are kept: 1, 3, then 1 + 200 and 3 + 200.
    EXPECT_EQ(valuesOf(sparse.values()), (std::vector<double>{1, 3, 201, 203}));

    const StructuredMesh2D t = Transpose(mesh);
    ASSERT_EQ(t.m(), 3);
    ASSERT_EQ(t.n(), 4);
    EXPECT_NE(t.grid().serial(), mesh.grid().serial());
    EXPECT_EQ(t.grid().x(2, 1), 20.0f);  // the old y of j = 2
    EXPECT_EQ(t.grid().y(2, 1), 1.0f);   // the old x of i = 1
    // Entry (2, 1) of the transposed mesh is (1, 2) of the old one: 1 + 100 * 2 = 201.
    EXPECT_EQ(t.values()(2, 1), 201.0f);

    // The arguments run start, stride, last index, first for i and then for j: i takes 1 and 3, j
    // takes 0 and 1. The last index is included, so x(1, 0) is the old column 3.
    const StructuredGrid2D sub = RegionOfIndices(mesh.grid(), 1, 2, 3, 0, 1, 1);
    EXPECT_EQ(sub.m(), 2);
    EXPECT_EQ(sub.n(), 2);
    EXPECT_EQ(sub.x(1, 0), 3.0f);
    EXPECT_EQ(sub.iMin(), 1);
    EXPECT_EQ(sub.iStride(), 2);

    // Scaling comes before the shift: x = 3 becomes 2 * 3 + 1 = 7, and y = 20 becomes 0.5 * 20 + 2
    // = 12.
    const StructuredMesh2D moved = ScaleAndShift(mesh, {1, 2}, 2, 0.5);
    EXPECT_EQ(moved.grid().x(3, 0), 7.0f);
    EXPECT_EQ(moved.grid().y(0, 2), 12.0f);
    EXPECT_TRUE(FillXYGridArrays(mesh) == mesh);
}

TEST_F(StructuredMesh2DTest, MaskOutNonFiniteCoordinates) {
    const StructuredMesh2D finite = rectilinear(2, 2);
    // With nothing to mask the grid keeps its serial and gains no domain.
    EXPECT_EQ(MaskOutNanAndInfPoints(finite).grid().serial(), finite.grid().serial());
    // The NaN is the x of flat index 2, point (0, 1). Its value 3 is finite, so the coordinate
    // alone decides the masking.
    const StructuredMesh2D mesh(StructuredGrid2D(floats(2, 2, {0, 1, kNaN, 1}), floats(2, 2, {0, 0, 1, 1})),
                                floats(2, 2, {1, 2, 3, 4}));
    const StructuredMesh2D masked = MaskOutNanAndInfPoints(mesh);
    ASSERT_TRUE(masked.grid().HasDomain());
    EXPECT_EQ(valuesOf(masked.grid().mask()), (std::vector<double>{1, 1, 0, 1}));
}
