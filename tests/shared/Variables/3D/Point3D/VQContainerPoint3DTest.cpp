/*
 * Checks the 3D point container: component access, scaling, transforming and cropping, and its
 * file, text and archive forms. Much of it pins down how two kinds of "nothing" differ, a null
 * pointer and a point that exists but is marked empty. It also fixes where coordinates keep double
 * precision and where they are rounded to float. The last test reads points, shift-scales and
 * transforms back through readers looked up by type name.
 */
#include "shared/Variables/3D/Point3D/VQContainerPoint3D.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerPoint3DTest : public plane_test::PlaneTest {};

using P = VQContainerPoint3D;

// Rewinds the stream and returns its text, at most 255 bytes; anything longer is cut. The position
// is left after the text read and the stream stays open, so the caller has to rewind before
// reading again and close it.
std::string textOf(FILE* f) {
    std::rewind(f);
    char buffer[256] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    return std::string(buffer, got);
}

TEST_F(VQContainerPoint3DTest, ComponentsAndDescriptions) {
    auto p = P::pointXYZ(1, 2, 3);
    EXPECT_EQ(p->z_py()->doubleValue(), 3);
    EXPECT_EQ(VQAsNumber(p->returnParameter("Y"))->doubleValue(), 2);
    EXPECT_EQ(p->numericalPropertyNamed("x").doubleValue(), 1);
    EXPECT_EQ(p->description(), "(1,2,3)");
    EXPECT_EQ(p->memoryUsed(), 24);
    // Proves the log is still clean here, so the message expected next can come from nothing but
    // the unknown name "w", which also yields NaN.
    expectNoMessage();
    EXPECT_TRUE(std::isnan(p->numericalPropertyNamed("w").doubleValue()));
    expectMessages({"Asking for an invalid extension"});

    auto empty = P::createEmpty();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->x_py());
    EXPECT_EQ(empty->description(), "Empty");
    // The empty mark does not travel with copy(): the copy of an empty point counts as a real
    // point.
    EXPECT_FALSE(empty->copy()->isEmpty());
    // The empty mark is not consulted for the box.
    EXPECT_TRUE(empty->boundingBox3D().couldBeFound);
    // A single infinite coordinate is enough for the bounding box to be reported as not found.
    EXPECT_FALSE(P::pointXYZ(std::numeric_limits<double>::infinity(), 0, 0)->boundingBox3D().couldBeFound);
    p->setPoint(_Point3D{4, 5, 6});
    p->setZ(7);
    EXPECT_EQ(p->description(), "(4,5,7)");
}

TEST_F(VQContainerPoint3DTest, ScaleTransformAndCrop) {
    auto p = P::pointXYZ(1, 1, 1);
    // A null scale, transform or box gives a null result instead of the unchanged point.
    EXPECT_FALSE(p->scaleWith3D(nullptr));
    EXPECT_FALSE(p->transform3D(nullptr));
    EXPECT_FALSE(p->cropWith3D(nullptr));
    // Scale first, then shift: 1*2+1 = 3, 1*4+2 = 6, 1*8+3 = 11.
    auto scaled = p->scaleWith3D(VQContainerShiftScale3D::createWithPoint(_Point3D{1, 2, 3}, 2, 4, 8));
    EXPECT_EQ(scaled->description(), "(3,6,11)");
    // Rounded to single precision.
    EXPECT_EQ(P::pointXYZ(0.1, 0, 0)->scaleWith3D(VQContainerShiftScale3D::createWithPointAndScale(_Point3D{}, 1))->x(),
              static_cast<double>(0.1f));
    auto moved = P::pointXYZ(0.1, 0, 0)->transform3D(VQContainerTransform3D::createTransform3D(ShiftTransform3D(1, 0, 0)));
    // Unlike scaling, the transform stays in double precision: 0.1 + 1 must equal 1.1 exactly,
    // which a value rounded to float would miss.
    EXPECT_EQ(moved->x(), 1.1);

    // The box has no extent and lies exactly on the point, so this shows that the bounds are
    // inclusive. A point that is kept is returned as the same object, not as a copy.
    const Box3D exact = CreateBox3D(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(p->cropWith3D(&exact).get(), p.get());
    const Box3D away = CreateBox3D(2, 3, 0, 1, 0, 1);
    // Being outside along one axis is enough: x = 1 lies below 2, while y and z are within 0 to 1.
    // The result is an empty point, not null.
    EXPECT_TRUE(p->cropWith3D(&away)->isEmpty());
    Box3D emptyRegion = exact;
    // The bounds still contain the point, so the flag alone makes the result empty.
    emptyRegion.isEmpty = 1;
    EXPECT_TRUE(p->cropWith3D(&emptyRegion)->isEmpty());
    auto nanPoint = P::pointXYZ(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    const Box3D around = CreateBox3D(5, 6, -1, 1, -1, 1);
    // Comparisons with NaN are false, so a NaN x is not found to be outside 5 to 6 and the point
    // is kept. Rewriting the crop as a test for being inside would change this result.
    EXPECT_EQ(nanPoint->cropWith3D(&around).get(), nanPoint.get());
    EXPECT_TRUE(P::createEmpty()->cropWith3D(&exact)->isEmpty());
}

TEST_F(VQContainerPoint3DTest, StorageRoundTripsAndWrongLengths) {
    auto dir = ambrel_test::freshDir("point3d");
    const std::string path = (dir / "p.qxbin").string();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        P::pointXYZ(1.1, 2.2, 3.3)->saveIntoFile(*file, "p");
        P::createEmpty()->saveIntoFile(*file, "e");
        // Stores an array of two values under a name that is later read as a point, to reach the
        // length check.
        file->writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(2), "two");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto p = P::readPoint3D(*file, "p");
    ASSERT_TRUE(p);
    // The file holds single precision: 1.1 returns as the nearest float widened to double. The
    // exact comparison would fail if the stored precision changed.
    EXPECT_EQ(p->x(), 1.100000023841858);
    EXPECT_EQ(p->y(), 2.200000047683716);
    EXPECT_EQ(p->z(), 3.299999952316284);
    EXPECT_TRUE(P::readPoint3D(*file, "e")->isEmpty());
    EXPECT_FALSE(P::readPoint3D(*file, "missing"));
    // The descriptions taken from the file use their own words: a stored empty point is "Invalid"
    // and an absent name is "(Empty)".
    EXPECT_EQ(P::descriptionForInFile("e", *file), "Invalid");
    EXPECT_EQ(P::descriptionForInFile("missing", *file), "(Empty)");
    EXPECT_EQ(P::descriptionForInFile("p", *file), "(1.1,2.2,3.3)");
    expectNoMessage();
    // A wrong length gives an empty point and a message, whereas the missing name above gave null
    // silently.
    EXPECT_TRUE(P::readPoint3D(*file, "two")->isEmpty());
    expectMessages({"Error when reading a point, array in file had an incorrect length."});
}

TEST_F(VQContainerPoint3DTest, TextAndArchive) {
    FILE* f = std::tmpfile();
    ASSERT_TRUE(P::pointXYZ(1.5, -2, 1e-10)->appendAsText(f));
    // Text is written with nine decimals, so 1e-10 becomes zero and does not survive the trip.
    EXPECT_EQ(textOf(f), "1.500000000 -2.000000000 0.000000000\n");
    // textOf left the position at the end of the text, and the reader starts from the current
    // position.
    std::rewind(f);
    auto back = P::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->y(), -2);

    // A stream with fewer than three numbers gives none.
    for (const char* text : {"1 2", "", "1 2 x"}) {
        f = std::tmpfile();
        std::fputs(text, f);
        std::rewind(f);
        EXPECT_FALSE(P::createFromTextFile(f)) << text;
        std::fclose(f);
    }

    for (auto point : {P::pointXYZ(1, 2, 3), P::createEmpty()}) {
        platform::KeyedArchiver coder;
        point->encodeWithCoder(coder);
        auto decoded = P::initWithCoder(platform::KeyedUnarchiver(coder.root()));
        // Both checks are needed, as the archive has to carry the empty mark as well as the three
        // coordinates.
        EXPECT_EQ(decoded->description(), point->description());
        EXPECT_EQ(decoded->isEmpty(), point->isEmpty());
    }
}

// The readers found by type name read the extra parameters saved beside the entry.
TEST_F(VQContainerPoint3DTest, ReadersByTypeName) {
    // This single call comes before lookups of three different types by name, so it has to run
    // before the first readContainerOfType.
    VQContainerPoint3D::registerReaders();
    auto dir = ambrel_test::freshDir("point3d-types");
    const std::string path = (dir / "p.qxbin").string();
    std::vector<std::shared_ptr<VQContainer>> saved{
        P::pointXYZ(1, 2, 3), VQContainerShiftScale3D::createWithPoint(_Point3D{1, 2, 3}, 2, 4, 8),
        VQContainerTransform3D::createTransform3D(ShiftTransform3D(1, 2, 3))};
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        for (size_t i = 0; i < saved.size(); ++i) {
            auto extra = VQDictionary::create();
            extra->set("Unit", std::string("mm"));
            // The parameters must be attached before the save, since they are written along with
            // the entry.
            saved[i]->setExtraParameters(extra);
            saved[i]->saveIntoFile(*file, "c" + std::to_string(i));
        }
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    for (size_t i = 0; i < saved.size(); ++i) {
        auto back = file->readContainerOfType(saved[i]->typeName(), "c" + std::to_string(i));
        ASSERT_TRUE(back) << saved[i]->typeName();
        // The pointer returned has the base type, so the class name is compared to show that the
        // matching reader built the object.
        EXPECT_EQ(back->className(), saved[i]->className());
        EXPECT_EQ(*VQAsString(back->returnParameter("Unit")), "mm");
    }
    expectNoMessage();
}

}  // namespace
