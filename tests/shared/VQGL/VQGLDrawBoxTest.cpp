/*
 * Tests the box from its two ways of creation through its shared unit cube, POV text and stored
 * form to the rendered picture. A box carries two separate colours through these cases: the one
 * given at creation, which is drawn and survives a data file, and the triple set by setRed, which
 * is stored under its own key. The POV text uses neither here and takes its colour from the
 * information passed in. The file cases write, then read back and compare, and delete their
 * directory last.
 */
#include "shared/VQGL/VQGLDrawBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(VQGLDrawBox, Creation) {
    EXPECT_FALSE(VQGLDrawBox::createWithCenter({0, 0, 0}, INFINITY));
    EXPECT_FALSE(VQGLDrawBox::createWithCenter({NAN, 0, 0}, 1));
    // A size of zero is accepted when the box is given by its centre; only sizes and coordinates
    // that are not finite are refused above.
    const auto flat = VQGLDrawBox::createWithCenter({0, 0, 0}, 0);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->sizes()[0], 0);
    // Given by two corners, a box without extent is refused: here y runs from 0 to 0.
    EXPECT_FALSE(VQGLDrawBox::createWithMinimum({0, 0, 0}, {1, 0, 1}));
    const auto a = VQGLDrawBox::createWithMinimum({0, 0, 0}, {2, 4, 6});
    // The corners may come in either order. The sizes stay positive, and the centre is the
    // midpoint, (6 + 0) / 2 = 3 in z.
    const auto b = VQGLDrawBox::createWithMinimum({2, 4, 6}, {0, 0, 0});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->sizes(), b->sizes());
    EXPECT_EQ(b->center().z, 3);
    const VQBoundingBox3D box = a->boundingBox();
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.ymax, 4);
    EXPECT_EQ(box.zmax, 6);
}

// Every triangle of the unit cube turns anticlockwise seen from outside:
// its right-hand normal is its face's outward normal.
TEST(VQGLDrawBox, UnitCubeFacesOutward) {
    const auto& v = VQGLDrawBox::unitCubeVertices();
    const auto& n = VQGLDrawBox::unitCubeNormals();
    const auto& c = VQGLDrawBox::unitCubeVerticesCentered();
    for (int t = 0; t < 12; ++t) {
        // Each triangle takes 12 floats, three vertices of four; the fourth float of a vertex is
        // not used for the edges.
        const float* p = v.data() + 12 * t;
        const float u[3] = {p[4] - p[0], p[5] - p[1], p[6] - p[2]}, w[3] = {p[8] - p[0], p[9] - p[1], p[10] - p[2]};
        // The cross product has twice the triangle's area as its length. Half a unit square gives
        // exactly 1, so it can be compared with the normal without normalising.
        const float cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        // Normals are stored once per face and each face has two triangles in a row, so triangles
        // 4 and 5 both look up normal 2.
        const float* face = n.data() + 4 * (t / 2);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(cross[a], face[a]) << "triangle " << t;
    }
    // The centred cube runs from -1 to 1, so its edge is 2, not 1: a coordinate 0 becomes -1 and 1
    // stays 1. The fourth float is 0 throughout.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(c[i], i % 4 == 3 ? 0 : 2 * v[i] - 1);
}

TEST(VQGLDrawBox, POVTextNeedsTheCollectionsColour) {
    // The message centre is shared by the whole process; emptying it first makes message 0 the one
    // this test causes.
    VQMessageCenter::resetForTesting();
    const auto box = VQGLDrawBox::createWithMinimum({0, 0, 0}, {1, 2, 3});
    std::ostringstream none;
    // Without a colour in the information nothing at all is written, not even the opening of the
    // statement, so the scene text stays well formed.
    box->writePOVRepresentation(none, {});
    EXPECT_EQ(none.str(), "");
    ASSERT_FALSE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
    EXPECT_EQ(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()[0].shortDescription(),
              "Color not specified for a box.");
    VQGLPOVInformation information;
    // The alpha of 0.25 appears in the text as a transmittance of 1 - 0.25 = 0.75.
    information.color = std::array<double, 4>{1, 0.5, 0, 0.25};
    std::ostringstream out;
    box->writePOVRepresentation(out, information);
    EXPECT_EQ(out.str(), "box {\n  <0,0,0>\n  <1,2,3>\n  texture {\n      pigment {color rgbt <1,0.5,0,0.75>}\n   }\n}\n\n");
}

TEST(VQGLDrawBox, StoredForm) {
    auto box = VQGLDrawBox::createWithMinimum({0, 0, 0}, {1, 2, 3}, VQColor::rgb(1, 0, 0));
    const auto dir = ambrel_test::freshDir("VQGLDrawBoxStoredForm");
    const auto file = VQDataFile::openNewFileWithName((dir / "box.qxbin").string());
    ASSERT_TRUE(file);
    int32_t counter = 0;
    const auto stored = box->writeToDataFile(*file, "B", counter, nullptr);
    ASSERT_TRUE(stored);
    // The red given at creation does not appear under "Cl"; that key turns up only after setRed.
    EXPECT_FALSE(stored->contains("Cl"));
    // The centre is stored, not the corner: y is (0 + 2) / 2 = 1.
    EXPECT_EQ(stored->get("Cn")->at(1)->asReal(), 1);
    box->setRed(0.5f, 0.25f, 1);
    const auto withColor = box->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_EQ(withColor->get("Cl")->at(1)->asReal(), 0.25);
    // Writing a box leaves the caller's counter as it was, so the numbering of whatever is written
    // next does not move.
    EXPECT_EQ(counter, 0);
    const auto read = VQGLDrawBox::createFromDict(*withColor, *file);
    const auto* readBox = dynamic_cast<const VQGLDrawBox*>(read.get());
    ASSERT_TRUE(readBox);
    EXPECT_EQ(readBox->sizes()[2], 3);
    // The box read back has the red of its creation, although "Cl" held 0.5, 0.25, 1: the two
    // colours do not mix.
    EXPECT_EQ(readBox->color(), VQColor::rgb(1, 0, 0));
    // The colour has a key of its own: the triple keeps its old meaning, and
    // a box without a colour writes none.
    EXPECT_EQ(withColor->get("Cl")->size(), 3u);
    EXPECT_FALSE(VQGLDrawBox(_Point3D{0, 0, 0}, 1, 1, 1).writeToDataFile(*file, "B", counter, nullptr)->contains("Color"));
    std::filesystem::remove_all(dir);
}

// A blue box stored in a scene's data file, read back the way a document is
// opened, is blue again and is drawn blue.
TEST(VQGLDrawBox, ColourSurvivesTheDataFile) {
    VQGLGraphic scene;
    scene.addDrawingObject(VQGLDrawBox::createWithMinimum({-1, -1, -1}, {1, 1, 1}, VQColor::rgb(0, 0, 1)));
    scene.setCameraPosition({4, -8, 5});
    const auto dir = ambrel_test::freshDir("VQGLDrawBoxColourSurvives");
    const std::string path = (dir / "scene.qxbin").string();
    {
        // The writing file lives in its own block and is closed there, so that it is finished with
        // before the same path is opened for reading.
        const auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(scene.writeToDataFile(*file, "S"));
        file->closeFile();
    }
    const auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    const auto read = VQGLGraphic::readFromDataFile(*file, "S");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->drawingObjects().size(), 1u);
    const auto* box = dynamic_cast<const VQGLDrawBox*>(read->drawingObjects()[0].get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->color(), VQColor::rgb(0, 0, 1));
    ASSERT_TRUE(VQGLDefaultDevice());
    // The camera is set on the first scene only. The scene read back is rendered as it stands, so
    // the picture also depends on the view it has after reading.
    const auto image = read->renderBitmap(64, 48);
    ASSERT_TRUE(image);
    uint8_t centre[4];
    image->rgbaAt(32, 24, centre);
    EXPECT_GT(centre[2], 60);
    EXPECT_LT(centre[0], 30);
    EXPECT_LT(centre[1], 30);
    std::filesystem::remove_all(dir);
}

TEST(VQGLDrawBox, Renders) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQGLGraphic scene;
    scene.addDrawingObject(VQGLDrawBox::createWithMinimum({-1, -1, -1}, {1, 1, 1}, VQColor::rgb(0, 1, 0)));
    scene.setCameraPosition({4, -8, 5});
    const auto image = scene.renderBitmap(64, 48);
    ASSERT_TRUE(image);
    uint8_t centre[4], corner[4];
    // The box is centred on the origin and covers the middle pixel of the 64 by 48 picture.
    image->rgbaAt(32, 24, centre);
    image->rgbaAt(1, 1, corner);
    EXPECT_GT(centre[1], 60);
    EXPECT_LT(centre[0], 30);
    // A green box leaves red low, so a red value of 255 in the corner means background.
    EXPECT_EQ(corner[0], 255);
}

}  // namespace
