/*
 * Tests a single cone and a collection of cones, from raw geometry up to pixels. The single cone's
 * cases go from the shared unit strip, through the number of divisions picked for a camera, to
 * bounds, POV text and the dictionary form. The collection's cases pass small 3 by n arrays to
 * create, then check what it refuses, the per-cone numbers it hands out for drawing, what it
 * writes to a data file and how it looks when rendered. Cases that need files work in a directory
 * of their own and remove it at the end.
 */
#include "shared/VQGL/VQGLCone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQMetalConeCollection.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;

// The numbers lie point after point: in a 3 by 2 array the first three are x, y and z of point 0,
// the next three those of point 1.
VQFloatArrayContainer::Ptr floats(int64_t m, int64_t n, std::vector<float> values) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(m, n);
    // The length copied comes from values, not from m and n, so the list has to hold m * n
    // numbers: a longer one would write past the array.
    std::copy(values.begin(), values.end(), array->mutableFloatPointer());
    return array;
}

TEST(VQGLCone, Strip) {
    // Four divisions give five pairs of tip and base point, because the pair at angle 0 comes
    // again to close the cone: 5 * 2 vertices of 4 floats make 40.
    const VQGLConeStrip strip = VQGLConeStripForDivision(4);
    const float vertices[40] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                -1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0};
    ASSERT_EQ(strip.vertices.size(), 40u);
    ASSERT_EQ(strip.normals.size(), 40u);
    for (size_t i = 0; i < 40; ++i) EXPECT_NEAR(strip.vertices[i], vertices[i], 1e-6) << i;
    for (size_t k = 0; k < 10; ++k) {
        const float* n = strip.normals.data() + 4 * k;
        // k | 1 is the base vertex of the pair that k belongs to: 2 and 3 both give 3, the base
        // point (0, 1, 0). A tip vertex thus takes its normal from its own pair's angle, and the
        // normals vary although the tip position stays the same.
        const float* base = strip.vertices.data() + 4 * (k | 1);
        EXPECT_NEAR(n[0], base[0], 1e-6);
        EXPECT_NEAR(n[1], base[1], 1e-6);
        // With radius 1 and height 1 the wall slopes at 45 degrees, so its normal has as much z as
        // radial part. It is left at length sqrt(2), not normalised.
        EXPECT_EQ(n[2], 1);
        EXPECT_EQ(n[3], 0);
    }
}

// No count outside the cache: the camera on the base, an orthographic camera
// and a negative radius take the default division.
TEST(VQGLCone, DivisionCountStaysInTheCache) {
    const auto info = VQGLDrawingInformation::cameraAt({0, -10, 0}, {0, 0, 0}, 1, 100, 30, 800, 600);
    const auto flat = VQGLDrawingInformation::orthographicPositiveZ(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1), 100, 100);
    // Seen from distance 10, a radius of 0.1 gets 19 divisions and a radius of 1e6 is held at 99;
    // the other three cases fall back to 15.
    const struct {
        _Point3D start;
        double radius;
        const VQGLDrawingInformation* information;
        int32_t count;
    } cases[] = {{{0, 0, 0}, 0.1, &info, 19}, {{0, 0, 0}, 1e6, &info, 99}, {{0, 0, 0}, -3, &info, 15},
                 {{0, -10, 0}, 0.1, &info, 15}, {{0, 0, 0}, 1, &flat, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(VQGLCone(c.start, {0, 0, 1}, c.radius, false).divisionCount(*c.information), c.count) << c.radius;
}

TEST(VQGLCone, BoundsPOVAndStoredForm) {
    // One NaN coordinate is enough for create to return null.
    EXPECT_FALSE(VQGLCone::create({0, 0, 0}, {NAN, 0, 1}, 1));
    auto cone = VQGLCone::create({0, 0, 0}, {0, 0, 2}, 1);
    // The box is looser than the cone: the base has radius 1 at z = 0, yet x reaches 2 and z goes
    // down to -2. Past the tip at z = 2 it extends by one radius, to 3.
    const VQBoundingBox3D box = cone->boundingBox();
    EXPECT_EQ(box.xmin, -2);
    EXPECT_EQ(box.xmax, 2);
    EXPECT_EQ(box.zmin, -2);
    EXPECT_EQ(box.zmax, 3);

    VQGLPOVInformation information;
    // POV text takes transmittance instead of alpha, so the fourth number of rgbt is 1 - 0.5 =
    // 0.5. The 0.0 after the second point is the radius there, which makes that end the tip.
    information.color = std::array<double, 4>{0, 0.5, 1, 0.5};
    std::ostringstream out;
    cone->writePOVRepresentation(out, information);
    EXPECT_EQ(out.str(), "cone {\n  <0,0,0> 1\n  <0,0,2> 0.0\n  texture {\n      pigment {color rgbt <0,0.5,1,0.5>}\n"
                         "   }\n}\n\n");
    const auto dir = ambrel_test::freshDir("VQGLConePovray");
    // With alpha 1 nothing shines through, and the colour is written as plain rgb without a fourth
    // number.
    information.color = std::array<double, 4>{0.1, 0.6, 0.1, 1};
    std::ostringstream opaque;
    VQGLCone::create({0, 0, -1}, {0, 0, 1.5f}, 1)->writePOVRepresentation(opaque, information);
    EXPECT_NE(opaque.str().find("color rgb <"), std::string::npos);
    EXPECT_GT(vqgl_test::povrayCoverage(dir, opaque.str()), 200);

    const auto file = VQDataFile::openNewFileWithName((dir / "c.qxbin").string());
    int32_t counter = 0;
    cone->setDrawBottom(false);
    cone->setRed(0.5f, 0, 0);
    const auto dict = cone->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_FALSE(dict->get("Bottom")->asBool());
    // createFromDict returns the base type, having picked the class from the dictionary; the cast
    // gives null if it built anything but a cone.
    const auto read = std::dynamic_pointer_cast<VQGLCone>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->drawBottom());
    EXPECT_EQ(read->end().z, 2);
    EXPECT_EQ(read->color()[0], 0.5f);
    fs::remove_all(dir);
}

TEST(VQMetalConeCollection, RefusesWhatDoesNotFit) {
    const auto starts = floats(3, 2, {0, 0, 0, 1, 0, 0}), ends = floats(3, 2, {0, 0, 1, 1, 0, 1});
    // This call fits: two starts, two ends and one radius for both. The refusals below each change
    // one argument of it, so each fails for a single reason.
    EXPECT_TRUE(VQMetalConeCollection::create(starts, ends, 0.5, {}, 10));
    // Two starts against one end.
    EXPECT_FALSE(VQMetalConeCollection::create(starts, floats(3, 1, {0, 0, 1}), 0.5, {}, 10));
    // Six numbers again, but as 2 rows by 3: the row count has to be 3, whatever the total.
    EXPECT_FALSE(VQMetalConeCollection::create(floats(2, 3, {0, 0, 0, 1, 1, 1}), ends, 0.5, {}, 10));
    // A radius array needs one number per cone, and here one would have to serve two.
    EXPECT_FALSE(VQMetalConeCollection::create(starts, ends, floats(1, 1, {1}), {}, 10));
    EXPECT_FALSE(VQMetalConeCollection::create(starts, ends, 0.5, floats(4, 2, std::vector<float>(8, 0)), 10));
    // The resolution is held between 3 and 2000 instead of being refused: 2 becomes 3 and 5000
    // becomes 2000.
    const struct {
        int32_t asked, used;
    } resolutions[] = {{1, 3}, {2, 3}, {3, 3}, {500, 500}, {5000, 2000}};
    for (const auto& r : resolutions)
        EXPECT_EQ(VQMetalConeCollection::create(starts, ends, 0.5, {}, r.asked)->resolution(), r.used);
}

TEST(VQMetalConeCollection, InstanceData) {
    // One cone along x, one along z.
    const auto collection = VQMetalConeCollection::create(floats(3, 2, {1, 2, 3, 0, 0, 0}),
                                                          floats(3, 2, {4, 2, 3, 0, 0, -2}), 1.0, {}, 8);
    const std::vector<float> transforms = collection->transformBytes();
    // Sixteen floats for each cone, stored column by column. The translation in elements 12 to 14
    // is zero, because the position travels separately in centerPointBytes.
    ASSERT_EQ(transforms.size(), 32u);
    const float alongX[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(transforms[static_cast<size_t>(i)], alongX[i], 1e-7) << i;
    // Each rotation is orthonormal with the direction as its third column.
    const float* down = transforms.data() + 16;
    // This cone runs from z = 0 to -2, straight against the z axis, where a cross product with z
    // is zero and gives no axis to turn about.
    EXPECT_NEAR(down[10], -1, 1e-7);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            float dot = 0;
            for (int row = 0; row < 3; ++row) dot += down[4 * a + row] * down[4 * b + row];
            EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-6);
        }
    // The lengths are 4 - 1 = 3 and |-2 - 0| = 2. The transforms are pure rotations, so the length
    // has to come from here.
    EXPECT_EQ(collection->lengthBytes(), (std::vector<float>{3, 2}));
    // The point is the cone's start, not its middle, which would be at x = 2.5.
    const std::vector<float> centres = collection->centerPointBytes();
    EXPECT_EQ(std::vector<float>(centres.begin(), centres.begin() + 3), (std::vector<float>{1, 2, 3}));
    // The radius widens the box around the starts only: x goes down to 0 - 1 = -1 and z up to 3 +
    // 1 = 4, while the tips at x = 4 and z = -2 count as bare points.
    const VQBoundingBox3D box = collection->boundingBox();
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.xmax, 4);
    EXPECT_EQ(box.zmin, -2);
    EXPECT_EQ(box.zmax, 4);
}

TEST(VQMetalConeCollection, StoredForm) {
    const auto dir = ambrel_test::freshDir("VQMetalConeCollectionStored");
    const auto file = VQDataFile::openNewFileWithName((dir / "c.qxbin").string());
    const auto starts = floats(3, 2, {0, 0, 0, 1, 0, 0});
    const auto byRadius = VQMetalConeCollection::create(starts, floats(3, 2, {0, 0, 1, 1, 0, 1}), floats(1, 2, {0.25f, 0.5f}),
                                                        VQColor::rgb(0, 1, 0), 40);
    // The shader follows from which values come per cone: here a radius list with one colour, in
    // the next collection a colour list with one radius.
    EXPECT_STREQ(byRadius->pipeline().vertex, "vertexShaderConeSegmentNoColorVaryRadius");
    const auto byColor = VQMetalConeCollection::create(starts, floats(3, 2, {0, 0, 2, 1, 0, 2}), 0.75,
                                                       floats(3, 2, {1, 0, 0, 0, 0, 1}), 12);
    EXPECT_STREQ(byColor->pipeline().vertex, "vertexShaderConeSegmentVaryColorConstantRadius");
    int32_t counter = 0;
    const auto first = byRadius->writeToDataFile(*file, "B", counter, nullptr);
    const auto second = byColor->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_TRUE(first->contains("radius list"));
    EXPECT_TRUE(first->contains("constant color"));
    EXPECT_FALSE(first->contains("constant radius"));
    EXPECT_FALSE(first->contains("colors list"));
    // Equal start points are one entry: the two ends, the radii, the colours.
    EXPECT_EQ(first->get("starts")->asString(), second->get("starts")->asString());
    EXPECT_NE(first->get("ends")->asString(), second->get("ends")->asString());
    // Closed before it is opened again, so that the arrays are read from what was written out.
    file->closeFile();
    const auto reopened = VQDataFile::openFileName((dir / "c.qxbin").string());
    ASSERT_TRUE(reopened);
    // The dictionaries are still those returned by the writing calls; only the data they refer to
    // comes from the reopened file.
    for (const auto& [dict, resolution] : {std::pair{*first, 40}, std::pair{*second, 12}}) {
        const auto read = std::dynamic_pointer_cast<VQMetalConeCollection>(VQGLDrawObject::createFromDict(dict, *reopened));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->resolution(), resolution);
        EXPECT_EQ(read->count(), 2);
    }
    // A stored collection has to give its colour one way or the other: with neither a constant nor
    // a list, reading returns null.
    auto noColor = *first;
    noColor.remove("constant color");
    EXPECT_FALSE(VQMetalConeCollection::createFromDict(noColor, *reopened));
    fs::remove_all(dir);
}

// Per-cone colours, and a resolution past the shared strips' cache.
TEST(VQMetalConeCollection, RendersEveryCone) {
    // Without a device the test fails here; it is not skipped.
    ASSERT_TRUE(VQGLDefaultDevice());
    const auto collection = VQMetalConeCollection::create(floats(3, 2, {-1.5f, 0, -1.2f, 1.5f, 0, -1.2f}),
                                                          floats(3, 2, {-1.5f, 0, 1.2f, 1.5f, 0, 1.2f}), 1.0,
                                                          floats(3, 2, {1, 0, 0, 0, 0, 1}), 1500);
    VQGLGraphic scene;
    scene.addDrawingObject(collection);
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(96, 48);
    ASSERT_TRUE(image);
    // Columns 33 and 63 lie 15 to either side of the middle, one on each cone. Shading changes the
    // brightness, so the checks ask for a strong channel of the cone's own and a weak one of its
    // neighbour's.
    const auto left = vqgl_test::pixel(*image, 33, 28), right = vqgl_test::pixel(*image, 63, 28);
    EXPECT_GT(left[0], 60);
    EXPECT_LT(left[2], 30);
    EXPECT_GT(right[2], 60);
    EXPECT_LT(right[0], 30);
    // Neither the red nor the blue cone has any green, so 255 in that channel means background.
    EXPECT_EQ(vqgl_test::pixel(*image, 48, 4)[1], 255);
}

TEST(VQGLCone, RendersInTheDefaultColourWithoutOneOfItsOwn) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto cone = VQGLCone::create({0, 0, -1.5f}, {0, 0, 1.5f}, 1.2);
    VQGLGraphic scene;
    scene.addDrawingObject(cone);
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(64, 48);
    ASSERT_TRUE(image);
    const auto base = vqgl_test::pixel(*image, 32, 30);
    EXPECT_LT(base[0] + base[1] + base[2], 90);  // black
    EXPECT_EQ(vqgl_test::pixel(*image, 2, 2)[0], 255);
}

}  // namespace
