/*
 * Tests the cylinder that takes a colour and a radius for each end. Its two colours go together:
 * with one missing, both ends fall back to a marker block, and nothing about colour is stored.
 * Both radii are kept and stored, but bounds and division count follow the start radius alone. The
 * cases cover creation and storage, the containers that hold the wall strip, bounds with
 * divisions, and finally a rendered wall that blends from one colour to the other.
 */
#include "shared/VQGL/VQGLDrawGeneralCylinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using RGB = VQGLDrawGeneralCylinder::RGB;

TEST(VQGLDrawGeneralCylinder, ColoursRadiiAndStoredForm) {
    EXPECT_FALSE(VQGLDrawGeneralCylinder::create({0, 0, 0}, {}, NAN, {0, 0, 1}, {}, 1));
    // The arguments run through the start's point, colour and radius and then the same for the
    // end. The start has no colour here.
    const auto plain = VQGLDrawGeneralCylinder::create({0, 0, 0}, {}, 1, {0, 0, 2}, RGB{0, 0, 1}, 3);
    // Without both colours neither is kept.
    EXPECT_EQ(plain->startColorBlock(), (std::array<float, 4>{-1, 0, 0, 1}));
    // A first component of -1 cannot be a colour and marks the end as having none, even though
    // blue was passed for it.
    EXPECT_EQ(plain->endColorBlock(), (std::array<float, 4>{-1, 0, 0, 1}));
    const auto dir = ambrel_test::freshDir("VQGLDrawGeneralCylinderStored");
    const auto file = VQDataFile::openNewFileWithName((dir / "g.qxbin").string());
    int32_t counter = 0;
    const auto dict = plain->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_EQ(dict->get("Type")->asString(), "GenCylinder");
    // The end radius is stored as given, though the wall is not drawn with it.
    EXPECT_EQ(dict->get("rE")->asReal(), 3);
    EXPECT_FALSE(dict->contains("CS"));
    EXPECT_FALSE(dict->contains("CE"));
    const auto read = std::dynamic_pointer_cast<VQGLDrawGeneralCylinder>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    // After reading, all three colour parts are -1, where create left -1, 0, 0. Both forms begin
    // with -1, so that is the part to test for a missing colour.
    EXPECT_EQ(read->startColorBlock(), (std::array<float, 4>{-1, -1, -1, 1}));
    EXPECT_EQ(read->radiusEnd(), 3);
    const auto colored = VQGLDrawGeneralCylinder::create({0, 0, 0}, RGB{1, 0, 0}, 1, {0, 0, 2}, RGB{0, 0, 1}, 1);
    const auto back = std::dynamic_pointer_cast<VQGLDrawGeneralCylinder>(
        VQGLDrawObject::createFromDict(*colored->writeToDataFile(*file, "B", counter, nullptr), *file));
    ASSERT_TRUE(back);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(back->colorEnd(), (RGB{0, 0, 1}));
    fs::remove_all(dir);
}

// Drawn with the start radius along the whole wall, and bounded by it.
// Five containers: fixed points and indices, three changeable arrays. Unlike
// the cylinder's, the last pair keeps its own angle, narrowed to float.
TEST(VQGLDrawGeneralCylinder, StripContainers) {
    const auto containers = VQGLDrawGeneralCylinder::triangleStripForDivision(4);
    ASSERT_EQ(containers.size(), 5u);
    // Containers come back as a base type in a fixed order, so each position has to be cast to the
    // type expected there.
    const auto points = std::dynamic_pointer_cast<VQFloatArrayContainer>(containers[0]);
    ASSERT_TRUE(points);
    EXPECT_FALSE(points->isMutable());
    ASSERT_EQ(points->m(), 3);
    ASSERT_EQ(points->n(), 8);
    // Four pairs span three steps, so a step is 120 degrees and the last pair lands at a full
    // turn. The narrowing to float matters: 3 * step is not exactly 2 pi, and its sine is tiny but
    // not zero.
    const float step = static_cast<float>(2 * M_PI / 3);
    const float* p = points->constFloatPointer();
    EXPECT_FLOAT_EQ(p[18], std::cos(3 * step));
    EXPECT_FLOAT_EQ(p[19], std::sin(3 * step));
    EXPECT_NE(p[19], 0.0f);  // not snapped back to angle 0
    // Floats 20 and 23 are z of points 6 and 7: the ring at z = 1 comes first in a pair, then the
    // one at 0.
    EXPECT_EQ(p[20], 1);
    EXPECT_EQ(p[23], 0);
    EXPECT_FLOAT_EQ(p[6], std::cos(step));
    const auto indices = std::dynamic_pointer_cast<VQIntArrayContainer>(containers[1]);
    ASSERT_TRUE(indices);
    EXPECT_FALSE(indices->isMutable());
    ASSERT_EQ(indices->length(), 8);
    // The strip uses the points in stored order, so each index is its own position.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(indices->constIntPointer()[i], i);
    for (size_t k = 2; k < 5; ++k) {
        EXPECT_TRUE(containers[k]->isMutable());
        EXPECT_EQ(containers[k]->m(), 3);
        EXPECT_EQ(containers[k]->n(), 8);
    }
    // A negative division still returns the containers, with no points in the first, so it can be
    // indexed without a check for an empty list.
    EXPECT_EQ(VQGLDrawGeneralCylinder::triangleStripForDivision(-3)[0]->length(), 0);
}

TEST(VQGLDrawGeneralCylinder, BoundsAndDivisions) {
    const auto cylinder = VQGLDrawGeneralCylinder::create({0, 0, 0}, {}, 1, {0, 0, 2}, {}, 3);
    // The start radius 1 sets the box: x from -1 to 1 and z up to 2 + 1 = 3. The end radius 3
    // would have given z = 5.
    const VQBoundingBox3D box = cylinder->boundingBox();
    EXPECT_TRUE(box.couldBeFound);
    EXPECT_FALSE(box.isEmpty);
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.xmax, 1);
    EXPECT_EQ(box.zmax, 3);
    const auto info = VQGLDrawingInformation::cameraAt({0, -10, 0}, {0, 0, 0}, 1, 100, 30, 800, 600);
    const auto flat = VQGLDrawingInformation::orthographicPositiveZ(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1), 100, 100);
    // 19 is what a radius of 0.1 gives at distance 10; the end radius of 50 has no effect.
    EXPECT_EQ(VQGLDrawGeneralCylinder::create({0, 0, 0}, {}, 0.1f, {0, 0, 1}, {}, 50)->divisionCount(info), 19);
    // A negative start radius and an orthographic camera both fall back to 2.
    EXPECT_EQ(VQGLDrawGeneralCylinder::create({0, 0, 0}, {}, -1, {0, 0, 1}, {}, 1)->divisionCount(info), 2);
    EXPECT_EQ(cylinder->divisionCount(flat), 2);
    std::ostringstream out;
    EXPECT_FALSE(cylinder->writePOVRepresentation(out, {}));
}

// The wall is shaded from one end's colour to the other's.
TEST(VQGLDrawGeneralCylinder, RendersFromColourToColour) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQGLGraphic scene;
    scene.addDrawingObject(VQGLDrawGeneralCylinder::create({-2, 0, 0}, RGB{1, 0, 0}, 0.8f, {2, 0, 0}, RGB{0, 0, 1}, 0.8f));
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(96, 48);
    ASSERT_TRUE(image);
    // Columns 38 and 58 lie 10 to either side of the middle, inside the blend. Each pixel is a
    // mixture, so the test compares red with blue in it and asks for a lead of more than 30; a
    // wall in one colour fails on one side.
    const auto left = vqgl_test::pixel(*image, 38, 24), right = vqgl_test::pixel(*image, 58, 24);
    EXPECT_GT(left[0], left[2] + 30);
    EXPECT_GT(right[2], right[0] + 30);
}

}  // namespace
