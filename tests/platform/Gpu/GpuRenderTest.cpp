/*
 * Draws small pictures off screen and checks the pixels read back. One device and two pipelines
 * are shared by the tests through fixture(); a test makes its own target, opens an encoder on it,
 * draws, and reads the target once the encoder is gone. Expected colours are in BGRA order with
 * row 0 at the top, unless read as a bitmap.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Gpu/GpuDevice.h"
#include "platform/Gpu/GpuRenderPass.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

using namespace platform;

// Flat triangles read from a storage buffer (x, y, z, w per corner, in the
// scene's clip convention), one colour from uniform bytes.
GpuFunctionLibrary library() {
    // The colour that draw() sets at fragment index 1 arrives in the shader at uniform binding 9,
    // so neither number can change alone. fragmentBroken calls an undeclared function on purpose:
    // the device must still be created with it, and the error must appear only when a pipeline
    // asks for that function.
    GpuFunctionLibrary l;
    l.add("vertexFlat", GpuStage::Vertex, R"(
layout(std430, binding = 0) readonly buffer Corners { vec4 corners[]; };
void main() { gl_Position = vqglClipPosition(corners[gl_VertexID]); }
)");
    l.add("fragmentColor", GpuStage::Fragment, R"(
layout(std140, binding = 9) uniform Color { vec4 color; };
out vec4 result;
void main() { result = color; }
)");
    // The texel under the pixel, rows counted from the top as images count them.
    l.add("fragmentTexel", GpuStage::Fragment, R"(
layout(binding = 0) uniform highp sampler2D image;
out vec4 result;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    p.y = textureSize(image, 0).y - 1 - p.y;
    result = texelFetch(image, p, 0);
}
)");
    l.add("fragmentBroken", GpuStage::Fragment, "void main() { undefined(); }\n");
    return l;
}

struct Fixture {
    std::shared_ptr<GpuDevice> device;
    std::shared_ptr<GpuPipeline> opaque, blended;
};

// Built on first use and kept for the whole run. The checks inside are EXPECT because ASSERT
// cannot be used in a lambda that returns a value. If creation fails the pointers stay null, which
// is why the tests begin by asserting the device or pipeline they need.
Fixture& fixture() {
    static Fixture f = [] {
        Fixture made;
        std::string error;
        made.device = GpuDevice::create(library(), &error);
        EXPECT_TRUE(made.device) << error;
        if (!made.device) return made;
        made.opaque = made.device->pipeline({"opaque", "vertexFlat", "fragmentColor", GpuBlending::Off}, &error);
        EXPECT_TRUE(made.opaque) << error;
        made.blended =
            made.device->pipeline({"blended", "vertexFlat", "fragmentColor", GpuBlending::SourceAlpha}, &error);
        EXPECT_TRUE(made.blended) << error;
        return made;
    }();
    return f;
}

using Corners = std::vector<float>;
// A triangle covering the whole picture at clip depth z.
Corners fullTriangle(float z) { return {-1, -1, z, 1, 3, -1, z, 1, -1, 3, z, 1}; }

void draw(GpuRenderEncoder& encoder, const GpuPipeline& pipeline, const Corners& corners,
          std::array<float, 4> color) {
    auto buffer = fixture().device->newBuffer(corners.data(), corners.size() * sizeof(float));
    // A failure here leaves draw() only, and the calling test goes on without this triangle.
    ASSERT_TRUE(buffer);
    encoder.setRenderPipelineState(pipeline);
    encoder.setVertexBuffer(*buffer, 0);
    encoder.setFragmentBytes(color.data(), sizeof color, 1);
    // Each corner is four floats, so the 12 floats of fullTriangle() make 3 vertices.
    encoder.drawPrimitives(GpuPrimitive::Triangle, 0, static_cast<int>(corners.size() / 4));
}

std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& bgra, int width, int x, int y) {
    // Rows are taken as tightly packed, 4 bytes a pixel: in a picture 16 wide, x = 3 and y = 11
    // start at byte (11 * 16 + 3) * 4 = 716.
    const uint8_t* p = bgra.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(GpuRender, ContextIsTheSoftwareRenderer) {
    ASSERT_TRUE(fixture().device);
    // llvmpipe is Mesa's software rasteriser. On a machine where a hardware driver is picked this
    // test fails, even if the pictures are right.
    EXPECT_NE(fixture().device->rendererName().find("llvmpipe"), std::string::npos)
        << fixture().device->rendererName();
    // Asked again, the same compiled pipeline.
    EXPECT_EQ(fixture().device->pipeline({"again", "vertexFlat", "fragmentColor", GpuBlending::Off}), fixture().opaque);
    std::string error;
    EXPECT_FALSE(fixture().device->pipeline({"broken", "vertexFlat", "fragmentBroken"}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fixture().device->pipeline({"missing", "vertexFlat", "nothing"}, &error));
    EXPECT_NE(error.find("nothing"), std::string::npos);
    EXPECT_FALSE(fixture().device->newRenderTarget(0, 10));
}

TEST(GpuRender, ClearDepthBlendAndRowOrder) {
    ASSERT_TRUE(fixture().opaque);
    const int w = 16, h = 12;
    auto target = fixture().device->newRenderTarget(w, h);
    ASSERT_TRUE(target);
    GpuRenderPassDescriptor pass;
    pass.target = target.get();
    pass.clearColor = {0, 0, 1, 1};  // blue
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        {
            GpuRenderEncoder encoder(*fixture().device, pass);
            // With Less and depth writing on, the red at 0.2 keeps out the later green at 0.6 in
            // the top half. In the bottom half green meets only the cleared depth and passes.
            encoder.setDepthStencilState({GpuCompare::Less, true});
            // The top half only (y up in clip space): red, near.
            draw(encoder, *fixture().opaque, {-1, 0, 0.2f, 1, 1, 0, 0.2f, 1, -1, 1, 0.2f, 1, 1, 0, 0.2f, 1, 1, 1,
                                              0.2f, 1, -1, 1, 0.2f, 1},
                 {1, 0, 0, 1});
            // Everywhere, farther: green shows only in the bottom half.
            draw(encoder, *fixture().opaque, fullTriangle(0.6f), {0, 1, 0, 1});
            // Half-transparent white over all, without depth.
            encoder.setDepthStencilState({GpuCompare::Always, false});
            // Source alpha 0.5 gives 0.5 * 1 + 0.5 * old: a channel at 1 stays at 255, and one at
            // 0 becomes 127.5. That may round either way, hence the tolerance below.
            draw(encoder, *fixture().blended, fullTriangle(0.1f), {1, 1, 1, 0.5f});
            encoder.endEncoding();
        }
        const std::vector<uint8_t> bgra = target->readBGRA();
        ASSERT_EQ(bgra.size(), size_t(w * h * 4));
        // Top row: red blended with white, in BGRA order.
        const auto top = pixel(bgra, w, 3, 0), bottom = pixel(bgra, w, 3, h - 1);
        EXPECT_NEAR(top[2], 255, 1);
        EXPECT_NEAR(top[1], 128, 2);
        EXPECT_NEAR(top[0], 128, 2);
        EXPECT_NEAR(bottom[2], 128, 2);
        EXPECT_NEAR(bottom[1], 255, 1);
        EXPECT_NEAR(bottom[0], 128, 2);
        if (run == 0) first = bgra;
        else EXPECT_EQ(bgra, first);  // the same picture every time
    }
    // Loading keeps the picture; clearing to the clear colour leaves blue.
    pass.colorLoadAction = GpuLoadAction::Load;
    { GpuRenderEncoder encoder(*fixture().device, pass); }
    // The encoder above drew nothing, so equality shows that Load preserves the earlier pixels and
    // that an empty pass still takes effect cleanly.
    EXPECT_EQ(target->readBGRA(), first);
    pass.colorLoadAction = GpuLoadAction::Clear;
    { GpuRenderEncoder encoder(*fixture().device, pass); }
    EXPECT_EQ(pixel(target->readBGRA(), w, 5, 5), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    const auto image = target->readBitmap();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmapData()[2], 255);  // RGBA: blue third
}

// Clockwise on screen is front-facing until told otherwise.
TEST(GpuRender, CullingFollowsTheWinding) {
    ASSERT_TRUE(fixture().opaque);
    auto target = fixture().device->newRenderTarget(8, 8);
    GpuRenderPassDescriptor pass;
    pass.target = target.get();
    // With y pointing up, the corners (-1,-1), (3,-1), (-1,3) run anticlockwise. The other list
    // swaps the last two, which covers the same area in the opposite direction.
    const Corners anticlockwise = fullTriangle(0.5f);
    const Corners clockwise = {-1, -1, 0.5f, 1, -1, 3, 0.5f, 1, 3, -1, 0.5f, 1};
    struct Case {
        const Corners* corners;
        GpuCullMode cull;
        std::optional<GpuWinding> winding;
        bool drawn;
    } cases[] = {
        {&anticlockwise, GpuCullMode::Back, std::nullopt, false},
        {&clockwise, GpuCullMode::Back, std::nullopt, true},
        {&clockwise, GpuCullMode::Front, std::nullopt, false},
        {&anticlockwise, GpuCullMode::Back, GpuWinding::CounterClockwise, true},
        {&anticlockwise, GpuCullMode::None, std::nullopt, true},
    };
    for (const auto& c : cases) {
        {
            // A new encoder for each case keeps a winding set in one from reaching the next, and
            // its clear removes the red of the case before, so a culled triangle reads 0.
            GpuRenderEncoder encoder(*fixture().device, pass);
            encoder.setCullMode(c.cull);
            if (c.winding) encoder.setFrontFacingWinding(*c.winding);
            draw(encoder, *fixture().opaque, *c.corners, {1, 0, 0, 1});
        }
        // Byte 2 of a BGRA pixel is red, the only colour drawn here.
        EXPECT_EQ(pixel(target->readBGRA(), 8, 4, 4)[2], c.drawn ? 255 : 0) << int(c.cull);
    }
}

TEST(GpuRender, TextureRowsFollowTheirLength) {
    ASSERT_TRUE(fixture().device);
    // Two rows of 2 pixels, each row padded to 12 bytes.
    const uint8_t rows[24] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0};
    // Each row holds 8 bytes of pixels and 4 of padding. If the length of 12 were ignored, the
    // second row would start in the zeros at byte 8 instead of at the 9.
    const auto texture = fixture().device->newTexture(2, 2, rows, 12);
    ASSERT_TRUE(texture);
    std::string error;
    const auto pipeline = fixture().device->pipeline({"texel", "vertexFlat", "fragmentTexel"}, &error);
    ASSERT_TRUE(pipeline) << error;
    auto target = fixture().device->newRenderTarget(2, 2);
    GpuRenderPassDescriptor pass;
    pass.target = target.get();
    {
        GpuRenderEncoder encoder(*fixture().device, pass);
        // draw() is not used because it sets a colour and no texture. The 2 by 2 target matches
        // the texture, so each pixel fetches exactly one texel, without filtering.
        const Corners corners = fullTriangle(0.5f);
        auto buffer = fixture().device->newBuffer(corners.data(), corners.size() * sizeof(float));
        encoder.setRenderPipelineState(*pipeline);
        encoder.setVertexBuffer(*buffer, 0);
        encoder.setFragmentTexture(*texture, 0);
        encoder.drawPrimitives(GpuPrimitive::Triangle, 0, 3);
    }
    // Read back in BGRA: each pixel's first and third bytes swap.
    EXPECT_EQ(target->readBGRA(),
              (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
    // Two pixels need 8 bytes, so a row length of 7 is refused, as is a null source for a buffer
    // of 4 bytes.
    EXPECT_FALSE(fixture().device->newTexture(2, 2, rows, 7));
    EXPECT_FALSE(fixture().device->newBuffer(nullptr, 4));
}

}  // namespace

// Completion handlers run on a thread of their own, in order, once the
// frame before them is finished; waiting returns after all have run.
TEST(GpuRender, CompletedHandlersFollowTheFrameOnTheirOwnThread) {
    ASSERT_TRUE(fixture().opaque);
    auto target = fixture().device->newRenderTarget(8, 8);
    ASSERT_TRUE(target);
    GpuRenderPassDescriptor pass;
    pass.target = target.get();
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int frame = 0; frame < 3; ++frame) {
        {
            GpuRenderEncoder encoder(*fixture().device, pass);
            draw(encoder, *fixture().opaque, fullTriangle(0.5f), {1, 0, 0, 1});
            encoder.endEncoding();
        }
        // The frame number is captured by value because the loop moves on before the handler runs.
        // The lock and both vectors are captured by reference, so the test must not return before
        // waitUntilCompleted() has seen the handlers through.
        fixture().device->addCompletedHandler([&, frame] {
            // Slow handlers, so that waiting has something to wait for.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard guard(lock);
            order.push_back(frame);
            threads.push_back(std::this_thread::get_id());
        });
    }
    fixture().device->waitUntilCompleted();
    // Taken after the wait, never around it: a handler needs this same lock to finish, and waiting
    // while holding it would deadlock.
    std::lock_guard guard(lock);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(pixel(target->readBGRA(), 8, 4, 4), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}
