/*
 * Exercises flat round disks, one at a time and as a collection, from their vertex strip and
 * segment count to bounds, storage and drawing. A disk is drawn from a unit strip that depends
 * only on the number of segments, and that number follows from the radius and the view. A
 * collection places its disks by a frame of 16 floats each and uses one resolution for all of
 * them. The drawing and buffer checks need the default device.
 */
#include "shared/VQGL/VQMetalDisk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_metal_disk_test_file {

namespace {

namespace fs = std::filesystem;

// Here both sizes are given, so the number of values must be m times n; they fill the array column
// after column.
VQFloatArrayContainer::Ptr floats(int64_t m, int64_t n, std::vector<float> values) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(m, n);
    std::copy(values.begin(), values.end(), array->mutableFloatPointer());
    return array;
}

TEST(VQMetalDisk, StripAndSegments) {
    // The strip alternates a rim point and the centre, four floats a vertex. Four segments need
    // five pairs, as the first rim point is repeated to close the circle: 5 x 2 x 4 = 40 floats.
    const std::vector<float> strip = VQMetalDisk::diskStrip(4);
    const float expected[40] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0,
                                0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(strip.size(), 40u);
    // Compared with a tolerance because sines and cosines of quarter turns do not come out as
    // exact zeros.
    for (size_t i = 0; i < 40; ++i) EXPECT_NEAR(strip[i], expected[i], 1e-6) << i;

    const auto info = VQGLDrawingInformation::cameraAt({0, -10, 0}, {0, 0, 0}, 1, 100, 30, 1000, 800);
    const auto flat = VQGLDrawingInformation::orthographicPositiveZ(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1), 100, 100);
    // With the camera the count grows with the radius, but more slowly: ten times the radius gives
    // 99 segments instead of 22. A negative radius and the flat view both end at 15.
    const struct {
        double radius;
        const VQGLDrawingInformation* information;
        int32_t segments;
    } cases[] = {{0.1, &info, 22}, {1, &info, 99}, {-1, &info, 15}, {1, &flat, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(VQMetalDisk({0, 0, 0}, {0, -1, 0}, c.radius).divisionCount(*c.information), c.segments) << c.radius;

    ASSERT_TRUE(VQGLDefaultDevice());
    const auto buffer = VQMetalDisk::diskBufferFor(22, *VQGLDefaultDevice());
    // 22 segments make 23 pairs, thus 46 vertices of 16 bytes.
    EXPECT_EQ(buffer->length(), 736u);
    // Asking again for the same count must return the very same buffer, not an equal one.
    EXPECT_EQ(VQMetalDisk::diskBufferFor(22, *VQGLDefaultDevice()), buffer);
    // Past the cache: built for the caller, of the right size.
    EXPECT_EQ(VQMetalDisk::diskBufferFor(1500, *VQGLDefaultDevice())->length(), 3002u * 16);
}

TEST(VQMetalDisk, CheckedValuesBoundsAndStoredForm) {
    // An infinite radius, a centre that is not a number and a normal without length are refused
    // with a null result.
    EXPECT_FALSE(VQMetalDisk::create({0, 0, 0}, {0, 0, 1}, INFINITY));
    EXPECT_FALSE(VQMetalDisk::create({NAN, 0, 0}, {0, 0, 1}, 1));
    EXPECT_FALSE(VQMetalDisk::create({0, 0, 0}, {0, 0, 0}, 1));
    auto disk = VQMetalDisk::create({1, 2, 3}, {0, 0, 2}, 2);
    // The normal was given with length 2 and is kept with length 1.
    EXPECT_EQ(disk->normal().z, 1);
    // The box is the centre plus and minus the radius along every axis, whatever way the disk
    // faces. This one lies flat at z = 3 with radius 2, yet zmin is 1.
    const VQBoundingBox3D box = disk->boundingBox();
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.ymax, 4);
    EXPECT_EQ(box.zmin, 1);

    const auto dir = ambrel_test::freshDir("VQMetalDiskStored");
    const std::string path = (dir / "d.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    int32_t counter = 0;
    // A disk without a colour writes no colour entry at all, so the entry's absence carries
    // meaning.
    EXPECT_FALSE(disk->writeToDataFile(*file, "B", counter, nullptr)->contains("Cl"));
    disk->setRed(0, 0, 1);
    const auto single = disk->writeToDataFile(*file, "B", counter, nullptr);
    const auto collection = VQMetalDiskCollection::create(floats(3, 2, {0, 0, 0, 4, 0, 0}), floats(3, 2, {0, 0, 5, 1, 0, 0}),
                                                          floats(1, 2, {1, 2}), VQColor::rgb(1, 0, 0), 40);
    const auto many = collection->writeToDataFile(*file, "B", counter, nullptr);
    // Neither kind of object has advanced the counter passed to the three calls.
    EXPECT_EQ(counter, 0);
    file->closeFile();
    file = VQDataFile::openFileName(path);
    // The class to build is chosen from the dictionary, so the cast checks that choice too. The
    // dictionaries stay in memory while the file is closed and opened again.
    const auto readDisk = std::dynamic_pointer_cast<VQMetalDisk>(VQGLDrawObject::createFromDict(*single, *file));
    ASSERT_TRUE(readDisk);
    EXPECT_EQ(readDisk->color()[2], 1);
    EXPECT_EQ(readDisk->radius(), 2);
    const auto readMany = std::dynamic_pointer_cast<VQMetalDiskCollection>(VQGLDrawObject::createFromDict(*many, *file));
    ASSERT_TRUE(readMany);
    EXPECT_EQ(readMany->resolution(), 40);
    // The frames must agree to the last bit, as these are whole vectors of floats compared for
    // equality.
    EXPECT_EQ(readMany->transformBytes(), collection->transformBytes());
    EXPECT_TRUE(readMany->constantColor());
    fs::remove_all(dir);
}

TEST(VQMetalDiskCollection, ChecksFramesAndBounds) {
    const auto centers = floats(3, 2, {0, 0, 0, 4, 0, 0}), normals = floats(3, 2, {0, 0, 5, 0, 0, 1});
    // One normal for two centres is refused, and so is one radius in an array; a radius given as a
    // plain number serves all disks.
    EXPECT_FALSE(VQMetalDiskCollection::create(centers, floats(3, 1, {0, 0, 1}), 1.0, {}, 8));
    EXPECT_FALSE(VQMetalDiskCollection::create(centers, normals, floats(1, 1, {1}), {}, 8));
    // The resolution is held between 3 and 2000 instead of being refused.
    EXPECT_EQ(VQMetalDiskCollection::create(centers, normals, 1.0, {}, 1)->resolution(), 3);
    EXPECT_EQ(VQMetalDiskCollection::create(centers, normals, 1.0, {}, 5000)->resolution(), 2000);
    const auto disks = VQMetalDiskCollection::create(centers, normals, floats(1, 2, {1, 2}), {}, 8);
    const std::vector<float> frames = disks->transformBytes();
    // The first disk has radius 1 and its centre at the origin. The third axis is its normal,
    // shortened from 5 to 1, and the other two are -x and -y, which together with it still form a
    // right-handed frame.
    const float expected[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(frames[static_cast<size_t>(i)], expected[i], 1e-7) << i;
    // The disks reach from -1 to 1 and from 2 to 6 in x. The larger radius sets ymin and zmax,
    // although both disks lie flat in z = 0.
    const VQBoundingBox3D box = disks->boundingBox();
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.xmax, 6);
    EXPECT_EQ(box.ymin, -2);
    EXPECT_EQ(box.zmax, 2);
}

TEST(VQMetalDisk, Renders) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto disk = VQMetalDisk::create({-2, 0, 0}, {0, -1, 0}, 1.2);
    disk->setRed(1, 0, 0);
    VQGLGraphic scene;
    scene.addDrawingObject(disk);
    // Its normal points away from the camera, unlike that of the first disk, so this also shows
    // that a disk is visible from behind.
    scene.addDrawingObject(VQMetalDiskCollection::create(floats(3, 1, {2, 0, 0}), floats(3, 1, {0, 1, 0}), 1.2,
                                                         floats(3, 1, {0, 0, 1}), 32));
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(96, 48);
    ASSERT_TRUE(image);
    // Columns 33 and 63 are 15 pixels to either side of the centre. Comparing two channels of one
    // pixel leaves room for shading.
    const auto red = vqgl_test::pixel(*image, 33, 24), blue = vqgl_test::pixel(*image, 63, 24);
    EXPECT_GT(red[0], red[2] + 40);
    EXPECT_GT(blue[2], blue[0] + 40);
    // The rims end at x = -0.8 and 0.8, so the centre column shows the white background.
    EXPECT_EQ(vqgl_test::pixel(*image, 48, 24)[1], 255);
}

}  // namespace

}  // namespace vq_metal_disk_test_file
