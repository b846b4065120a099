/*
 * Encodes nothing for an object that has no drawing of its own, and uploads the 96-byte lighting
 * block as fragment bytes at the slot the calling object's shader uses.
 */
#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLDrawObject.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

void VQGLDrawObject::renderForDevice(platform::GpuDevice&, platform::GpuRenderEncoder&,
                                     const VQGLDrawingInformation&) {}

void VQGLDrawObject::setCameraInformation(platform::GpuRenderEncoder& encoder,
                                          const VQGLDrawingInformation& information, int bufferLocation) {
    const std::array<uint8_t, 96> block = VQGLLightingBlock(&information);
    encoder.setFragmentBytes(block.data(), block.size(), bufferLocation);
}
