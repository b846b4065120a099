/*
 * Builds transform containers through their static factories and checks what they report about
 * themselves, how they map and invert, and how they pass through a data file and a text stream.
 * Each test makes its own containers and shares none with the others. The storage test has a fixed
 * order: write, close, reopen, then compare.
 */
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"

#include <cstdio>
#include <string>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The base fixture resets the message centre before each test, so expectNoMessage sees only what
// the current test raised.
class VQContainerTransform3DTest : public plane_test::PlaneTest {};

TEST_F(VQContainerTransform3DTest, Descriptions) {
    // The wording depends on which parts the transform has. Scaling by (1, 1, -1) keeps lengths
    // but has determinant -1, so it reads as reflection without scale. Separators differ between
    // the texts, so each is compared literally.
    struct Case {
        VQContainerTransform3D::Ptr container;
        const char* text;
    } cases[] = {
        {VQContainerTransform3D::createEmpty(), "Empty"},
        {VQContainerTransform3D::createIdentity(), "Identity"},
        {VQContainerTransform3D::createTransform3D(ShiftTransform3D(1, 2, 3)), "Shift and Rotation"},
        {VQContainerTransform3D::createTransform3D(ScaleTransform3D(2)), "Rotation & Scale"},
        {VQContainerTransform3D::createTransform3D(ScaleTransform3D(1, 1, -1)), "Rotation and Reflection"},
        {VQContainerTransform3D::createTransform3D(ShiftTransform3D(0, 0, 1) * ScaleTransform3D(1, 1, -1)),
         "Shift, Rotation and Reflection"},
        {VQContainerTransform3D::createTransform3D(ShiftTransform3D(0, 0, 1) * ScaleTransform3D(3)),
         "Shift, Rotation, Scale"},
        {VQContainerTransform3D::createTransform3D(RotateAround(_Vector3D{1, 1, 0}, 1)), "Rotation"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.container->description(), c.text);
        // The empty container must report the same 60 as the filled ones.
        EXPECT_EQ(c.container->memoryUsed(), 60);
    }
}

TEST_F(VQContainerTransform3DTest, EmptyMapsByTheIdentityAndInvertIsNeverEmpty) {
    auto empty = VQContainerTransform3D::createEmpty();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->isIdentity());
    const _Point3D p = empty->transformPoint(_Point3D{1, 2, 3});
    EXPECT_EQ(p.y, 2);
    // Inverting an empty container yields one that holds a transform.
    EXPECT_FALSE(empty->invert()->isEmpty());

    auto inverse = VQContainerTransform3D::createTransform3D(ShiftTransform3D(1, 2, 3))->invert();
    const _Point3D q = inverse->transformPoint(_Point3D{0, 0, 0});
    EXPECT_EQ(q.x, -1);
    EXPECT_EQ(q.y, -2);
    EXPECT_EQ(q.z, -3);
    // Directions ignore the shift: x stays 1, where a point at (1, 0, 0) would land on 0.
    const _Vector3D v = inverse->transformDirection(_Vector3D{1, 0, 0});
    EXPECT_EQ(v.x, 1);
    const _DoublePoint3D d = inverse->transformDoublePoint(_DoublePoint3D{0.5, 0, 0});
    EXPECT_EQ(d.x, -0.5);
}

TEST_F(VQContainerTransform3DTest, StorageRoundTripAndWrongShapes) {
    auto dir = ambrel_test::freshDir("transform3d-storage");
    const std::string path = (dir / "t.qxbin").string();
    // Arguments run row by row, each row ending in its shift. The values are exact in binary, so
    // the later comparisons need no tolerance.
    const Transform3D T = CreateTransform3D(2, 1, 0.5, 1, -1, 3, 1, -2, 1, 0.25, 4, 0.5);
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        VQContainerTransform3D::createTransform3D(T)->saveIntoFile(*file, "t");
        VQContainerTransform3D::createEmpty()->saveIntoFile(*file, "e");
        // These hold 9 and 16 values against a transform's 12, to be refused on reading.
        file->writeDoubleArray(*VQDoubleArrayContainer::createArrayOfSizeMN(3, 3), "three");
        file->writeDoubleArray(*VQDoubleArrayContainer::createArrayOfSizeMN(4, 4), "four");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    // The stored order is first index fastest: a00, a10, a20, a01, ...
    auto raw = file->readDoubleArray("t");
    ASSERT_TRUE(raw);
    // With three rows per column, index 1 is a10 and index 9 is a03. Row order would give 1 and
    // 0.25 here instead of -1 and 1.
    EXPECT_EQ(raw->valueAtIndex(1), -1);
    EXPECT_EQ(raw->valueAtIndex(9), 1);
    auto back = std::dynamic_pointer_cast<VQContainerTransform3D>(VQContainerTransform3D::readTransform3D(*file, "t"));
    ASSERT_TRUE(back);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(back->transform3D().a[k], T.a[k]);
    // Emptiness does not survive storage: the empty container comes back holding the identity.
    auto empty = std::dynamic_pointer_cast<VQContainerTransform3D>(VQContainerTransform3D::readTransform3D(*file, "e"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isEmpty());
    EXPECT_EQ(empty->description(), "Identity");
    // Wrong shapes and an absent name all give a null result, and none of them may raise a
    // message.
    EXPECT_FALSE(VQContainerTransform3D::readTransform3D(*file, "three"));
    EXPECT_FALSE(VQContainerTransform3D::readTransform3D(*file, "four"));
    EXPECT_FALSE(VQContainerTransform3D::readTransform3D(*file, "missing"));
    expectNoMessage();
}

TEST_F(VQContainerTransform3DTest, TextFormIsThreeRows) {
    FILE* f = std::tmpfile();
    // 0.1 must print short while 1/3 shows 16 digits, so digits are limited but not padded.
    const Transform3D T = CreateTransform3D(1, 0, 0, 0.1, 0, 1, 0, 0, 0, 0, 1, 1.0 / 3);
    ASSERT_TRUE(VQContainerTransform3D::createTransform3D(T)->appendAsText(f));
    // Switching one stream from writing to reading needs a reposition, which also flushes the
    // pending text.
    std::rewind(f);
    char buffer[256] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, got), "1 0 0 0.1\n0 1 0 0\n0 0 1 0.3333333333333333\n");
}

}  // namespace
