/*
 * Checks the sphere as a mesh, as POV text, as a stored dictionary and as a picture. The vertex
 * strip is tested apart from the division count chosen for the size on screen, so a failure points
 * to one or the other. A negative red component stands for no colour, and the last two tests
 * follow that marker through POV output, storage and rendering.
 */
#include "shared/VQGL/VQGLDrawSphere.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(VQGLDrawSphere, Strips) {
    struct Case {
        int32_t division;
        int64_t vertices;
    } cases[] = {{15, 238}, {6, 46}, {1, 238}, {2, 238}, {19, 378}, {99, 9898}};
    // For 15, 19 and 99 the count is n * (n + 1) - 2, so 15 * 16 - 2 = 238; for 6 it is 6 * 8 - 2
    // = 46. Divisions 1 and 2 give the same 238 vertices as 15.
    for (const auto& c : cases) EXPECT_EQ(VQGLDrawSphere::triangleStripForDivisionMetal(c.division)->n(), c.vertices);
    const auto strip = VQGLDrawSphere::triangleStripForDivisionMetal(6);
    const float* v = strip->constFloatPointer();
    // Four floats a vertex, the last one 0. The strip starts at the pole z = -1. With 6 divisions
    // the next ring is 60 degrees away: z = -cos 60 = -0.5, radius sin 60 = 0.866, and its points
    // at 60 and 0 degrees are (0.433, 0.75) and (0.866, 0).
    const float expected[12] = {0, 0, -1, 0, 0.4330127f, 0.75f, -0.5f, 0, 0.8660254f, 0, -0.5f, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(v[i], expected[i], 1e-6) << i;
    // Every vertex lies on the unit sphere.
    for (int64_t k = 0; k < strip->n(); ++k)
        EXPECT_NEAR(v[4 * k] * v[4 * k] + v[4 * k + 1] * v[4 * k + 1] + v[4 * k + 2] * v[4 * k + 2], 1, 1e-6);
}

TEST(VQGLDrawSphere, DivisionFollowsTheSizeOnScreen) {
    const auto info = VQGLDrawingInformation::cameraAt({0, -10, 0}, {0, 0, 0}, 1, 100, 30, 800, 600);
    // At distance 10 with a 30 degree angle, half the view is 10 * tan 15 = 2.68 high, so radius
    // 0.1 spans about 11 pixels of 600. Radius 0 and 1000 end at the limits, 6 and 99.
    EXPECT_EQ(VQGLDrawSphere(_Point3D{0, 0, 0}, 0.1, false).divisionCount(info), 19);
    EXPECT_EQ(VQGLDrawSphere(_Point3D{0, 0, 0}, 0, false).divisionCount(info), 6);
    EXPECT_EQ(VQGLDrawSphere(_Point3D{0, 0, 0}, 1000, false).divisionCount(info), 99);
    // A camera at the centre still gives a count.
    EXPECT_GE(VQGLDrawSphere(_Point3D{0, -10, 0}, 0.1, false).divisionCount(info), 6);
    const auto flat = VQGLDrawingInformation::orthographicPositiveZ(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1), 100, 100);
    EXPECT_EQ(VQGLDrawSphere(_Point3D{0, 0, 0}, 1, false).divisionCount(flat), 1);
}

TEST(VQGLDrawSphere, ColoursPOVAndStoredForm) {
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(VQGLDrawSphere::create({0, 0, 0}, NAN));
    auto sphere = VQGLDrawSphere::create({1, 2, 3}, 0.5);
    sphere->setRed(-1, 1, 1);
    EXPECT_EQ(sphere->color()[0], -1);
    std::ostringstream none;
    sphere->writePOVRepresentation(none, {});
    EXPECT_EQ(none.str(), "");
    // Index 0 relies on the reset above, since the message centre is shared between tests.
    EXPECT_EQ(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().at(0).shortDescription(),
              "Color not specified for a sphere.");
    VQGLPOVInformation information;
    // Stands in for the sphere's missing colour; the fourth component, 0.3, does not reach the
    // text.
    information.color = std::array<double, 4>{0, 0.5, 1, 0.3};
    sphere->setShininess(10);
    std::ostringstream out;
    sphere->writePOVRepresentation(out, information);
    EXPECT_EQ(out.str(), "sphere {\n  <1,2,3> 0.5\n  texture {\n    pigment {color rgb <0,0.5,1>}\n  }\n"
                         "  finish {\n    ambient 0.2\n    diffuse 1.0\n    specular 2\n    roughness 0.0668\n  }\n}\n\n");

    const auto dir = ambrel_test::freshDir("VQGLDrawSphereStored");
    const auto file = VQDataFile::openNewFileWithName((dir / "s.qxbin").string());
    int32_t counter = 0;
    const auto plain = sphere->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_FALSE(plain->contains("Cl"));
    sphere->setColor(VQColor::rgb(1, 0.25, 0));
    const auto colored = sphere->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_EQ(colored->get("Cl")->at(1)->asReal(), 0.25);
    EXPECT_EQ(counter, 0);
    const auto read = std::dynamic_pointer_cast<VQGLDrawSphere>(VQGLDrawSphere::createFromDict(*colored, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->center().z, 3);
    EXPECT_EQ(read->radius(), 0.5);
    EXPECT_EQ(read->color()[1], 0.25);
    std::filesystem::remove_all(dir);
}

// Drawing does not give a sphere without a colour the colour it was drawn in.
TEST(VQGLDrawSphere, RendersWithoutChangingItsColour) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto red = VQGLDrawSphere::create({-1.2f, 0, 0}, 1);
    red->setColor(VQColor::rgb(1, 0, 0));
    auto uncolored = VQGLDrawSphere::create({1.2f, 0, 0}, 1);
    VQGLGraphic scene;
    scene.addDrawingObject(red);
    scene.addDrawingObject(uncolored);
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(96, 48);
    ASSERT_TRUE(image);
    uint8_t left[4], right[4], corner[4];
    // At distance 12 a unit is about 7.5 pixels, which puts the centres at 48 - 9 = 39 and 48 + 9
    // = 57.
    image->rgbaAt(39, 24, left);
    image->rgbaAt(57, 24, right);
    image->rgbaAt(1, 1, corner);
    EXPECT_GT(left[0], 60);
    EXPECT_LT(left[1], 30);
    EXPECT_LT(right[0] + right[1] + right[2], 60);  // black
    EXPECT_EQ(corner[2], 255);
    EXPECT_EQ(uncolored->color()[0], -1);
}

}  // namespace
