/*
 * Checks the container that scales a 3D point per axis and then shifts it. The tests cover which
 * values are accepted, the wording of descriptions, the inverse, the mapping of points, vectors
 * and boxes, exact equality, and the file and text forms. Most of them use the map with shift
 * (1,2,3) and scales 2, 4, 8, whose results can be checked by hand and are exact in binary.
 * Refused input gives null without a message.
 */
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerShiftScale3DTest : public plane_test::PlaneTest {};

using S = VQContainerShiftScale3D;

TEST_F(VQContainerShiftScale3DTest, CreationRefusesValuesThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One value that is not finite, in the shift or in any scale, prevents creation.
    EXPECT_FALSE(S::createWithPointAndScale(_Point3D{0, 0, 0}, inf));
    EXPECT_FALSE(S::createWithPointAndScale(_Point3D{0, nan, 0}, 1));
    EXPECT_FALSE(S::createWithPoint(_Point3D{0, 0, 0}, 1, 1, -inf));
    // A scale of 0 is finite and therefore accepted, though such a map has no inverse.
    EXPECT_TRUE(S::createWithPoint(_Point3D{0, 0, 0}, 0, 1, 1));
    expectNoMessage();
}

TEST_F(VQContainerShiftScale3DTest, Descriptions) {
    // The wording depends on whether the shift is zero and whether the three scales agree. Equal
    // scales are given as one number, and a scale of 1 on all axes is left out when there is a
    // shift.
    struct Case {
        _Point3D shift;
        double sx, sy, sz;
        const char* text;
    } cases[] = {
        {{0, 0, 0}, 1, 1, 1, "Identity mapping."},
        {{0, 0, 0}, 2, 2, 2, "Scale by 2"},
        {{0, 0, 0}, 1, 1, 2, "Scale x by 1, y by 1, z by 2."},
        {{1, 0, 0}, 1, 1, 1, "Shift by (1,0,0)."},
        {{1, 0, 0.5}, 3, 3, 3, "Scale by 3 then shift by (1,0,0.5)."},
        {{1, 2, 3}, 1, 2, 3, "Scale by (1,2,3) then shift by (1,2,3)."},
    };
    for (const auto& c : cases) EXPECT_EQ(S::createWithPoint(c.shift, c.sx, c.sy, c.sz)->description(), c.text);
}

TEST_F(VQContainerShiftScale3DTest, InverseAndMaps) {
    auto map = S::createWithPoint(_Point3D{1, 2, 3}, 2, 4, 8);
    auto inverse = map->inverse();
    ASSERT_TRUE(inverse);
    // Solving p*2+1 = q gives p = q*0.5-0.5, so the inverse shift is -shift/scale: -1/2, -2/4 and
    // -3/8.
    EXPECT_EQ(inverse->point3d().x, -0.5f);
    EXPECT_EQ(inverse->point3d().y, -0.5f);
    EXPECT_EQ(inverse->point3d().z, -0.375f);
    EXPECT_EQ(inverse->scaleY(), 0.25);
    // One zero scale is enough to make the inverse null, so callers have to test the result.
    EXPECT_FALSE(S::createWithPoint(_Point3D{1, 2, 3}, 2, 0, 8)->inverse());

    const _Point3D p = map->mapPoint(_Point3D{1, 1, 1});
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.z, 11);
    const _Point3D back = inverse->mapPoint(p);
    EXPECT_EQ(back.z, 1);
    // Computed in double precision and rounded to float once per coordinate.
    const _Point3D tenth = S::createWithPoint(_Point3D{0.1f, 0.1f, 0.1f}, 3, 3, 3)->mapPoint(_Point3D{0.1f, 0.2f, 0.3f});
    // The product is formed in double because 3.0 is a double, and the cast rounds once at the
    // end. Rounding the product to float before adding could give a different last bit.
    EXPECT_EQ(tenth.x, static_cast<float>(0.1f * 3.0 + 0.1f));
    EXPECT_EQ(tenth.y, static_cast<float>(0.2f * 3.0 + 0.1f));
    EXPECT_EQ(tenth.z, static_cast<float>(0.3f * 3.0 + 0.1f));
    const _Vector3D v = map->mapVector(_Vector3D{1, 1, 1});
    // The shift is applied here as well: 1*8+3 = 11.
    EXPECT_EQ(v.z, 11);

    auto flip = S::createWithPoint(_Point3D{0, 0, 0}, -1, 1, 1);
    const Box3D box = flip->mapBox(Box3D{0, 1, 0, 1, 0, 1, 0});
    // Each bound is mapped in its own place and not reordered, so a scale of -1 leaves xmin 0
    // above xmax -1. Code that needs ordered bounds has to sort them afterwards.
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, -1);
    VQBoundingBox3D bounds = VQBoundingBox3DCreate(0, 1, 2, 3, 4, 5);
    bounds.couldBeFound = false;
    const VQBoundingBox3D mapped = map->mapBoundingBox(bounds);
    // The upper z bound becomes 5*8+3 = 43, and the mark that the box was not found is carried
    // over.
    EXPECT_EQ(mapped.zmax, 43);
    EXPECT_FALSE(mapped.couldBeFound);

    // With unequal scales the x scale is returned and a message is logged; with equal scales there
    // is no message.
    EXPECT_EQ(map->scale(), 2);
    expectMessages({"Scale is not the same in each direction."});
    EXPECT_EQ(S::createWithPointAndScale(_Point3D{}, 5)->scale(), 5);
    expectNoMessage();
}

// Another kind of container is never equal, and is not read as a shift-scale.
TEST_F(VQContainerShiftScale3DTest, EqualityChecksTheKindAndEveryBit) {
    auto map = S::createWithPoint(_Point3D{1, 2, 3}, 2, 4, 8);
    EXPECT_TRUE(map->isEqualTo(*S::createWithPoint(_Point3D{1, 2, 3}, 2, 4, 8)));
    // nextafter gives the closest double above 8, so no tolerance is allowed. The shift is
    // compared just as strictly, in single precision.
    EXPECT_FALSE(map->isEqualTo(*S::createWithPoint(_Point3D{1, 2, 3}, 2, 4, std::nextafter(8.0, 9.0))));
    EXPECT_FALSE(map->isEqualTo(*S::createWithPoint(_Point3D{1, 2, 3.0001f}, 2, 4, 8)));
    VQContainer other;
    EXPECT_FALSE(map->isEqualTo(other));
}

TEST_F(VQContainerShiftScale3DTest, StorageAndTextRoundTrips) {
    // A scale of 1/3 has no finite decimal or binary form, so it reveals any loss of digits in
    // either round trip.
    auto map = S::createWithPoint(_Point3D{1, 2.5f, 3}, 2, 4, 1.0 / 3);
    auto dir = ambrel_test::freshDir("shiftscale3d");
    const std::string path = (dir / "s.qxbin").string();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        map->saveIntoFile(*file, "s");
        file->writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(5), "short");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto back = S::readShiftScale3D(*file, "s");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*map));
    // The stored array begins with the shift, so index 1 is its y value.
    EXPECT_EQ(file->readDoubleArray("s")->valueAtIndex(1), 2.5);
    // An entry of the wrong length and an absent name both give null, and neither logs a message.
    EXPECT_FALSE(S::readShiftScale3D(*file, "short"));
    EXPECT_FALSE(S::readShiftScale3D(*file, "missing"));
    expectNoMessage();

    FILE* f = std::tmpfile();
    ASSERT_TRUE(map->appendAsText(f));
    std::rewind(f);
    char buffer[200] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    // The scale is written with enough digits to read back as the same double, which the equality
    // check below depends on. No line break follows the last number.
    EXPECT_EQ(std::string(buffer, got), "1 2.5 3 2 4 0.3333333333333333");
    std::rewind(f);
    auto fromText = S::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(fromText);
    EXPECT_TRUE(fromText->isEqualTo(*map));

    f = std::tmpfile();
    // Four numbers instead of six, so reading stops short and gives null.
    std::fputs("1 2 3 4", f);
    std::rewind(f);
    EXPECT_FALSE(S::createFromTextFile(f));
    std::fclose(f);
}

}  // namespace
