// The triangle mesh container: rasterising with its tolerance and fringe,
// the data-file entries in both layouts with their format errors, and the
// shared grid portion.
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

using Container = VQContainerTriangularMesh2D;

// Keeps a storage of its own per test. Readers for both the grid and the mesh are registered,
// since a mesh is stored together with its grid.
class VQContainerTriangularMesh2DTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerTriangularGrid2D::registerReader();
        Container::registerReader();
    }
    Container::Ptr read(const std::string& name) {
        return std::dynamic_pointer_cast<Container>(storage.readContainerOfType("TriangularMesh2D", name));
    }
    // Writes a bare value array, so that a test can pair a stored grid with values of a chosen
    // shape.
    void putDoubles(const std::string& name, const DoubleArray& a) {
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(a), name);
    }
    VQMemoryStorage storage;
};

// Builds a mesh of a single triangle; z holds one value per corner in the order a, b, c, and must
// have three entries.
VQTriangularMesh2D triangle(_Point2D a, _Point2D b, _Point2D c, const std::vector<double>& z) {
    ArrayOf<_Point2D> points(3);
    points.Pointer()[0] = a, points.Pointer()[1] = b, points.Pointer()[2] = c;
    MutableIntArray corners(3, 1, 1);
    corners(0) = 0, corners(1) = 1, corners(2) = 2;
    return VQTriangularMesh2D(VQTriangularGrid2D(points, corners), doubles(3, 1, z));
}

// A lattice of side x side points, two triangles a cell, values x + 2 y.
VQTriangularMesh2D lattice(int side) {
    // Point (i, j) has the index i + j * side, and the values are appended in that same order. The
    // corner indices below and the lookup of 5 + 7 * 40 in the thread test rely on it.
    ArrayOf<_Point2D> points(side * side);
    std::vector<double> z;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            points.Pointer()[i + j * side] = _Point2D{double(i), double(j)};
            z.push_back(i + 2.0 * j);
        }
    // There are (side - 1) squared cells with two triangles each: side 40 gives 1521 cells and
    // 3042 triangles.
    MutableIntArray corners(3, 2 * (side - 1) * (side - 1), 1);
    int* c = corners.Pointer();
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // p, q, r and t are the lower left, lower right, upper left and upper right points of
            // a cell. For side 40 the first cell gives the triangles 0, 1, 41 and 0, 41, 40, both
            // counterclockwise and sharing the diagonal from p to t.
            const int p = i + j * side, q = p + 1, r = p + side, t = r + 1;
            for (int k : {p, q, t, p, t, r}) *c++ = k;
        }
    return VQTriangularMesh2D(VQTriangularGrid2D(points, corners), doubles(side * side, 1, z));
}

std::shared_ptr<VQContainerMesh2DGrid> unitGrid(long m, long n) {
    return VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 1, 1, m, n);
}

}  // namespace

TEST_F(VQContainerTriangularMesh2DTest, RasterisingCoversWithATolerance) {
    // Node (2, 2) lies on the long side when s = 4; just outside it otherwise.
    for (const auto& [excess, covered] : {std::pair{0.0, true}, {1e-6, true}, {1e-4, false}}) {
        // The weights of the second and third corners at (2, 2) add up to 2/s + 2/s = 1 + excess,
        // so excess is how far the node lies past the long side in units of the weights. The cases
        // place the tolerance between 1e-6 and 1e-4.
        const double s = 4 / (1 + excess);
        const auto mesh = Container::createWithObject(triangle({0, 0}, {s, 0}, {0, s}, {1, 5, 9}));
        const auto grid = mesh->interpolateOntoGrid(unitGrid(5, 5));
        ASSERT_TRUE(grid);
        const Mesh2D m = grid->mesh2D();
        // The mask is indexed with x running fastest: column 2 of row 2 on a grid five wide is
        // entry 12.
        EXPECT_EQ(m.grid().mask()(2 + 2 * 5) != 0, covered) << excess;
        EXPECT_EQ(m.GetDoubleArray()(0, 0), 1);  // a node on a corner takes its value
        if (covered) {
            // Linear interpolation from the corner value 1 with the rises 5 - 1 = 4 and 9 - 1 = 8.
            // For s = 4 this is 1 + 2 + 4 = 7.
            EXPECT_NEAR(m.GetDoubleArray()(2, 2), 1 + 2 / s * 4 + 2 / s * 8, 1e-9);
        }
    }
}

TEST_F(VQContainerTriangularMesh2DTest, ANodeOnACornerIsCoveredWhenItsGridUnitsRoundBelow) {
    // 625 / (625 / 1999) is 1998.9999999999998: the corner (625, 0) must still reach node 1999.
    const auto mesh = Container::createWithObject(triangle({0, 0}, {625, 0}, {0, 1}, {1, 5, 9}));
    // The grid has 2000 columns and 2 rows, so column 1999 is the last one. Rounding the corner's
    // column down without a tolerance would stop at 1998 and leave its node uncovered.
    const auto grid = mesh->interpolateOntoGrid(
        VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 625.0 / 1999, 1, 2000, 2));
    ASSERT_TRUE(grid);
    const Mesh2D m = grid->mesh2D();
    // Entry 1999 is the end of row 0, entry 2000 the start of row 1 and entry 3999 the end of row
    // 1.
    EXPECT_NE(m.grid().mask()(1999), 0);
    EXPECT_NEAR(m.GetDoubleArray()(1999, 0), 5, 1e-9);
    EXPECT_NE(m.grid().mask()(2000), 0);  // the corner (0, 1), no rounding there
    EXPECT_EQ(m.grid().mask()(3999), 0);  // (625, 1) is far outside
}

TEST_F(VQContainerTriangularMesh2DTest, SamplesCarryAFringeAndZeroesBeyond) {
    // Value 1 + 2 (x - 2) + 3 (y - 2) over the triangle (2, 2), (3, 2), (2, 3).
    const auto mesh = Container::createWithObject(triangle({2, 2}, {3, 2}, {2, 3}, {1, 3, 4}));
    // The same triangle is rasterised by both routes: the sample is a plain rectangle without a
    // domain, the other result carries a mask.
    const auto sample = mesh->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 6, 6);
    const auto onGrid = mesh->interpolateOntoGrid(unitGrid(6, 6));
    ASSERT_TRUE(sample && onGrid);
    EXPECT_FALSE(sample->domainIsDefined());
    const DoubleArray s = sample->mesh2D().GetDoubleArray(), g = onGrid->mesh2D().GetDoubleArray();
    const CharacterArray mask = onGrid->mesh2D().grid().mask();
    // On the corners the formula gives the corner values: 1 + 2 = 3 at (3, 2) and 1 + 3 = 4 at (2,
    // 3).
    EXPECT_EQ(s(3, 2), 3);
    EXPECT_EQ(s(2, 3), 4);
    // (1, 1) is next to the covered (2, 2) only; (4, 4) next to none.
    EXPECT_EQ(s(1, 1), 1);
    // The formula would give 1 - 2 - 3 = -4 at (1, 1), so the 1 found there is taken from the
    // covered neighbour and not extrapolated.
    EXPECT_EQ(s(4, 4), 0);
    EXPECT_EQ(s(0, 0), 0);
    // The values agree at all 36 nodes, fringe included; what sets the two results apart is the
    // mask.
    for (long k = 0; k < 36; ++k) EXPECT_EQ(s(k), g(k)) << k;
    // (1, 1) holds a fringe value but stays masked out, while (2, 2) is covered.
    EXPECT_EQ(mask(1 + 6), 0);
    EXPECT_EQ(mask(2 + 2 * 6), 1);
    // A size of 0 gives an empty container when sampling, but null when interpolating onto a grid.
    EXPECT_TRUE(mesh->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 0, 6)->isEmpty());
    EXPECT_EQ(mesh->interpolateOntoGrid(unitGrid(0, 6)), nullptr);
}

TEST_F(VQContainerTriangularMesh2DTest, ThreadsOnCopiesShareOneComputationOfTheGridsLazyData) {
    // What one thread alone computes on an equal grid of its own.
    const VQTriangularMesh2D alone = lattice(40);
    const std::vector<double> next = valuesOf(alone.grid().NextTriangles());
    const std::vector<Segment> outline = sortedSegments(alone.grid().DomainPath());
    const long wires = alone.grid().WireFrame().Segments().n();
    const double sampled = alone.values()(5 + 7 * 40);

    const auto mesh = Container::createWithObject(lattice(40));
    // Stop here if the neighbours are already known, as the threads would then have nothing to
    // compete for.
    ASSERT_FALSE(mesh->meshReference().grid().NextTrianglesDefined());
    constexpr int kThreads = 8;
    // The result vectors get their full size before any thread starts, and a thread writes just to
    // its own slot k. So they need no lock and are not reallocated during the run.
    std::vector<std::vector<double>> nextSeen(kThreads);
    std::vector<std::vector<Segment>> outlineSeen(kThreads);
    std::vector<long> wiresSeen(kThreads), found(kThreads);
    std::vector<double> sampleSeen(kThreads);
    std::vector<std::thread> threads;
    // k is captured by value because the loop changes it while earlier threads are still running.
    for (int k = 0; k < kThreads; ++k)
        threads.emplace_back([&, k] {
            // Each thread through its own copy or through the container, in a different order.
            const VQTriangularGrid2D copy = mesh->triMesh().grid();
            // Odd threads ask for the outline before the neighbours, even ones after, so the two
            // computations can overlap.
            if (k % 2) outlineSeen[k] = sortedSegments(mesh->domainCroppingPath()->path2D());
            const IntArray n = copy.NextTriangles();
            nextSeen[k] = valuesOf(n);
            if (k % 2 == 0) outlineSeen[k] = sortedSegments(copy.DomainPath());
            wiresSeen[k] = copy.WireFrame().Segments().n();
            // The thread number serves as the start triangle, so the searches set out from
            // different places. The point lies inside a triangle, above its cell's diagonal since
            // 0.5 > 0.25, and not on a shared side.
            found[k] = copy.FindTriangleContainingPoint({20.25, 30.5}, k, n);
            const auto raster = mesh->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 40, 40);
            // A missing raster is recorded as -1, which cannot match the expected 5 + 2 * 7 = 19,
            // so the failure shows up in the checks after the join.
            sampleSeen[k] = raster ? raster->mesh2D().GetDoubleArray()(5, 7) : -1;
        });
    // The slots may be read once the threads have been joined, not before.
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < kThreads; ++k) {
        EXPECT_EQ(nextSeen[k], next) << k;
        EXPECT_EQ(outlineSeen[k], outline) << k;
        EXPECT_EQ(wiresSeen[k], wires) << k;
        // The triangle found is tested for holding the point, not compared with a fixed index.
        EXPECT_TRUE(mesh->meshReference().grid().Contains(found[k], {20.25, 30.5})) << k;
        EXPECT_EQ(sampleSeen[k], sampled) << k;
    }
    // The threads worked partly on copies, yet the results are present in the container's own
    // grid.
    EXPECT_TRUE(mesh->meshReference().grid().NextTrianglesDefined());
    EXPECT_TRUE(mesh->meshReference().grid().DomainPathDefinied());
}

TEST_F(VQContainerTriangularMesh2DTest, DataFileLayouts) {
    const auto mesh = Container::createWithObject(triangle({0, 0}, {1, 0}, {0, 1}, {1, 2, 3}));
    // The mesh has no number of its own: it answers with the serial of its grid, so meshes on the
    // same grid share it.
    EXPECT_EQ(mesh->serialNumber(), mesh->meshReference().grid().serial());
    mesh->saveIntoFile(storage, "T");
    const auto back = read("T");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*mesh));
    EXPECT_EQ(Container::descriptionForInFile("T", storage), "1 Triangles, 3 vertices");
    // The older form: grid under N_gr, values under N.
    Container::createWithObject(triangle({0, 0}, {1, 0}, {0, 1}, {0, 0, 0}))->grid()->saveIntoFile(storage, "O_gr");
    // The mesh saved above supplies its grid alone, so the values 7, 8, 9 can come from no entry
    // but "O".
    putDoubles("O", doubles(3, 1, {7, 8, 9}));
    const auto old = read("O");
    ASSERT_TRUE(old);
    EXPECT_EQ(valuesOf(old->meshReference().values()), (std::vector<double>{7, 8, 9}));
    expectNoMessage();

    // Unlike for a grid, a name with nothing stored sends a message here, as the values are looked
    // for under "Missing_V".
    EXPECT_TRUE(read("Missing")->isEmpty());
    EXPECT_EQ(plane_test::longText("Format error for 2D Triangular Mesh"), "Need to save the value array as \"Missing_V\"");
    expectMessages({"Format error for 2D Triangular Mesh"});
    mesh->grid()->saveIntoFile(storage, "Row");
    // Three numbers for three points, but laid out as one row; the values have to be a column with
    // one row per point.
    putDoubles("Row_V", doubles(1, 3, {1, 2, 3}));
    EXPECT_TRUE(read("Row")->isEmpty());
    EXPECT_EQ(plane_test::longText("Format error for 2D Triangular Mesh"),
              "The value array \"Row_V\" needs to have the same number of points as the grid (3).");
    expectMessages({"Format error for 2D Triangular Mesh"});
}

TEST_F(VQContainerTriangularMesh2DTest, SharedGridAndReceiverAnswers) {
    const auto mesh = Container::createWithObject(triangle({0, 0}, {1, 0}, {0, 1}, {1, 2, 3}));
    // If the value does not occur, or none is given, the same container is returned and no copy is
    // made.
    EXPECT_EQ(mesh->removeValue(VQNumber::real(7)), mesh);
    EXPECT_EQ(mesh->removeValue(std::nullopt), mesh);
    // The value 2 sits on one corner of the only triangle, and without that corner nothing is
    // left.
    EXPECT_TRUE(mesh->removeValue(VQNumber::real(2))->isEmpty());
    EXPECT_EQ(mesh->overwriteSharedPortion(mesh->sharedPortion()), mesh);
    // The other grid also has three points, so the mesh's three values fit it one to one.
    const auto other = Container::createWithObject(triangle({5, 5}, {6, 5}, {5, 6}, {0, 0, 0}))->grid();
    const auto moved = std::dynamic_pointer_cast<Container>(mesh->overwriteSharedPortion(other));
    ASSERT_TRUE(moved);
    // The result takes the other grid, serial included, and keeps its own values; the zeros that
    // came with the other triangle are not used.
    EXPECT_EQ(moved->serialNumber(), other->serialNumber());
    EXPECT_EQ(valuesOf(moved->meshReference().values()), (std::vector<double>{1, 2, 3}));
    const VQBoundingRange r = mesh->valueRange();
    EXPECT_EQ(r.minR, 1);
    EXPECT_EQ(r.maxR, 3);
    // Values that are all NaN have no range, which couldBeFound reports.
    EXPECT_FALSE(Container::createWithObject(triangle({0, 0}, {1, 0}, {0, 1}, {NAN, NAN, NAN}))->valueRange().couldBeFound);
    EXPECT_EQ(mesh->description(), "1 Triangles, 3 vertices");
    // The level 1.5 lies between the corner values 1 and 2, so the contour has to cross the
    // triangle.
    EXPECT_FALSE(mesh->contourAt(1.5)->path2D().IsEmpty());
}
