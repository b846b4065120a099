// Structured grids: storage-form reduction, construction and its refusals,
// bounds and the non-finite flag, uniform steps, equality and derived grids.
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOperations.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace structured_grid2_d_test_file {

using namespace mesh_test;

namespace {

class StructuredGrid2DTest : public plane_test::PlaneTest {};

// Evaluates f at each (i, j), passed as doubles, and narrows the result to float. The array is m
// by n with i running first, so the flat index of a point is i + j * m, the numbering the mask
// helpers below use too.
template <class F>
MutableFloatArray grid(long m, long n, F f) {
    MutableFloatArray a(m, n, 1);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) a(i, j) = static_cast<float>(f(double(i), double(j)));
    return a;
}

// An m x 1 array is the short form of an X that depends on i alone; the 1 x n array of row is the
// short form of a Y that depends on j alone.
MutableFloatArray column(const std::vector<float>& v) { return floats(static_cast<long>(v.size()), 1, v); }
MutableFloatArray row(const std::vector<float>& v) { return floats(1, static_cast<long>(v.size()), v); }

// Compares exactly, so callers need bounds that float holds without rounding. It doesn't ask for
// min <= max, which lets a box from a negative step pass as well.
void expectBox(const Box2D& b, double xmin, double xmax, double ymin, double ymax) {
    EXPECT_EQ(b.isEmpty, 0);
    EXPECT_EQ(b.xmin, xmin);
    EXPECT_EQ(b.xmax, xmax);
    EXPECT_EQ(b.ymin, ymin);
    EXPECT_EQ(b.ymax, ymax);
}

}  // namespace

TEST_F(StructuredGrid2DTest, ConstructionReducesStorageForms) {
    // X varies with i only and Y with j only, so two 4 x 3 arrays shrink to 4 x 1 and 1 x 3
    // without losing a point.
    const StructuredGrid2D g(grid(4, 3, [](double i, double) { return i * 2; }),
                             grid(4, 3, [](double, double j) { return j - 1; }));
    EXPECT_EQ(g.X().m(), 4);
    EXPECT_EQ(g.X().n(), 1);
    EXPECT_EQ(g.Y().m(), 1);
    EXPECT_EQ(g.Y().n(), 3);
    EXPECT_EQ(g.offsetStride(), 4);
    EXPECT_NE(g.serial(), 0);
    expectBox(g.bbox(), 0, 6, -1, 1);
    EXPECT_EQ(g(3, 2).x, 6.0);
    EXPECT_EQ(g(3, 2).y, 1.0);
    // Seven stored floats of four bytes make 28, plus the fixed 72: 100 bytes. Unreduced arrays
    // would count 24 floats instead.
    EXPECT_EQ(g.MemoryUsed(), 4 * (4 + 3) + 72);

    // One NaN in a row of X keeps it whole (NaN equals nothing), and marks the grid.
    MutableFloatArray withNaN = grid(4, 3, [](double i, double) { return i; });
    withNaN(2, 1) = NAN;
    const StructuredGrid2D full(withNaN, row({0, 1, 2}));
    EXPECT_EQ(full.X().n(), 3);
    EXPECT_TRUE(full.nonFinite());
    // The NaN is skipped rather than spread: x = 2 still occurs in the other rows, and the largest
    // x is 3.
    expectBox(full.bbox(), 0, 3, 0, 2);
    expectNoMessage();
}

TEST_F(StructuredGrid2DTest, SizesThatDoNotFitAreRefused) {
    // One coordinate may come as a vector and the other as a full array, provided the vector's
    // length matches that side of the array.
    EXPECT_FALSE(StructuredGrid2D(column({0, 1, 2}), grid(3, 2, [](double, double j) { return j * j + 0.5 * j; })).IsEmpty());
    EXPECT_FALSE(StructuredGrid2D(grid(3, 2, [](double i, double j) { return i + j; }), row({0, 1})).IsEmpty());
    // Both arrays are full here and agree along i, but have 2 and 3 rows, so no common size
    // exists.
    const StructuredGrid2D bad(grid(3, 2, [](double i, double j) { return i + j; }),
                               grid(3, 3, [](double i, double j) { return i * j; }));
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_EQ(bad.bbox().isEmpty, 1);
    expectMessages({"StructuredGrid2D(X,Y): Incompatible dimensions."});

    const StructuredGrid2D badMask(column({0, 1, 2}), row({0, 1}), maskWithout(4, 2, {}));
    EXPECT_TRUE(badMask.IsEmpty());
    expectMessages({"StructuredGrid2D(X,Y,Mask): Incompatible mask."});
    // Passing an empty mask is not the same as passing none: the grid comes out empty, and no
    // message is reported.
    EXPECT_TRUE(StructuredGrid2D(column({0, 1, 2}), row({0, 1}), CharacterArray()).IsEmpty());
    expectNoMessage();
}

TEST_F(StructuredGrid2DTest, UniformConstruction) {
    // X becomes 1, 1.5, 2 and Y becomes 2, 1, each value being origin plus index times step.
    const StructuredGrid2D g({1, 2}, 0.5f, -1.0f, 3, 2);
    EXPECT_EQ(g.X()(2), 2.0f);
    EXPECT_EQ(g.Y()(1), 1.0f);
    expectBox(g.bbox(), 1, 2, 2, 1);  // a negative step is not reordered
    EXPECT_FALSE(g.nonFinite());
    // One zero size empties the whole grid, even though the other is 4, and the offset stride
    // drops to 0.
    const StructuredGrid2D none({0, 0}, 1, 1, 0, 4);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.offsetStride(), 0);
    // Only flat indices 1 and 2 stay in the domain, the points (1, 0) and (2, 0). The box covers
    // those alone, hence x from 1 to 2 and y fixed at 0.
    const StructuredGrid2D masked({0, 0}, 1, 1, 3, 2, maskWith(3, 2, {1, 2}));
    EXPECT_TRUE(masked.HasDomain());
    expectBox(masked.bbox(), 1, 2, 0, 0);
    EXPECT_TRUE(StructuredGrid2D({0, 0}, 1, 1, 3, 2, maskWith(3, 3, {1})).IsEmpty());
}

TEST_F(StructuredGrid2DTest, BoundsAndTheNonFiniteFlag) {
    // A NaN in a row-form Y marks the grid even when its row is out of the domain.
    const StructuredGrid2D rowNaN(column({0, 1, 2}), row({0, NAN, 2}), maskWithout(3, 3, {3, 4, 5}));
    // Cleared indices 3, 4 and 5 are exactly the row whose y is NaN, so the flag looks at the
    // coordinates and not at the domain.
    EXPECT_TRUE(rowNaN.nonFinite());
    expectBox(rowNaN.bbox(), 0, 2, 0, 2);
    // Nothing finite: an empty box.
    const StructuredGrid2D allNaN(column({NAN, NAN}), row({1, 2}));
    EXPECT_TRUE(allNaN.nonFinite());
    EXPECT_EQ(allNaN.bbox().isEmpty, 1);
    // A given box is kept; without a mask a flag of -1 scans, with one it counts as set.
    const Box2D box = CreateBox2D(-5, 5, -5, 5);
    const StructuredGrid2D kept(column({0, 1}), row({0, 1}), box, -1);
    // The points span only 0 to 1, which shows that the box was taken as given and not computed
    // again.
    expectBox(kept.bbox(), -5, 5, -5, 5);
    EXPECT_FALSE(kept.nonFinite());
    const StructuredGrid2D maskedKept(column({0, 1}), row({0, 1}), maskWithout(2, 2, {}), box, -1);
    EXPECT_TRUE(maskedKept.nonFinite());
}

TEST_F(StructuredGrid2DTest, UniformSteps) {
    const struct {
        // A step of 0 means "not uniform". It covers uneven spacing, a single point without an
        // interval, and also 3, 2, 1, which is even but falling.
        std::vector<float> x;
        float step;
    } cases[] = {{{0, 1, 2, 4}, 0}, {{0, 1, 2, 3}, 1}, {{3, 2, 1}, 0}, {{7}, 0}, {{0, 0.5f, 1.0f}, 0.5f}};
    for (const auto& c : cases) EXPECT_EQ(StructuredGrid2D(column(c.x), row({0, 1})).XVectorUniform(), c.step);
    EXPECT_EQ(StructuredGrid2D(column({0, 1}), row({0, 2, 4})).YVectorUniform(), 2.0f);
    const StructuredGrid2D sheared(grid(3, 2, [](double i, double j) { return i + j; }), row({0, 1}));
    EXPECT_EQ(sheared.XVectorUniform(), 0.0f);
}

TEST_F(StructuredGrid2DTest, EqualityByContentAndSerial) {
    const StructuredGrid2D a(column({0, 1, 2}), row({0, 1})), b(column({0, 1, 2}), row({0, 1}));
    // Each construction draws a new serial, so equal serials imply the same grid while different
    // ones say nothing about content; a copy keeps its serial.
    EXPECT_NE(a.serial(), b.serial());
    EXPECT_TRUE(a == b);
    const StructuredGrid2D masked(column({0, 1, 2}), row({0, 1}), maskWithout(3, 2, {}));
    // The mask clears no point, yet having a domain at all makes the grids differ.
    EXPECT_TRUE(a != masked);
    EXPECT_TRUE(a != StructuredGrid2D(column({0, 1, 3}), row({0, 1})));
    const StructuredGrid2D copy = a;
    EXPECT_EQ(copy.serial(), a.serial());
}

TEST_F(StructuredGrid2DTest, SparsifyComposesTheWindow) {
    const StructuredGrid2D g(grid(6, 7, [](double i, double) { return i; }), row({0, 1, 2, 3, 4, 5, 6}));
    // Keeps i = 1, 3, 5 and j = 0, 3, 6. The offset stride stays at 6, the width of the source,
    // although the result is only 3 wide.
    const StructuredGrid2D once = Sparsify(g, 1, 2, 0, 3);
    EXPECT_EQ((std::vector<long>{once.iMin(), once.jMin(), once.iStride(), once.jStride(), once.offsetStride()}),
              (std::vector<long>{1, 0, 2, 3, 6}));
    EXPECT_EQ(valuesOf(once.X()), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(valuesOf(once.Y()), (std::vector<double>{0, 3, 6}));
    EXPECT_TRUE(once.YIsRow());
    // Starts and strides are expressed in the first grid's indices: iMin = 1 + 1 * 2 = 3 and
    // iStride = 2 * 2 = 4, while jMin = 0 + 1 * 3 = 3 and jStride stays 3.
    const StructuredGrid2D twice = Sparsify(once, 1, 2, 1, 1);
    EXPECT_EQ((std::vector<long>{twice.iMin(), twice.jMin(), twice.iStride(), twice.jStride()}),
              (std::vector<long>{3, 3, 4, 3}));
}

TEST_F(StructuredGrid2DTest, ScalingAndTransformsKeepFormsWherePossible) {
    const StructuredGrid2D g(column({0, 1, 2}), row({0, 1}));
    EXPECT_EQ(ScaleAndShift(g, {0, 0}, 1, 1).serial(), g.serial());
    const StructuredGrid2D scaled = ScaleAndShift(g, {0, 0}, 1, 2);
    // X has neither shift nor scale, so its storage is shared and only Y is made anew.
    EXPECT_TRUE(scaled.X().SharesStorageWith(g.X()));
    EXPECT_EQ(valuesOf(scaled.Y()), (std::vector<double>{0, 2}));

    // The first three arguments give x' = 2x + 1, the last three y' = 3y. Without cross terms each
    // coordinate still depends on one index, so both short forms survive.
    const StructuredGrid2D stretched = Transform(g, CreateTransform2D(2, 0, 1, 0, 3, 0));
    EXPECT_TRUE(stretched.XIsColumn());
    EXPECT_TRUE(stretched.YIsRow());
    EXPECT_EQ(valuesOf(stretched.X()), (std::vector<double>{1, 3, 5}));
    // Here x' = -y and y' = x, so X varies with j and Y with i; neither fits its short form, and
    // both are stored in full.
    const StructuredGrid2D rotated = Transform(g, CreateTransform2D(0, -1, 0, 1, 0, 0));
    EXPECT_FALSE(rotated.XIsColumn());
    EXPECT_FALSE(rotated.YIsRow());
    EXPECT_EQ(rotated(2, 1).x, -1.0);  // (2, 1) turned by a quarter: (-1, 2)
    EXPECT_EQ(rotated(2, 1).y, 2.0);
    EXPECT_EQ(Transform(g, CreateIdentityTransform2D()).serial(), g.serial());
}

TEST_F(StructuredGrid2DTest, TransposeMaskOutAndNonFinitePoints) {
    const StructuredGrid2D g(column({0, 1, 2}), row({5, 6}), maskWithout(3, 2, {1}));
    const StructuredGrid2D t = Transpose(g);
    EXPECT_EQ(t.m(), 2);
    EXPECT_EQ(t.n(), 3);
    EXPECT_TRUE(t.XIsColumn());
    EXPECT_TRUE(t.YIsRow());
    // Transposing swaps the indices and the coordinates together: source point (2, 1) is (2, 6)
    // and arrives at (1, 2) as (6, 2). That double swap is what keeps X a column.
    EXPECT_EQ(t(1, 2).x, 6.0);
    EXPECT_EQ(t(1, 2).y, 2.0);
    EXPECT_EQ(t.mask()(0, 1), 0);  // point (1, 0) of the source

    const StructuredGrid2D further = MaskOut(g, maskWithout(3, 2, {5}));
    // Both masks apply: index 1 was already cleared in g, and index 5 is cleared by the argument.
    EXPECT_EQ(valuesOf(further.mask()), (std::vector<double>{1, 0, 1, 1, 1, 0}));

    EXPECT_EQ(MaskOutNanAndInfPoints(g).serial(), g.serial());
    const StructuredGrid2D holed(column({0, INFINITY, 2}), row({0, 1}));
    const StructuredGrid2D cleaned = MaskOutNanAndInfPoints(holed);
    // The infinite x belongs to i = 1 in both rows, so flat indices 1 and 4 are cleared. The
    // coordinates themselves stay as they are.
    EXPECT_EQ(valuesOf(cleaned.mask()), (std::vector<double>{1, 0, 1, 1, 0, 1}));
    EXPECT_TRUE(cleaned.X().SharesStorageWith(holed.X()));
}

TEST_F(StructuredGrid2DTest, FillXYGridArraysRebuildsWithTheSameForms) {
    StructuredGrid2D g(column({0, 1, 2}), row({0, 1}));
    g.SetStrides(4, 5, 2, 3, 40);
    const StructuredGrid2D filled = FillXYGridArrays(g);
    // The rebuilt grid equals the old one in content and carries its window over, but counts as a
    // new grid with its own serial.
    EXPECT_TRUE(filled == g);
    EXPECT_NE(filled.serial(), g.serial());
    EXPECT_EQ(filled.iMin(), 4);
    EXPECT_EQ(filled.offsetStride(), 40);
    // Asking for the full arrays expands the short forms to 3 x 2, while the grid goes on storing
    // them as vectors.
    EXPECT_EQ(g.FullXArray().n(), 2);
    EXPECT_EQ(g.FullYArray().m(), 3);
}

}  // namespace structured_grid2_d_test_file
