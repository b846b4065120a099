/*
 * Checks bands, meshes that store values only for the nodes of a domain, through building,
 * conversion, cropping, grid changes and value filtering. Most tests start from the three-node row
 * made by rowBand and compare the stored values and the grid origin after one operation. Refused
 * input is checked twice over, by the fallback result and by the logged message.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"

#include <cmath>

#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class Mesh2DBandTest : public plane_test::PlaneTest {};

// Nodes 2..4 of row 1 of a 5 x 3 grid holding 7, 8, 9.
Mesh2DBand rowBand() {
    // The interval holds flat node indices, both ends included: 7 = 2 + 5·1 and 9 = 4 + 5·1.
    return Mesh2DBand(doubles(3, 1, {7, 8, 9}), MeshDomain::CreateFromIntervals(intervals({7, 9}), 5, 3, 1));
}

TEST_F(Mesh2DBandTest, EmptyAndRefusedBands) {
    const Mesh2DBand empty;
    EXPECT_FALSE(empty.DoublePrecision() || empty.FloatPrecision());
    EXPECT_TRUE(empty.GetFloatArray().IsEmpty());
    EXPECT_TRUE(empty.ConvertToFullMesh().IsEmpty());
    // Ten values cannot fill the nine nodes of a 3 x 3 domain, so the band comes out empty yet
    // still reports a stride of 3.
    const Mesh2DBand refused(floats(10, 1, std::vector<float>(10, 1)), FullDomain(3, 3));
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_EQ(refused.offsetStrideM(), 3);
    expectMessages({"When creating Mesh2DBand: Array and domain not compatible."});
}

TEST_F(Mesh2DBandTest, ConvertsToAMaskedWholeMesh) {
    const Mesh2D mesh = rowBand().ConvertToFullMesh();
    EXPECT_EQ(valuesOf(mesh.GetDoubleArray()), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(valuesOf(mesh.grid().mask()), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0}));
    // Extracting drops the masked nodes, so the round trip returns the three original values
    // without the zero filler.
    EXPECT_EQ(valuesOf(ExtractMeshBand(mesh).GetDoubleArray()), (std::vector<double>{7, 8, 9}));
}

// The node count is formed in 64 bits: 65536 x 65537 is 65536 in 32 bits,
// which passed the limit and went on to allocate the whole grid.
TEST_F(Mesh2DBandTest, TheFourMillionLimitIsTestedIn64Bits) {
    const char* limit = "Debug: Right now can't convert a mesh with more than 4 million entries.";
    // Exactly 4,000,000 nodes still convert; one more row makes 4,002,000 and is refused.
    EXPECT_EQ(Mesh2DBand(2000, 2000).ConvertToFullMesh().m(), 2000);
    expectNoMessage();
    EXPECT_TRUE(Mesh2DBand(2000, 2001).ConvertToFullMesh().IsEmpty());
    expectMessages({limit});
    EXPECT_TRUE(Mesh2DBand(65536, 65537).ConvertToFullMesh().IsEmpty());
    expectMessages({limit});
}

TEST_F(Mesh2DBandTest, RegionAndCompact) {
    const Mesh2DBand band = rowBand();
    // A region that covers the whole band reuses its array instead of copying.
    EXPECT_TRUE(Region(band, -1, 10, -1, 10).GetDoubleArray().SharesStorageWith(band.GetDoubleArray()));
    // No node has an x between 2.2 and 2.8, so nothing is left.
    EXPECT_TRUE(Region(band, 2.2, 2.8, 0, 2).IsEmpty());
    const Mesh2DBand part = Region(band, 3 - 5e-6, 10, 1, 1 + 5e-6);
    EXPECT_EQ(valuesOf(part.GetDoubleArray()), (std::vector<double>{8, 9}));
    EXPECT_EQ(part.m(), 2);
    EXPECT_EQ(part.xzero(), 3.0);

    std::vector<int> runs;
    // Columns 3 to 7 of rows 2 to 5, for example 43 to 47 in row 2: 4 runs of 5 nodes match the 20
    // values.
    for (int j = 2; j <= 5; ++j) runs.insert(runs.end(), {3 + 20 * j, 7 + 20 * j});
    Mesh2DBand wide(floats(20, 1, std::vector<float>(20, 1)),
                    MeshDomain::CreateFromIntervals(intervals(runs), 20, 10, 1));
    wide.SetGridInfo(1, 2, 0, 3);
    const Mesh2DBand c = Compact(wide);
    EXPECT_EQ(c.m(), 5);
    EXPECT_EQ(c.n(), 4);
    EXPECT_EQ(c.xzero(), 3.0);
    // Trimmed columns and rows move the offsets by whole strides: 3 columns at stride 2 and 2 rows
    // at stride 3.
    EXPECT_EQ(c.iMin(), 1 + 3 * 2);
    EXPECT_EQ(c.jMin(), 2 * 3);
    EXPECT_EQ(c.domain().numberOfPoints(), 20);
}

TEST_F(Mesh2DBandTest, GridSettersAndTruncation) {
    Mesh2DBand band = rowBand();
    band.SetGrid(0, 0, 0, -1);
    EXPECT_EQ(band.dx(), 1.0);
    EXPECT_EQ(band.dy(), 1.0);
    band.SetGridInfo(1, 0, 1, 1);
    // A zero stride rejects the whole call, so the offset of 1 passed with it is not taken over
    // either.
    EXPECT_EQ(band.iMin(), 0);
    expectMessages({"Mesh2DBand : Setting the grid: One of the grid dimensions is <= 0.0, defaulting to 1.0",
                    "Mesh2DBand::SetGridInfo: Strides have to be !=0"});
    EXPECT_EQ(ScaleAndShift(band, _Point2D{0, 0}, -1, 1).dx(), 1.0);
    expectMessages({"Mesh2DBand : Setting the grid: One of the grid dimensions is <= 0.0, defaulting to 1.0"});

    // Values are clamped to the nearer bound, while NaN passes through and needs isnan because it
    // never compares equal.
    const Mesh2DBand t = TruncateValuesOutside(Mesh2DBand(doubles(4, 1, {-2, 0.5, 3, NAN}), FullDomain(4, 1)), 0, 1);
    const std::vector<double> v = valuesOf(t.GetDoubleArray());
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 3), (std::vector<double>{0, 0.5, 1}));
    EXPECT_TRUE(std::isnan(v[3]));
}

TEST_F(Mesh2DBandTest, CoordinatesAndRemoval) {
    Mesh2DBand band = rowBand();
    band.SetGrid(1, 2, 0.5, 0.25);
    // Coordinates are origin plus index times spacing: x = 1 + 0.5·2 = 2 for the first node, y = 2
    // + 0.25·1 = 2.25 for all three.
    EXPECT_EQ(valuesOf(XCoordinates(band)), (std::vector<double>{2, 2.5, 3}));
    EXPECT_EQ(valuesOf(YCoordinates(band)), (std::vector<double>{2.25, 2.25, 2.25}));
    EXPECT_TRUE(Mesh2DBand(doubles(2, 1, {1, NAN}), FullDomain(2, 1)).RemoveNanAndInfNumbers().IsEmpty());
    expectMessages({"Mesh2DBand::RemoveNanAndInfNumbers: Not implemented for this case."});

    Mesh2DBand kept;
    const Mesh2D mesh(doubles(4, 1, {0, 5, 10, 11}));
    // The bounds themselves are removed too: 0 and 10 go along with 11.
    EXPECT_TRUE(RemoveValuesOutsideInterval(mesh, 0, 10, kept));
    EXPECT_EQ(valuesOf(kept.GetDoubleArray()), (std::vector<double>{5}));
    // No value lies in [20, 30], so the call returns false and kept still has its one node from
    // before.
    EXPECT_FALSE(RemoveValuesInsideInterval(mesh, 20, 30, kept));
    EXPECT_EQ(kept.domain().numberOfPoints(), 1);
}

}  // namespace
