#include "shared/VQGL/VQMetalConeCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/Variables/3D/Transform3D/Transform3D.h"
#include "shared/VQGL/VQGLCone.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

namespace {
bool pointList(const VQFloatArrayContainer::Ptr& points) { return points && points->m() == 3 && points->o() == 1; }

_Point3D pointAt(const VQFloatArrayContainer& points, int64_t i) {
    const float* p = points.constFloatPointer() + 3 * i;
    return {p[0], p[1], p[2]};
}
}  // namespace

std::shared_ptr<VQMetalConeCollection> VQMetalConeCollection::create(VQFloatArrayContainer::Ptr startPoints,
                                                                     VQFloatArrayContainer::Ptr endPoints,
                                                                     const Radius& radius, const Color& color,
                                                                     int32_t resolution) {
    if (!pointList(startPoints) || !pointList(endPoints) || endPoints->n() != startPoints->n()) return nullptr;
    const int64_t n = startPoints->n();
    auto collection = std::make_shared<VQMetalConeCollection>();
    collection->startPoints_ = std::move(startPoints);
    collection->endPoints_ = std::move(endPoints);
    if (const auto* list = std::get_if<VQFloatArrayContainer::Ptr>(&radius)) {
        if (!*list || (*list)->length() != n) return nullptr;
        collection->radius_ = *list;
    } else {
        collection->constantRadius_ = std::get<double>(radius);
    }
    if (const auto* list = std::get_if<VQFloatArrayContainer::Ptr>(&color)) {
        if (!*list || (*list)->m() != 3 || (*list)->n() != n || (*list)->o() != 1) return nullptr;
        collection->colors_ = *list;
    } else if (const auto* single = std::get_if<VQColor>(&color)) {
        collection->constantColor_ = *single;
    }
    collection->resolution_ = std::clamp(resolution, 3, kMaximumResolution);
    return collection;
}

std::vector<float> VQMetalConeCollection::transformBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(16 * n), 0.0f);
    for (int64_t i = 0; i < n; ++i) {
        // The rotation alone: the shader scales by radius and length and
        // moves to the centre.
        const _Point3D s = pointAt(*startPoints_, i), e = pointAt(*endPoints_, i);
        const Transform3D T = TransformBetweenDirections(s, e);
        float* m = bytes.data() + 16 * i;
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) m[4 * column + row] = static_cast<float>(T.a[4 * row + column]);
        m[15] = 1;
    }
    return bytes;
}

std::vector<float> VQMetalConeCollection::centerPointBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(4 * n), 0.0f);
    for (int64_t i = 0; i < n; ++i) std::copy_n(startPoints_->constFloatPointer() + 3 * i, 3, bytes.data() + 4 * i);
    return bytes;
}

std::vector<float> VQMetalConeCollection::lengthBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(n), 0.0f);
    for (int64_t i = 0; i < n; ++i) {
        const _Point3D s = pointAt(*startPoints_, i), e = pointAt(*endPoints_, i);
        const float dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
        bytes[static_cast<size_t>(i)] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return bytes;
}

std::vector<float> VQMetalConeCollection::colorBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(4 * n), 0.0f);
    for (int64_t i = 0; i < n; ++i) std::copy_n(colors_->constFloatPointer() + 3 * i, 3, bytes.data() + 4 * i);
    return bytes;
}

VQMetalConeCollection::Pipeline VQMetalConeCollection::pipeline() const {
    if (colors_ && radius_)
        return {"Vary color vary radius cone pipeline", "vertexShaderConeSegmentVaryColorVaryRadius",
                "fragmentShaderColoredSingleSided"};
    if (colors_)
        return {"Vary color constant radius cone pipeline", "vertexShaderConeSegmentVaryColorConstantRadius",
                "fragmentShaderColoredSingleSided"};
    if (radius_)
        return {"Constant color vary radius cone pipeline", "vertexShaderConeSegmentNoColorVaryRadius",
                "fragmentShaderSingleSided"};
    return {"Constant color and radius cone pipeline", "vertexShaderConeSegmentNoColorConstantRadius",
            "fragmentShaderSingleSided"};
}

void VQMetalConeCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                            const VQGLDrawingInformation& information) {
    const int64_t n = count();
    if (n == 0) return;
    auto upload = [&](std::shared_ptr<platform::GpuBuffer>& slot, const std::vector<float>& floats) {
        if (!slot) slot = device.newBuffer(floats.data(), floats.size() * sizeof(float));
    };
    if (!transformBuffer_) {
        upload(transformBuffer_, transformBytes());
        upload(centerPointBuffer_, centerPointBytes());
        upload(lengthBuffer_, lengthBytes());
    }
    if (radius_ && !radiusBuffer_)
        radiusBuffer_ = device.newBuffer(radius_->constFloatPointer(), static_cast<size_t>(n) * sizeof(float));
    if (colors_ && !colorBuffer_) upload(colorBuffer_, colorBytes());
    const VQGLConeBuffers strip = VQGLCone::coneBufferFor(resolution_, device);
    const Pipeline functions = pipeline();
    const auto pipeline = VQGLPipeline(device, functions.label, functions.vertex, functions.fragment);
    if (!strip || !pipeline || !transformBuffer_ || !centerPointBuffer_ || !lengthBuffer_) return;
    if ((radius_ && !radiusBuffer_) || (colors_ && !colorBuffer_)) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*strip.vertices, 0);
    encoder.setVertexBuffer(*strip.normals, 1);
    encoder.setVertexBuffer(*transformBuffer_, 2);
    encoder.setVertexBuffer(*centerPointBuffer_, 3);
    const float radius = static_cast<float>(constantRadius_);
    if (radius_)
        encoder.setVertexBuffer(*radiusBuffer_, 4);
    else
        encoder.setVertexBytes(&radius, sizeof radius, 4);
    encoder.setVertexBuffer(*lengthBuffer_, 5);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 6);
    if (colors_) encoder.setVertexBuffer(*colorBuffer_, 7);
    setCameraInformation(encoder, information, 0);
    if (!colors_) {
        // Without any colour the cones are drawn black, as a single cone is.
        const auto block = VQGLColorBlock(constantColor_ ? constantColor_ : information.defaultColor());
        encoder.setFragmentBytes(block.data(), block.size(), 1);
    }
    encoder.setCullMode(platform::GpuCullMode::None);
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip.vertices->length() / 16),
                           static_cast<int>(n));
    encoder.setCullMode(platform::GpuCullMode::None);
}

VQBoundingBox3D VQMetalConeCollection::computeBoundingBox() {
    const int64_t n = count();
    // No cones give no bounds, rather than infinite ones.
    if (!startPoints_ || !endPoints_ || n == 0) return VQBoundingBox3DCreateEmpty();
    double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int64_t i = 0; i < n; ++i) {
        const double r = radius_ ? radius_->constFloatPointer()[i] : constantRadius_;
        const float* s = startPoints_->constFloatPointer() + 3 * i;
        const float* e = endPoints_->constFloatPointer() + 3 * i;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min({low[axis], s[axis] - r, s[axis] + r, double(e[axis])});
            high[axis] = std::max({high[axis], s[axis] - r, s[axis] + r, double(e[axis])});
        }
    }
    return VQBoundingBox3DCreate(low[0], high[0], low[1], high[1], low[2], high[2]);
}

std::optional<PropertyList> VQMetalConeCollection::writeToDataFile(VQDataFile& file, const std::string&, int32_t&,
                                                                   VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Cone Collection")},
                                                  {"starts", VQGLStoreArrayOnce(file, *startPoints_)},
                                                  {"ends", VQGLStoreArrayOnce(file, *endPoints_)}});
    if (radius_)
        dict.set("radius list", VQGLStoreArrayOnce(file, *radius_));
    else
        dict.set("constant radius", PropertyList::real(constantRadius_));
    if (colors_)
        dict.set("colors list", VQGLStoreArrayOnce(file, *colors_));
    else if (constantColor_)
        dict.set("constant color", VQColorQXGDescription(*constantColor_));
    dict.set("resolution", PropertyList::integer(resolution_));
    dict.set("Draw Bottom", PropertyList::boolean(drawBottom_));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQMetalConeCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto array = [&](const char* key) -> VQFloatArrayContainer::Ptr {
        const PropertyList* name = dict.get(key);
        return name && name->isString() ? file.readFloatArray(name->asString()) : nullptr;
    };
    auto starts = array("starts"), ends = array("ends");
    Radius radius = 0.0;
    if (auto list = array("radius list"))
        radius = list;
    else if (const PropertyList* value = dict.get("constant radius"); value && value->isNumber())
        radius = value->asReal();
    else
        return nullptr;
    Color color;
    if (auto list = array("colors list"))
        color = list;
    else if (const PropertyList* value = dict.get("constant color"))
        if (auto single = VQColorCreateFromQXG(*value)) color = *single;
    if (std::holds_alternative<std::monostate>(color)) return nullptr;
    const PropertyList* resolution = dict.get("resolution");
    return create(starts, ends, radius, color,                   resolution ? static_cast<int32_t>(std::clamp<int64_t>(resolution->asInteger(), 0, kMaximumResolution)) : 0);
}
