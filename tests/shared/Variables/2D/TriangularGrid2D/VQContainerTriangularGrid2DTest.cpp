// The triangle grid container and its data-file entries: round trips with
// the stored box and outline, the format errors, and the answers.
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

using Container = VQContainerTriangularGrid2D;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Googletest builds a new fixture object for each test, so a test starts with an empty storage and
// names may be reused between tests.
class VQContainerTriangularGrid2DTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        Container::registerReader();
    }
    // Reads by type name, as for a data file, so the reader registered in SetUp is needed. The
    // result is null if the container has another type.
    Container::Ptr read(const std::string& name) {
        return std::dynamic_pointer_cast<Container>(storage.readContainerOfType("TriangularGrid2D", name));
    }
    // Writes a bare array under a name, which lets a test put together entries piece by piece,
    // malformed ones included.
    void putInts(const std::string& name, const IntArray& a) {
        storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(a), name);
    }
    void putDoubles(const std::string& name, const DoubleArray& a) {
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(a), name);
    }
    VQMemoryStorage storage;
};

// The corner list is flat, three point indices per triangle: six numbers make a 3 x 2 array. Its
// length must be a multiple of 3, or the copy would run past the array.
VQTriangularGrid2D grid(const std::vector<_Point2D>& list, const std::vector<int>& corners) {
    ArrayOf<_Point2D> points(static_cast<long>(list.size()));
    std::copy(list.begin(), list.end(), points.Pointer());
    MutableIntArray c(3, static_cast<long>(corners.size() / 3), 1);
    std::copy(corners.begin(), corners.end(), c.Pointer());
    return VQTriangularGrid2D(points, c);
}

// Two triangles share the side 0-2. Point 4 at (3, 3) belongs to no triangle, yet it counts as a
// vertex and widens the bounding box.
VQTriangularGrid2D square() { return grid({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 3}}, {0, 1, 2, 0, 2, 3}); }

}  // namespace

TEST_F(VQContainerTriangularGrid2DTest, RoundTripWithNumbersOutlineAndNeighbours) {
    VQTriangularGrid2D g = square();
    MutableIntArray numbers(5, 1, 1);
    for (long k = 0; k < 5; ++k) numbers(k) = int(10 + k);
    g.SetPointNumbers(numbers);
    // Outline and neighbours are computed before the grid is wrapped, so the grid that gets saved
    // already holds both.
    g.ComputeDomainPath();
    (void)g.NextTriangles();
    const auto container = Container::createWithObject(g);
    EXPECT_EQ(container->serialNumber(), g.serial());
    container->saveIntoFile(storage, "T");
    // The comparison depends on order: the connection array under the plain name is listed last,
    // after the entries that belong to it.
    EXPECT_EQ(storage.names(),
              (std::vector<std::string>{"T_pts", "T_bdry", "T_next", "T_ptno", "T_bbox2D", "T"}));
    EXPECT_EQ(Container::descriptionForInFile("T", storage), "2 Triangles, 5 vertices");
    const auto back = read("T");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*container));
    // Equal content does not mean an equal serial number: the grid read back is a new one with its
    // own number.
    EXPECT_NE(back->serialNumber(), container->serialNumber());
    EXPECT_EQ(valuesOf(back->gridReference().PointNumbers()), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(back->gridReference().DomainPathDefinied());
    // True even though "T_next" was stored along with the grid.
    EXPECT_FALSE(back->gridReference().NextTrianglesDefined());  // recomputed when asked
    // The unused point at (3, 3) sets this edge; the triangles alone would give 1.
    EXPECT_EQ(back->gridReference().boundingBox().xmax, 3);
    expectNoMessage();
}

TEST_F(VQContainerTriangularGrid2DTest, NonFiniteGridsKeepTheStoredBox) {
    // The NaN point is no corner of the triangle, but its presence in the point list is enough for
    // the extra "_nonfinite" entry.
    Container::createWithObject(grid({{0, 0}, {1, 0}, {0, 1}, {kNaN, 2}}, {0, 1, 2}))->saveIntoFile(storage, "N");
    EXPECT_TRUE(storage.contains("N_nonfinite"));
    // A box that the points do not give shows that the stored one was taken.
    Container::createWithObject(grid({{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}))->saveIntoFile(storage, "F");
    // One column per point: (0, 0), (1, 0), (0, 1) and (NaN, 2).
    putDoubles("G_pts", doubles(2, 4, {0, 0, 1, 0, 0, 1, kNaN, 2}));
    MutableIntArray triangle(3, 1, 1);
    triangle(0) = 0, triangle(1) = 1, triangle(2) = 2;
    putInts("G", triangle);
    VQContainerRegion2D::createWithRegion(CreateBox2D(-5, 5, -5, 5))->saveIntoFile(storage, "G_bbox2D");
    // The marker entry can be an empty array.
    putDoubles("G_nonfinite", DoubleArray());
    const auto back = read("G");
    ASSERT_TRUE(back);
    // The finite points start at x = 0, so -5 can come from the stored box alone.
    EXPECT_EQ(back->gridReference().boundingBox().xmin, -5);
    EXPECT_TRUE(back->gridReference().hasNonFinite());
    EXPECT_EQ(read("F")->gridReference().boundingBox().xmax, 1);  // recomputed
}

TEST_F(VQContainerTriangularGrid2DTest, FormatErrorsGiveAnEmptyContainer) {
    // Three rows but two layers, which is not the 3xM shape that is asked for.
    MutableIntArray deep(3, 1, 2);
    deep = 0;
    putInts("Deep", deep);
    putDoubles("Deep_pts", doubles(2, 1, {0, 0}));
    // Corner 5 is beyond the three points of "Past", whose valid indices are 0 to 2. "Lonely" and
    // "Flat" use the same array but fail earlier, on the missing points and on their shape, so no
    // message about corners is expected there.
    MutableIntArray one(3, 1, 1);
    one(0) = 0, one(1) = 1, one(2) = 5;
    putInts("Lonely", one);
    putInts("Past", one);
    putDoubles("Past_pts", doubles(2, 3, {0, 0, 1, 0, 0, 1}));
    putInts("Flat", one);
    putDoubles("Flat_pts", doubles(3, 2, {0, 0, 1, 0, 0, 1}));
    // Messages are listed in the order they arrive: for "Past" the grid reports first, then the
    // container that tried to build it.
    const struct {
        const char* name;
        std::vector<std::string> messages;
        std::string detail;
    } cases[] = {
        {"Deep", {"Format error for 2D Triangular Grid"}, "The connection array \"Deep\" Needs to have the size 3xM"},
        {"Lonely", {"Format error for 2D Triangular Grid"},
         "The points for \"Lonely\" need to be saved as \"Lonely_pts\""},
        {"Past",
         {"VQTriangularGrid2D : Connections array points to points outside the point list.",
          "Format error for 2D Triangular Grid"},
         "Could not construct a grid from the variable \"Past\""},
        {"Flat", {"Format error for 2D Triangular Grid"}, "The point array \"Flat_pts\" needs to be a 2xN array"},
    };
    for (const auto& c : cases) {
        const auto back = read(c.name);
        // A format error still gives a container, though an empty one; callers have to ask isEmpty
        // and not just test for null.
        ASSERT_TRUE(back) << c.name;
        EXPECT_TRUE(back->isEmpty());
        EXPECT_EQ(plane_test::longText("Format error for 2D Triangular Grid"), c.detail);
        expectMessages(c.messages);
    }
    // A name with nothing stored under it is no format error: the result is empty and no message
    // is sent. The description likewise tells "Empty" from "Invalid".
    EXPECT_TRUE(read("Nothing")->isEmpty());
    expectNoMessage();
    EXPECT_EQ(Container::descriptionForInFile("Nothing", storage), "Empty");
    EXPECT_EQ(Container::descriptionForInFile("Lonely", storage), "Invalid");
}

TEST_F(VQContainerTriangularGrid2DTest, AnswersAndComparisons) {
    const auto c = Container::createWithObject(square());
    EXPECT_EQ(c->description(), "2 Triangles, 5 vertices");
    EXPECT_EQ(Container::createEmpty()->description(), "Empty");
    const VQNumber points = std::get<VQNumber>(c->returnParameter("Points"));
    // The point count comes back as a real number, the triangle count is read as an integer.
    EXPECT_FALSE(points.isInteger());
    EXPECT_EQ(points.doubleValue(), 5.0);
    EXPECT_EQ(std::get<VQNumber>(c->returnParameter("Triangles")).int64Value(), 2);
    // Five points of two doubles, six 4-byte corner indices and a fixed 64: 80 + 24 + 64 = 168.
    EXPECT_EQ(c->sharedSize(), 16 * 5 + 4 * 6 + 64);
    // A null pointer is the same as an empty container, but not as a filled one.
    EXPECT_FALSE(c->sameAs(nullptr));
    EXPECT_TRUE(Container::createEmpty()->sameAs(nullptr));
    EXPECT_TRUE(c->sameAs(Container::createWithObject(square()).get()));
    const auto cut = c->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(-1, 2, -1, 2)));
    EXPECT_EQ(cut->totalNumberOfPoints(), 4);  // the unused point left out
    // The shared portion of a grid container is the whole grid, so the replacement itself is
    // returned.
    EXPECT_EQ(c->overwriteSharedPortion(cut), cut);
    // Two triangles have six sides; the shared one is drawn once, which leaves five.
    EXPECT_EQ(c->wireFrame()->path2D().Segments().n(), 5);
    // Without a region the result is null, not the uncropped grid.
    EXPECT_EQ(c->cropWith2D(nullptr), nullptr);
}
