/*
 * Exercises a container that holds one point together with a value: its description and
 * parameters, the 2D operations on it, and storage in a file. Operations change the coordinates
 * and leave the value alone, and they give none when their argument is null. The storage test
 * writes and closes a file first, then reopens it to read the entries back.
 */
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"

#include <limits>
#include <string>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerPoint2DValueTest : public plane_test::PlaneTest {};

using PV = VQContainerPoint2DValue;

TEST_F(VQContainerPoint2DValueTest, ComponentsAndDescription) {
    auto p = PV::pointXYValue(1.5, -2, 0.1);
    EXPECT_EQ(p->description(), "(1.5,-2) = 0.1");
    EXPECT_EQ(VQAsNumber(p->returnParameter("Value"))->doubleValue(), 0.1);
    EXPECT_EQ(VQAsNumber(p->returnParameter("Y"))->doubleValue(), -2);
    auto point = std::dynamic_pointer_cast<VQContainerPoint2D>(VQAsContainer(p->returnParameter("Point")));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->point2d().x, 1.5);
    // The value is held as a double, so the float result has to be compared with 0.1f; the double
    // 0.1 differs from it.
    EXPECT_EQ(p->floatValue(), 0.1f);
    EXPECT_EQ(p->valueRange().minR, 0.1);
    EXPECT_TRUE(p->boundingBox2D().couldBeFound);
    auto empty = PV::createEmpty();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->description(), "(0,0) = 0");
    // Being empty is not carried over by a copy, while saving and reading back does keep it, as
    // the storage test shows.
    EXPECT_FALSE(empty->copy()->isEmpty());
    expectNoMessage();
}

TEST_F(VQContainerPoint2DValueTest, ScaleTransformAndCrop) {
    auto p = PV::pointXYValue(1, 2, 7);
    EXPECT_FALSE(p->scaleWith2D(nullptr));
    EXPECT_FALSE(p->transform2D(nullptr));
    EXPECT_FALSE(p->cropWith2D(nullptr));
    // Each coordinate is scaled first and shifted afterwards: x = 1·2 + 1 = 3 and y = 2·3 + 1 = 7.
    // The other order would give (4,9).
    auto scaled = p->scaleWith2D(VQContainerShiftScale2D::createWithPointAndScaleXY(_Point2D{1, 1}, 2, 3));
    EXPECT_EQ(scaled->description(), "(3,7) = 7");
    auto moved = p->transform2D(VQContainerTransform2D::createTransform2D(CreateTransform2D(1, 0, 5, 0, 1, 0)));
    EXPECT_EQ(moved->description(), "(6,2) = 7");
    // The limits are x from 1 to 1 and y from 2 to 2, so the box is just the point itself. Edges
    // count as inside, and the very same container is returned.
    auto inside = VQContainerRegion2D::createWithRegion(CreateBox2D(1, 1, 2, 2));
    EXPECT_EQ(p->cropWith2D(inside).get(), p.get());
    // Outside is none, not an empty point.
    EXPECT_FALSE(p->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(2, 3, 0, 5))));
    // NaN is neither below nor above a limit, so this point is not treated as outside and is kept.
    auto nanPoint = PV::pointXYValue(std::numeric_limits<double>::quiet_NaN(), 2, 0);
    EXPECT_TRUE(nanPoint->cropWith2D(inside));
}

TEST_F(VQContainerPoint2DValueTest, StorageRoundTripAndWrongLength) {
    auto dir = ambrel_test::freshDir("point2dvalue");
    const std::string path = (dir / "p.qxbin").string();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        PV::pointXYValue(1.1, 2.2, 3.3)->saveIntoFile(*file, "p");
        PV::createEmpty()->saveIntoFile(*file, "e");
        // An array of two numbers is too short for x, y and value, and serves the failing read at
        // the end.
        file->writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(2), "two");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto back = PV::readPoint2DValue(*file, "p");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x(), 1.1);
    EXPECT_EQ(back->doubleValue(), 3.3);
    EXPECT_TRUE(PV::readPoint2DValue(*file, "e")->isEmpty());
    EXPECT_FALSE(PV::readPoint2DValue(*file, "missing"));
    // Reading by type name is tried only after the reader for that name has been registered.
    PV::registerReader();
    EXPECT_TRUE(std::dynamic_pointer_cast<PV>(file->readContainerOfType("Point2DValue", "p")));
    // Up to here nothing may be reported, so a missing entry gives none silently. Only the entry
    // of the wrong length raises a message.
    expectNoMessage();
    EXPECT_FALSE(PV::readPoint2DValue(*file, "two"));
    expectMessages({"Error when reading a point, incorrect length stored in file."});
}

}  // namespace
