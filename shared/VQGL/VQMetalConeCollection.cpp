/*
 * Draws many cones by instancing: one cone strip from VQGLCone is repeated for every segment, and
 * buffers with one entry per cone place, scale and colour it. The base class takes in the
 * segments, uploads them and stores them; this code adds the resolution, the shader choice and the
 * slot layout. Creation checks the data first, drawing uploads it, and reading from a file goes
 * back through creation.
 */
#include "shared/VQGL/VQMetalConeCollection.h"

#include <algorithm>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLCone.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

using platform::PropertyList;

std::shared_ptr<VQMetalConeCollection> VQMetalConeCollection::create(VQFloatArrayContainer::Ptr startPoints,
                                                                     VQFloatArrayContainer::Ptr endPoints,
                                                                     const Radius& radius, const Color& color,
                                                                     int32_t resolution) {
    auto collection = std::make_shared<VQMetalConeCollection>();
    // Refused data drops the collection here, so a caller never sees one that is partly filled.
    if (!collection->takeSegments(std::move(startPoints), std::move(endPoints), radius, color)) return nullptr;
    // A resolution of 1 becomes 3 and one of 5000 becomes 2000, and the value kept is the one
    // later written to the file.
    collection->resolution_ = std::clamp(resolution, 3, kMaximumResolution);
    return collection;
}

const VQGLInstancedCollection::Pipeline& VQMetalConeCollection::pipeline() const {
    // The order of the rows matters: first colour and radius both vary, then only the colour, then
    // only the radius, then neither. The table is static so that the reference handed out outlives
    // the call.
    static const PipelineTable table{
        {"Vary color vary radius cone pipeline", "vertexShaderConeSegmentVaryColorVaryRadius",
         "fragmentShaderColoredSingleSided"},
        {"Vary color constant radius cone pipeline", "vertexShaderConeSegmentVaryColorConstantRadius",
         "fragmentShaderColoredSingleSided"},
        {"Constant color vary radius cone pipeline", "vertexShaderConeSegmentNoColorVaryRadius",
         "fragmentShaderSingleSided"},
        {"Constant color and radius cone pipeline", "vertexShaderConeSegmentNoColorConstantRadius",
         "fragmentShaderSingleSided"},
    };
    return pipelineFrom(table);
}

void VQMetalConeCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                            const VQGLDrawingInformation& information) {
    const int64_t n = count();
    // The buffers dereferenced below are filled by this upload, so it has to succeed before any
    // binding.
    if (n == 0 || !uploadSegments(device)) return;
    const VQGLConeBuffers strip = VQGLCone::coneBufferFor(resolution_, device);
    const Pipeline& functions = pipeline();
    const auto state = VQGLPipeline(device, functions.label, functions.vertex, functions.fragment);
    if (!strip || !state) return;
    encoder.setRenderPipelineState(*state);
    encoder.setVertexBuffer(*strip.vertices, 0);
    encoder.setVertexBuffer(*strip.normals, 1);
    encoder.setVertexBuffer(*transformBuffer_, 2);
    encoder.setVertexBuffer(*centerPointBuffer_, 3);
    // The slots must match the vertex functions in the table above, and they differ from the
    // layouts used for cylinders and disks.
    bindRadius(encoder, 4);
    encoder.setVertexBuffer(*lengthBuffer_, 5);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 6);
    // Only the functions with varying colour get a buffer in slot 7; the others take one colour
    // through bindConstantColor.
    if (colors_) encoder.setVertexBuffer(*colorBuffer_, 7);
    setCameraInformation(encoder, information, 0);
    if (!colors_) bindConstantColor(encoder, information);
    // The mantle is seen from both sides through the open base.
    encoder.setCullMode(platform::GpuCullMode::None);
    // A vertex takes 16 bytes: a strip of 320 bytes gives 20 vertices, drawn once for each of the
    // n cones.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip.vertices->length() / 16),
                           static_cast<int>(n));
}

// The base name, counter and cache are left unused, because storeSegments needs only the list and
// the file.
std::optional<PropertyList> VQMetalConeCollection::writeToDataFile(VQDataFile& file, const std::string&, int32_t&,
                                                                   VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Cone Collection")}});
    storeSegments(dict, file);
    dict.set("resolution", PropertyList::integer(resolution_));
    dict.set("Draw Bottom", PropertyList::boolean(drawBottom_));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQMetalConeCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    const auto radius = readRadius(dict, file);
    const Color color = readColor(dict, file);
    // A radius or colour that could not be read rejects the collection, rather than drawing cones
    // with made-up values.
    if (!radius || std::holds_alternative<std::monostate>(color)) return nullptr;
    // Reading accepts a resolution from 0 up, and create then lifts anything below 3.
    return create(readArray(dict, "starts", file), readArray(dict, "ends", file), *radius, color,
                  readResolution(dict, 0, kMaximumResolution));
}
