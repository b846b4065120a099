// The scene drawn on the offscreen GPU device (Mesa's software renderer).
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLTestTriangles.h"

namespace {

using vqgl_test::Tri;

// A triangle in the plane y = y0 facing a camera on -y, of one colour.
VQFloatArrayContainer::Ptr facing(std::array<float, 6> xz, float y0, std::array<float, 4> rgba) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(30, 1);
    float* p = array->mutableFloatPointer();
    for (int c = 0; c < 3; ++c) {
        const float vertex[10] = {xz[2 * c], y0, xz[2 * c + 1], 0, -1, 0, rgba[0], rgba[1], rgba[2], rgba[3]};
        std::copy(vertex, vertex + 10, p + 10 * c);
    }
    return array;
}

std::array<int, 4> rgbaAt(const platform::BitmapImage& image, int x, int y) {
    const uint8_t* p = image.bitmapData() + y * image.bytesPerRow() + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

class ThrowingObject : public VQGLDrawObject {
public:
    void renderForDevice(platform::GpuDevice&, platform::GpuRenderEncoder&, const VQGLDrawingInformation&) override {
        throw std::runtime_error("cannot draw");
    }
};

class VQGLGraphicRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        ASSERT_TRUE(VQGLDefaultDevice());
    }
};

// Every function of the library compiles and links: each vertex function
// with a fragment function that reads only the shared inputs, each fragment
// function with a vertex function that gives it what it reads.
TEST_F(VQGLGraphicRenderTest, EveryFunctionCompiles) {
    auto& device = *VQGLDefaultDevice();
    size_t built = 0;
    for (const auto& [name, function] : VQGLShaderLibrary().functions()) {
        const bool vertex = function.stage == platform::GpuStage::Vertex;
        const bool textured = name.find("Textured") != std::string::npos;
        // The 2D drawings' functions pass texture coordinates alone.
        const bool flat = name.find("Graphic") != std::string::npos;
        const std::string partner = vertex ? (flat ? "fragmentShaderGraphic" : "fragmentShaderColoredSurface")
                                    : flat     ? "vertexShaderGraphic"
                                    : textured ? "vertexShaderTexturedSurface"
                                               : "vertexShaderConstantSurface";
        std::string error;
        const auto pipeline = device.pipeline({name, vertex ? name : partner, vertex ? partner : name}, &error);
        EXPECT_TRUE(pipeline) << name << ": " << error;
        built += pipeline ? 1 : 0;
    }
    EXPECT_GE(built, 13u);
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
}

TEST_F(VQGLGraphicRenderTest, TransparentTrianglesInDepthOrder) {
    VQGLGraphic scene;
    scene.setCameraPosition({0, -10, 0});
    scene.setBackgroundColor(VQColor::rgb(1, 1, 1));
    // The near green half covers x in 0..2, the far red one x in -2..1:
    // where both lie, the far one must be drawn first to show through.
    scene.addTransparentObject(facing({0, -1, 2, -1, 1, 1.5f}, -1, {0, 1, 0, 0.5f}));
    scene.addTransparentObject(facing({-2, -1, 1, -1, -0.5f, 1.5f}, 1, {1, 0, 0, 0.5f}));
    scene.addDrawingObject(std::make_shared<ThrowingObject>());
    const auto image = scene.renderBitmap(160, 120);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelsWide(), 160);
    // A corner keeps the background.
    EXPECT_EQ(rgbaAt(*image, 2, 2), (std::array<int, 4>{255, 255, 255, 255}));
    const auto both = rgbaAt(*image, 86, 70), greenOnly = rgbaAt(*image, 120, 70), redOnly = rgbaAt(*image, 50, 70);
    EXPECT_GT(greenOnly[1], greenOnly[0] + 40);
    EXPECT_GT(redOnly[0], redOnly[1] + 40);
    // Green on top, with the red behind taking its share of the white: blue
    // is halved twice there. Drawn the other way round, the depth test would
    // drop the red triangle and leave the green-only colour.
    EXPECT_GT(both[1], both[0]);
    EXPECT_NEAR(both[2], greenOnly[2] / 2, 3);
    // A second frame from the same camera is the same picture.
    const auto again = scene.renderBitmap(160, 120);
    ASSERT_TRUE(again);
    EXPECT_TRUE(std::equal(image->bitmapData(), image->bitmapData() + image->bytesPerPlane(), again->bitmapData()));
    // The throwing object was reported and did not stop the frame.
    bool reported = false;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        reported = reported || e.shortDescription() == "Problem at top of drawing";
    EXPECT_TRUE(reported);
}

}  // namespace
