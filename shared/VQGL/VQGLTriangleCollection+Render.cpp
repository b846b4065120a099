#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLTriangleCollection.h"

namespace {

void sendColor(platform::GpuRenderEncoder& encoder, const std::optional<VQColor>& color, int index) {
    const std::array<uint8_t, 16> block = VQGLColorBlock(color);
    encoder.setFragmentBytes(block.data(), block.size(), index);
}

}  // namespace

void VQGLTriangleCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                             const VQGLDrawingInformation& information) {
    if (!normals_ || !points_ || !triangles_) {
        VQMessageCenter::seriousErrorMessage("Invalid surface");
        return;
    }
    if (flatTriangles_) return renderFlat(device, encoder, information);
    const auto points = pointBuffer(device), normals = normalBuffer(device), connections = connectionBuffer(device);
    if (!points || !normals || !connections) return;
    const std::optional<VQColor> front = color_ ? color_ : information.defaultColor();
    std::shared_ptr<platform::GpuPipeline> pipeline;
    int transformIndex = 2;
    const auto uv = uvBuffer(device);
    const auto texture = uv ? texture_->textureBuffer(device) : nullptr;
    if (uv && texture) {
        pipeline = VQGLPipeline(device, "Textured vertex color", "vertexShaderTexturedSurface",
                                nearest_ ? "fragmentShaderTexturedSurfaceNearest" : "fragmentShaderTexturedSurface");
        encoder.setVertexBuffer(*uv, 2);
        transformIndex = 3;
        if (const auto colors = colorBuffer(device)) encoder.setVertexBuffer(*colors, 4);
        encoder.setFragmentTexture(*texture, 0);
    } else if (colors_) {
        pipeline = VQGLPipeline(device, "Vary vertex color", "vertexShaderColoredSurface", "fragmentShaderColoredSurface");
        if (const auto colors = colorBuffer(device)) encoder.setVertexBuffer(*colors, 3);
    } else if (backColor_) {
        pipeline = VQGLPipeline(device, "Constant surface two colors", "vertexShaderConstantSurface",
                                "fragmentShaderConstantSurfaceTwoSided");
        sendColor(encoder, front, 1);
        sendColor(encoder, backColor_, 2);
    } else {
        pipeline = VQGLPipeline(device, "Constant surface color", "vertexShaderConstantSurface",
                                "fragmentShaderConstantSurface");
        sendColor(encoder, front, 1);
    }
    if (!pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*points, 0);
    encoder.setVertexBuffer(*normals, 1);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), transformIndex);
    setCameraInformation(encoder, information, 0);
    encoder.drawIndexedPrimitives(platform::GpuPrimitive::Triangle, static_cast<int>(connections->length() / 4),
                                  *connections);
}

void VQGLTriangleCollection::renderFlat(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                        const VQGLDrawingInformation& information) {
    const auto points = pointBuffer(device), normals = normalBuffer(device), connections = connectionBuffer(device);
    if (!points || !normals || !connections) return;
    const std::optional<VQColor> front = color_ ? color_ : information.defaultColor();
    std::shared_ptr<platform::GpuPipeline> pipeline;
    int transformIndex = 3;
    const auto uv = uvBuffer(device);
    const auto texture = uv ? texture_->textureBuffer(device) : nullptr;
    if (uv && texture) {
        pipeline = VQGLPipeline(device, "Textured vertex color", "vertexShaderTexturedSurfaceFlat",
                                nearest_ ? "fragmentShaderTexturedSurfaceNearest" : "fragmentShaderTexturedSurface");
        encoder.setVertexBuffer(*uv, 3);
        transformIndex = 4;
        encoder.setFragmentTexture(*texture, 0);
    } else if (colors_) {
        pipeline = VQGLPipeline(device, "Constant surface color flat", "vertexShaderVaryColorSurfaceFlat",
                                "fragmentShaderColoredSurface");
        if (const auto colors = colorBuffer(device)) encoder.setVertexBuffer(*colors, 4);
        if (backColor_) sendColor(encoder, backColor_, 2);
    } else if (backColor_) {
        pipeline = VQGLPipeline(device, "Constant surface two color flat", "vertexShaderConstantSurfaceFlat",
                                "fragmentShaderConstantSurfaceTwoSided");
        sendColor(encoder, front, 1);
        sendColor(encoder, backColor_, 2);
    } else {
        pipeline = VQGLPipeline(device, "Constant surface color flat", "vertexShaderConstantSurfaceFlat",
                                "fragmentShaderConstantSurface");
        sendColor(encoder, front, 1);
    }
    if (!pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*points, 0);
    encoder.setVertexBuffer(*normals, 1);
    encoder.setVertexBuffer(*connections, 2);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), transformIndex);
    setCameraInformation(encoder, information, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, static_cast<int>(triangles_->length()));
}
