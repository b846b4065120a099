/*
 * Exercises a flat drawing laid over a three-dimensional scene, from its place in the frame to the
 * finished picture. Two alignment numbers and an offset fix the place, and a reference size sets
 * how far the drawing is enlarged with the view. The overlay has no part in the bounds of the
 * scene. It can be drawn with the scene into pixels, or kept as a separate drawing on top of a
 * bitmap when the scene is exported or copied.
 */
#include "shared/VQGL/VQMetalGraphicOverlay.h"

#include <gtest/gtest.h>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawingCollection.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLDrawingTestSupport.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_metal_graphic_overlay_test_file {

namespace {

namespace fs = std::filesystem;
using vqgl_test::lastMessage;
using vqgl_test::rectangleDrawing;

// The reference size is set apart from the view size w by h, as the ratio of the two gives the
// enlargement.
VQGLDrawingInformation drawnAt(double w, double h, _Point2D reference) {
    auto info = VQGLDrawingInformation::cameraAt({0, -10, 0}, {0, 0, 0}, 0.1, 100, 30, w, h);
    info.setReferenceSize(reference);
    return info;
}

// Returns the base type, so the result can be added to a scene or a collection directly.
std::shared_ptr<VQGLDrawObject> overlay(int32_t x, int32_t y, _Point2D offset, std::shared_ptr<VQDrawingGroup> d) {
    return std::make_shared<VQMetalGraphicOverlay>(x, y, offset, std::move(d));
}

}  // namespace

TEST(VQMetalGraphicOverlay, FractionsOfTheFrame) {
    // Fractions of the view from the left and from the bottom.
    struct Case {
        // As the rows show, 1 measures from the left or bottom, 2 centres and 0 measures from the
        // right or top; for y, 3 acts like 0.
        int32_t x, y;
        _Point2D offset;
        double w, h;
        double left, right, bottom, top;
    } cases[] = {
        {1, 1, {10, 10}, 400, 300, 10.0 / 400, 110.0 / 400, 10.0 / 300, 30.0 / 300},
        {1, 1, {10, 10}, 800, 600, 10.0 / 400, 110.0 / 400, 10.0 / 300, 30.0 / 300},  // twice the reference size
        {2, 2, {0, 0}, 400, 300, 0.5 - 50.0 / 400, 0.5 + 50.0 / 400, 0.5 - 10.0 / 300, 0.5 + 10.0 / 300},
        {0, 3, {5, 5}, 400, 300, 1 - 105.0 / 400, 1 - 5.0 / 400, 1 - 25.0 / 300, 1 - 5.0 / 300},
        {0, 0, {5, 0}, 800, 300, 1 - 105.0 / 800, 1 - 5.0 / 800, 1 - 20.0 / 300, 1},  // m = 1: the height limits
    };
    for (const auto& c : cases) {
        // The drawing is 100 by 20. At 400 x 300 an offset of 10 puts its left edge at 10 / 400
        // and its right edge at 110 / 400. At 800 x 600 both ratios are 2, so the fractions stay.
        // At 800 x 300 the ratios are 2 and 1 and the smaller one counts, so the width is 100 /
        // 800.
        VQMetalGraphicOverlay o(c.x, c.y, c.offset, rectangleDrawing(100, 20));
        const auto e = o.edgesFor(drawnAt(c.w, c.h, {400, 300}));
        // Edges run from -1 to 1 across the view; adding 1 and halving turns them into fractions.
        EXPECT_NEAR((e.left + 1) / 2, c.left, 1e-12) << c.x << " " << c.w;
        EXPECT_NEAR((e.right + 1) / 2, c.right, 1e-12) << c.x << " " << c.w;
        EXPECT_NEAR((e.bottom + 1) / 2, c.bottom, 1e-12) << c.y << " " << c.h;
        EXPECT_NEAR((e.top + 1) / 2, c.top, 1e-12) << c.y << " " << c.h;
    }
    // Placed on a flat frame: edges and the centre, no scaling.
    VQMetalGraphicOverlay left(1, 1, {0, 0}, rectangleDrawing(100, 20));
    const auto placed = left.positionInFrame({50, 60, 300, 200});
    EXPECT_EQ(placed->shiftBy().x, 50);
    EXPECT_EQ(placed->shiftBy().y, 60);
    VQMetalGraphicOverlay corner(0, 2, {10, 5}, rectangleDrawing(100, 20));
    const auto other = corner.positionInFrame({0, 0, 300, 200});
    // An offset at the right side is taken inwards, so it is subtracted: 190. In the centred
    // direction it is added to the middle, and half the height of 20 comes off: 95.
    EXPECT_EQ(other->shiftBy().x, 300 - 10 - 100);
    EXPECT_EQ(other->shiftBy().y, 100 + 5 - 10);
}

TEST(VQMetalGraphicOverlay, OutsideTheSceneBoundsAndStored) {
    VQGLGraphic scene;
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(VQGLDrawBox::createWithCenter({0, 0, 0}, 2)));
    // Taken before the overlay is added, to show that the overlay does not widen the box of the
    // scene.
    const VQBoundingBox3D before = scene.boundingBox();
    scene.addDrawingObject(overlay(1, 1, {0, 0}, rectangleDrawing(10, 10)));
    const VQBoundingBox3D after = scene.boundingBox();
    EXPECT_EQ(before.xmin, after.xmin);
    EXPECT_EQ(before.zmax, after.zmax);
    EXPECT_TRUE(scene.hasOverlay());

    const auto dir = ambrel_test::freshDir("VQMetalGraphicOverlayStored");
    const std::string path = (dir / "o.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    VQMetalGraphicOverlay o(2, 1, {3.5, -4}, rectangleDrawing(30, 20));
    int32_t counter = 0;
    auto dict = o.writeToDataFile(*file, "O", counter, nullptr);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("Type")->asString(), "Graphic Overlay");
    // The offset is stored as one text with both numbers, not as two entries.
    EXPECT_EQ(dict->get("offset")->asString(), "{3.5, -4}");
    file->closeFile();
    file = VQDataFile::openFileName(path);
    auto read = std::dynamic_pointer_cast<VQMetalGraphicOverlay>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->xAlignment(), 2);
    EXPECT_EQ(read->yAlignment(), 1);
    EXPECT_EQ(read->offset().x, 3.5);
    EXPECT_EQ(read->offset().y, -4);
    EXPECT_EQ(read->drawing()->groupFrame().width, 30);
    // Alignments that are absent are read as 0, which keeps such a dictionary usable.
    auto noAlignments = *dict;
    noAlignments.remove("xAlignment");
    EXPECT_EQ(std::dynamic_pointer_cast<VQMetalGraphicOverlay>(VQGLDrawObject::createFromDict(noAlignments, *file))
                  ->xAlignment(),
              0);
    // These two entries have no default, so the object is refused. The copy is made anew in the
    // loop, so that only one entry is absent at a time.
    for (const char* key : {"offset", "Drawing"}) {
        auto missing = *dict;
        missing.remove(key);
        EXPECT_FALSE(VQGLDrawObject::createFromDict(missing, *file)) << key;
    }
    VQMessageCenter::resetForTesting();
    // An overlay may exist without a drawing; it is only when writing that this fails, with a null
    // result and a message.
    VQMetalGraphicOverlay empty(1, 1, {0, 0}, nullptr);
    EXPECT_FALSE(empty.writeToDataFile(*file, "O", counter, nullptr));
    EXPECT_EQ(lastMessage(), "Couldn't export");
    // The copy takes the alignments from the source, and a null source gives null and a message
    // instead of a crash.
    const auto copy = VQMetalGraphicOverlay::initWithContent(&o);
    EXPECT_EQ(copy->xAlignment(), 2);
    EXPECT_EQ(copy->offset().x, 0);  // the offset is not copied
    EXPECT_FALSE(VQMetalGraphicOverlay::initWithContent(nullptr));
    EXPECT_EQ(lastMessage(), "empty VQMetalGraphicOverlay");
    fs::remove_all(dir);
}

TEST(VQMetalGraphicOverlay, DrawnOverTheSceneWhereItsFractionsSay) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQGLGraphic scene;
    auto box = VQGLDrawBox::createWithCenter({0, 0, 0}, 20);  // fills the view in blue
    box->setColor(VQColor::rgb(0, 0, 1));
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(box));
    // 20 x 10 drawing units four in from the lower left, at a reference size
    // of half the pixels: 40 x 20 pixels eight in.
    scene.addDrawingObject(overlay(1, 1, {4, 4}, rectangleDrawing(20, 10)));
    // The picture is 80 x 60, twice this size both ways. The offset 4 becomes 8 pixels and the
    // drawing 40 x 20, so it covers columns 8 to 47 and rows 8 to 27 from the bottom.
    scene.setReferenceSize({40, 30});
    scene.setCameraPosition({0, -30, 0});
    const auto image = scene.renderBitmap(80, 60);
    ASSERT_TRUE(image);
    auto isRed = [&](int x, int yFromBottom) {
        // Rows of the image count from the top and the overlay is placed from the bottom, hence 59
        // minus y.
        const auto p = vqgl_test::pixel(*image, x, 59 - yFromBottom);
        return p[0] > 200 && p[2] < 60;
    };
    // Both numbers count pixels of the wrong colour, so 0 is the good result for each.
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool within = x >= 8 && x < 48 && y >= 8 && y < 28;
            // Leaves out the whole columns and rows that hold the outline, where a pixel may be
            // covered only in part.
            const bool edge = x == 8 || x == 47 || y == 8 || y == 27;
            if (edge) continue;
            (within ? inside : outside) += isRed(x, y) == within ? 0 : 1;
        }
    EXPECT_EQ(inside, 0);   // every pixel inside is red
    EXPECT_EQ(outside, 0);  // none outside is
}

TEST(VQMetalGraphicOverlay, SceneAsADrawingAndItsCopy) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQMessageCenter::resetForTesting();
    // The pasteboard is shared by the whole program, so earlier contents must not answer for this
    // copy.
    platform::Pasteboard::resetForTesting();
    VQGLGraphic scene;
    auto box = VQGLDrawBox::createWithCenter({0, 0, 0}, 2);
    box->setColor(VQColor::rgb(0, 0, 1));
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(box));
    // The overlay sits inside a drawing collection: it is found there too.
    auto collection = VQGLDrawingCollection::collectionWithCapacity(1);
    collection->addDrawingObject(overlay(0, 0, {10, 10}, rectangleDrawing(30, 20)));
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(collection));
    scene.setCameraPosition({0, -12, 0});
    scene.setReferenceSize({200, 100});
    // Takes its size from the reference size. The scene without the overlay becomes a bitmap at
    // the bottom of the group, and the overlay follows as a drawing of its own, found even within
    // the nested collection.
    const auto group = scene.renderAsGraphic();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupFrame(), (VQRect{0, 0, 200, 100}));
    ASSERT_EQ(group->count(), 2u);
    const auto element = std::dynamic_pointer_cast<VQDrawingBitmap>(group->objectAtIndex(0));
    ASSERT_TRUE(element && element->bitmap());
    // The bitmap has two pixels per unit: 400 x 200 pixels shown at 200 x 100.
    EXPECT_EQ(element->bitmap()->pixelsWide(), 400);
    EXPECT_EQ(element->bitmap()->pixelsHigh(), 200);
    EXPECT_EQ(element->bitmap()->pointWidth(), 200);
    const auto placed = std::dynamic_pointer_cast<VQDrawingGroup>(group->objectAtIndex(1));
    ASSERT_TRUE(placed);
    // Alignment 0 counts from the right and the top, so the shift is 160 across and 70 up.
    EXPECT_EQ(placed->shiftBy().x, 200 - 10 - 30);
    EXPECT_EQ(placed->shiftBy().y, 100 - 10 - 20);

    ASSERT_TRUE(scene.copyToClipboard());
    const auto pasteboard = platform::Pasteboard::generalPasteboard();
    const auto copied = pasteboard->dataForType("QXGraphicPboardType");
    ASSERT_TRUE(copied);
    std::optional<_Point2D> size;
    // The data is read back as a drawing, with the size handed out through the second argument.
    const auto back = VQDrawingGroup::createFromPasteboardData(*copied, &size);
    ASSERT_TRUE(back);
    // The copy wraps the scene's drawing: its bitmap and the placed overlay.
    ASSERT_EQ(back->count(), 1u);
    const auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(back->objectAtIndex(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->count(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingBitmap>(inner->objectAtIndex(0)));
    // The copy also offers a picture form besides the drawing.
    EXPECT_TRUE(pasteboard->dataForType("NSTIFFPboardType"));

    // Too small to give a pixel: the group holds the overlay alone.
    const auto tiny = scene.renderAsGraphicWithSize({0.2, 0.2}, 1);
    EXPECT_EQ(tiny->count(), 1u);
    // A width of 0 is invalid. The result is still a group, only empty, so a caller has to look at
    // its count or at the message.
    const auto none = scene.renderAsGraphicWithSize({0, 10}, 1);
    EXPECT_EQ(none->count(), 0u);
    EXPECT_EQ(lastMessage(), "Invalid graphic size (renderAsGraphic)");
}

}  // namespace vq_metal_graphic_overlay_test_file
