/*
 * Tests the cylinder, which is drawn as an open wall between two points. The wall starts as a unit
 * strip with radius 1 from z = 0 to 1; a placement matrix then carries it to the real ends and
 * radius, and the camera decides how many divisions it gets. The later cases cover bounds, the POV
 * statement, the stored form and the rendered wall. The geometry cases compute the expected
 * positions by hand from the matrices, so they need no graphics device.
 */
#include "shared/VQGL/VQGLDrawCylinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(VQGLDrawCylinder, WallStrip) {
    const std::vector<float> strip = VQGLCylinderStrip(6);
    // Six divisions give seven pairs, the last closing the ring: 14 vertices of 4 floats.
    ASSERT_EQ(strip.size(), 14u * 4);
    // Two pairs, at 0 and 60 degrees: cos 60 is 0.5 and sin 60 is 0.8660254. In each pair the
    // vertex at z = 1 comes first.
    const float expected[16] = {1, 0, 1, 0, 1, 0, 0, 0, 0.5f, 0.8660254f, 1, 0, 0.5f, 0.8660254f, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(strip[static_cast<size_t>(i)], expected[i], 1e-6) << i;
    // Floats 48 to 55 are the seventh pair. It has to equal the first exactly, not nearly, or a
    // hairline gap could open at the seam.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(strip[static_cast<size_t>(48 + i)], strip[static_cast<size_t>(i)]);
    // Pairs share x and y; the end ring is at z = 1, the start ring at 0.
    for (size_t k = 0; k < 14; k += 2) {
        EXPECT_EQ(strip[4 * k], strip[4 * k + 4]);
        EXPECT_EQ(strip[4 * k + 2], 1);
        EXPECT_EQ(strip[4 * k + 6], 0);
    }
    // Here the argument counts the pairs themselves, the closing one included: 4 gives 8 points,
    // where VQGLCylinderStrip(4) would give 10 vertices.
    const auto points = VQGLDrawCylinder::triangleStripForDivision(4);
    ASSERT_EQ(points->m(), 3);
    // With three floats a point, index 18 is x of point 6, the first point of the last pair.
    ASSERT_EQ(points->n(), 8);
    // The last pair comes back to angle 0.
    EXPECT_FLOAT_EQ(points->constFloatPointer()[18], 1);
    EXPECT_FLOAT_EQ(points->constFloatPointer()[19], 0);
}

// The model matrix puts the start ring on a circle of the radius around the
// start and the end ring around the end; the normal matrix is the rotation.
TEST(VQGLDrawCylinder, PlacementBetweenTwoPoints) {
    // One cylinder along z, one oblique and one pointing straight down z, where the axis is
    // opposite to the strip's own.
    const struct {
        _Point3D start, end;
    } cases[] = {{{1, 2, 3}, {1, 2, 5}}, {{0, 0, 0}, {3, -1, 2}}, {{-1, 0.5f, 0}, {-1, 0.5f, -4}}};
    const std::vector<float> strip = VQGLCylinderStrip(12);
    for (const auto& c : cases) {
        const VQGLSolidPlacement p = VQGLSolidPlacementBetween(c.start, c.end, 0.5);
        const float axis[3] = {c.end.x - c.start.x, c.end.y - c.start.y, c.end.z - c.start.z};
        for (size_t k = 0; k < 26; ++k) {
            const float* v = strip.data() + 4 * k;
            float world[3], normal[3];
            for (int row = 0; row < 3; ++row) {
                // The matrix is stored by columns, so elements 12 to 14 are the translation and 4
                // * col + row is the entry at that row and column.
                world[row] = p.model[12 + row];
                normal[row] = 0;
                for (int col = 0; col < 3; ++col) {
                    world[row] += p.model[4 * col + row] * v[col];
                    // Only x and y of the vertex make up the normal. Its z says which ring it is
                    // on and would tilt the normals of the end ring.
                    normal[row] += p.normal[4 * col + row] * (col < 2 ? v[col] : 0);
                }
            }
            // The strip's z is exactly 0 or 1, so comparing it for equality tells the two rings
            // apart.
            const _Point3D ring = v[2] == 1 ? c.end : c.start;
            const float d[3] = {world[0] - ring.x, world[1] - ring.y, world[2] - ring.z};
            EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.5, 1e-5);
            // The offset is perpendicular to the axis, so each ring is flat across the cylinder
            // and not slanted.
            EXPECT_NEAR(d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2], 0, 1e-5);
            // The normal points outward along the offset from the axis.
            EXPECT_NEAR(normal[0] * d[0] + normal[1] * d[1] + normal[2] * d[2], 0.5, 1e-5);
        }
    }
}

TEST(VQGLDrawCylinder, DivisionFollowsTheNearerEnd) {
    // The camera sits 10 from the origin. Moving an end to distance 5 doubles the factor 0.0382 to
    // 0.0764, and 0.4 * 800 * 0.0764 + 6 is about 30.4. The expected 31 is the next whole number,
    // as 19 is for 18.2.
    const auto info = VQGLDrawingInformation::cameraAt({0, -10, 0}, {0, 0, 0}, 1, 100, 30, 800, 600);
    const auto flat = VQGLDrawingInformation::orthographicPositiveZ(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1), 100, 100);
    const struct {
        _Point3D start, end;
        double radius;
        const VQGLDrawingInformation* information;
        int32_t count;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 0.1, &info, 19},     // 0.4 * 800 * 0.0382 + 6
        {{0, 0, 0}, {0, -5, 0}, 0.1, &info, 31},    // the end at distance 5 decides
        {{0, -5, 0}, {0, 0, 0}, 0.1, &info, 31},    // whichever end it is
        {{0, 0, 0}, {0, 0, 1}, 1000, &info, 99},    // capped
        {{0, 0, 0}, {0, 0, 1}, -1, &info, 2},       // negative radius
        {{0, -10, 0}, {0, 0, 0}, 0.1, &info, 2},    // camera on an end
        {{0, 0, 0}, {0, 0, 1}, 1, &flat, 2},        // orthographic camera
    };
    for (const auto& c : cases)
        EXPECT_EQ(VQGLDrawCylinder(c.start, c.end, c.radius, false).divisionCount(*c.information), c.count)
            << c.radius << " " << c.start.y << " " << c.end.y;
}

TEST(VQGLDrawCylinder, BoundsPOVAndStoredForm) {
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(VQGLDrawCylinder::create({0, 0, NAN}, {0, 0, 1}, 1));
    EXPECT_FALSE(VQGLDrawCylinder::create({0, 0, 0}, {0, 0, 1}, INFINITY));
    auto cylinder = VQGLDrawCylinder::create({1, 2, 3}, {1, 2, 5}, 0.5);
    ASSERT_TRUE(cylinder);
    // The box adds the radius on every axis, along the cylinder too: z goes from 3 - 0.5 to 5 +
    // 0.5, although the wall itself stops at 3 and 5.
    const VQBoundingBox3D box = cylinder->boundingBox();
    EXPECT_EQ(box.xmin, 0.5);
    EXPECT_EQ(box.xmax, 1.5);
    EXPECT_EQ(box.zmin, 2.5);
    EXPECT_EQ(box.zmax, 5.5);
    // Two equal ends are accepted, and the box is then the point plus the radius on each side: 1 -
    // 2 = -1 and 1 + 2 = 3.
    const VQBoundingBox3D point = VQGLDrawCylinder::create({1, 1, 1}, {1, 1, 1}, 2)->boundingBox();
    EXPECT_EQ(point.ymin, -1);
    EXPECT_EQ(point.ymax, 3);

    std::ostringstream none;
    // Needs the message centre emptied at the top, since message 0 is taken to be this one.
    cylinder->writePOVRepresentation(none, {});
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().at(0).shortDescription(),
              "Color not specified for a cylinder.");
    VQGLPOVInformation information;
    information.color = std::array<double, 4>{1, 0.5, 0, 0.25};
    information.shininess = 40;
    cylinder->setShininess(10);
    std::ostringstream out;
    cylinder->writePOVRepresentation(out, information);
    // The word open leaves off the end discs, to match the bare wall drawn on screen.
    EXPECT_EQ(out.str(), "cylinder {\n  <1,2,3>\n  <1,2,5>\n  0.5\n  open\n  texture {\n"
                         "      pigment {color rgbt <1,0.5,0,0.75>}\n   }\n"
                         "  finish {\n    ambient 0.2\n    diffuse 1.0\n    specular 2\n    roughness 0.0668\n  }\n}\n\n");

    const auto dir = ambrel_test::freshDir("VQGLDrawCylinderStored");
    const auto file = VQDataFile::openNewFileWithName((dir / "c.qxbin").string());
    int32_t counter = 0;
    // No "C" key is written until the cylinder has a colour of its own.
    EXPECT_FALSE(cylinder->writeToDataFile(*file, "B", counter, nullptr)->contains("C"));
    cylinder->setRed(0, 0.25f, 1);
    const auto dict = cylinder->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_EQ(dict->get("Type")->asString(), "Cylinder");
    // The stored "Type" leads the base class to the cylinder's reader, and the cast confirms which
    // class came back.
    const auto read = std::dynamic_pointer_cast<VQGLDrawCylinder>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->end().z, 5);
    // The radius and the colour parts are sums of powers of two, so they survive float and text
    // without rounding and can be compared exactly.
    EXPECT_EQ(read->radius(), 0.5);
    EXPECT_EQ(read->color()[1], 0.25f);
    // "S" with two numbers describes no cylinder.
    auto broken = *dict;
    broken.set("S", platform::PropertyList::array({platform::PropertyList::real(1), platform::PropertyList::real(2)}));
    EXPECT_FALSE(VQGLDrawCylinder::createFromDict(broken, *file));
    fs::remove_all(dir);
}

TEST(VQGLDrawCylinder, PovrayDrawsTheStatement) {
    const auto dir = ambrel_test::freshDir("VQGLDrawCylinderPovray");
    auto cylinder = VQGLDrawCylinder::create({0, 0, -1}, {0, 0, 1}, 0.8);
    VQGLPOVInformation information;
    information.color = std::array<double, 4>{0.8, 0.1, 0.1, 1};
    std::ostringstream out;
    cylinder->writePOVRepresentation(out, information);
    EXPECT_GT(vqgl_test::povrayCoverage(dir, out.str()), 200);
    fs::remove_all(dir);
}

TEST(VQGLDrawCylinder, RendersItsWall) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto cylinder = VQGLDrawCylinder::create({0, 0, -1.5f}, {0, 0, 1.5f}, 1);
    cylinder->setRed(1, 0, 0);
    VQGLGraphic scene;
    scene.addDrawingObject(cylinder);
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(64, 48);
    ASSERT_TRUE(image);
    // The cylinder stands on the view axis, so the middle pixel hits the wall; pixel 1, 1 lies
    // outside it and has to be pure white, 3 * 255 in sum.
    const auto centre = vqgl_test::pixel(*image, 32, 24), corner = vqgl_test::pixel(*image, 1, 1);
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[1], 30);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
    // Rendering leaves the cylinder's colour as it was set.
    EXPECT_EQ(cylinder->color()[0], 1);
}

}  // namespace
