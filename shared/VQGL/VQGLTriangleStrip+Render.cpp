/*
 * Draws the strip with one indexed draw call, for normals per point or one normal, and for colours
 * per point or one colour. The buffers come from the class's own buffer methods, and a missing
 * point, index or normal buffer or pipeline ends the draw before anything is encoded. The slot
 * numbers have to agree with the shader functions named here, so both change together.
 */
#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLTriangleStrip.h"

void VQGLTriangleStrip::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                        const VQGLDrawingInformation& information) {
    const auto points = pointBuffer(device), connections = connectionBuffer(device);
    if (!points || !connections) return;
    // Null is no failure here: it selects the single-colour fragment function and the colour block
    // sent further down.
    const auto colors = colorBuffer(device);
    std::shared_ptr<platform::GpuPipeline> pipeline;
    if (normals_) {
        const auto normals = normalBuffer(device);
        pipeline = colors ? VQGLPipeline(device, "Vary vertex color", "vertexShaderColoredSurface",
                                         "fragmentShaderColoredSurface")
                          : VQGLPipeline(device, "Constant surface color", "vertexShaderConstantSurface",
                                         "fragmentShaderConstantSurface");
        if (!pipeline || !normals) return;
        encoder.setRenderPipelineState(*pipeline);
        encoder.setVertexBuffer(*normals, 1);
    } else {
        // A flat strip without colours of its own is drawn in its one colour;
        // the point buffer stands in for the colours the function declares.
        pipeline = VQGLPipeline(device, "Vary vertex color", "vertexShaderTriangleInPlane",
                                colors ? "fragmentShaderColoredSurface" : "fragmentShaderConstantSurface");
        if (!pipeline) return;
        encoder.setRenderPipelineState(*pipeline);
        // Sent inline as 16 bytes, in the slot that otherwise holds the buffer of normals per
        // point.
        const float normal[4] = {normalVector_.x, normalVector_.y, normalVector_.z, 0};
        encoder.setVertexBytes(normal, sizeof normal, 1);
    }
    encoder.setVertexBuffer(*points, 0);
    encoder.setVertexBuffer(colors ? *colors : *points, 3);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    setCameraInformation(encoder, information, 0);
    if (!colors) {
        // The strip's own colour goes first; the drawing's default is used only when none was set.
        const std::array<uint8_t, 16> block = VQGLColorBlock(color_ ? color_ : information.defaultColor());
        encoder.setFragmentBytes(block.data(), block.size(), 1);
    }
    // An index takes 4 bytes, so a buffer of 48 bytes draws 12 indices, the -1 breaks counted
    // among them.
    encoder.drawIndexedPrimitives(platform::GpuPrimitive::TriangleStrip,
                                  static_cast<int>(connections->length() / 4), *connections);
}
