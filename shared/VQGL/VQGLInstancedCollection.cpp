/*
 * Holds the common part of drawing many copies of a mesh, with radius and colour given per copy or
 * once for all. Whether the radius and colour list pointers are set steers everything: the
 * pipeline chosen, the buffers uploaded, the binding indices and the keys stored. A draw picks the
 * pipeline, uploads the lists if needed, binds the buffers in a running order and issues one
 * instanced call. The store and read functions use the same dictionary keys, and a readable list
 * takes precedence over a constant.
 */
#include "shared/VQGL/VQGLInstancedCollection.h"

#include <algorithm>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"

using platform::PropertyList;

std::vector<float> VQGLInstancedCollection::colorBytes() const { return VQGLPaddedTriples(colors_.get(), 0); }

// The choice must agree with what the draw binds, since a colour list occupies a vertex buffer
// index and a constant colour does not.
const VQGLInstancedCollection::Pipeline& VQGLInstancedCollection::pipelineFrom(const PipelineTable& table) const {
    if (colors_) return radius_ ? table.varyColorVaryRadius : table.varyColorConstantRadius;
    return radius_ ? table.constantColorVaryRadius : table.constantColorConstantRadius;
}

bool VQGLInstancedCollection::takeRadius(const Radius& radius, int64_t instances) {
    if (const auto* list = std::get_if<VQFloatArrayContainer::Ptr>(&radius)) {
        // A null list or a wrong length is refused before anything is assigned, so the earlier
        // radius stays. The draw reads one value per instance, hence the exact match.
        if (!*list || (*list)->length() != instances) return false;
        radius_ = *list;
    } else {
        constantRadius_ = std::get<double>(radius);
    }
    return true;
}

// The empty alternative matches neither branch: it sets nothing and still succeeds, leaving the
// colour to the default at draw time.
bool VQGLInstancedCollection::takeColor(const Color& color, int64_t instances) {
    if (const auto* list = std::get_if<VQFloatArrayContainer::Ptr>(&color)) {
        if (!*list || (*list)->m() != 3 || (*list)->n() != instances || (*list)->o() != 1) return false;
        colors_ = *list;
    } else if (const auto* single = std::get_if<VQColor>(&color)) {
        constantColor_ = *single;
    }
    return true;
}

bool VQGLInstancedCollection::uploadLists(platform::GpuDevice& device) {
    // The length counts floats, so it is multiplied by 4 for bytes. A buffer that could not be
    // made stays null and is tried again on the next draw.
    if (radius_ && !radiusBuffer_)
        radiusBuffer_ = device.newBuffer(radius_->constFloatPointer(), static_cast<size_t>(radius_->length()) * 4);
    if (colors_ && !colorBuffer_) {
        const std::vector<float> bytes = colorBytes();
        colorBuffer_ = device.newBuffer(bytes.data(), bytes.size() * 4);
    }
    // A missing list needs no buffer, so a collection with only constants succeeds without
    // uploading.
    return (!radius_ || radiusBuffer_) && (!colors_ || colorBuffer_);
}

void VQGLInstancedCollection::drawInstances(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                            const VQGLDrawingInformation& information,
                                            const platform::GpuBuffer& positions,
                                            const std::vector<const platform::GpuBuffer*>& mesh, Order order,
                                            int vertexCount, int64_t instances, bool triangleStrip) {
    const Pipeline& functions = pipeline();
    const auto state = VQGLPipeline(device, functions.label, functions.vertex, functions.fragment);
    // Leaves before the encoder is touched, so a failed draw changes no state for those that
    // follow.
    if (!state || !uploadLists(device)) return;
    encoder.setRenderPipelineState(*state);
    encoder.setCullMode(platform::GpuCullMode::Front);
    encoder.setVertexBuffer(positions, 0);
    // Indices are handed out in sequence and must match the shader's. With two mesh buffers,
    // RadiusThenColor and a colour list, the mesh takes 1 and 2, the radius 3, the colours 4 and
    // the transform 5; without the colour list the transform moves to 4.
    int next = 1;
    for (const platform::GpuBuffer* buffer : mesh) encoder.setVertexBuffer(*buffer, next++);
    if (order == Order::RadiusThenColor) bindRadius(encoder, next++);
    if (colors_) encoder.setVertexBuffer(*colorBuffer_, next++);
    if (order == Order::ColorThenRadius) bindRadius(encoder, next++);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), next);
    setCameraInformation(encoder, information, 0);
    if (!colors_) bindConstantColor(encoder, information);
    encoder.drawPrimitives(triangleStrip ? platform::GpuPrimitive::TriangleStrip : platform::GpuPrimitive::Triangle, 0,
                           vertexCount, static_cast<int>(instances));
    // Culling is encoder state and would otherwise carry over to later draws.
    encoder.setCullMode(platform::GpuCullMode::None);
}

void VQGLInstancedCollection::bindRadius(platform::GpuRenderEncoder& encoder, int index) const {
    if (radius_) {
        encoder.setVertexBuffer(*radiusBuffer_, index);
        return;
    }
    // Narrowed to float so that the constant has the same 4-byte form as an entry of the radius
    // list.
    const float radius = static_cast<float>(constantRadius_);
    encoder.setVertexBytes(&radius, sizeof radius, index);
}

void VQGLInstancedCollection::bindConstantColor(platform::GpuRenderEncoder& encoder,
                                                const VQGLDrawingInformation& information) const {
    // Without any colour the copies are drawn black, as the single solids are.
    const auto block = VQGLColorBlock(constantColor_ ? constantColor_ : information.defaultColor());
    encoder.setFragmentBytes(block.data(), block.size(), 1);
}

void VQGLInstancedCollection::storeRadius(PropertyList& dict, const Store& store) const {
    if (radius_)
        dict.set("radius list", store(*radius_));
    else
        dict.set("constant radius", PropertyList::real(constantRadius_));
}

// With neither a list nor a constant no key is written, and readColor turns that absence back into
// no colour.
void VQGLInstancedCollection::storeColor(PropertyList& dict, const Store& store) const {
    if (colors_)
        dict.set("colors list", store(*colors_));
    else if (constantColor_)
        dict.set("constant color", VQColorQXGDescription(*constantColor_));
}

VQFloatArrayContainer::Ptr VQGLInstancedCollection::readArray(const PropertyList& dict, const char* key,
                                                              VQDataFile& file) {
    const PropertyList* name = dict.get(key);
    // A missing key or a value that is not a string gives null, which the callers treat as having
    // no list.
    return name && name->isString() ? file.readFloatArray(name->asString()) : nullptr;
}

int32_t VQGLInstancedCollection::readResolution(const PropertyList& dict, int64_t lowest, int64_t highest) {
    const PropertyList* resolution = dict.get("resolution");
    // Clamped in 64 bits before narrowing: with a highest value of 100, a stored 4294967300 gives
    // 100, whereas narrowing first would turn it into 4. The limits must be in order and fit 32
    // bits.
    return static_cast<int32_t>(std::clamp<int64_t>(resolution ? resolution->asInteger() : 0, lowest, highest));
}

std::optional<VQGLInstancedCollection::Radius> VQGLInstancedCollection::readRadius(const PropertyList& dict,
                                                                                   VQDataFile& file) {
    if (auto list = readArray(dict, "radius list", file)) return Radius(list);
    const PropertyList* value = dict.get("constant radius");
    if (value && value->isNumber()) return Radius(value->asReal());
    // An empty result lets the caller tell a missing radius from a stored radius of 0.
    return std::nullopt;
}

VQGLInstancedCollection::Color VQGLInstancedCollection::readColor(const PropertyList& dict, VQDataFile& file) {
    if (auto list = readArray(dict, "colors list", file)) return list;
    if (const PropertyList* value = dict.get("constant color"))
        if (auto color = VQColorCreateFromQXG(*value)) return *color;
    return std::monostate{};
}
