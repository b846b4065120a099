// The structured grid container: identity, descriptions, derived
// containers, wire frames, mapping and the data-file entries with their
// refusals.
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

using Container = VQContainerStructuredGrid2D;

// GoogleTest builds a new fixture object for each test, so the storage starts out empty and entry
// names can't clash between tests.
class VQContainerStructuredGrid2DTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        // read() asks the storage for a container by its type name, so the reader is registered
        // before a test body runs.
        Container::registerReader();
    }
    // Gives null both when nothing could be read and when the result has another type, as the cast
    // passes null through.
    Container::Ptr read(const std::string& name) {
        return std::dynamic_pointer_cast<Container>(storage.readContainerOfType("StructuredGrid2D", name));
    }
    // Writes a single raw entry, which lets a test build a grid file piece by piece, incomplete or
    // inconsistent. Holder can't be deduced, so callers name both types.
    template <class Array, class Holder>
    void put(const std::string& name, const Array& a) {
        storage.writeArray(*Holder::createArrayWithConstObject(a), name);
    }
    VQMemoryStorage storage;
};

// Point (i, j) lies at exactly (i, j), so the box ends at m - 1 and n - 1.
Container::Ptr uniform(long m, long n) { return Container::createWithObject(StructuredGrid2D({0, 0}, 1, 1, m, n)); }

// Doubles every coordinate, or answers a collection of the wrong size.
class Doubler : public VQContainerMapping2D {
public:
    explicit Doubler(bool dropOne = false) : dropOne_(dropOne) {}
    std::shared_ptr<VQContainerPointCollection2D> mapPoints(
        const std::shared_ptr<VQContainerPointCollection2D>& points) const override {
        const PointCollection2D in = points->pointCollection();
        // With dropOne the answer is one point short of the input, so the collection must hold at
        // least one point; otherwise the length would be -1.
        ArrayOf<_Point2D> out(in.Length() - (dropOne_ ? 1 : 0));
        for (long k = 0; k < out.Length(); ++k) out.Pointer()[k] = {in.Points()(k).x * 2, in.Points()(k).y * 2};
        return VQContainerPointCollection2D::createWithObject(PointCollection2D(out));
    }

private:
    bool dropOne_;
};

}  // namespace

TEST_F(VQContainerStructuredGrid2DTest, IdentityDescriptionAndQueries) {
    auto g = uniform(10, 20);
    EXPECT_EQ(g->serialNumber(), g->gridReference().serial());
    EXPECT_EQ(g->description(), "10 x 20");
    auto masked = Container::createWithObject(
        StructuredGrid2D({0, 0}, 1, 1, 10, 20, maskWithout(10, 20, {5})));
    EXPECT_EQ(masked->description(), "10 x 20 (+domain)");
    EXPECT_EQ(Container::createEmpty()->description(), "Empty");
    // An empty container has no serial number at all, instead of one with a value of zero.
    EXPECT_FALSE(Container::createEmpty()->serialNumber());
    EXPECT_EQ(VQAsNumber(g->returnParameter("Number Of Y-Points"))->int64Value(), 20);
    EXPECT_EQ(g->memoryUsed(), g->gridReference().MemoryUsed() + 20);
    EXPECT_FALSE(g->isEqualTo(*masked));
    // The second container holds a separately built grid with its own serial, so equality here
    // rests on content.
    EXPECT_TRUE(g->isEqualTo(*uniform(10, 20)));
    // Comparing with another container type answers false and also reports a message; the two
    // comparisons before it report nothing.
    EXPECT_FALSE(g->isEqualTo(*VQContainerRegion2D::createEmpty()));
    expectMessages({"Internal error, not comparing to StructuredGrid, please report"});
    const VQBoundingBox2D box = g->boundingBox2D();
    EXPECT_EQ(box.xmax, 9.0);
    EXPECT_EQ(box.ymax, 19.0);
}

TEST_F(VQContainerStructuredGrid2DTest, DerivedContainersAndIdentities) {
    auto g = uniform(5, 4);
    // Strides of 1 from 0 drop no point, and the very same container comes back, not an equal
    // copy. Masking out non-finite points does the same when there are none.
    EXPECT_EQ(g->sparsifyStartXStrideXStartYStrideY(0, 1, 0, 1), g);
    EXPECT_EQ(g->maskOutNanAndInfPoints(), g);
    // Of i = 0 to 4, a stride of 2 keeps 0, 2 and 4.
    EXPECT_EQ(g->sparsifyStartXStrideXStartYStrideY(0, 2, 0, 1)->m(), 3);
    // A missing argument gives a null result for each of these four operations.
    EXPECT_FALSE(g->cropWith2D(nullptr));
    EXPECT_FALSE(g->scaleWith2D(nullptr));
    EXPECT_FALSE(g->transform2D(nullptr));
    EXPECT_FALSE(g->map2D(nullptr));
    // Only x = 2 and 3 lie between 1.5 and 3.5. The outside crop below also keeps the neighbours 1
    // and 4, so that the kept cells cover the box.
    auto cropped = g->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(1.5, 3.5, 0.5, 2.5)));
    EXPECT_EQ(cropped->m(), 2);
    auto rough = g->cropOutside2D(VQContainerRegion2D::createWithRegion(CreateBox2D(1.5, 3.5, 0.5, 2.5)));
    EXPECT_EQ(rough->m(), 4);
    auto scaled = g->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScaleXY(1, 0, 2, 1));
    // Scaling comes before shifting: 4 * 2 + 1 = 9, where the reverse order would give 10.
    EXPECT_EQ(scaled->boundingBox2D().xmax, 9.0);
    EXPECT_FALSE(g->domainCroppingPath()->isEmpty());

    // From a uniform grid container: the points, the mask and the window.
    auto source = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({1, 2}, 0.5, 0.25, 3, 2);
    source->setMask(maskWithout(3, 2, {0}));
    // The window is set to values unlike the defaults, so that finding 4 and 50 in the converted
    // grid proves they were carried over.
    source->setMinIMinJStrideIStrideJOffsetStride(4, 1, 2, 3, 50);
    auto converted = Container::fromGrid(*source);
    EXPECT_TRUE(converted->domainIsDefined());
    // The points follow from origin and step: 1 + 2 * 0.5 = 2 and 2 + 1 * 0.25 = 2.25.
    EXPECT_EQ(converted->gridReference()(2, 1).x, 2.0);
    EXPECT_EQ(converted->gridReference()(2, 1).y, 2.25);
    EXPECT_EQ(converted->gridReference().iMin(), 4);
    EXPECT_EQ(converted->gridReference().offsetStride(), 50);
}

TEST_F(VQContainerStructuredGrid2DTest, WireFrames) {
    const DoubleArray plain = MatlabFormat(uniform(3, 2)->wireFrame()->path2D());
    // Each polyline takes one header column plus one per point: two rows of three points make 2 *
    // 4, three columns of two points make 3 * 3, 17 in all.
    EXPECT_EQ(plain.n(), 2 * 4 + 3 * 3);
    // A row 1, 1, 0, 1 gives one polyline of two points; the lone point is dropped.
    auto rowMask = Container::createWithObject(StructuredGrid2D({0, 0}, 1, 1, 4, 1, maskWith(4, 1, {0, 1, 3})));
    // The header (0, 2) announces two points, (0, 0) and (1, 0).
    EXPECT_EQ(valuesOf(MatlabFormat(rowMask->wireFrame()->path2D())), (std::vector<double>{0, 2, 0, 0, 1, 0}));
    auto scattered = Container::createWithObject(StructuredGrid2D({0, 0}, 1, 1, 3, 3, maskWith(3, 3, {0, 4, 8})));
    // Points on a diagonal have no neighbour along a row or column, so the path exists but is
    // empty. A 1 x 1 grid differs: it gives no path container at all.
    ASSERT_TRUE(scattered->wireFrame());
    EXPECT_TRUE(scattered->wireFrame()->isEmpty());
    EXPECT_FALSE(uniform(1, 1)->wireFrame());
}

TEST_F(VQContainerStructuredGrid2DTest, MappingEveryPoint) {
    auto g = uniform(3, 2);
    auto mapped = g->map2D(std::make_shared<Doubler>());
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->gridReference()(2, 1).x, 4.0);
    // The mapping returns separate points, yet the doubled x still depends on i alone, so X
    // shrinks back to a column.
    EXPECT_TRUE(mapped->gridReference().XIsColumn());  // reduced again
    // Five points can't fill a 3 x 2 grid, so a count that differs from the input gives null. The
    // plain base mapping ends in null too.
    EXPECT_FALSE(g->map2D(std::make_shared<Doubler>(true)));
    EXPECT_FALSE(g->map2D(std::make_shared<VQContainerMapping2D>()));
}

TEST_F(VQContainerStructuredGrid2DTest, DataFileRoundTrips) {
    MutableFloatArray X(3, 2, 1);
    // The second row is shifted by 0.1, so X depends on both indices and has to be stored in full;
    // the round trip thus covers a full array beside a row vector.
    for (long k = 0; k < 6; ++k) X(k) = float(k % 3) + 0.1f * float(k / 3);
    auto curved = Container::createWithObject(StructuredGrid2D(X, floats(1, 2, {0, 1}), maskWithout(3, 2, {4})));
    curved->saveIntoFile(storage, "G");
    // Coordinates are written first, then the domain under the bare name, and the box last.
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"G_X", "G_Y", "G", "G_bbox2D"}));
    EXPECT_EQ(Container::descriptionForInFile("G", storage), "3 x 2 (+domain)");
    auto back = read("G");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*curved));
    EXPECT_EQ(back->gridReference().bbox().xmax, curved->gridReference().bbox().xmax);

    // Without a domain: an empty N entry; with a NaN: the marker entry.
    auto withNaN = Container::createWithObject(StructuredGrid2D(floats(2, 1, {0, NAN}), floats(1, 2, {0, 1})));
    withNaN->saveIntoFile(storage, "H");
    EXPECT_TRUE(storage.contains("H_nonfinite"));
    EXPECT_EQ(Container::descriptionForInFile("H", storage), "2 x 2");
    auto nanBack = read("H");
    ASSERT_TRUE(nanBack);
    // The empty entry under the bare name reads back as "no domain", not as a domain without
    // points.
    EXPECT_FALSE(nanBack->domainIsDefined());
    EXPECT_TRUE(nanBack->gridReference().nonFinite());

    // A negative step: no box is stored, and it is computed on reading.
    Container::createWithObject(StructuredGrid2D({0, 0}, -1, 1, 3, 2))->saveIntoFile(storage, "N");
    // X runs 0, -1, -2, and the grid built from steps keeps its box in that order, with xmin above
    // xmax. Computing it from the points on reading gives the ordered xmin of -2.
    EXPECT_FALSE(storage.contains("N_bbox2D"));
    auto negative = read("N");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->gridReference().bbox().xmin, -2.0);
    expectNoMessage();
}

TEST_F(VQContainerStructuredGrid2DTest, BadEntriesAreRefusedWithNothingRead) {
    EXPECT_FALSE(read("missing"));
    EXPECT_EQ(plane_test::longText("Could not read StructuredGrid2D"),
              "Could not read the 2D structured grid.  Could not read \"missing_X\"");
    // The cases share one message title, so the messages are cleared before the next case looks
    // its text up.
    VQMessageCenter::resetForTesting();
    put<FloatArray, VQFloatArrayContainer>("A_X", floats(3, 1, {0, 1, 2}));
    EXPECT_FALSE(read("A"));
    EXPECT_EQ(plane_test::longText("Could not read StructuredGrid2D"),
              "Could not read the 2D structured grid.  Could not read \"A_Y\"");
    VQMessageCenter::resetForTesting();
    // With X stored but no Y, the description treats the entry as empty, in line with the refused
    // read.
    EXPECT_EQ(Container::descriptionForInFile("A", storage), "Empty");

    // Intervals past the grid.
    put<FloatArray, VQFloatArrayContainer>("B_X", floats(3, 1, {0, 1, 2}));
    put<FloatArray, VQFloatArrayContainer>("B_Y", floats(1, 2, {0, 1}));
    // The grid has 3 * 2 = 6 points, and the second interval reaches past them.
    put<IntArray, VQIntArrayContainer>("B", intervals({0, 2, 3, 9}));
    EXPECT_FALSE(read("B"));
    EXPECT_FALSE(plane_test::messages().empty());
    VQMessageCenter::resetForTesting();

    // Two long coordinate vectors span more points than the mask and the
    // per-point answers may take: refused before anything is allocated.
    MutableFloatArray longX(70000, 1, 1), longY(1, 70000, 1);
    // The file holds just 140000 coordinates, but they span 70000 * 70000 = 4.9 billion points,
    // more than a 32-bit count can hold. Float represents whole numbers of this size exactly.
    for (long k = 0; k < 70000; ++k) longX(k) = longY(k) = float(k);
    put<FloatArray, VQFloatArrayContainer>("C_X", longX);
    put<FloatArray, VQFloatArrayContainer>("C_Y", longY);
    // This interval fits easily, so the refusal comes from the grid's size and not from its
    // domain.
    put<IntArray, VQIntArrayContainer>("C", intervals({0, 5}));
    EXPECT_FALSE(read("C"));
    EXPECT_EQ(plane_test::longText("Could not read StructuredGrid2D"),
              "Could not read the 2D structured grid.  The grid \"C\" spans too many points.");
    VQMessageCenter::resetForTesting();

    // A box of the wrong length is the region's message; the box is then computed.
    put<FloatArray, VQFloatArrayContainer>("D_X", floats(2, 1, {0, 1}));
    put<FloatArray, VQFloatArrayContainer>("D_Y", floats(1, 2, {0, 3}));
    put<IntArray, VQIntArrayContainer>("D", IntArray());
    // A box takes four numbers and this entry has three. Unlike the entries above, a bad box
    // doesn't stop the read, since it can be worked out from the coordinates: the largest y is 3.
    put<DoubleArray, VQDoubleArrayContainer>("D_bbox2D", doubles(3, 1, {0, 1, 2}));
    auto d = read("D");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->gridReference().bbox().ymax, 3.0);
    expectMessages({"Error when reading a region, incorrect length stored in file."});
}
