/*
 * Exercises the 2D point and vector containers through creation, comparison, mapping, and saving
 * and reading back. Containers go through an in-memory storage, a text file and, for the point, a
 * keyed archive, and the result is compared with what went in. Failures are checked twice: by the
 * value returned (a null pointer, a NaN or a none value) and by the messages logged along the way.
 * The fixture registers the readers before each test, which reading by type name such as "Point2D"
 * relies on.
 */
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

#include <cmath>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/2D/Vector2D/VQContainerVector2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class VQContainerPoint2DTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerPath2D::registerReaders();
    }
};

TEST_F(VQContainerPoint2DTest, EmptyPoints) {
    auto empty = VQContainerPoint2D::createEmpty();
    EXPECT_EQ(empty->description(), "Empty");
    EXPECT_TRUE(VQIsNone(empty->returnParameter("X")));
    // The result is dropped on purpose: the call is made for its message. The setter below also
    // logs one, and must leave the point empty instead of turning it into a point with x = 3.
    empty->x();
    empty->setX(3);
    EXPECT_TRUE(empty->isEmpty());
    expectMessages({"Internal error: Asking an empty 2D point for x coordinate",
                    "Internal error: Overwriting an empty 2D Point"});
    // Emptiness takes part in the comparison: two separately made empty points are equal, but an
    // empty point differs from (0, 0) whichever side it stands on.
    EXPECT_TRUE(empty->isEqualTo(*VQContainerPoint2D::createEmpty()));
    EXPECT_FALSE(empty->isEqualTo(*VQContainerPoint2D::pointXY(0, 0)));
    EXPECT_FALSE(VQContainerPoint2D::pointXY(0, 0)->isEqualTo(*VQContainerPoint2D::createEmpty()));
    EXPECT_TRUE(empty->boundingBox2D().isEmpty);
    // Shared pointers compare by address, so the transform has to hand back the very same object.
    // scaleWith2D below has to give a different object that is still empty.
    EXPECT_EQ(empty->transform2D(VQContainerTransform2D::createEmpty()), empty);
    auto scaled = empty->scaleWith2D(VQContainerShiftScale2D::createWithPointAndScale({1, 1}, 2));
    EXPECT_NE(scaled, empty);
    EXPECT_TRUE(scaled->isEmpty());
}

TEST_F(VQContainerPoint2DTest, CroppingMappingAndParameters) {
    auto region = VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 1));
    // The point has x = 1, exactly on the right edge of the box, so this pins that edges count as
    // inside.
    auto edge = VQContainerPoint2D::pointXY(1, 0.5);
    EXPECT_EQ(edge->cropWith2D(region), edge);
    EXPECT_TRUE(VQContainerPoint2D::pointXY(1.5, 0.5)->cropWith2D(region)->isEmpty());
    // Ordered comparisons with NaN are false, so a NaN coordinate is neither below nor above a
    // bound. The crop must keep such a point and return the same object.
    auto nan = VQContainerPoint2D::pointXY(std::nan(""), 0.5);
    EXPECT_EQ(nan->cropWith2D(region), nan);
    EXPECT_FALSE(edge->cropWith2D(nullptr));
    // The mapping doubles x and adds 1, so 2 · 1 + 1 = 3.
    auto moved = edge->transform2D(VQContainerTransform2D::createTransform2D(CreateTransform2D(2, 0, 1, 0, 1, 0)));
    EXPECT_EQ(moved->x(), 3);
    EXPECT_EQ(VQAsNumber(edge->returnParameter("Y"))->doubleValue(), 0.5);
    EXPECT_EQ(edge->description(), "(1,0.5)");
    EXPECT_TRUE(std::isnan(edge->numericalPropertyNamed("z").doubleValue()));
    expectMessages({"Asking for an invalid extension"});
    // An unknown name gives a none value here, but a NaN number in numericalPropertyNamed, each
    // with its own message. The list below names only the new message, since the earlier check has
    // already taken the first one.
    EXPECT_TRUE(VQIsNone(edge->returnParameter("X Direction")));
    expectMessages({"Missing parameters"});
}

TEST_F(VQContainerPoint2DTest, StoredArchivedAndTextForms) {
    VQMemoryStorage storage;
    // An array without elements is the stored form of an empty point, so reading it succeeds, and
    // saving the result must produce length 0 again.
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(0), "zero");
    auto empty = std::dynamic_pointer_cast<VQContainerPoint2D>(storage.readContainerOfType("Point2D", "zero"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    empty->saveIntoFile(storage, "again");
    EXPECT_EQ(storage.entry("again")->array->length(), 0);
    VQContainerPoint2D::pointXY(-1, 2.5)->saveIntoFile(storage, "p");
    auto p = std::dynamic_pointer_cast<VQContainerPoint2D>(VQContainerPoint2D::readPoint2D(storage, "p"));
    EXPECT_TRUE(p->isEqualTo(*VQContainerPoint2D::pointXY(-1, 2.5)));
    // Three numbers do not make a point: the reader returns null and logs a message, unlike the
    // zero length above, which is valid.
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(3), "three");
    EXPECT_FALSE(VQContainerPoint2D::readPoint2D(storage, "three"));
    expectMessages({"Error when reading a point, incorrect length stored in file."});

    platform::KeyedArchiver coder;
    VQContainerPoint2D::createEmpty()->encodeWithCoder(coder);
    auto decoded = VQContainerPoint2D::initWithCoder(*platform::KeyedUnarchiver::fromData(coder.archivedData()));
    EXPECT_TRUE(decoded->isEmpty());

    EXPECT_EQ(plane_test::textOf([&](FILE* f) { p->appendAsText(f); }), "-1 2.5\n");
    EXPECT_TRUE(plane_test::readFrom("-1 2.5\n", [](FILE* f) { return VQContainerPoint2D::createFromTextFile(f); })
                    ->isEqualTo(*p));
    // The text ends after the first of two coordinates, so no point is made.
    EXPECT_FALSE(plane_test::readFrom("1", [](FILE* f) { return VQContainerPoint2D::createFromTextFile(f); }));
}

TEST_F(VQContainerPoint2DTest, Vectors) {
    VQMemoryStorage storage;
    auto two = VQDoubleArrayContainer::createArrayOfLength(2);
    two->setValueAtIndex(3, 0);
    two->setValueAtIndex(4, 1);
    // A stored array of two numbers holds just the components, and the description then has no
    // "at" part. A vector made with a position shows it, as in "(0,2) at (1,1)" below.
    storage.writeDoubleArray(*two, "v");
    auto v = std::dynamic_pointer_cast<VQContainerVector2D>(storage.readContainerOfType("Vector2D", "v"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->description(), "(3,4)");
    EXPECT_EQ(VQAsNumber(v->returnParameter("X Direction"))->doubleValue(), 3);
    auto flipped = VQContainerVector2D::pointXYCompXY(1, 1, 0, 2)->flip();
    // Flipping negates both components, and 0 becomes -0.0. An equality check with 0 would pass
    // for either sign, so the sign bit is looked at.
    EXPECT_TRUE(std::signbit(flipped->xC()));
    EXPECT_EQ(flipped->yC(), -2);
    EXPECT_EQ(VQContainerVector2D::pointXYCompXY(1, 1, 0, 2)->description(), "(0,2) at (1,1)");
    // The position is scaled and shifted, x = 2 · 1 + 1 = 3, while the components are only scaled,
    // to (2, 3). The text form further down, "3 3 2 3", shows all four numbers.
    auto scaled = VQContainerVector2D::pointXYCompXY(1, 1, 1, 1)->scaleWith2D(
        VQContainerShiftScale2D::createWithPointAndScaleXY({1, 0}, 2, 3));
    EXPECT_EQ(scaled->x(), 3);
    EXPECT_EQ(scaled->yC(), 3);
    EXPECT_FALSE(VQContainerVector2D::createEmpty()->copy()->isEmpty());
    scaled->saveIntoFile(storage, "s");
    auto back = std::dynamic_pointer_cast<VQContainerVector2D>(VQContainerVector2D::readVector2D(storage, "s"));
    EXPECT_EQ(back->xC(), 2);
    auto text = plane_test::textOf([&](FILE* f) { back->appendAsText(f); });
    EXPECT_EQ(text, "3 3 2 3\n");
    EXPECT_EQ(plane_test::readFrom(text, [](FILE* f) { return VQContainerVector2D::createFromTextFile(f); })->yC(), 3);
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(3), "three");
    EXPECT_FALSE(VQContainerVector2D::readVector2D(storage, "three"));
    expectMessages({"Error when reading a vector, incorrect length stored in file."});
}

}  // namespace
