/*
 * Checks the operations that derive a new mesh from a given one: cutting, thinning, compacting,
 * masking by value, scaling, and building a mesh from values in domain order. The inputs are small
 * meshes whose values reveal their source node, so that a result shows which nodes were taken.
 * Along with the values the tests check the grid, the mask, the precision and whether storage is
 * shared, since the operations differ in these.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"

#include <cmath>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class Mesh2DOperationsTest : public plane_test::PlaneTest {};

// The value at a node is its own flat index, so on a mesh 10 wide the value 12 means node (2, 1).
Mesh2D indexMesh(long m, long n) {
    return Mesh2D(field(m, n, [m](double i, double j) { return i + j * m; }));
}

TEST_F(Mesh2DOperationsTest, RegionTakesBoundsWithinTheTolerance) {
    const Mesh2D mesh = indexMesh(10, 10);
    // Bounds that cover the whole mesh leave nothing to cut, so the result shares the storage of
    // the source.
    EXPECT_TRUE(Region(mesh, -1, 20, -1, 20).GetDoubleArray().SharesStorageWith(mesh.GetDoubleArray()));
    EXPECT_TRUE(Region(mesh, 2.2, 2.8, 0, 9).IsEmpty());
    // Both x bounds miss a node by 5e-5, within the tolerance, so columns 2 to 4 are kept.
    const Mesh2D cut = Region(mesh, 2 + 5e-5, 4 - 5e-5, 1, 2);
    EXPECT_EQ(cut.m(), 3);
    EXPECT_EQ(cut.n(), 2);
    EXPECT_EQ(cut.GetDoubleArray()(0, 0), 12.0);
    EXPECT_EQ(cut.grid().iMin(), 2);
    EXPECT_EQ(Region(mesh, 1e-12, 3, 0, 0).grid().xzero(), 1.0);  // the node at 0 is left out
    // An infinite lower bound sets no limit: columns 0 to 3 remain.
    EXPECT_EQ(Region(mesh, -INFINITY, 3, 0, 0).m(), 4);
}

TEST_F(Mesh2DOperationsTest, SparsifyAndRegionOfIndices) {
    // Columns start at 1 in steps of 2 and rows at 0 in steps of 3, giving columns 1, 3, 5 and
    // rows 0, 3, 6. Row 3 starts at 18, hence 19, 21, 23.
    const Mesh2D thin = Sparsify(indexMesh(6, 7), 1, 2, 0, 3);
    EXPECT_EQ(thin.m(), 3);
    EXPECT_EQ(thin.n(), 3);
    EXPECT_EQ(valuesOf(thin.GetDoubleArray()), (std::vector<double>{1, 3, 5, 19, 21, 23, 37, 39, 41}));
    EXPECT_TRUE(Sparsify(indexMesh(6, 7), 6, 1, 0, 1).IsEmpty());
    EXPECT_TRUE(Sparsify(Mesh2D(), 0, 1, 0, 1).IsEmpty());
    // The first call has its lower column bound 3 above the upper bound 2, the second has a column
    // step of 0; both give the empty mesh.
    EXPECT_TRUE(RegionOfIndices(indexMesh(6, 7), 3, 1, 2, 0, 1, 6).IsEmpty());
    EXPECT_TRUE(RegionOfIndices(indexMesh(6, 7), 0, 0, 5, 0, 1, 6).IsEmpty());
}

TEST_F(Mesh2DOperationsTest, CompactCutsToTheDomainBox) {
    Mesh2D mesh = indexMesh(10, 10);
    mesh.SetGridInfo(1, 2, 3, 4);
    std::vector<long> set;
    // The set nodes fill columns 2 to 4 and rows 5 to 8 except for the corner (2, 5), so the 3 x 4
    // box still needs a mask.
    for (long j = 5; j <= 8; ++j)
        for (long i = 2; i <= 4; ++i)
            if (!(i == 2 && j == 5)) set.push_back(i + 10 * j);
    mesh.SetMask(maskWith(10, 10, set));
    const Mesh2D c = Compact(mesh);
    EXPECT_EQ(c.m(), 3);
    EXPECT_EQ(c.n(), 4);
    EXPECT_EQ(c.grid().xzero(), 2.0);
    EXPECT_EQ(c.grid().yzero(), 5.0);
    // The index info follows the cut: two columns at stride 2 take iMin from 1 to 5, and five rows
    // at stride 4 take jMin from 3 to 23.
    EXPECT_EQ(c.grid().iMin(), 1 + 2 * 2);
    EXPECT_EQ(c.grid().jMin(), 3 + 5 * 4);
    EXPECT_TRUE(c.grid().domainIsDefined());
    // With the corner set the domain fills its box, and the compacted mesh needs no mask.
    set.push_back(2 + 50);
    mesh.SetMask(maskWith(10, 10, set));
    EXPECT_FALSE(Compact(mesh).grid().domainIsDefined());
}

TEST_F(Mesh2DOperationsTest, ValueRemovalAndTruncation) {
    const Mesh2D mesh(doubles(4, 1, {0, 5, 10, 11}));
    // The bounds 0 and 10 are removed here, and also by RemoveValuesInsideInterval below. In this
    // float result the removed nodes hold 0.
    const Mesh2D outside = RemoveValuesOutsideInterval(mesh, 0, 10);
    EXPECT_TRUE(outside.FloatPrecision());
    EXPECT_EQ(valuesOf(outside.grid().mask()), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(valuesOf(outside.GetFloatArray()), (std::vector<double>{0, 5, 0, 0}));
    EXPECT_EQ(valuesOf(RemoveValuesInsideInterval(mesh, 0, 10).grid().mask()), (std::vector<double>{0, 0, 0, 1}));

    const Mesh2D zeros(doubles(4, 1, {0, 1, 0, 2}));
    EXPECT_EQ(valuesOf(RemoveValue(zeros, 0).grid().mask()), (std::vector<double>{0, 1, 0, 1}));
    // A value that does not occur creates no mask.
    EXPECT_FALSE(RemoveValue(zeros, 7).grid().domainIsDefined());
    EXPECT_TRUE(RemoveValue(zeros, 0).GetDoubleArray().SharesStorageWith(zeros.GetDoubleArray()));

    Mesh2D masked(doubles(4, 1, {-2, 0.5, 3, NAN}));
    masked.SetMask(maskWithout(4, 1, {0}));
    // Clamping also reaches the masked node, where -2 becomes 0, while the NaN passes through and
    // the mask stays as it was.
    const Mesh2D t = TruncateValuesOutside(masked, 0, 1);
    const std::vector<double> v = valuesOf(t.GetDoubleArray());
    // The NaN is left out of the list comparison, because it would be unequal even to itself.
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 3), (std::vector<double>{0, 0.5, 1}));
    EXPECT_TRUE(std::isnan(v[3]));
    EXPECT_EQ(valuesOf(t.grid().mask()), (std::vector<double>{0, 1, 1, 1}));

    EXPECT_EQ(RemoveValues(zeros, DoubleArray()).m(), 4);
    expectMessages({"Haven't implemented RemoveValues(Mesh2D,DoubleArray) yet."});
}

TEST_F(Mesh2DOperationsTest, MaskingNonFiniteValues) {
    Mesh2D mesh(doubles(3, 1, {1, NAN, 2}));
    EXPECT_EQ(valuesOf(MaskOutNanAndInfPoints(mesh).grid().mask()), (std::vector<double>{1, 0, 1}));
    mesh.SetMask(maskWithout(3, 1, {1}));
    EXPECT_EQ(valuesOf(MaskOutNanAndInfPoints(mesh).grid().mask()), (std::vector<double>{1, 0, 1}));
}

TEST_F(Mesh2DOperationsTest, ScaleAndShiftOfValuesAndGrid) {
    Mesh2D mesh(doubles(2, 1, {1, 2}));
    mesh.SetGrid(1, 1, 2, 2);
    const Mesh2D v = ScaleAndShift(mesh, 3.0, 1.0);
    EXPECT_TRUE(v.FloatPrecision());
    EXPECT_EQ(valuesOf(v.GetFloatArray()), (std::vector<double>{4, 7}));
    EXPECT_EQ(v.grid().dx(), 2.0);
    // This overload changes the grid and not the values: x goes from 1 to 2 * 1 + 1 = 3.
    const Mesh2D g = ScaleAndShift(mesh, _Point2D{1, 0}, 2, 0);
    EXPECT_EQ(g.grid().xzero(), 3.0);
    EXPECT_EQ(g.grid().dy(), 1.0);  // a step that becomes 0 is stored as 1
}

TEST_F(Mesh2DOperationsTest, MeshFromValuesInDomainOrder) {
    const MeshDomain domain = MeshDomain::CreateFromIntervals(intervals({7, 9}), 5, 3, 1);
    // The three values go to flat indices 7 to 9, and the remaining nodes get 0. Four values for
    // three domain nodes are refused below.
    const Mesh2D mesh = CreateMesh2D(doubles(3, 1, {7, 8, 9}), domain);
    EXPECT_EQ(valuesOf(mesh.GetDoubleArray()), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mesh.GetDomain(), domain);
    EXPECT_TRUE(CreateMesh2D(doubles(4, 1, {1, 2, 3, 4}), domain).IsEmpty());
    expectMessages({"Debug: Creating Mesh: Incompatible domain."});
}

}  // namespace
