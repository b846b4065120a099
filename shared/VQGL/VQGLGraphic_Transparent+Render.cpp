/*
 * Turns the last sort's result into one blended draw call. Under the lock that sorting also takes,
 * it copies the packed triangles and the order records to GPU buffers when their generation
 * counters have moved on, then binds both. Triangles are not reordered in memory: the records in
 * buffer 1 carry the order.
 */
#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawObject.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic_Transparent.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

void VQGLGraphic_Transparent::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                              const VQGLDrawingInformation& information) {
    std::lock_guard guard(accessLock_);
    if (!isSorted_ || combined_.empty() || structure_.empty()) return;
    // A failed allocation leaves the pointer null and the generation unrecorded, so the next draw
    // tries again.
    if (!combinedGpu_ || uploadedPack_ != packGeneration_) {
        combinedGpu_ = device.newBuffer(combined_.data(), combined_.size() * sizeof(float));
        if (!combinedGpu_) {
            VQMessageCenter::seriousErrorMessage("The buffer couldn't be allocated");
            return;
        }
        uploadedPack_ = packGeneration_;
    }
    // A camera move changes just the order, so the larger triangle buffer is not uploaded again.
    if (!structureGpu_ || uploadedOrder_ != orderGeneration_) {
        structureGpu_ = device.newBuffer(structure_.data(), structure_.size() * sizeof(GLTransparentIndex));
        if (!structureGpu_) {
            VQMessageCenter::seriousErrorMessage("The buffer couldn't be allocated");
            return;
        }
        uploadedOrder_ = orderGeneration_;
    }
    const auto pipeline = VQGLPipeline(device, "Transparent pipeline", "vertexShaderTransparency",
                                       "fragmentShaderColoredSurfaceWithTransparency",
                                       platform::GpuBlending::SourceAlpha);
    if (!pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*combinedGpu_, 0);
    encoder.setVertexBuffer(*structureGpu_, 1);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    VQGLDrawObject::setCameraInformation(encoder, information, 0);
    // Ten floats make a vertex: 60 packed floats give 6 vertices, two triangles.
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, static_cast<int>(combined_.size() / 10));
}
