/*
 * Exercises a triangle mesh from the checks on its arrays, through its normals, bounds and buffer
 * layouts, to storage and drawn pixels. Most tests start from one four-point square cut into two
 * triangles and change only the array under test, so a failure points at that array. The arrays
 * hold one point, triangle or coordinate pair per column. Rejections are read back from the shared
 * message centre, which the fixture empties before a test starts. The drawing tests need a default
 * device and look at single pixels, in the smooth form and in the flat form.
 */
#include "shared/VQGL/VQGLTriangleCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLTextureImage.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqgl_triangle_collection_test_file {

namespace {

using Floats = VQFloatArrayContainer::Ptr;
using Ints = std::shared_ptr<VQIntArrayContainer>;

// The values fill the array column after column, so with m = 3 the first three numbers are the
// first point. The count of values must be a multiple of m: the division rounds down, and the copy
// writes them all whatever size came out.
Floats floats(int64_t m, std::vector<float> values) {
    auto a = VQFloatArrayContainer::createArrayOfSizeMN(m, static_cast<int64_t>(values.size()) / m);
    std::copy(values.begin(), values.end(), a->mutableFloatPointer());
    return a;
}

// A column holds the three corners of one triangle as point numbers counted from 0.
Ints ints(std::vector<int32_t> values) {
    auto a = VQIntArrayContainer::createArrayOfSizeMN(3, static_cast<int64_t>(values.size()) / 3);
    std::copy(values.begin(), values.end(), a->mutableIntPointer());
    return a;
}

// A square in the plane y = 0 from x, z = -1 to 1, turning anticlockwise
// seen from -y (its normals point to -y).
Floats squarePoints() { return floats(3, {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1}); }
// The square is cut along the diagonal from point 0 to point 2, and both halves turn the same way.
// For the first, the edges (2, 0, 0) and (2, 0, 2) have the cross product (0, -4, 0), which agrees
// with the normals below.
Ints squareTriangles() { return ints({0, 1, 2, 0, 2, 3}); }
Floats pointNormals() { return floats(3, {0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0}); }

// Gives the message at the front of the list, or an empty text when there is none, so a caller can
// also check that nothing was reported.
std::string firstMessage() {
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    return messages.empty() ? "" : messages.front().shortDescription();
}

class VQGLTriangleCollectionTest : public ::testing::Test {
protected:
    // The message centre is one object for the whole program, so messages left by an earlier test
    // would otherwise be read as this test's own.
    void SetUp() override { VQMessageCenter::resetForTesting(); }
};

TEST_F(VQGLTriangleCollectionTest, ArraysAreChecked) {
    // A row spoils one thing and keeps the rest valid, so that the expected check is the one that
    // answers. Three normals fit neither the four points nor the two triangles. The row with
    // corner 4 has one triangle and one normal, which passes the normal check and lets the corner
    // check speak.
    struct Case {
        Floats points;
        Ints triangles;
        Floats colors, normals, uv;
        const char* message;
        // Set for the coordinate row alone, because the length of the coordinates is checked only
        // when there is an image to go with them.
        bool withTexture = false;
    } cases[] = {
        {nullptr, squareTriangles(), nullptr, pointNormals(), nullptr,
         "VQGLTriangleCollection: The point array or triangle array are empty."},
        {floats(2, {0, 0, 1, 1}), squareTriangles(), nullptr, pointNormals(), nullptr,
         "The point array for VQGLTriangleCollection needs 3 rows."},
        {squarePoints(), squareTriangles(), floats(3, {1, 0, 0}), pointNormals(), nullptr,
         "The color array for GLTriangleCollection needs to have same size as point array."},
        {squarePoints(), squareTriangles(), nullptr, pointNormals(), floats(2, {0, 0}),
         "The texture coordinates for GLTriangleCollection needs to have same length as point array.", true},
        {squarePoints(), squareTriangles(), nullptr, floats(3, {0, 0, 1, 0, 0, 1, 0, 0, 1}), nullptr,
         "The normal array for VQGLTriangleCollection needs to have same size as point array."},
        // A corner numbering a fifth point of four.
        {squarePoints(), ints({0, 1, 4}), nullptr, floats(3, {0, -1, 0}), nullptr,
         "VQGLTriangleCollection: a triangle names a point that does not exist."},
        {VQFloatArrayContainer::createArrayOfLength(0), squareTriangles(), nullptr, pointNormals(), nullptr, ""},
    };
    for (const auto& c : cases) {
        // The first message is the one compared, so the message of the row before has to go.
        VQMessageCenter::resetForTesting();
        const auto texture =
            c.withTexture ? VQGLTextureImage::createWithBitmap(platform::BitmapImage::createRGBA(2, 2)) : nullptr;
        EXPECT_FALSE(VQGLTriangleCollection::create(c.points, c.triangles, c.colors, c.normals, c.uv, texture))
            << c.message;
        // The last row expects an empty text: a point array of length 0 gives no mesh but reports
        // nothing, unlike a null array, which has a message.
        EXPECT_EQ(firstMessage(), c.message);
    }
}

TEST_F(VQGLTriangleCollectionTest, CoordinatesWithoutAnImageAreKeptUnchecked) {
    // One coordinate pair for four points is what the table above sees refused; without an image
    // the same arrays make a mesh, and it even counts as textured.
    const auto made = VQGLTriangleCollection::create(squarePoints(), squareTriangles(), nullptr, pointNormals(),
                                                     floats(2, {0, 0}));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->containsTexture());
    // Pixels become 0..1 by the image's size.
    const auto bytes = VQGLTriangleCollection::uvLayout(*floats(2, {64, 32}), 128, 64);
    float uv[2];
    ASSERT_EQ(bytes.size(), sizeof uv);
    // The layout is a run of raw bytes meant for a buffer, so the floats are copied out instead of
    // being read in place.
    std::memcpy(uv, bytes.data(), sizeof uv);
    EXPECT_EQ(uv[0], 0.5f);
    EXPECT_EQ(uv[1], 0.5f);
}

TEST_F(VQGLTriangleCollectionTest, FlatOrSmoothAndFaceNormals) {
    // Four normals match the four points and not the two triangles, which makes the mesh smooth.
    const auto smooth = VQGLTriangleCollection::create(squarePoints(), squareTriangles(), nullptr, pointNormals());
    ASSERT_TRUE(smooth);
    EXPECT_FALSE(smooth->flatTriangles());
    EXPECT_FALSE(smooth->containsTexture());
    // The mesh is passed a shared pointer to itself, so that a mesh that is already flat can hand
    // back that same object, as the second call shows.
    const auto flat = smooth->faceNormalVersion(smooth);
    ASSERT_NE(flat, smooth);
    EXPECT_TRUE(flat->flatTriangles());
    EXPECT_EQ(flat->faceNormalVersion(flat), flat);
    // The flat version has one normal per triangle, six floats here. They come out with length 1,
    // although the cross product of the edges has length 4.
    const float* n = flat->normals()->constFloatPointer();
    for (int t = 0; t < 2; ++t) {
        EXPECT_NEAR(n[3 * t], 0, 1e-6);
        EXPECT_NEAR(n[3 * t + 1], -1, 1e-6);
        EXPECT_NEAR(n[3 * t + 2], 0, 1e-6);
    }
    // As many points as triangles: the normals count as per-triangle.
    const auto square = VQGLTriangleCollection::create(floats(3, {0, 0, 0, 1, 0, 0, 0, 0, 1}), ints({0, 1, 2}),
                                                       nullptr, floats(3, {0, -1, 0}));
    ASSERT_TRUE(square);
    EXPECT_TRUE(square->flatTriangles());
}

TEST_F(VQGLTriangleCollectionTest, BoundingBoxSkipsNonFinitePoints) {
    // The middle point has a bad x but a finite y and z of 5. It is left out as a whole: the box
    // ends at ymax 0 and zmax 3, where dropping only the x would have given 5 for both.
    const auto made = VQGLTriangleCollection::create(floats(3, {0, 0, 0, NAN, 5, 5, 2, -1, 3}), ints({0, 1, 2}),
                                                     nullptr, floats(3, {0, 0, 1, 0, 0, 1, 0, 0, 1}));
    ASSERT_TRUE(made);
    const VQBoundingBox3D box = made->boundingBox();
    EXPECT_EQ(box.xmax, 2);
    EXPECT_EQ(box.ymin, -1);
    EXPECT_EQ(box.ymax, 0);
    EXPECT_EQ(box.zmax, 3);
    // The only point is infinite, so nothing is left to measure and the box reports itself empty.
    // Creation does not object to the infinite value, nor to a triangle that uses one point three
    // times.
    const auto none = VQGLTriangleCollection::create(floats(3, {INFINITY, 0, 0}), ints({0, 0, 0}), nullptr,
                                                     floats(3, {0, 0, 1}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->boundingBox().isEmpty);
}

TEST_F(VQGLTriangleCollectionTest, BufferLayouts) {
    // The second argument fills the fourth float of a point. Two points of four floats at 4 bytes
    // make the 32 bytes.
    const auto bytes = VQGLTriangleCollection::fourFloatLayout(*floats(3, {1, 2, 3, 4, 5, 6}), 1);
    ASSERT_EQ(bytes.size(), 32u);
    float values[8];
    std::memcpy(values, bytes.data(), sizeof values);
    EXPECT_EQ(std::vector<float>(values, values + 8), (std::vector<float>{1, 2, 3, 1, 4, 5, 6, 1}));
}

TEST_F(VQGLTriangleCollectionTest, StoredOnceAndReadBack) {
    const auto dir = ambrel_test::freshDir("VQGLTriangleCollectionStorage");
    const std::string path = (dir / "mesh.qxbin").string();
    // The two meshes get arrays built separately with equal contents, so entries shared in the
    // file can come only from comparing contents, not from a common pointer.
    auto first = VQGLTriangleCollection::create(squarePoints(), squareTriangles(), nullptr, pointNormals());
    auto second = VQGLTriangleCollection::create(squarePoints(), squareTriangles(), nullptr, pointNormals());
    first->setBackColor(VQColor::rgb(0, 0, 1));
    first->setColor(VQColor::rgb(1, 0.5, 0));
    VQGLGraphic scene;
    scene.addDrawingObject(first);
    scene.addDrawingObject(second);
    {
        // The writing file lives in its own block, so it is closed and released before the same
        // path is opened for reading.
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(scene.writeToDataFile(*file, "B"));
        // Adding the index block is a call of the binary file class, hence the cast, and it has to
        // happen while the file is still open.
        std::dynamic_pointer_cast<VQDataFileBinary>(file)->addIndexBlock();
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    const auto read = VQGLGraphic::readFromDataFile(*file, "B");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->drawingObjects().size(), 2u);
    // This plain pointer borrows from the scene that was read, which must stay alive for the
    // checks below.
    const auto* mesh = dynamic_cast<const VQGLTriangleCollection*>(read->drawingObjects()[0].get());
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->backColor());
    EXPECT_EQ(mesh->backColor()->components(), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(mesh->color()->components(), (std::vector<double>{1, 0.5, 0}));
    // Entry 5 is the last corner of the second triangle (0, 2, 3), so the corners came back in
    // order and still counted from 0.
    EXPECT_EQ(mesh->triangles()->constIntPointer()[5], 3);
    EXPECT_FALSE(mesh->flatTriangles());
    // Both meshes name the same entries, kept under the arrays' checksums.
    const auto characters = file->readCharacterArray("B");
    const auto dict = platform::PropertyListCodec::fromBinary(characters->constCharPointer(),
                                                              static_cast<size_t>(characters->length()));
    ASSERT_TRUE(dict);
    const auto* commands = dict->get("Commands");
    // The points are stored as a text naming another entry. A freshly built square has the same
    // checksum, because it follows from the contents.
    EXPECT_EQ(commands->at(0)->get("points")->asString(), squarePoints()->checksum());
    EXPECT_EQ(*commands->at(0)->get("points"), *commands->at(1)->get("points"));
    // The type is checked, not only the value, since a number in its place would be a different
    // stored form.
    EXPECT_TRUE(commands->at(0)->get("Flat")->isBoolean());
    std::filesystem::remove_all(dir);
}

// The square drawn filling the middle of the picture: its front colour seen
// from the front, its back colour from behind, per-point colours blended.
TEST_F(VQGLTriangleCollectionTest, Renders) {
    ASSERT_TRUE(VQGLDefaultDevice());
    // Returns the colour of the middle pixel and of the first pixel in memory. The middle is row
    // 24 of 48 and column 32 of 64 at 4 bytes a pixel. Without an image both are black, so the
    // check for a white outside fails as well instead of reading through a null pointer.
    auto centre = [](VQGLGraphic& scene) {
        const auto image = scene.renderBitmap(64, 48);
        EXPECT_TRUE(image);
        const uint8_t* p = image ? image->bitmapData() + 24 * image->bytesPerRow() + 32 * 4 : nullptr;
        const uint8_t* corner = image ? image->bitmapData() : nullptr;
        return std::pair{p ? std::array<int, 3>{p[0], p[1], p[2]} : std::array<int, 3>{},
                         corner ? std::array<int, 3>{corner[0], corner[1], corner[2]} : std::array<int, 3>{}};
    };
    auto mesh = VQGLTriangleCollection::create(squarePoints(), squareTriangles(), nullptr, pointNormals());
    mesh->setColor(VQColor::rgb(1, 0, 0));
    mesh->setBackColor(VQColor::rgb(0, 0, 1));
    for (const bool flat : {false, true}) {
        VQGLGraphic scene;
        // The flat round draws a derived copy, so the colours set on the mesh above do not reach
        // it.
        scene.addDrawingObject(flat ? mesh->faceNormalVersion(mesh) : mesh);
        if (flat) {
            // A flat copy carries no colours of its own: the default colour is black.
            scene.setCameraPosition({0, -10, 0});
            const auto [inside, outside] = centre(scene);
            EXPECT_EQ(outside, (std::array<int, 3>{255, 255, 255}));
            EXPECT_LT(inside[0] + inside[1] + inside[2], 30);
            continue;
        }
        scene.setCameraPosition({0, -10, 0});
        const auto [front, outside] = centre(scene);
        EXPECT_EQ(outside, (std::array<int, 3>{255, 255, 255}));
        // Shading changes the brightness, so the tests ask for a strong red and little blue
        // instead of exact values.
        EXPECT_GT(front[0], 100);
        EXPECT_LT(front[2], 30);
        // From +y the triangles are seen from behind, as their normals point to -y, and the back
        // colour takes over.
        scene.setCameraPosition({0, 10, 0});
        const auto [back, unused] = centre(scene);
        EXPECT_GT(back[2], 100);
        EXPECT_LT(back[0], 30);
    }
    // All four points have the same green, so blending between them must give green at the centre
    // whichever triangle covers it.
    auto colored = VQGLTriangleCollection::create(squarePoints(), squareTriangles(),
                                                  floats(3, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}), pointNormals());
    VQGLGraphic scene;
    scene.addDrawingObject(colored);
    scene.setCameraPosition({0, -10, 0});
    const auto [green, outside] = centre(scene);
    EXPECT_GT(green[1], 100);
    EXPECT_LT(green[0], 30);
    // Reads the messages of the whole test, smooth, flat and coloured drawing included, because
    // nothing has reset them since the fixture did.
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty()) << firstMessage();
}

// A 2 x 2 image on the square, corner (0, 0) of the image at the square's
// top left: each quarter of the square shows one pixel of it.
TEST_F(VQGLTriangleCollectionTest, RendersItsTexture) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto bitmap = platform::BitmapImage::create(2, 2, 8, 3, false, platform::BitmapImage::ColorSpace::DeviceRGB, 8);
    ASSERT_TRUE(bitmap);
    const uint8_t rows[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 0}};
    // Six bytes are two pixels of three bytes. The copy goes row by row because a row in the
    // bitmap may be longer than its pixels.
    for (int y = 0; y < 2; ++y) std::memcpy(bitmap->mutableRow(y), rows[y], 6);
    // Points: (-1, -1), (1, -1), (1, 1), (-1, 1) in x and z; v runs down.
    const auto uv = floats(2, {0, 2, 2, 2, 2, 0, 0, 0});
    for (const bool flat : {false, true}) {
        auto mesh = VQGLTriangleCollection::create(squarePoints(), squareTriangles(), nullptr, pointNormals(), uv,
                                                   VQGLTextureImage::createWithBitmap(bitmap));
        ASSERT_TRUE(mesh);
        // Picking the nearest pixel keeps the four colours apart; blending would mix them over a
        // square enlarged from only 2 x 2 pixels.
        mesh->textureMapToNearest(true);
        VQGLGraphic scene;
        // Both rounds expect the same four colours, so the flat copy has to keep the image and its
        // coordinates, although it drops the colours.
        scene.addDrawingObject(flat ? mesh->faceNormalVersion(mesh) : mesh);
        scene.setCameraPosition({0, -10, 0});
        const auto image = scene.renderBitmap(64, 64);
        ASSERT_TRUE(image);
        // Names the colour by number: 0 red, 1 green, 2 blue, 3 yellow, -1 for dark. Yellow is
        // asked first because it would also pass as red. White would count as 3 too, so the places
        // looked at must lie inside the square.
        auto dominant = [&](int x, int y) {
            uint8_t p[4];
            image->rgbaAt(x, y, p);
            return p[0] > 60 && p[1] > 60 ? 3 : p[0] > 60 ? 0 : p[1] > 60 ? 1 : p[2] > 60 ? 2 : -1;
        };
        // The square spans about the middle 23 pixels; look a few pixels off the centre.
        EXPECT_EQ(dominant(28, 28), 0) << flat;  // top left: red
        EXPECT_EQ(dominant(36, 28), 1) << flat;  // top right: green
        EXPECT_EQ(dominant(28, 36), 2) << flat;  // bottom left: blue
        EXPECT_EQ(dominant(36, 36), 3) << flat;  // bottom right: yellow
    }
}

}  // namespace

}  // namespace vqgl_triangle_collection_test_file
