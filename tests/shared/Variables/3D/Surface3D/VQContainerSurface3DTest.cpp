/*
 * Tests the container around a surface: its generators, derived containers and descriptions, and
 * its three stored forms, namely data file, text and keyed archive. The storage tests write a
 * surface, read it back and compare, then feed in damaged input. Such input must end in a null
 * pointer, an empty container or a surface without the bad triangles, and the logged messages are
 * checked along with the result. expectMessages is called after each step that may log, so that
 * messages from one step are not counted for the next.
 */
#include "shared/Variables/3D/Surface3D/VQContainerSurface3D.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"
#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"
#include "tests/shared/Variables/3D/Surface3D/SurfaceTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace surface_test;
using S = VQContainerSurface3D;

class VQContainerSurface3DTest : public plane_test::PlaneTest {
protected:
    // The base fixture is set up first. The readers have to be registered before a test asks a
    // data file for a container by its type name.
    void SetUp() override {
        PlaneTest::SetUp();
        S::registerReaders();
    }
};

// A sphere whose point numbers run from 100 upwards. They differ from the point positions, so
// numbers that were lost or replaced by positions show up in a comparison.
S::Ptr numberedSphere() {
    VQSurface3D s = CreateSphere(_Point3D{1, 2, 3}, 2, 6);
    MutableIntArray n(s.NumberOfPoints(), 1, 1);
    for (long i = 0; i < n.Length(); ++i) n.Pointer()[i] = static_cast<int>(100 + i);
    s.SetPointNumbers(n);
    return S::createWithObject(s);
}

TEST_F(VQContainerSurface3DTest, DescriptionsAndParameters) {
    const VQSurface3D one(triangles({0, 1, 2}), points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), ArrayOf<_Vector3D>());
    EXPECT_EQ(S::createWithObject(one)->description(), "3 points, 1 triangle");
    EXPECT_EQ(S::createEmpty()->description(), "Empty");
    auto box = S::createBox(CreateBox3D(0, 1, 0, 1, 0, 1));
    EXPECT_EQ(box->description(), "24 points, 12 triangles");
    EXPECT_EQ(box->returnParameter("Number Of Vertices"), VQValue(VQNumber::real(24)));
    EXPECT_EQ(box->returnParameter("Number Of Triangles"), VQValue(VQNumber::real(12)));
    // 36 corners of 4 bytes make 144, and 24 points plus 24 normals of 12 bytes make 576; with the
    // constant 118 the total is 838.
    EXPECT_EQ(box->memoryUsed(), 4 * 36 + 12 * 48 + 118);
    // Comparing with another kind of container is answered with false and a message.
    EXPECT_FALSE(box->isEqualTo(*VQContainerPath3D::createEmpty()));
    expectMessages({"VQContainerSurface3D-isEqual called with an incompatible type."});
}

TEST_F(VQContainerSurface3DTest, BoxAndArrowGenerators) {
    auto box = S::createBox(CreateBox3D(0, 1, 0, 1, 0, 1))->surface3D();
    EXPECT_EQ(box.Points()(2).y, 1);
    EXPECT_EQ(box.Points()(2).z, 1);
    EXPECT_EQ(box.Normals()(0).x, -1);
    EXPECT_EQ(box.Triangles()(0), 1);
    EXPECT_EQ(box.Triangles()(3), 3);
    EXPECT_NEAR(Volume(box), 1, 1e-6);
    // Each cell of a face has four points of its own: 6 faces · 3² cells · 4 = 216, just as one
    // division gives 24. Triangles number 12 per division squared, and the 1000 divisions in the
    // next check are limited to 500.
    EXPECT_EQ(S::createBoxDivisions(CreateBox3D(0, 1, 0, 1, 0, 1), 3)->numberOfPoints(), 216);
    EXPECT_EQ(S::createBoxDivisions(CreateBox3D(0, 1, 0, 1, 0, 1), 1000)->numberOfTriangles(), 12 * 500 * 500);
    // No divisions, or a box shrunk to a point, give a null pointer. A box that is flat in one
    // direction only is still built in full: 12 · 2² triangles.
    EXPECT_FALSE(S::createBoxDivisions(CreateBox3D(0, 1, 0, 1, 0, 1), 0));
    EXPECT_FALSE(S::createBox(CreateBox3D(1, 1, 2, 2, 3, 3)));
    EXPECT_EQ(S::createBoxDivisions(CreateBox3D(0, 1, 0, 1, 0, 0), 2)->numberOfTriangles(), 12 * 4);

    auto arrow = S::createArrow(_Point3D{0, 0, 0}, _Point3D{0, 0, 10}, 1, 8, 2);
    ASSERT_TRUE(arrow);
    // With eight divisions these are 7·8 + 1 points and 6·8 triangles.
    EXPECT_EQ(arrow->numberOfPoints(), 57);
    EXPECT_EQ(arrow->numberOfTriangles(), 48);
    EXPECT_NEAR(arrow->boundingBox3D().zmax, 10, 1e-5);
    // The arrow points to +z and its first normal faces backwards, so the first point belongs to
    // the base.
    EXPECT_FLOAT_EQ(arrow->surface3D().Normals()(0).z, -1);
    // An arrow only as long as its radius is not refused. It starts at x = 0 and reaches x = 3,
    // past the given end point at x = 1. A zero length or a zero radius does give null.
    auto stub = S::createArrow(_Point3D{0, 0, 0}, _Point3D{1, 0, 0}, 1, 2, 2);
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub->numberOfPoints(), 5 * 4 + 1);
    EXPECT_NEAR(stub->boundingBox3D().xmax, 3, 1e-5);
    EXPECT_FALSE(S::createArrow(_Point3D{0, 0, 0}, _Point3D{0, 0, 0}, 1, 8, 2));
    EXPECT_FALSE(S::createArrow(_Point3D{0, 0, 0}, _Point3D{1, 0, 0}, 0, 8, 2));
    EXPECT_FALSE(S::createSphereWithCenter(_Point3D{0, 0, 0}, 0, 10));
    // The sign of the radius makes no difference, and 3 and 5 divisions give the same mesh. The
    // container therefore has a higher minimum than CreateSphere, which builds a sphere from
    // three.
    EXPECT_TRUE(S::createSphereWithCenter(_Point3D{0, 0, 0}, -2, 3)->surface3D() ==
                    S::createSphereWithCenter(_Point3D{0, 0, 0}, 2, 5)->surface3D());
}

TEST_F(VQContainerSurface3DTest, DerivedContainers) {
    auto s = S::createSphereWithCenter(_Point3D{0, 0, 0}, 1, 10);
    // The same pointer is expected, not an equal copy: a null operand hands back the other one,
    // and an empty surface is its own inverse.
    EXPECT_EQ(S::combineFirstSecond(nullptr, s), s);
    auto empty = S::createEmpty();
    EXPECT_EQ(empty->invert(), empty);
    EXPECT_TRUE(s->invert()->invert()->isEqualTo(*s));
    // A sphere has no open sides and so an empty edge, whereas its wireframe keeps the full point
    // list.
    EXPECT_TRUE(s->edge()->isEmpty());
    EXPECT_EQ(s->wireframe()->numberOfPoints(), s->numberOfPoints());
    EXPECT_EQ(s->intersectionWithPlaneThroughWithNormal(_Point3D{0, 0, 0.1f}, _Vector3D{0, 0, 1})->numberOfLoops(), 1);
    EXPECT_FALSE(s->transform3D(nullptr));
}

TEST_F(VQContainerSurface3DTest, DataFileRoundTripAndStoredForms) {
    auto dir = ambrel_test::freshDir("surface3d");
    const std::string path = (dir / "s.qxbin").string();
    auto original = numberedSphere();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        original->saveIntoFile(*file, "S");
        // Q is stored as a triangle array with separate float arrays for points and normals, a
        // form written by hand here because saveIntoFile is used only for S.
        const VQSurface3D sq = square();
        file->writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(sq.Triangles()), "Q");
        file->writeFloatArray(*S::createWithObject(sq)->pointArray(), "Q_points");
        file->writeFloatArray(*S::createWithObject(sq)->normalsArray(), "Q_normals");
        // C holds corner coordinates alone, nine rows to a triangle and one column for each of the
        // two triangles. Reading it merges the six corners into four points.
        MutableFloatArray corners(9, 2, 1);
        const float v[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
        std::copy_n(v, 18, corners.Pointer());
        file->writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(corners), "C");
        // Neither array holds a triangle: Bad has four rows where three are needed, while Zero has
        // no elements and counts as a valid empty surface.
        file->writeIntArray(*VQIntArrayContainer::createArrayOfSizeMN(4, 10), "Bad");
        file->writeIntArray(*VQIntArrayContainer::createArrayOfSizeMNO(0, 0, 1), "Zero");
        // The file has to be closed before it is opened again for reading below.
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto back = std::dynamic_pointer_cast<S>(file->readContainerOfType("Surface3D", "S"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*original));
    EXPECT_TRUE(back->surface3D().HasPointNumbers());
    EXPECT_EQ(back->surface3D().Normals()(5).x, original->surface3D().Normals()(5).x);
    auto q = std::dynamic_pointer_cast<S>(S::readSurface3D(*file, "Q"));
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->surface3D() == square());
    auto c = std::dynamic_pointer_cast<S>(S::readSurface3D(*file, "C"));
    EXPECT_EQ(c->numberOfPoints(), 4);
    EXPECT_EQ(c->numberOfTriangles(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<S>(S::readSurface3D(*file, "Zero"))->isEmpty());
    expectNoMessage();
    // A wrong format gives an empty container and a message, whereas a name that is not in the
    // file gives a null pointer, as checked further down.
    EXPECT_TRUE(std::dynamic_pointer_cast<S>(S::readSurface3D(*file, "Bad"))->isEmpty());
    expectMessages({"Incorrect format when reading a surface variable."});
    EXPECT_EQ(S::descriptionFor("S", *file), std::to_string(original->numberOfPoints()) + " points, " +
                                                 std::to_string(original->numberOfTriangles()) + " triangles");
    // The description does not cover the form with corner coordinates, although C was read as a
    // surface above.
    EXPECT_EQ(S::descriptionFor("C", *file), "Invalid");
    EXPECT_EQ(S::descriptionFor("missing", *file), "Empty");
    EXPECT_FALSE(S::readSurface3D(*file, "missing"));
    // A shared reader hands out the surface it read last under the same name.
    VQDataStorageSharedReadWrite shared(*file);
    auto first = S::readSurface3D(*file, "S", &shared);
    ASSERT_TRUE(first);
    EXPECT_EQ(S::readSurface3D(*file, "S", &shared), first);
    EXPECT_TRUE(first->isEqualTo(*original));
}

TEST_F(VQContainerSurface3DTest, StoredCornersOutsideThePointsAreSkipped) {
    auto dir = ambrel_test::freshDir("surface3d-bad");
    const std::string path = (dir / "s.qxbin").string();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        // There are four points, so 99 makes the middle triangle invalid; the ones before and
        // after it must survive.
        file->writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(triangles({0, 1, 2, 0, 1, 99, 2, 1, 3})), "S");
        S::createWithObject(square())->pointCollection3D()->saveIntoFile(*file, "S_P");
        MutableIntArray onlyBad(3, 1, 1);
        onlyBad.Pointer()[0] = -5;
        file->writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(onlyBad), "T");
        S::createWithObject(square())->pointCollection3D()->saveIntoFile(*file, "T_P");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    auto s = std::dynamic_pointer_cast<S>(S::readSurface3D(*file, "S"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->numberOfTriangles(), 2);
    expectMessages({"Reading a 3D surface : Skipped 1 triangles whose corners lie outside the point list."});
    // When no triangle is left after the skipping, the result is null instead of an empty
    // container. The two messages counted next both come from this read.
    EXPECT_FALSE(S::readSurface3D(*file, "T"));
    EXPECT_EQ(plane_test::messages().size(), 2u);
}

TEST_F(VQContainerSurface3DTest, TextFormRoundTripAndBadTexts) {
    auto original = S::createWithObject(square());
    FILE* f = std::tmpfile();
    ASSERT_TRUE(original->appendAsText(f));
    std::rewind(f);
    int lines = 0;
    for (int ch; (ch = std::fgetc(f)) != EOF;) lines += ch == '\n';
    // One header line, a point line and a normal line for each of four points, and two triangle
    // lines: 11 in all.
    EXPECT_EQ(lines, 1 + 2 * 4 + 2);
    std::rewind(f);
    auto back = S::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->surface3D() == square());

    // The header gives points, triangles and normals. Zero counts, or a normal count that differs
    // from the point count, are refused with a message. Text that ends before the promised entries
    // gives null without one, even when the header announces two thousand million of them.
    struct Case {
        const char* text;
        std::vector<std::string> messages;
    } cases[] = {
        {"0 0 0\n", {"Internal error when reading a 3D surface from a text file."}},
        {"3 1 2\n", {"Internal error when reading a 3D surface from a text file."}},
        {"3 1 3\n0 0 0\n1 0 0\n", {}},
        {"2000000000 2000000000 2000000000\n1 2 3\n", {}},
    };
    for (const auto& c : cases) {
        FILE* t = std::tmpfile();
        std::fputs(c.text, t);
        std::rewind(t);
        EXPECT_FALSE(S::createFromTextFile(t)) << c.text;
        std::fclose(t);
        expectMessages(c.messages);
    }
    FILE* t = std::tmpfile();
    // Corners count from 1 in the text, so with three points 9 is out of range. Its triangle was
    // the only one, and here, unlike the data file, the result is an empty container and not null.
    std::fputs("3 1 3\n0 0 0\n1 0 0\n0 1 0\n1 2 9\n0 0 1\n0 0 1\n0 0 1\n", t);
    std::rewind(t);
    auto skipped = S::createFromTextFile(t);
    std::fclose(t);
    ASSERT_TRUE(skipped);
    EXPECT_TRUE(skipped->isEmpty());
    expectMessages({"Reading a 3D surface text : Skipped 1 triangles whose corners lie outside the point list."});

    // Corner numbers beyond any integer, or not numbers at all, name no point either.
    t = std::tmpfile();
    // The range has to be tested while the values are still floating point, since converting such
    // numbers to int is undefined in C++. nan fails every ordered comparison, so only a test that
    // accepts what lies inside the range rejects it.
    std::fputs("3 3 3\n0 0 0\n1 0 0\n0 1 0\n-1e30 2 3\n1 nan 3\n1 2 1e300\n0 0 1\n0 0 1\n0 0 1\n", t);
    std::rewind(t);
    auto huge = S::createFromTextFile(t);
    std::fclose(t);
    ASSERT_TRUE(huge);
    EXPECT_TRUE(huge->isEmpty());
    expectMessages({"Reading a 3D surface text : Skipped 3 triangles whose corners lie outside the point list."});
}

TEST_F(VQContainerSurface3DTest, ArchiveRoundTripAndWrongKinds) {
    auto original = numberedSphere();
    platform::KeyedArchiver coder;
    original->encodeWithCoder(coder);
    const auto data = coder.archivedData();
    auto unarchiver = platform::KeyedUnarchiver::fromData(data);
    ASSERT_TRUE(unarchiver);
    auto back = S::initWithCoder(*unarchiver);
    EXPECT_TRUE(back->isEqualTo(*original));
    // The serial number is archived too, so a decoded surface still counts as the same one.
    EXPECT_EQ(back->serialNumber(), original->serialNumber());
    EXPECT_EQ(back->surface3D().Normals()(3).y, original->surface3D().Normals()(3).y);

    // Archived corners naming points that do not exist are skipped, not read through.
    platform::KeyedArchiver outside, offsets;
    // Archives the sphere in full and then stores other corners under the key Offsets. Point 5000
    // does not exist, so just the triangle 0,1,2 remains.
    original->encodeWithCoder(outside);
    VQIntArrayContainer::createArrayWithConstObject(triangles({0, 1, 2, 0, 1, 5000}))->encodeWithCoder(offsets);
    outside.encodeObject("Offsets", offsets.root());
    auto skipped = S::initWithCoder(platform::KeyedUnarchiver(outside.root()));
    EXPECT_EQ(skipped->numberOfTriangles(), 1);
    expectMessages({"Decoding a 3D surface : Skipped 1 triangles whose corners lie outside the point list."});

    // The points are taken from the good archive, but the corners are a string and the serial
    // number is not an integer. Both are ignored with a message, the corners first, leaving an
    // empty surface without a serial number.
    platform::KeyedArchiver damaged;
    damaged.encodeDouble("SN", 1.5);
    damaged.encodeObject("Points", coder.root().get("Points") ? *coder.root().get("Points") : platform::PropertyList());
    damaged.encodeString("Offsets", "not an array");
    auto empty = S::initWithCoder(platform::KeyedUnarchiver(damaged.root()));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->serialNumber());
    expectMessages({"The archived value \"Offsets\" of a 3D Surface is of the wrong kind and was ignored.",
                    "The archived value \"SN\" of a 3D Surface is of the wrong kind and was ignored."});
}

}  // namespace
