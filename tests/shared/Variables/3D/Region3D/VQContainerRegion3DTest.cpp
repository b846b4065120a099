/*
 * Checks the box-shaped 3D region container: the bounds it accepts, scaling, named parameters, and
 * its stored and text forms. Storage tests write to an in-memory store and look at the raw entry
 * as well as at the region read back. A region without extent, a region marked empty and a null
 * result are three different outcomes, and the tests keep them apart.
 */
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"

#include <cmath>

#include "shared/Variables/3D/Point3D/VQContainerPoint3D.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class VQContainerRegion3DTest : public plane_test::PlaneTest {
protected:
    // The base set-up runs first, then the reader is registered, because StoredForms looks up
    // "Region3D" by type name.
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerRegion3D::registerReader();
    }
};

// Lists the bounds as min and max per axis in x, y, z order, the order also used by the stored and
// text forms, so a whole region can be compared at once.
std::vector<double> bounds(const VQContainerRegion3D& r) {
    return {r.xmin(), r.xmax(), r.ymin(), r.ymax(), r.zmin(), r.zmax()};
}

TEST_F(VQContainerRegion3DTest, CreationChecksTheBounds) {
    // The last value of Box3D is its empty flag. Here ymin is NaN, so creation gives null and logs
    // the reason.
    EXPECT_FALSE(VQContainerRegion3D::initWithBox(Box3D{0, 1, std::nan(""), 1, 0, 1, 0}));
    EXPECT_EQ(plane_test::longText("Internal error"),
              "VQContainerRegion3D - (id)initWithBox: one or more of the entries in Box3D is a NaN");
    // Both failures are logged under the title "Internal error", so the first must be cleared
    // before the second can be looked up.
    VQMessageCenter::resetForTesting();
    // The flag says not empty, yet zmin 2 above zmax 1 is refused as an empty box.
    EXPECT_FALSE(VQContainerRegion3D::initWithBox(Box3D{0, 1, 0, 1, 2, 1, 0}));
    EXPECT_EQ(plane_test::longText("Internal error"),
              "VQContainerRegion3D - (id)initWithBox: Invalid Box3D variable (empty).");
    // Equal minimum and maximum are accepted. The region counts as empty, yet its bounding box
    // does not, so the two checks cannot replace each other.
    auto point = VQContainerRegion3D::createWithRegion(Box3D{1, 1, 2, 2, 3, 3, 0});
    EXPECT_TRUE(point->isEmpty());
    EXPECT_FALSE(point->boundingBox3D().isEmpty);
    EXPECT_EQ(point->description(), "[1,1]x[2,2]x[3,3]");
    EXPECT_EQ(VQContainerRegion3D::createEmpty()->description(), "Invalid");
}

TEST_F(VQContainerRegion3DTest, ScalingAndParameters) {
    auto unit = VQContainerRegion3D::createWithRegion(Box3D{0, 1, 0, 1, 0, 1, 0});
    auto moved = unit->scaleWith3D(VQContainerShiftScale3D::createWithPoint(_Point3D{1, 2, 3}, 2, -1, 1));
    // The negative y scale maps 0 and 1 to 2 and 1, and the region puts them back in order as 1 to
    // 2. In x, 0*2+1 = 1 and 1*2+1 = 3.
    EXPECT_EQ(bounds(*moved), (std::vector<double>{1, 3, 1, 2, 3, 4}));
    EXPECT_FALSE(unit->scaleWith3D(nullptr));
    auto center = std::dynamic_pointer_cast<VQContainerPoint3D>(VQAsContainer(moved->returnParameter("Center")));
    ASSERT_TRUE(center);
    // The center is the middle of the moved bounds: (1+3)/2 = 2 in x and (3+4)/2 = 3.5 in z.
    EXPECT_EQ(center->x(), 2);
    EXPECT_EQ(center->z(), 3.5);
    EXPECT_EQ(VQAsNumber(moved->returnParameter("zmax"))->doubleValue(), 4);
}

TEST_F(VQContainerRegion3DTest, StoredForms) {
    VQMemoryStorage storage;
    auto box = VQContainerRegion3D::createWithRegion(Box3D{1, 2, 3, 4, 5, 6, 0});
    box->saveIntoFile(storage, "b");
    // An ordinary region is stored as its six bounds alone.
    EXPECT_EQ(storage.entry("b")->array->length(), 6);
    auto back = std::dynamic_pointer_cast<VQContainerRegion3D>(storage.readContainerOfType("Region3D", "b"));
    ASSERT_TRUE(back);
    EXPECT_EQ(bounds(*back), bounds(*box));

    // Marked empty and not found. Six bounds cannot express this, so the entry grows to eight
    // values: the empty flag at index 6 and the found flag at index 7.
    auto lost = VQContainerRegion3D::initWithBoundingBox(VQBoundingBox3D{0, 0, 0, 0, 0, 0, true, false});
    lost->saveIntoFile(storage, "lost");
    auto stored = std::static_pointer_cast<VQDoubleArrayContainer>(storage.entry("lost")->array);
    EXPECT_EQ(stored->length(), 8);
    EXPECT_EQ(stored->valueAtIndex(6), 1);
    EXPECT_EQ(stored->valueAtIndex(7), 0);
    auto lostBack = std::dynamic_pointer_cast<VQContainerRegion3D>(VQContainerRegion3D::readRegion3D(storage, "lost"));
    ASSERT_TRUE(lostBack);
    EXPECT_TRUE(lostBack->boundingBox3D().isEmpty);
    EXPECT_FALSE(lostBack->boundingBox3D().couldBeFound);

    auto five = VQDoubleArrayContainer::createArrayOfLength(5);
    storage.writeDoubleArray(*five, "five");
    // Five values match neither stored length, so the result is null and a message is logged.
    EXPECT_FALSE(VQContainerRegion3D::readRegion3D(storage, "five"));
    expectMessages({"Error when reading a region, incorrect length stored in file."});
}

TEST_F(VQContainerRegion3DTest, TextForm) {
    // The numbers are read as pairs per axis and each pair is put in order: 4 1 becomes 1 to 4,
    // and 6 5 becomes 5 to 6. Writing the region gives the ordered values, so the input text is
    // not reproduced.
    auto r = plane_test::readFrom("4 1 2 8 6 5", [](FILE* f) { return VQContainerRegion3D::createFromTextFile(f); });
    ASSERT_TRUE(r);
    EXPECT_EQ(bounds(*r), (std::vector<double>{1, 4, 2, 8, 5, 6}));
    EXPECT_EQ(plane_test::textOf([&](FILE* f) { r->appendAsText(f); }), "1 4 2 8 5 6\n");
    // The sixth number is missing, so no region is made.
    EXPECT_FALSE(plane_test::readFrom("4 1 2 8 6", [](FILE* f) { return VQContainerRegion3D::createFromTextFile(f); }));
}

}  // namespace
