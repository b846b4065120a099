/*
 * Draws one volume as a maximum or minimum projection and turns it into a stored dictionary and
 * back. create puts the array, placement, range and colour into the base class and keeps the mask
 * and the reverse flag here. A draw uploads the arrays first, because whether they can be read as
 * texels decides which fragment function beginDraw picks and how bindArray binds them. The
 * fragment block, the transform and the arrays are bound after that, at indices the shaders share
 * with this code.
 */
#include "shared/VQGL/VQMetalMaxProjection.h"

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

using platform::PropertyList;

std::shared_ptr<VQMetalMaxProjection> VQMetalMaxProjection::create(std::shared_ptr<VQArrayContainer> array,
                                                                   std::shared_ptr<VQCharacterArrayContainer> mask,
                                                                   _Point3D origin, _Point3D grid, double minR,
                                                                   double maxR, const std::optional<VQColor>& color,
                                                                   bool reverse) {
    // bits, farCorner and the block writer read the array without a check, so a projection is made
    // only around one that has voxels.
    if (!array || array->isEmpty()) return nullptr;
    auto projection = std::make_shared<VQMetalMaxProjection>();
    // Compared axis by axis, not by length: a 20x10x30 mask has as many bytes as a 10x20x30 volume
    // but would mark the wrong voxels, so the volume is then drawn unmasked.
    if (mask && mask->m() == array->m() && mask->n() == array->n() && mask->o() == array->o())
        projection->mask_ = std::move(mask);
    // Moves the array away, so the mask has to be compared before this call.
    projection->setFirstChannel(std::move(array), origin, grid, minR, maxR, color.value_or(VQColor::rgb(1, 1, 1)));
    projection->reverse_ = reverse;
    return projection;
}

namespace {
// By element type (8, 16, 32 bits): masked, maximum, minimum.
const VQMetalVolume::Functions functionTable[3][3] = {
    {{"vertexShaderMaxProjection", "fragmentShaderMaxProjectionMask8", "Max projection"},
     {"vertexShaderMaxProjection", "fragmentShaderMaxProjection8", "Max 8 bit"},
     {"vertexShaderMaxProjection", "fragmentShaderMinProjection8", "Min 8 bit"}},
    {{"vertexShaderMaxProjection", "fragmentShaderMaxProjectionMask16", "Max projection"},
     {"vertexShaderMaxProjection", "fragmentShaderMaxProjection16", "Max 16 bit"},
     {"vertexShaderMaxProjection", "fragmentShaderMinProjection16", "Min 16 bit"}},
    {{"vertexShaderMaxProjection", "fragmentShaderMaxProjectionMask32", "Max projection"},
     {"vertexShaderMaxProjection", "fragmentShaderMaxProjection32", "Max 32 bit"},
     {"vertexShaderMaxProjection", "fragmentShaderMinProjection32", "Min 32 bit"}},
};
}  // namespace

VQMetalMaxProjection::Functions VQMetalMaxProjection::functions() const {
    const int row = bits() == 8 ? 0 : bits() == 16 ? 1 : 2;
    // The mask wins over reverse: a masked, reversed 16-bit volume takes row 1, column 0,
    // "fragmentShaderMaxProjectionMask16".
    return functionTable[row][mask_ ? 0 : reverse_ ? 2 : 1];
}

std::shared_ptr<platform::GpuPipeline> VQMetalMaxProjection::renderPipeline(platform::GpuDevice& device,
                                                                            const std::string& vertex,
                                                                            const std::string& fragment,
                                                                            const std::string& label) {
    return volumePipeline(device, {vertex.c_str(), fragment.c_str(), label.c_str()});
}
// This and the two pipelines below use the names without the "Words" ending that beginDraw may
// add, so they are the variants reading texel views.
std::shared_ptr<platform::GpuPipeline> VQMetalMaxProjection::pipelineStateMask8(platform::GpuDevice& device) {
    return volumePipeline(device, functionTable[0][0]);
}
std::shared_ptr<platform::GpuPipeline> VQMetalMaxProjection::pipelineStateMask16(platform::GpuDevice& device) {
    return volumePipeline(device, functionTable[1][0]);
}
std::shared_ptr<platform::GpuPipeline> VQMetalMaxProjection::pipelineStateMask32(platform::GpuDevice& device) {
    return volumePipeline(device, functionTable[2][0]);
}

void VQMetalMaxProjection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                           const VQGLDrawingInformation& information) {
    if (!prepareIntensities(device)) return;
    // One byte a voxel, whatever the volume's own element type. If the upload fails nothing is
    // drawn, rather than the volume without its mask.
    if (mask_ && !prepare(device, mask_->constCharPointer(), static_cast<size_t>(mask_->length()), 8, maskArray_))
        return;
    // A fragment function reads all its arrays the same way, so one array that must be read as
    // words takes the other with it.
    const bool words = readAsWords(intensities()) || (mask_ && readAsWords(maskArray_));
    const int count = beginDraw(device, encoder, information, functions(), words);
    if (count == 0) return;
    // The same pointer sets the flag in the block and decides the binding below, so the shader is
    // never told of a depth texture that is not bound.
    const platform::GpuTexture* depth = encoder.resolvedDepthTexture();
    const auto block = uniformBlock(information, depth != nullptr);
    encoder.setFragmentBytes(block.data(), block.size(), 1);
    encoder.setFragmentBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    // Buffers 1 and 2 hold the block and the transform, and texture unit 0 is the depth, which
    // leaves buffers 0 and 3 and units 1 and 4 to the arrays.
    bindArray(encoder, intensities(), words, 0, 1);
    if (mask_) bindArray(encoder, maskArray_, words, 3, 4);
    if (depth) encoder.setFragmentTexture(*depth, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, count);
}

std::optional<PropertyList> VQMetalMaxProjection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                  int32_t& counter, VQDataFileSavingCache* cache) {
    return oneChannelDictionary("Max Projection", file, baseName, counter, cache);
}

std::shared_ptr<VQGLDrawObject> VQMetalMaxProjection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto stored = readOneChannel(dict, file);
    if (!stored) return nullptr;
    // The dictionary has no entry for a mask or for reverse, so the result is an unmasked maximum
    // projection.
    return create(stored->array, nullptr, stored->origin, stored->grid, stored->minR, stored->maxR, stored->color,
                  false);
}
