/*
 * Checks how a 2D drawing becomes a texture and is set upright at an anchor point in a 3D scene,
 * facing the camera. The geometric tests build a graphic, call prepareTexture() and then ask for
 * its corners under a given camera; the expected numbers contain a half-texel inset that follows
 * from the texture size checked first. Another test sends a graphic through a data file and back,
 * and the last one renders a scene and counts coloured pixels, so that placement, texture and
 * blending are seen working together.
 */
#include "shared/VQGL/VQMetalGraphic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawString.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLDrawingTestSupport.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_metal_graphic_test_file {

namespace {

namespace fs = std::filesystem;
using vqgl_test::lastMessage;
using vqgl_test::rectangleDrawing;

// Fixes every viewing value except camera and centre. Seen from {0, -10, 0}, x runs to the right
// and z up on the screen, so expected corners can be written down directly as x and z.
VQGLDrawingInformation cameraAt(_Point3D camera, _Point3D center = {0, 0, 0}) {
    return VQGLDrawingInformation::cameraAt(camera, center, 0.1, 100, 30, 400, 300);
}

// The corners LL, LR, UR, UL of the rectangle.
std::array<std::array<float, 3>, 4> cornersOf(const VQMetalGraphic& graphic, const VQGLDrawingInformation& info) {
    const auto c = graphic.corners(info);
    EXPECT_TRUE(c);
    std::array<std::array<float, 3>, 4> out{};
    // The graphic lists its upper left corner at entry 4, so entry 3 is skipped. The result then
    // goes around the rectangle, and out[3] minus out[0] is its left side.
    const int index[4] = {0, 1, 2, 4};
    for (int k = 0; k < 4; ++k) out[k] = {(*c)[index[k]][0], (*c)[index[k]][1], (*c)[index[k]][2]};
    return out;
}

void expectPoint(const std::array<float, 3>& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p[0], x, 1e-5) << what;
    EXPECT_NEAR(p[1], y, 1e-5) << what;
    EXPECT_NEAR(p[2], z, 1e-5) << what;
}

}  // namespace

TEST(VQMetalGraphic, TextureAndCornersFacingTheCamera) {
    VQMetalGraphic graphic({0, 0, 0}, rectangleDrawing(2, 1), 1);
    ASSERT_TRUE(graphic.prepareTexture());
    // Without a background the texture has 20 texels per drawing unit, so 2 x 1 gives 40 x 20.
    EXPECT_EQ(graphic.textureM(), 40);
    EXPECT_EQ(graphic.textureN(), 20);
    const auto c = cornersOf(graphic, cameraAt({0, -10, 0}));
    // The drawing's lower left is on the anchor, and the corners sit half a texel inside its
    // edges: 0.5/40 of the width 2 is 0.025, and 0.5/20 of the height 1 is 0.025 as well.
    expectPoint(c[0], 0.025, 0, 0.025, "LL");
    expectPoint(c[1], 1.975, 0, 0.025, "LR");
    expectPoint(c[2], 1.975, 0, 0.975, "UR");
    expectPoint(c[3], 0.025, 0, 0.975, "UL");
    const auto uv = graphic.textureCoordinates();
    // Texture coordinates take the same inset, 0.5/40 = 0.0125 and 0.5/20 = 0.025. The second
    // coordinate runs downwards, so the lower left corner has 1 - 0.025 = 0.975.
    EXPECT_FLOAT_EQ(uv[0][0], 0.0125f);
    EXPECT_FLOAT_EQ(uv[0][1], 0.975f);
    EXPECT_FLOAT_EQ(uv[2][0], 0.9875f);
    EXPECT_FLOAT_EQ(uv[2][1], 0.025f);

    // A background halves the resolution; the size in the scene follows the scale.
    VQMetalGraphic framed({0, 0, 0}, rectangleDrawing(3, 1), VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)),
                          {0, 0}, 0.1);
    ASSERT_TRUE(framed.prepareTexture());
    EXPECT_EQ(framed.textureM(), 30);
    EXPECT_EQ(framed.textureN(), 10);
    const auto f = cornersOf(framed, cameraAt({0, -10, 0}));
    // Each side loses half a texel at both ends: 0.3 * (1 - 1/30) = 0.29 for the width and 0.1 *
    // (1 - 1/10) = 0.09 for the height.
    EXPECT_NEAR(f[1][0] - f[0][0], 0.3 * (1 - 2 * 0.5 / 30), 1e-6);
    EXPECT_NEAR(f[3][2] - f[0][2], 0.1 * (1 - 2 * 0.5 / 10), 1e-6);

    // From a camera high up and to the side the rectangle still stands
    // upright: its sides are vertical and it faces the camera across.
    const auto high = cornersOf(graphic, cameraAt({6, -8, 7}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(high[3][k], high[0][k], 1e-5);
        EXPECT_NEAR(high[2][k], high[1][k], 1e-5);
    }
    // Seen from above, the camera lies in direction (6, -8) from the anchor; a zero dot product
    // means the width is perpendicular to it. The camera's height does not shorten the rectangle:
    // its length stays 2 - 2 * 0.025 = 1.95.
    const double ax = high[1][0] - high[0][0], ay = high[1][1] - high[0][1];
    EXPECT_NEAR(ax * 6 + ay * -8, 0, 1e-4);  // width runs across the line of sight
    EXPECT_NEAR(std::hypot(ax, ay), 1.95, 1e-5);
    // Straight above the anchor no side direction exists.
    EXPECT_FALSE(graphic.corners(cameraAt({0, 0, 10}, {0, 1, 0})));
}

TEST(VQMetalGraphic, Alignments) {
    const auto info = cameraAt({0, -10, 0});
    // Half a texel as a fraction of the drawing's width and height. To become a scene length it is
    // multiplied by the size there: 2 * du = 0.025 for a width of 2.
    const double du = 0.5 / 40, dv = 0.5 / 20;
    struct Case {
        // Horizontal 1 puts the right edge on the anchor, so left is -2; the other values tried,
        // even 4, leave the left edge there. Vertical 0 puts the upper edge on the anchor, so
        // bottom is -1; 1, 2 and 6 leave the lower edge there.
        int64_t horizontal;
        int32_t vertical;
        double left, bottom;  // of the rectangle, without the half-texel inset
    } cases[] = {
        {0, 2, 0, 0}, {1, 2, -2, 0}, {2, 2, 0, 0}, {0, 0, 0, -1}, {0, 1, 0, 0}, {1, 0, -2, -1}, {4, 6, 0, 0},
    };
    for (const auto& c : cases) {
        VQMetalGraphic graphic({0, 0, 0}, rectangleDrawing(2, 1), 1);
        ASSERT_TRUE(graphic.prepareTexture());
        graphic.setHorizontalAlignment(c.horizontal);
        graphic.setVerticalAlignment(c.vertical);
        const auto corner = cornersOf(graphic, info);
        EXPECT_NEAR(corner[0][0], c.left + 2 * du, 1e-5) << c.horizontal << "/" << c.vertical;
        EXPECT_NEAR(corner[0][2], c.bottom + dv, 1e-5) << c.horizontal << "/" << c.vertical;
    }
    // The point of the drawing on the anchor.
    VQMetalGraphic pointed({0, 0, 1}, rectangleDrawing(2, 1), {1, 0.5}, 2);
    // At scale 2 the drawing measures 4 x 2 and its point {1, 0.5} lies 2 to the right of and 1
    // above the lower left. With the anchor at z = 1 that corner is at x = -2, z = 0, before an
    // inset of 0.05 both ways.
    ASSERT_TRUE(pointed.prepareTexture());
    const auto p = cornersOf(pointed, info);
    EXPECT_NEAR(p[0][0], -2 + 4 * du, 1e-5);
    EXPECT_NEAR(p[0][2], 1 - 1 + 2 * dv, 1e-5);

    // Automatic alignment: pointing away from the viewer hangs the drawing
    // below the anchor, pointing at it stands it above, by the offset.
    VQMetalGraphic automatic({0, 0, 0}, rectangleDrawing(2, 1), 1);
    ASSERT_TRUE(automatic.prepareTexture());
    automatic.setHorizontalAlignment(1);
    // The camera looks along +y, so this direction points away from the viewer. The upper edge
    // hangs at -0.5, and its inset corner at -0.525.
    automatic.setAutomaticAlignment({0, 1, 0}, 0.5);
    auto a = cornersOf(automatic, info);
    EXPECT_NEAR(a[2][2], -0.5 - dv, 1e-5);  // upper edge
    EXPECT_NEAR(a[0][0], 2 * du, 1e-5);     // horizontal alignment is ignored
    automatic.setAutomaticAlignment({0, -1, 0}, 0.5);
    a = cornersOf(automatic, info);
    EXPECT_NEAR(a[0][2], 0.5 + dv, 1e-5);
    // A direction to the viewer's right puts the drawing on the left.
    automatic.setAutomaticAlignment({1, 0, 0}, 0);
    a = cornersOf(automatic, info);
    // With offset 0 the right edge lies on the anchor, so the inset corner is at x = -0.025.
    EXPECT_NEAR(a[1][0], -2 * du, 1e-5);
    // Setting a fixed alignment turns automatic alignment off.
    automatic.setVerticalAlignment(2);
    // The zero vector means that no automatic alignment is in force; the lower edge is back on the
    // anchor.
    EXPECT_EQ(automatic.directionAway(), (VQMetalGraphic::Float3{0, 0, 0}));
    a = cornersOf(automatic, info);
    EXPECT_NEAR(a[0][2], dv, 1e-5);
}

TEST(VQMetalGraphic, StoredFormAndCopies) {
    const auto dir = ambrel_test::freshDir("VQMetalGraphicStored");
    const std::string path = (dir / "g.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    VQMetalGraphic graphic({1, 2, 3}, rectangleDrawing(2, 1, VQColor::rgb(0, 0, 1)),
                           VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)), {0.5, 0.25}, 0.5);
    graphic.setHorizontalAlignment(1);
    // Set last, because setting a fixed alignment afterwards can clear the direction again.
    graphic.setAutomaticAlignment({0, 0, 1}, 0.75);
    int32_t counter = 0;
    auto dict = graphic.writeToDataFile(*file, "G", counter, nullptr);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("Type")->asString(), "Graphic");
    EXPECT_EQ(dict->get("Horizontal")->asString(), "Right");
    // No vertical alignment was set here, so this is the constructor's default, read back below as
    // 2.
    EXPECT_EQ(dict->get("Vertical")->asString(), "Bottom");
    EXPECT_EQ(dict->get("Point")->asString(), "{0.5, 0.25}");
    // The file is closed and opened again by its path, so reading does not rely on the handle that
    // wrote it. The dictionary itself stays in memory.
    file->closeFile();
    file = VQDataFile::openFileName(path);
    auto read = std::dynamic_pointer_cast<VQMetalGraphic>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->position(), (VQMetalGraphic::Float3{1, 2, 3}));
    EXPECT_EQ(read->scale(), 0.5);
    EXPECT_EQ(read->pointInGraphic().x, 0.5);
    EXPECT_EQ(read->pointInGraphic().y, 0.25);
    EXPECT_EQ(read->directionAway(), (VQMetalGraphic::Float3{0, 0, 1}));
    EXPECT_EQ(read->offsetFromPoint(), 0.75);
    EXPECT_EQ(read->horizontalAlign(), 1);
    EXPECT_EQ(read->verticalAlignment(), 2);
    EXPECT_FALSE(read->hasBackground());  // the background is not stored
    EXPECT_NEAR(read->rectOfDrawing().width, 2, 1e-9);

    // Words outside the tables, and entries without what is needed.
    auto other = *dict;
    other.set("Vertical", platform::PropertyList::string("Justified"));
    other.set("Horizontal", platform::PropertyList::string("Natural"));
    auto odd = std::dynamic_pointer_cast<VQMetalGraphic>(VQGLDrawObject::createFromDict(other, *file));
    ASSERT_TRUE(odd);
    // Unknown words do not make reading fail: vertical falls back to 1 and horizontal to 0.
    EXPECT_EQ(odd->verticalAlignment(), 1);
    EXPECT_EQ(odd->horizontalAlign(), 0);
    for (const char* key : {"Point", "Drawing"}) {
        auto missing = *dict;
        missing.remove(key);
        EXPECT_FALSE(VQGLDrawObject::createFromDict(missing, *file)) << key;
    }
    auto numberPoint = *dict;
    // The point is stored as text, "{0.5, 0.25}" above; a number under that key is refused just
    // like a missing entry.
    numberPoint.set("Point", platform::PropertyList::real(1));
    EXPECT_FALSE(VQGLDrawObject::createFromDict(numberPoint, *file));

    // Alignments beyond the tables are left out of the dictionary.
    VQMetalGraphic beyond({0, 0, 0}, 1, rectangleDrawing(1, 1), {0, 0}, {0, 0, 0}, 0, 9, 9);
    auto beyondDict = beyond.writeToDataFile(*file, "G", counter, nullptr);
    ASSERT_TRUE(beyondDict);
    EXPECT_FALSE(beyondDict->contains("Horizontal"));
    EXPECT_FALSE(beyondDict->contains("Vertical"));
    VQMessageCenter::resetForTesting();
    // A graphic without a drawing can be constructed; it is the export that fails, returning
    // nothing and posting a message.
    VQMetalGraphic empty({0, 0, 0}, nullptr, 1);
    EXPECT_FALSE(empty.writeToDataFile(*file, "G", counter, nullptr));
    EXPECT_EQ(lastMessage(), "Couldn't export");

    // Copies keep the placement but not the automatic alignment.
    auto copy = VQMetalGraphic::initWithContent(&graphic);
    EXPECT_EQ(copy->horizontalAlign(), 1);
    EXPECT_EQ(copy->directionAway(), (VQMetalGraphic::Float3{0, 0, 0}));
    EXPECT_FALSE(copy->hasBackground());
    EXPECT_FALSE(VQMetalGraphic::initWithContent(nullptr));
    EXPECT_EQ(lastMessage(), "empty VQMetalGraphic");
    fs::remove_all(dir);
}

TEST(VQMetalGraphic, BoundsAreTheAnchor) {
    VQMetalGraphic graphic({1, -2, 3}, rectangleDrawing(5, 5), 10);
    const VQBoundingBox3D box = graphic.boundingBox();
    // Neither the drawing's size of 5 x 5 nor the scale of 10 widens the box. The rectangle turns
    // with the camera, and boundingBox() is not given one.
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.xmax, 1);
    EXPECT_EQ(box.ymin, -2);
    EXPECT_EQ(box.zmax, 3);
    VQGLDrawString text;
    const VQBoundingBox3D point = text.boundingBox();
    EXPECT_EQ(point.xmin, 0);
    EXPECT_EQ(point.xmax, 0);
    EXPECT_TRUE(point.couldBeFound);
}

TEST(VQMetalGraphic, DrawsItsTextureWhereItStands) {
    ASSERT_TRUE(VQGLDefaultDevice());
    // A red square left of the centre, a blue one right of it, behind which
    // the drawing's transparent parts leave the white background.
    auto drawing = VQDrawingGroup::create();
    for (const auto& [x, color] : {std::pair{0.0, VQColor::rgb(1, 0, 0)}, std::pair{2.0, VQColor::rgb(0, 0, 1)}}) {
        auto square = VQDrawingPathRectangle::createWithRect({x, 0, 1, 1});
        square->setStyle(VQDrawingStyleCurve::fillWithColor(color));
        drawing->addObject(square);
    }
    // The squares cover 0 to 1 and 2 to 3, with an empty gap between them. The anchor used below
    // is half of this 3 x 1 frame from the origin, which centres the gap in the view.
    drawing->setGroupFrame({0, 0, 3, 1});
    VQGLGraphic scene;
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(
        std::make_shared<VQMetalGraphic>(VQMetalGraphic::Float3{-1.5, 0, -0.5}, drawing, 1.0)));
    scene.setCameraPosition({0, -10, 0});
    const auto image = scene.renderBitmap(80, 60);
    ASSERT_TRUE(image);
    // Tying each colour to its half of the picture makes a mirrored texture fail. The white strip
    // has 5 columns and 20 rows, at most 100 pixels; the low limits leave room for soft edges.
    int redLeft = 0, blueRight = 0, whiteMiddle = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const auto p = vqgl_test::pixel(*image, x, y);
            if (p[0] > 200 && p[2] < 60 && x < 40) ++redLeft;
            if (p[2] > 200 && p[0] < 60 && x > 40) ++blueRight;
            if (p[0] > 240 && p[1] > 240 && p[2] > 240 && x >= 38 && x <= 42) ++whiteMiddle;
        }
    EXPECT_GT(redLeft, 20);
    EXPECT_GT(blueRight, 20);
    EXPECT_GT(whiteMiddle, 10);
}

}  // namespace vq_metal_graphic_test_file
