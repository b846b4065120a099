/*
 * Draws many open cylinders by instancing one wall strip, with position, length, radius and colour
 * supplied per cylinder or as constants. The base class holds, uploads and stores the segments,
 * while this code chooses the shaders and binds the slots. The resolution is limited only at
 * drawing time, so the value given at creation survives writing and reading unchanged. The cull
 * mode is changed for the draw and set back afterwards.
 */
#include "shared/VQGL/VQMetalCylinderCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

using platform::PropertyList;

std::shared_ptr<VQMetalCylinderCollection> VQMetalCylinderCollection::create(VQFloatArrayContainer::Ptr startPoints,
                                                                             VQFloatArrayContainer::Ptr endPoints,
                                                                             const Radius& radius, const Color& color,
                                                                             int32_t resolution) {
    auto collection = std::make_shared<VQMetalCylinderCollection>();
    if (!collection->takeSegments(std::move(startPoints), std::move(endPoints), radius, color)) return nullptr;
    // Kept without a limit: 5000 stays 5000 here and in the file, although drawing uses 2000.
    collection->resolution_ = resolution;
    return collection;
}

void VQMetalCylinderCollection::changeRadius(double radius) {
    // With a radius for each cylinder there is no single value to change. Zero, negative values,
    // infinities and NaN are turned away, and setting the present radius again returns early and
    // keeps the bounds already computed.
    if (radius_ || !std::isfinite(radius) || !(radius > 0) || radius == constantRadius_) return;
    constantRadius_ = radius;
    // The bounds depend on the radius, so without this a box computed for the old radius would
    // stay in use.
    forgetBoundingBox();
}

const VQGLInstancedCollection::Pipeline& VQMetalCylinderCollection::pipeline() const {
    // The rows stand in the order colour and radius, colour only, radius only, neither. A row
    // moved elsewhere would pair a collection with a function that expects other buffers. The
    // static table is built once and serves all collections.
    static const PipelineTable table{
        {"Vary color vary radius cylinder pipeline", "vertexShaderCylinderSegmentVaryColorVaryRadius",
         "fragmentShaderColoredSingleSided"},
        {"Vary color constant radius cylinder pipeline", "vertexShaderCylinderSegmentVaryColorConstantRadius",
         "fragmentShaderColoredSingleSided"},
        {"Constant color vary radius cylinder pipeline", "vertexShaderCylinderSegmentNoColorVaryRadius",
         "fragmentShaderSingleSided"},
        {"Constant color and radius cylinder pipeline", "vertexShaderCylinderSegmentNoColorConstantRadius",
         "fragmentShaderSingleSided"},
    };
    return pipelineFrom(table);
}

void VQMetalCylinderCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                                const VQGLDrawingInformation& information) {
    const int64_t n = count();
    // An empty collection ends here, before a buffer or pipeline is asked for. The upload provides
    // the instance buffers that are dereferenced below.
    if (n == 0 || !uploadSegments(device)) return;
    // A resolution below 2 has no wall and a huge one no buffer.
    const auto strip = VQGLCylinderWallBuffer(device, std::clamp(resolution_, 2, kMaximumDrawnResolution));
    const Pipeline& functions = pipeline();
    const auto state = VQGLPipeline(device, functions.label, functions.vertex, functions.fragment);
    // Tested before the first encoder call, so a failed draw leaves the encoder's state untouched.
    if (!strip || !state) return;
    encoder.setRenderPipelineState(*state);
    // Drops the front-facing triangles of the wall, so the side that shows depends on the winding
    // of the shared strip.
    encoder.setCullMode(platform::GpuCullMode::Front);
    encoder.setVertexBuffer(*strip, 0);
    encoder.setVertexBuffer(*transformBuffer_, 1);
    encoder.setVertexBuffer(*centerPointBuffer_, 2);
    // Length comes before radius here, and everything after the strip sits at other slots than for
    // the cones; the numbers belong to the cylinder functions alone.
    encoder.setVertexBuffer(*lengthBuffer_, 3);
    bindRadius(encoder, 4);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 5);
    // Slot 6 is bound only for colours per cylinder, since only the first two rows of the table
    // vary the colour.
    if (colors_) encoder.setVertexBuffer(*colorBuffer_, 6);
    setCameraInformation(encoder, information, 0);
    if (!colors_) bindConstantColor(encoder, information);
    // At 16 bytes per vertex a wall strip of 640 bytes gives 40 vertices, repeated for n
    // instances.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip->length() / 16),
                           static_cast<int>(n));
    // The cull mode stays with the encoder after the draw, so leaving it on Front would hide faces
    // of whatever is drawn next.
    encoder.setCullMode(platform::GpuCullMode::None);
}

std::optional<PropertyList> VQMetalCylinderCollection::writeToDataFile(VQDataFile& file, const std::string&,
                                                                       int32_t&, VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Cylinder Collection")}});
    storeSegments(dict, file);
    dict.set("resolution", PropertyList::integer(resolution_));
    return dict;
}

// The full int range lets a stored resolution come back as it was written. A radius that cannot be
// read becomes 0 instead of rejecting the collection, which is more lenient than the cones are.
std::shared_ptr<VQGLDrawObject> VQMetalCylinderCollection::createFromDict(const PropertyList& dict,
                                                                          VQDataFile& file) {
    return create(readArray(dict, "starts", file), readArray(dict, "ends", file),
                  readRadius(dict, file).value_or(Radius(0.0)), readColor(dict, file),
                  readResolution(dict, INT32_MIN, INT32_MAX));
}
