/*
 * Renders a small red sphere into off-screen images and checks their pixel sizes, colours, alpha
 * and the copy placed on the clipboard. The tests that draw first assert that a default device
 * exists, then build their own scene and controller, so no render targets carry over from one test
 * to the next. Refusals show up as an empty result plus a text in the shared message center. That
 * center outlives a single test, so the tests that compare message texts reset it before they
 * start.
 */
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawSphere.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQMetalDrawingOffscreenController.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace xr_metal_drawing_offscreen_controller_test_file {

namespace {

namespace fs = std::filesystem;

// Looks at shown and waiting messages alike and takes the last in the list. With no message it
// gives an empty string, so a missing report fails the comparison instead of reading past an empty
// list.
std::string lastMessage() {
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    return messages.empty() ? "" : messages.back().shortDescription();
}

// A red sphere in the middle of the view.
std::unique_ptr<VQGLGraphic> redSphereScene() {
    // No background is set here, so pixels beside the sphere show the graphic's default, which the
    // opaque test expects to be white.
    auto scene = std::make_unique<VQGLGraphic>();
    auto sphere = VQGLDrawSphere::create({0, 0, 0}, 1.5);
    sphere->setColor(VQColor::rgb(1, 0, 0));
    scene->addDrawingObject(sphere);
    // The camera stands on the negative y axis, 12 units from the centre and thus well outside the
    // sphere of radius 1.5.
    scene->setCameraPosition({0, -12, 0});
    return scene;
}

TEST(XRMetalDrawingOffscreenController, PixelSizesAndRefusedFrames) {
    // Fractions are cut off, not rounded: 300.9 becomes 300, and 0.5 becomes 0 and counts as
    // empty. Negative, NaN and infinite sides get a different message from zero ones. The 1e12
    // case does not fit a 32-bit int, so its message can only show all the digits if the size is
    // judged and printed before it is narrowed.
    const struct {
        _Point2D frame;
        int width, height;  // 0: refused
        const char* message;
    } cases[] = {
        {{300.9, 200}, 300, 200, ""},
        {{0.5, 200}, 0, 0, "Should not be empty"},
        {{40, 0}, 0, 0, "Should not be empty"},
        {{-10, 20}, 0, 0, "An off-screen frame needs a positive size"},
        {{NAN, 20}, 0, 0, "An off-screen frame needs a positive size"},
        {{INFINITY, 20}, 0, 0, "An off-screen frame needs a positive size"},
        {{20000, 20000}, 0, 0, "An off-screen frame of 20000 x 20000 pixels is too large"},
        {{1e12, 1e12}, 0, 0, "An off-screen frame of 1000000000000 x 1000000000000 pixels is too large"},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same text, so without a reset for each case a refusal that
        // reported nothing would pass on the message left by the case before.
        VQMessageCenter::resetForTesting();
        const auto size = XRMetalDrawingOffscreenController::pixelSize(c.frame);
        if (c.width) {
            ASSERT_TRUE(size);
            EXPECT_EQ((*size)[0], c.width);
            EXPECT_EQ((*size)[1], c.height);
        } else {
            EXPECT_FALSE(size) << c.frame.x;
            EXPECT_EQ(lastMessage(), c.message);
        }
    }
}

TEST(XRMetalDrawingOffscreenController, OpaqueRendersReuseTheirTargets) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQMessageCenter::resetForTesting();
    auto scene = redSphereScene();
    XRMetalDrawingOffscreenController controller;
    // 40.9 x 30 here and 40 x 30.5 below both come down to 40 x 30 pixels, so the second render
    // needs no new target. Only the change to 20 x 10 raises the count to 2.
    const auto first = controller.renderGraphic(*scene, {40.9, 30});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelsWide(), 40);
    EXPECT_EQ(first->pixelsHigh(), 30);
    EXPECT_EQ(first->samplesPerPixel(), 3);
    EXPECT_FALSE(first->hasAlpha());
    EXPECT_GT(vqgl_test::pixel(*first, 20, 15)[0], 60);
    EXPECT_LT(vqgl_test::pixel(*first, 20, 15)[1], 30);
    // The image stores three samples per pixel, yet the helper returns four values, with 255 as
    // the alpha of an opaque image.
    EXPECT_EQ(vqgl_test::pixel(*first, 1, 1), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_TRUE(controller.renderGraphic(*scene, {40, 30.5}));
    EXPECT_EQ(controller.targetsMade(), 1);
    EXPECT_TRUE(controller.renderGraphic(*scene, {20, 10}));
    EXPECT_EQ(controller.targetsMade(), 2);
    // A size no render target can have is refused, and the next render works.
    EXPECT_FALSE(controller.renderGraphic(*scene, {200000, 1}));
    // 200000 x 1 is a small number of pixels in total, so it is the length of one side that rules
    // it out, not the area as in the 20000 x 20000 case.
    EXPECT_NE(lastMessage().find("not possible"), std::string::npos);
    EXPECT_TRUE(controller.renderGraphic(*scene, {20, 10}));
}

TEST(XRMetalDrawingOffscreenController, ViewsAlongTheAxes) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto scene = redSphereScene();
    const VQBoundingBox3D box = VQBoundingBox3DCreate(-2, 2, -2, 2, -2, 2);
    XRMetalDrawingOffscreenController controller;
    // The three axis renders share one signature, so member function pointers let a single body
    // check them all. The sphere and the box are symmetric, which is why the same pixels are right
    // for each direction.
    for (auto render : {&XRMetalDrawingOffscreenController::renderGraphicZWithBox,
                        &XRMetalDrawingOffscreenController::renderGraphicYWithBox,
                        &XRMetalDrawingOffscreenController::renderGraphicXWithBox}) {
        const auto image = (controller.*render)(*scene, box, {32, 32});
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelsWide(), 32);
        // The box is 4 units wide on 32 pixels, so the sphere's diameter of 3 covers about 24 of
        // them, roughly columns 4 to 28. Column 16 is therefore red and column 1 background. Green
        // is tested there because white and red both have a high red value.
        EXPECT_GT(vqgl_test::pixel(*image, 16, 16)[0], 60);
        // The sphere fills three quarters of the box's width.
        EXPECT_EQ(vqgl_test::pixel(*image, 1, 16)[1], 255);
    }
}

TEST(XRMetalDrawingOffscreenController, AlphaFromTwoRenders) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto scene = redSphereScene();
    XRMetalDrawingOffscreenController controller;
    // The background's alpha decides the kind of result: 1 gives an image without an alpha
    // channel, 0 gives one with it.
    scene->setBackgroundColor(VQColor::rgb(0, 0, 1, 1));
    const auto opaque = controller.renderGraphicWithAlpha(*scene, {40, 30});
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->hasAlpha());
    scene->setBackgroundColor(VQColor::rgb(0, 0, 1, 0));
    const auto image = controller.renderGraphicWithAlpha(*scene, {40, 30});
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->hasAlpha());
    const auto dir = ambrel_test::freshDir("XRMetalDrawingOffscreenAlpha");
    const auto png = platform::ImageIO::encodePNG(*image);
    ASSERT_TRUE(png);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Python opens it.
    std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                          static_cast<std::streamsize>(png->size()));
    // Pillow reads the file independently of the project's own decoder. The corner must be (0, 0,
    // 0, 0), so the blue of the background has to vanish along with its alpha, while the sphere's
    // centre stays fully opaque.
    const auto read = ambrel_test::run(
        "/usr/bin/python3 -c \"from PIL import Image; import sys; im=Image.open(sys.argv[1]);"
        " print(im.mode, im.size[0], im.size[1], im.getpixel((0,0)), im.getpixel((20,15))[3])\" " +
        (dir / "a.png").string());
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, "RGBA 40 30 (0, 0, 0, 0) 255\n");
    const auto centre = vqgl_test::pixel(*image, 20, 15);
    EXPECT_GT(centre[0], 60);
    // A high blue value here would mean that the background colour had leaked into the opaque
    // sphere.
    EXPECT_LT(centre[2], 30);
    fs::remove_all(dir);
}

TEST(XRMetalDrawingOffscreenController, SceneCopy) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQMessageCenter::resetForTesting();
    // The pasteboard is shared state too; clearing it ensures that the TIFF found below was put
    // there by this test's copy.
    platform::Pasteboard::resetForTesting();
    auto scene = redSphereScene();
    EXPECT_FALSE(scene->copyToClipboard());
    EXPECT_EQ(lastMessage(), "Invalid graphic size");
    EXPECT_FALSE(scene->renderBitmapSize({0, 10}, 2));
    EXPECT_EQ(lastMessage(), "Invalid graphic size (renderAsGraphic)");
    const auto half = scene->renderBitmapSize({15, 10}, 1.5);  // 22.5 rounds to 23
    ASSERT_TRUE(half);
    EXPECT_EQ(half->pixelsWide(), 23);
    EXPECT_EQ(half->pixelsHigh(), 15);
    EXPECT_EQ(half->pointWidth(), 15);
    // Copying needs a reference size, which is why the first attempt was refused. 20 x 15 comes
    // out as 40 x 30 pixels, so the copy is drawn at twice the reference size.
    scene->setReferenceSize({20, 15});
    ASSERT_TRUE(scene->copyToClipboard());
    const auto tiff = platform::Pasteboard::generalPasteboard()->dataForType("NSTIFFPboardType");
    ASSERT_TRUE(tiff);
    const auto image = platform::ImageIO::decode(*tiff);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 40);
    EXPECT_EQ(image->pixelsHigh(), 30);
}

TEST(XRMetalDrawingOffscreenController, ReducedControllerRendersOpaque) {
    ASSERT_TRUE(VQGLDefaultDevice());
    VQMessageCenter::resetForTesting();
    auto scene = redSphereScene();
    VQMetalDrawingOffscreenController reduced;
    // The same size rules hold for this controller: 40.7 is cut to 40, and the 0.5 below leaves no
    // whole pixel and is refused.
    const auto image = reduced.renderGraphic(*scene, {40.7, 30});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 40);
    EXPECT_EQ(image->pixelsHigh(), 30);
    EXPECT_FALSE(image->hasAlpha());
    const auto centre = vqgl_test::pixel(*image, 20, 15);
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 40);
    EXPECT_FALSE(reduced.renderGraphic(*scene, {0.5, 30}));
    EXPECT_EQ(lastMessage(), "Should not be empty");
}

}  // namespace

}  // namespace xr_metal_drawing_offscreen_controller_test_file
