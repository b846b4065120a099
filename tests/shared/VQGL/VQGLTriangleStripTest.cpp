/*
 * Exercises a triangle strip: its text form for POV, the checks on its arrays, its stored forms
 * and its drawing. A strip carries either a normal per point or a single normal for the whole, and
 * the tests compare how the two behave. An optional index list orders the points, and -1 in it
 * ends one strip and begins the next. There is no fixture here, so a test that reads messages
 * resets the message centre itself.
 */
#include "shared/VQGL/VQGLTriangleStrip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqgl_triangle_strip_test_file {

namespace {

using Floats = VQFloatArrayContainer::Ptr;

// Takes whole points of three values, stored one per column.
Floats floats(std::vector<float> values) {
    auto a = VQFloatArrayContainer::createArrayOfSizeMN(3, static_cast<int64_t>(values.size()) / 3);
    std::copy(values.begin(), values.end(), a->mutableFloatPointer());
    return a;
}

// The index list is a plain row of numbers and not three per column as for separate triangles,
// since neighbours in a strip share their points.
std::shared_ptr<VQIntArrayContainer> ints(std::vector<int32_t> values) {
    auto a = VQIntArrayContainer::createArrayOfLength(static_cast<int64_t>(values.size()));
    std::copy(values.begin(), values.end(), a->mutableIntPointer());
    return a;
}

// The same normal for every point, facing the camera that the drawing test puts at -y.
Floats normalsOf(size_t count) {
    std::vector<float> v;
    for (size_t i = 0; i < count; ++i) v.insert(v.end(), {0, -1, 0});
    return floats(v);
}

// Collects the POV text in memory; an empty result means that the strip has no POV form.
std::string pov(const VQGLTriangleStrip& strip) {
    std::ostringstream out;
    strip.writePOVRepresentation(out, {});
    return out.str();
}

TEST(VQGLTriangleStrip, POVMeshKeepsTheWinding) {
    VQMessageCenter::resetForTesting();
    // Without an index list the points are taken in order, so four points give two triangles.
    auto strip = VQGLTriangleStrip::create(floats({0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1}), nullptr, normalsOf(4));
    ASSERT_TRUE(strip);
    strip->setColor(VQColor::rgb(1, 0.5, 0));
    strip->setShininess(10);
    // Each corner is followed by its normal. The second triangle is written as points 2, 1, 3 and
    // not 1, 2, 3, because the turning direction flips at every step of a strip and the swap turns
    // it back. The text is compared exactly, spaces and line ends included.
    EXPECT_EQ(pov(*strip), "mesh {\n"
                           "   smooth_triangle {<0,0,0>, <0,-1,0>, <1,0,0>, <0,-1,0>, <0,0,1>, <0,-1,0>}\n"
                           "   smooth_triangle {<0,0,1>, <0,-1,0>, <1,0,0>, <0,-1,0>, <1,0,1>, <0,-1,0>}\n"
                           "texture {\n      pigment {color rgb <1,0.5,0>}\n   }\n"
                           "  finish {\n    ambient 0.2\n    diffuse 1.0\n    specular 2\n    roughness 0.0668\n  }\n"
                           "}\n\n");
    // A repeated point leaves out the triangles it is a neighbour in.
    auto repeated = VQGLTriangleStrip::create(floats({0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}), nullptr, normalsOf(4));
    EXPECT_EQ(pov(*repeated).find("smooth_triangle"), std::string::npos);
    // Per-point colours or a single normal: no POV form.
    auto colored = VQGLTriangleStrip::create(floats({0, 0, 0, 1, 0, 0, 0, 0, 1}), floats({1, 0, 0, 1, 0, 0, 1, 0, 0}),
                                             normalsOf(3));
    EXPECT_EQ(pov(*colored), "");
    auto plane = VQGLTriangleStrip::createWithNormal(floats({0, 0, 0, 1, 0, 0, 0, 0, 1}), nullptr, {0, -1, 0},
                                                     ints({0, 1, 2}));
    EXPECT_EQ(pov(*plane), "");
}

TEST(VQGLTriangleStrip, ArraysAreChecked) {
    // The first two rows give two colours or two normals for one point, with an index list that is
    // valid, so only the size check can answer. The third has points 0 and 1 but asks for 2.
    struct Case {
        Floats points, colors, normals;
        std::vector<int32_t> offsets;
        const char* message;
    } cases[] = {
        {floats({0, 0, 0}), floats({1, 0, 0, 1, 0, 0}), nullptr, {0}, "The color array for VQGLTriangleStrip needs to have same size as point array."},
        {floats({0, 0, 0}), nullptr, floats({0, 0, 1, 0, 0, 1}), {0}, "The normal array for VQGLTriangleStrip needs to have same size as point array."},
        {floats({0, 0, 0, 1, 1, 1}), nullptr, nullptr, {0, 1, 2}, "VQGLTriangleStrip: the index list names a point that does not exist."},
    };
    for (const auto& c : cases) {
        VQMessageCenter::resetForTesting();
        EXPECT_FALSE(VQGLTriangleStrip::create(c.points, c.colors, c.normals, ints(c.offsets)));
        const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
        // Stops the test here if nothing was reported, as taking the front of an empty list is not
        // allowed.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().shortDescription(), c.message);
    }
    // A -1 passes the index check as a break. Neither piece, 0 1 or 1 0, is long enough for a
    // triangle, and the strip is made all the same; colours and normals may both be absent.
    EXPECT_TRUE(VQGLTriangleStrip::create(floats({0, 0, 0, 1, 1, 1}), nullptr, nullptr, ints({0, 1, -1, 1, 0})));
}

TEST(VQGLTriangleStrip, StoredFormsReadBack) {
    const auto dir = ambrel_test::freshDir("VQGLTriangleStripStorage");
    const std::string path = (dir / "strip.qxbin").string();
    const auto points = floats({0, 0, 0, 1, 0, 0, 0, 0, 1});
    const auto colors = floats({1, 0, 0, 0, 1, 0, 0, 0, 1});
    // One strip for each case: colours with a normal per point, colours with a single normal, and
    // no colours at all. The objects are read back in the order in which they were added.
    auto full = VQGLTriangleStrip::create(points, colors, normalsOf(3), ints({0, 1, 2}));
    auto plane = VQGLTriangleStrip::createWithNormal(points, colors, {0, -1, 0}, ints({0, 1, 2}));
    auto uncolored = VQGLTriangleStrip::create(points, nullptr, normalsOf(3), ints({0, 1, 2}));
    plane->setColor(VQColor::rgb(0, 0, 1));
    VQGLGraphic scene;
    for (const auto& strip : {full, plane, uncolored}) scene.addDrawingObject(strip);
    {
        auto file = VQDataFile::openNewFileWithName(path);
        // Writing succeeds even though one of the three strips does not come back.
        ASSERT_TRUE(scene.writeToDataFile(*file, "S"));
        std::dynamic_pointer_cast<VQDataFileBinary>(file)->addIndexBlock();
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    const auto read = VQGLGraphic::readFromDataFile(*file, "S");
    ASSERT_TRUE(read);
    // The strip without colours matches neither stored form.
    ASSERT_EQ(read->drawingObjects().size(), 2u);
    const auto* first = dynamic_cast<const VQGLTriangleStrip*>(read->drawingObjects()[0].get());
    const auto* second = dynamic_cast<const VQGLTriangleStrip*>(read->drawingObjects()[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->colors() && first->normals() && first->offsets());
    // The strip with a single normal comes back without a normal array, and the normal is found in
    // its vector instead. This tells the two stored forms apart.
    EXPECT_FALSE(second->normals());
    EXPECT_EQ(second->normalVector().y, -1);
    ASSERT_TRUE(second->color());
    EXPECT_EQ(second->color()->components(), (std::vector<double>{0, 0, 1}));
    std::filesystem::remove_all(dir);
}

// Two squares in one index list, broken by -1: nothing is drawn between them.
TEST(VQGLTriangleStrip, BreakIndexStartsANewStrip) {
    // Needed for the last check of this test, which expects that drawing reported nothing.
    VQMessageCenter::resetForTesting();
    ASSERT_TRUE(VQGLDefaultDevice());
    // Points 0 to 3 are a square from x = -2 to -1 and points 4 to 7 one from x = 1 to 2, listed
    // in the zigzag order a strip needs.
    const auto points = floats({-2, 0, -1, -1, 0, -1, -2, 0, 1, -1, 0, 1, 1, 0, -1, 2, 0, -1, 1, 0, 1, 2, 0, 1});
    for (const bool plane : {false, true}) {
        // Without the -1 the strip would go on with the triangles 2 3 4 and 3 4 5, which cross the
        // gap at the middle of the picture.
        auto strip = plane ? VQGLTriangleStrip::createWithNormal(points, nullptr, {0, -1, 0},
                                                                 ints({0, 1, 2, 3, -1, 4, 5, 6, 7}))
                           : VQGLTriangleStrip::create(points, nullptr, normalsOf(8), ints({0, 1, 2, 3, -1, 4, 5, 6, 7}));
        ASSERT_TRUE(strip);
        strip->setColor(VQColor::rgb(1, 0, 0));
        VQGLGraphic scene;
        scene.addDrawingObject(strip);
        scene.setCameraPosition({0, -10, 0});
        const auto image = scene.renderBitmap(64, 48);
        ASSERT_TRUE(image);
        uint8_t left[4], middle[4], right[4];
        // Columns 20 and 44 lie 12 pixels to either side of the centre column 32, one in each
        // square; row 24 is the middle row.
        image->rgbaAt(20, 24, left);
        image->rgbaAt(32, 24, middle);
        image->rgbaAt(44, 24, right);
        EXPECT_GT(left[0], 100) << plane;
        EXPECT_LT(left[1], 30) << plane;
        EXPECT_GT(right[0], 100) << plane;
        // Green is the telling channel: the white background has 255, while the red of a bridging
        // triangle would leave it low.
        EXPECT_EQ(middle[1], 255) << plane;  // background
    }
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
}

}  // namespace

}  // namespace vqgl_triangle_strip_test_file
