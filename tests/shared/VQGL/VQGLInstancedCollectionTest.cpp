/*
 * Covers collections that draw many spheres, cylinders, cubes or boxes from arrays of positions,
 * sizes and colours. Most checks need no drawing: they compare bounds, buffer contents, pipeline
 * labels and refused input with values worked out by hand. Storage tests write a collection, close
 * and reopen the file, and rebuild the object from its dictionary. The last test draws all four
 * kinds in one scene and compares single pixels.
 */
#include "shared/VQGL/VQGLInstancedCollection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLCubeCollection.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSphereCollection.h"
#include "shared/VQGL/VQMetalCylinderCollection.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

namespace vqgl_instanced_collection_test_file {

namespace {

namespace fs = std::filesystem;

// m is the number of values per entry and n the number of entries, with the values of one entry
// next to each other. The copy checks no bounds, so values must not hold more than m * n floats.
VQFloatArrayContainer::Ptr floats(int64_t m, int64_t n, std::vector<float> values) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(m, n);
    std::copy(values.begin(), values.end(), array->mutableFloatPointer());
    return array;
}

TEST(VQMetalCylinderCollection, FramesAndSharedWall) {
    // Both cylinders start at the origin; one ends at (0, 0, 2) and the other at (3, 0, 0).
    const auto cylinders = VQMetalCylinderCollection::create(floats(3, 2, {0, 0, 0, 0, 0, 0}),
                                                             floats(3, 2, {0, 0, 2, 3, 0, 0}), 0.5, {}, 8);
    ASSERT_TRUE(cylinders);
    const std::vector<float> frames = cylinders->transformBytes();
    // Each cylinder takes 16 floats in groups of four. The third group holds its axis, (0, 0, 1)
    // or (1, 0, 0), and the last its start point.
    const std::vector<float> expected = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,   // along z
                                         0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};  // along x
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], expected[i], 1e-7) << i;
    // The lengths are kept apart from the frames, whose axes have unit length.
    EXPECT_EQ(cylinders->lengthBytes(), (std::vector<float>{2, 3}));
    // Ends widened by the radius too.
    const VQBoundingBox3D box = cylinders->boundingBox();
    EXPECT_EQ(box.xmax, 3.5);
    EXPECT_EQ(box.zmax, 2.5);
    // Two start points but a single end point: nothing is created.
    EXPECT_FALSE(VQMetalCylinderCollection::create(floats(3, 2, {0, 0, 0, 0, 0, 0}), floats(3, 1, {0, 0, 1}), 0.5, {}, 8));

    ASSERT_TRUE(VQGLDefaultDevice());
    const auto wall = VQGLCylinderWallBuffer(*VQGLDefaultDevice(), 8);
    EXPECT_EQ(wall->length(), 288u);
    // Asking again with the same device and number of sides returns the same buffer, not an equal
    // copy.
    EXPECT_EQ(VQGLCylinderWallBuffer(*VQGLDefaultDevice(), 8), wall);
}

TEST(VQGLSphereCollection, BoundsRadiusAndColour) {
    const auto points = floats(3, 2, {0, 0, 0, 1, 2, 3});
    // The radii belong to the spheres one by one. The first gives xmin = 0 - 0.5, the second xmax
    // = 1 + 1 and zmax = 3 + 1.
    const auto listed = VQGLSphereCollection::create(points, floats(1, 2, {0.5f, 1}), {}, 12);
    const VQBoundingBox3D box = listed->boundingBox();
    EXPECT_EQ(box.xmin, -0.5);
    EXPECT_EQ(box.xmax, 2);
    EXPECT_EQ(box.ymax, 3);
    EXPECT_EQ(box.zmax, 4);
    // With a radius list in place, the new value is not taken over as a constant radius.
    listed->changeRadius(3);
    EXPECT_EQ(listed->constantRadius(), 0);

    const auto constant = VQGLSphereCollection::create(points, 1.0, VQColor::rgb(1, 0, 0), 12);
    EXPECT_EQ(constant->boundingBox().xmin, -1);
    // Zero, negative and non-finite radii leave the previous value of 1 in force.
    for (double refused : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        constant->changeRadius(refused);
        EXPECT_EQ(constant->constantRadius(), 1) << refused;
    }
    constant->changeRadius(2);
    // The box was already asked for with radius 1, so this also shows that a changed radius leads
    // to a new box.
    EXPECT_EQ(constant->boundingBox().xmin, -2);
    EXPECT_STREQ(constant->pipeline().label, "Constant color and radius spheres pipeline");
    const auto both = VQGLSphereCollection::create(points, floats(1, 2, {1, 1}), floats(3, 2, {1, 0, 0, 0, 1, 0}), 12);
    EXPECT_STREQ(both->pipeline().label, "Vary color vary radius spheres pipeline");
    // Three colour values per sphere go in and four come out, the fourth being 0.
    EXPECT_EQ(both->colorBytes(), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0}));
    // Lists that do not hold one entry per sphere.
    EXPECT_FALSE(VQGLSphereCollection::create(points, floats(1, 3, {1, 1, 1}), {}, 12));
    EXPECT_FALSE(VQGLSphereCollection::create(points, 1.0, floats(3, 1, {1, 0, 0}), 12));
}

TEST(VQGLSphereCollection, StoredForm) {
    const auto dir = ambrel_test::freshDir("VQGLSphereCollectionStored");
    const std::string path = (dir / "s.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    const auto points = floats(3, 2, {0, 0, 0, 1, 2, 3});
    const auto both = VQGLSphereCollection::create(points, floats(1, 2, {0.5f, 1}), floats(3, 2, {1, 0, 0, 0, 1, 0}), 9);
    // Starting at 4 shows that numbering continues from the caller's value. The points are named
    // by their checksum here, yet the radius list gets 5, so one number is used up before it.
    int32_t counter = 4;
    const auto dict = both->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_EQ(dict->get("points")->asString(), points->checksum());
    EXPECT_EQ(dict->get("radius list")->asString(), "B_P5");
    EXPECT_EQ(dict->get("colors list")->asString(), "B_P6");
    EXPECT_EQ(counter, 7);
    file->closeFile();
    file = VQDataFile::openFileName(path);
    const auto read = std::dynamic_pointer_cast<VQGLSphereCollection>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->resolution(), 9);
    EXPECT_EQ(read->colorBytes(), both->colorBytes());
    EXPECT_EQ(read->boundingBox().zmax, 4);
    // A radius list that is not in the file falls back to the constant radius.
    auto missing = *dict;
    missing.set("radius list", platform::PropertyList::string("B_P99"));
    missing.set("constant radius", platform::PropertyList::real(0.25));
    // The name "B_P99" leads to no record. The collection is still built, with the constant radius
    // 0.25 from the dictionary.
    const auto fallback = std::dynamic_pointer_cast<VQGLSphereCollection>(VQGLDrawObject::createFromDict(missing, *file));
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->radiusList());
    EXPECT_EQ(fallback->constantRadius(), 0.25);
    fs::remove_all(dir);
}

TEST(VQGLCubeCollection, BoundsColourAndStoredForm) {
    // The cubes themselves bound the collection, not only their centres.
    const auto cubes = VQGLCubeCollection::create(floats(3, 2, {0, 0, 0, 1, 1, 1}), 5.0, {});
    // The size acts as half an edge: centres at 0 and 1 with size 5 reach from -5 to 6.
    const VQBoundingBox3D box = cubes->boundingBox();
    EXPECT_EQ(box.xmin, -5);
    EXPECT_EQ(box.zmax, 6);
    const auto listed = VQGLCubeCollection::create(floats(3, 2, {0, 0, 0, 1, 1, 1}), 1.0, floats(3, 2, {1, 0, 0, 0, 1, 0}));
    // The colour list has precedence, so no constant colour is set and the pipeline for varying
    // colours stays selected.
    listed->setColor(VQColor::rgb(0, 0, 1));
    EXPECT_FALSE(listed->constantColor());
    EXPECT_STREQ(listed->pipeline().label, "Vary color constant radius sphere pipeline");

    const auto dir = ambrel_test::freshDir("VQGLCubeCollectionStored");
    const std::string path = (dir / "c.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    int32_t counter = 0;
    const auto dict = cubes->writeToDataFile(*file, "B", counter, nullptr);
    // No colour was given, so no colour entry is written.
    EXPECT_EQ(dict->size(), 3u);  // "Type", "points", "constant radius"
    EXPECT_EQ(dict->get("points")->asString(), "B_P0");
    EXPECT_EQ(dict->get("constant radius")->asReal(), 5);
    // A box is six values, two opposite corners that need not be in rising order. Here z runs from
    // 0 to -1, and zmin still comes out as -1.
    const auto boxes = VQGLBoxCollection::create(floats(6, 1, {0, 0, 0, 2, 1, -1}), VQColor::rgb(0, 1, 0));
    EXPECT_FALSE(VQGLBoxCollection::create(floats(3, 2, {0, 0, 0, 1, 1, 1}), {}));
    // The counter carries on from the cubes, which keeps the record names of the two collections
    // apart in the one file.
    const auto boxDict = boxes->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_TRUE(boxDict->contains("constant color"));
    EXPECT_FALSE(boxDict->contains("constant radius"));
    file->closeFile();
    file = VQDataFile::openFileName(path);
    const auto read = std::dynamic_pointer_cast<VQGLBoxCollection>(VQGLDrawObject::createFromDict(*boxDict, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->boundingBox().zmin, -1);
    EXPECT_EQ(read->boundingBox().xmax, 2);
    EXPECT_TRUE(read->constantColor());
    EXPECT_TRUE(VQGLDrawObject::createFromDict(*dict, *file));
    fs::remove_all(dir);
}

TEST(VQGLInstancedCollection, Render) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQGLGraphic scene;
    scene.addDrawingObject(VQGLSphereCollection::create(floats(3, 2, {-2, 0, 1, 2, 0, 1}), 0.8,
                                                        floats(3, 2, {1, 0, 0, 0, 0, 1}), 20));
    scene.addDrawingObject(VQMetalCylinderCollection::create(floats(3, 1, {-2, 0, -1.2f}), floats(3, 1, {2, 0, -1.2f}),
                                                             floats(1, 1, {0.6f}), VQColor::rgb(0, 1, 0), 16));
    scene.addDrawingObject(VQGLCubeCollection::create(floats(3, 1, {-4.5f, 0, 0}), 0.5, VQColor::rgb(1, 1, 0)));
    scene.addDrawingObject(VQGLBoxCollection::create(floats(6, 1, {4, -0.5f, -0.5f, 5, 0.5f, 0.5f}),
                                                     floats(3, 1, {1, 0, 1})));
    scene.setCameraPosition({0, -12, 0});
    // With the camera on the y axis, x = 0 falls on column 48 and one unit covers about 7.5
    // pixels. x = 2 thus lands near 48 + 15 = 63.
    const auto image = scene.renderBitmap(96, 48);
    ASSERT_TRUE(image);
    // A yellow cube at x = -4.5 (pixel 14), a magenta box at 4.5 (pixel 82).
    const auto yellow = vqgl_test::pixel(*image, 14, 24), magenta = vqgl_test::pixel(*image, 82, 24);
    // The colours are compared by channel with a margin of 40 instead of exact values, because
    // shading changes the brightness.
    EXPECT_GT(yellow[1], yellow[2] + 40);
    EXPECT_GT(magenta[2], magenta[1] + 40);
    // Spheres above at x = -2 and 2 (pixels 33 and 63), the cylinder below.
    const auto red = vqgl_test::pixel(*image, 33, 16), blue = vqgl_test::pixel(*image, 63, 16),
               green = vqgl_test::pixel(*image, 48, 33);
    EXPECT_GT(red[0], red[2] + 40);
    EXPECT_GT(blue[2], blue[0] + 40);
    EXPECT_GT(green[1], green[0] + 40);
    // Between the two spheres nothing is drawn, so the background shows with its full red value.
    EXPECT_EQ(vqgl_test::pixel(*image, 48, 16)[0], 255);
}

}  // namespace

}  // namespace vqgl_instanced_collection_test_file
