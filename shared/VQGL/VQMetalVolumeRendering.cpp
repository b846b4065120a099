/*
 * Draws a one-channel volume through the pipeline its subclass names, and chooses the shader
 * functions by element size. A draw runs in a fixed order: array to the GPU, choice between words
 * and texel view, pipeline and proxy, then the fragment arguments. The two subclasses differ here
 * only in their function tables.
 */
#include "shared/VQGL/VQMetalVolumeRendering.h"

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

bool VQMetalVolumeRendering::setUp(std::shared_ptr<VQArrayContainer> array, _Point3D origin, _Point3D grid,
                                   double minR, double maxR, const std::optional<VQColor>& color) {
    // Refusing before anything is stored lets make() return null, so no rendering is handed out
    // without intensities.
    if (!array || array->isEmpty()) return false;
    setFirstChannel(std::move(array), origin, grid, minR, maxR, color.value_or(VQColor::rgb(1, 1, 1)));
    return true;
}

void VQMetalVolumeRendering::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                             const VQGLDrawingInformation& information) {
    if (!prepareIntensities(device)) return;
    // Read after prepareIntensities, which makes the view this looks at. The one answer goes to
    // both beginDraw and bindArray, so the shader variant and the bound resource agree.
    const bool words = readAsWords(intensities());
    const int count = beginDraw(device, encoder, information, functions(), words);
    if (count == 0) return;
    const platform::GpuTexture* depth = encoder.resolvedDepthTexture();
    // The depth flag in the block must match the binding below: texture unit 0 is filled only when
    // a resolved depth exists.
    const auto block = oneChannelBlock(information, minR(), maxR(), depth != nullptr);
    encoder.setFragmentBytes(block.data(), block.size(), 1);
    encoder.setFragmentBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    bindArray(encoder, intensities(), words, 0, 1);
    if (depth) encoder.setFragmentTexture(*depth, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, count);
}

std::optional<platform::PropertyList> VQMetalVolumeRendering::writeToDataFile(VQDataFile& file,
                                                                              const std::string& baseName,
                                                                              int32_t& counter,
                                                                              VQDataFileSavingCache* cache) {
    return oneChannelDictionary(typeName(), file, baseName, counter, cache);
}

VQMetalVolume::Functions VQMetalVolumetric::functions() const { return functionsFor(bits()); }

VQMetalVolume::Functions VQMetalVolumetric::functionsFor(int bits) {
    static const Functions table[3] = {
        {"vertexShaderVolumetric", "fragmentShaderVolumetric8", "Max projection"},
        {"vertexShaderVolumetric", "fragmentShaderVolumetric16", "Max projection"},
        {"vertexShaderVolumetric", "fragmentShaderVolumetric32", "Max projection"},
    };
    // Any size other than 8 or 16 takes the float entry; 16 gives index 1.
    return table[bits == 8 ? 0 : bits == 16 ? 1 : 2];
}

VQMetalVolume::Functions VQMetalAverageProjection::functions() const { return functionsFor(bits()); }

VQMetalVolume::Functions VQMetalAverageProjection::functionsFor(int bits) {
    static const Functions table[3] = {
        {"vertexShaderAverageProjection", "fragmentShaderAverageProjection8", "Max projection"},
        {"vertexShaderAverageProjection", "fragmentShaderAverageProjection16", "Max projection"},
        {"vertexShaderAverageProjection", "fragmentShaderAverageProjection32", "Max projection"},
    };
    return table[bits == 8 ? 0 : bits == 16 ? 1 : 2];
}
