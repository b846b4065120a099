/*
 * Tests the rectangular region container, from construction through derived regions to its stored
 * and text forms. Regions are made from a rectangle, a box or a bounding box with flags, and
 * results are mostly compared as four bounds in the order xmin, xmax, ymin, ymax. Two flags beside
 * the bounds tell an empty box or one that could not be found from an ordinary one, and they
 * influence equality and the stored layout. Construction refuses bounds that are NaN or in the
 * wrong order, whereas the text reader sorts them.
 */
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

#include <cmath>

#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class VQContainerRegion2DTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerPath2D::registerReaders();
    }
};

std::vector<double> bounds(const VQContainerRegion2D& r) { return {r.xmin(), r.xmax(), r.ymin(), r.ymax()}; }

// Returns the raw numbers of a storage entry, so that the layout can be checked without going
// through the region reader. The static cast requires that the entry holds an array of doubles.
std::vector<double> stored(VQMemoryStorage& s, const std::string& name) {
    auto a = std::static_pointer_cast<VQDoubleArrayContainer>(s.entry(name)->array);
    return std::vector<double>(a->constDoublePointer(), a->constDoublePointer() + a->length());
}

TEST_F(VQContainerRegion2DTest, CreationFromRectanglesAndBoxes) {
    // A rectangle without size is valid and its bounding box is not flagged empty, but isEmpty()
    // of the container still answers true. The two must not be used in place of each other.
    auto zero = VQContainerRegion2D::createWithRect({0, 0, 0, 0});
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->boundingBox2D().couldBeFound);
    EXPECT_FALSE(zero->boundingBox2D().isEmpty);
    EXPECT_TRUE(zero->isEmpty());
    EXPECT_FALSE(VQContainerRegion2D::createWithRect({0, 0, -1, 1}));
    expectMessages({"Internal error, invalid rect"});
    EXPECT_FALSE(VQContainerRegion2D::createWithRegion(CreateBox2D(std::nan(""), 1, 0, 1)));
    // Here xmin = 2 lies above xmax = 1. It is refused with a message of its own, distinct from
    // the one for NaN.
    EXPECT_FALSE(VQContainerRegion2D::createWithRegion(CreateBox2D(2, 1, 0, 1)));
    expectMessages({"VQContainerRegion2D - (id)initWithBox: one or more of the entries in Box2D is a NaN",
                    "VQContainerRegion2D - (id)initWithBox: Invalid Box2D variable (empty)."});
}

TEST_F(VQContainerRegion2DTest, Equality) {
    auto a = VQContainerRegion2D::createWithRegion(CreateBox2D(1, 2, 3, 4));
    EXPECT_TRUE(a->isEqualTo(*VQContainerRegion2D::createWithRegion(CreateBox2D(1, 2, 3, 4))));
    auto empty = VQContainerRegion2D::createEmpty();
    // An empty box and an invalid one compare as equal regions.
    auto lost = VQContainerRegion2D::createWithBoundingBox(VQBoundingBox2DCreateInvalid());
    EXPECT_TRUE(empty->isEqualTo(*lost));
    // The bounds are the same as those of the first region, so only the couldBeFound flag can make
    // the two differ.
    auto notFound = VQContainerRegion2D::createWithBoundingBox(VQBoundingBox2D{1, 2, 3, 4, false, false});
    EXPECT_FALSE(a->isEqualTo(*notFound));
    EXPECT_FALSE(a->isEqualTo(*VQContainerPoint2D::pointXY(0, 0)));
    expectMessages({"Internal Error: isEqualTo called for a VQContainerRegion2D with an invalid argument"});
}

TEST_F(VQContainerRegion2DTest, DerivedRegionsAndParameters) {
    auto r = VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 2));
    // In x, 0..1 becomes 1..3. In y the factor -1 turns 0..2 into 1..-1, and the ends must be
    // swapped to give -1..1.
    auto mapped = r->scaleWith2D(VQContainerShiftScale2D::createWithPointAndScaleXY({1, 1}, 2, -1));
    EXPECT_EQ(bounds(*mapped), (std::vector<double>{1, 3, -1, 1}));
    // The padding is added on every side, so the width grows from 1 to 2. An empty region has
    // nothing to pad and returns itself.
    EXPECT_EQ(bounds(*r->padBox(0.5)), (std::vector<double>{-0.5, 1.5, -0.5, 2.5}));
    auto empty = VQContainerRegion2D::createEmpty();
    EXPECT_EQ(empty->padBox(1), empty);
    // The larger lower bounds and the smaller upper bounds win: x from 0.5 to 1, y from 1 to 2.
    EXPECT_EQ(bounds(*r->intersect(VQContainerRegion2D::createWithRegion(CreateBox2D(0.5, 3, 1, 3)))),
              (std::vector<double>{0.5, 1, 1, 2}));
    auto center = std::dynamic_pointer_cast<VQContainerPoint2D>(VQAsContainer(r->returnParameter("Center")));
    EXPECT_EQ(center->x(), 0.5);
    EXPECT_EQ(center->y(), 1);
    EXPECT_EQ(VQAsNumber(r->returnParameter("Height"))->doubleValue(), 2);
    EXPECT_EQ(VQContainerRegion2D::createWithRegion(CreateBox2D(1000, 1001, 0, 1))->description(), "[1000,1001]x[0,1]");
}

TEST_F(VQContainerRegion2DTest, StoredAndTextForms) {
    VQMemoryStorage storage;
    VQContainerRegion2D::createEmpty()->saveIntoFile(storage, "e");
    VQContainerRegion2D::createWithRegion(CreateBox2D(1, 2, 3, 4))->saveIntoFile(storage, "r");
    // An empty region is stored as six numbers, the last two being its flags, while an ordinary
    // region needs only its four bounds. The reader goes by the length, so the five numbers tried
    // below are refused.
    EXPECT_EQ(stored(storage, "e"), (std::vector<double>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(stored(storage, "r"), (std::vector<double>{1, 2, 3, 4}));
    auto e = std::dynamic_pointer_cast<VQContainerRegion2D>(storage.readContainerOfType("Region2D", "e"));
    EXPECT_TRUE(e->boundingBox2D().isEmpty);
    auto r = std::dynamic_pointer_cast<VQContainerRegion2D>(storage.readContainerOfType("Region2D", "r"));
    EXPECT_EQ(bounds(*r), (std::vector<double>{1, 2, 3, 4}));

    auto five = VQDoubleArrayContainer::createArrayOfLength(5);
    storage.writeDoubleArray(*five, "five");
    EXPECT_FALSE(VQContainerRegion2D::readRegion2D(storage, "five"));
    expectMessages({"Error when reading a region, incorrect length stored in file."});
    auto nan = VQDoubleArrayContainer::createArrayOfLength(4);
    // One NaN among the four bounds is enough to refuse the whole region, and the long message
    // names the variable.
    nan->setValueAtIndex(std::nan(""), 0);
    storage.writeDoubleArray(*nan, "nan");
    EXPECT_FALSE(VQContainerRegion2D::readRegion2D(storage, "nan"));
    EXPECT_EQ(plane_test::longText("Error when reading a region, contained NaN."),
              "One or more of the numbers in the variable \"nan\" had a NaN value");

    // Each pair is put in order on reading, so "2 1" becomes 1..2, although createWithRegion
    // refuses the same bounds.
    auto read = plane_test::readFrom("2 1 4 3", [](FILE* f) { return VQContainerRegion2D::createFromTextFile(f); });
    EXPECT_EQ(bounds(*read), (std::vector<double>{1, 2, 3, 4}));
    // No line end follows the four numbers.
    EXPECT_EQ(plane_test::textOf([&](FILE* f) { read->appendAsText(f); }), "1 2 3 4");
    EXPECT_FALSE(plane_test::readFrom("1 2 3", [](FILE* f) { return VQContainerRegion2D::createFromTextFile(f); }));
}

TEST_F(VQContainerRegion2DTest, ClosedPathOutline) {
    auto path = VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 1))->closedPath(0);
    EXPECT_EQ(path->numberOfPoints(), 4);
    // The loop table starts with its number of entries, 5, followed by point indexes. Index 0
    // comes again at the end to close the outline, so four points are enough.
    EXPECT_EQ(std::vector<int>(path->connections(), path->connections() + path->connectionsLength()),
              (std::vector<int>{5, 0, 1, 2, 3, 0}));
    EXPECT_EQ(path->area(), 1);
}

}  // namespace
