#include "shared/VQGL/VQMetalMaxProjection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

namespace {
// Any other element type as float, in the same storage order.
std::shared_ptr<VQArrayContainer> asFloat(const VQArrayContainer& array) {
    auto floats = VQFloatArrayContainer::createArrayOfSizeMNO(array.m(), array.n(), array.o());
    float* out = floats->mutableFloatPointer();
    const void* in = array.rawBytes();
    const int64_t n = array.length();
    auto copy = [&](auto* typed) { std::transform(typed, typed + n, out, [](auto v) { return static_cast<float>(v); }); };
    switch (array.elementType()) {
        case VQArrayElementType::Double: copy(static_cast<const double*>(in)); break;
        case VQArrayElementType::Int: copy(static_cast<const int32_t*>(in)); break;
        case VQArrayElementType::Short: copy(static_cast<const int16_t*>(in)); break;
        case VQArrayElementType::Character: copy(static_cast<const int8_t*>(in)); break;
        default: std::memcpy(out, in, static_cast<size_t>(n) * sizeof(float)); break;
    }
    return floats;
}

// A GPU buffer of the bytes padded to whole 32-bit words, as the fragment
// functions read them.
std::shared_ptr<platform::GpuBuffer> wordBuffer(platform::GpuDevice& device, const void* bytes, size_t length) {
    std::vector<uint8_t> padded((length + 3) / 4 * 4, 0);
    std::memcpy(padded.data(), bytes, length);
    return device.newBuffer(padded.data(), padded.size());
}
}  // namespace

std::shared_ptr<VQMetalMaxProjection> VQMetalMaxProjection::create(std::shared_ptr<VQArrayContainer> array,
                                                                   std::shared_ptr<VQCharacterArrayContainer> mask,
                                                                   _Point3D origin, _Point3D grid, double minR,
                                                                   double maxR, const std::optional<VQColor>& color,
                                                                   bool reverse) {
    if (!array || array->isEmpty()) return nullptr;
    auto projection = std::make_shared<VQMetalMaxProjection>();
    if (mask && mask->m() == array->m() && mask->n() == array->n() && mask->o() == array->o())
        projection->mask_ = std::move(mask);
    const auto type = array->elementType();
    if (type != VQArrayElementType::UChar && type != VQArrayElementType::UShort && type != VQArrayElementType::Float)
        array = asFloat(*array);
    projection->rawData_ = std::move(array);
    projection->origin_ = origin;
    projection->gridSize_ = grid;
    projection->minR_ = minR;
    projection->maxR_ = maxR;
    if (color) projection->color_ = *color;
    projection->reverse_ = reverse;
    return projection;
}

int VQMetalMaxProjection::bits() const {
    switch (rawData_->elementType()) {
        case VQArrayElementType::UChar: return 8;
        case VQArrayElementType::UShort: return 16;
        default: return 32;
    }
}

VQMetalMaxProjection::Functions VQMetalMaxProjection::functions() const {
    static const Functions table[3][3] = {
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
    const int row = bits() == 8 ? 0 : bits() == 16 ? 1 : 2;
    return table[row][mask_ ? 0 : reverse_ ? 2 : 1];
}

std::array<float, 3> VQMetalMaxProjection::farCorner() const {
    return {origin_.x + static_cast<float>(rawData_->m() - 1) * gridSize_.x,
            origin_.y + static_cast<float>(rawData_->n() - 1) * gridSize_.y,
            origin_.z + static_cast<float>(rawData_->o() - 1) * gridSize_.z};
}

std::vector<float> VQMetalMaxProjection::proxyVertices(const VQGLDrawingInformation& information) const {
    const auto [x1, y1, z1] = farCorner();
    const float x0 = origin_.x, y0 = origin_.y, z0 = origin_.z;
    std::vector<_Point3D> points;
    std::vector<std::array<int, 3>> triangles;
    const _Point3D corners[8] = {{x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}, {x1, y1, z0},
                                 {x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
    float minx = 0, maxx = 0, miny = 0, maxy = 0, minz = 0.5f, maxz = 0.5f;
    for (const _Point3D& corner : corners) {
        const _Point3D p = information.transformPoint(corner);
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
        minz = std::min(minz, p.z), maxz = std::max(maxz, p.z);
    }
    if (minx < -1 || miny < -1 || minz < 0 || maxx > 1 || maxy > 1 || maxz > 1) {
        // The box reaches past the view: one quad over where it may show.
        const float xlo = static_cast<float>(double(std::max(-1.01f, minx)) - 0.01);
        const float ylo = static_cast<float>(double(std::max(-1.01f, miny)) - 0.01);
        const float xhi = static_cast<float>(double(std::min(1.01f, maxx)) + 0.01);
        const float yhi = static_cast<float>(double(std::min(1.01f, maxy)) + 0.01);
        for (const auto& [x, y] : {std::pair{xlo, ylo}, {xhi, ylo}, {xhi, yhi}, {xlo, yhi}})
            points.push_back(information.inverseTransform({x, y, 0.0001f}));
        triangles = {{0, 1, 2}, {2, 3, 0}};
    } else {
        const _Point3D c = information.cameraPosition();
        struct Face {
            _Point3D test;
            _Vector3D normal;
            _Point3D p[4];
            bool flipped;
        };
        const Face faces[6] = {
            {{x0, y0, z0}, {-1, 0, 0}, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, false},
            {{x1, y0, z0}, {1, 0, 0}, {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}, true},
            {{x0, y0, z0}, {0, -1, 0}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, false},
            {{x0, y1, z0}, {0, 1, 0}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, true},
            {{x0, y0, z0}, {0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, false},
            {{x0, y0, z1}, {0, 0, 1}, {{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}}, true},
        };
        for (const Face& face : faces) {
            const float vx = c.x - face.test.x, vy = c.y - face.test.y, vz = c.z - face.test.z;
            const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
            if (!((vx * face.normal.x + vy * face.normal.y + vz * face.normal.z) / length > 0.001f)) continue;
            const int a = static_cast<int>(points.size());
            points.insert(points.end(), face.p, face.p + 4);
            if (face.flipped)
                triangles.push_back({a, a + 3, a + 2}), triangles.push_back({a + 2, a + 1, a});
            else
                triangles.push_back({a, a + 1, a + 2}), triangles.push_back({a + 2, a + 3, a});
        }
    }
    std::vector<float> vertices;
    vertices.reserve(triangles.size() * 12);
    for (const auto& triangle : triangles)
        for (int index : triangle) {
            // Kept on its place on the screen, moved to depth 0.01.
            const _Point3D s = information.transformPoint(points[static_cast<size_t>(index)]);
            const _Point3D q = information.inverseTransform({s.x, s.y, 0.01f});
            vertices.insert(vertices.end(), {q.x, q.y, q.z, 0});
        }
    return vertices;
}

std::array<uint8_t, 160> VQMetalMaxProjection::uniformBlock(const VQGLDrawingInformation& information,
                                                            bool sceneDepth) const {
    // The padding after the range says whether the scene's depth is bound.
    const float depth = sceneDepth ? 1 : 0;
    std::array<uint8_t, 160> block{};
    const int32_t sizes[4] = {static_cast<int32_t>(rawData_->m()), static_cast<int32_t>(rawData_->n()),
                              static_cast<int32_t>(rawData_->o()), 0};
    const _Point3D c = information.cameraPosition();
    const VQGLRGBA rgba = XRConvertToRGB(color_);
    const float floats[20] = {origin_.x, origin_.y, origin_.z, 0, gridSize_.x, gridSize_.y, gridSize_.z, 0,
                              c.x, c.y, c.z, 0, static_cast<float>(minR_), static_cast<float>(maxR_), depth, 0,
                              rgba[0], rgba[1], rgba[2], rgba[3]};
    const QXMatrix4f inverse = matrix_inverse(information.transform());
    std::memcpy(block.data(), sizes, 16);
    std::memcpy(block.data() + 16, floats, 80);
    std::memcpy(block.data() + 96, &inverse, 64);
    return block;
}

std::shared_ptr<platform::GpuBuffer> VQMetalMaxProjection::intensityBuffer(platform::GpuDevice& device) {
    std::lock_guard guard(accessLock_);
    if (!intensityBuffer_)
        intensityBuffer_ = wordBuffer(device, rawData_->rawBytes(),
                                      static_cast<size_t>(rawData_->length()) * rawData_->bytesPerElement());
    return intensityBuffer_;
}

std::shared_ptr<platform::GpuBuffer> VQMetalMaxProjection::maskBuffer(platform::GpuDevice& device) {
    std::lock_guard guard(accessLock_);
    if (!maskBuffer_ && mask_)
        maskBuffer_ = wordBuffer(device, mask_->constCharPointer(), static_cast<size_t>(mask_->length()));
    return maskBuffer_;
}

void VQMetalMaxProjection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                           const VQGLDrawingInformation& information) {
    const std::vector<float> vertices = proxyVertices(information);
    if (vertices.empty()) return;
    const Functions f = functions();
    const auto pipeline = VQGLPipeline(device, f.label, f.vertex, f.fragment, platform::GpuBlending::SourceAlpha);
    const auto intensities = intensityBuffer(device);
    const auto mask = maskBuffer(device);
    if (!pipeline || !intensities || (mask_ && !mask)) return;
    const platform::GpuTexture* depth = encoder.resolvedDepthTexture();
    const auto block = uniformBlock(information, depth != nullptr);
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBytes(vertices.data(), vertices.size() * sizeof(float), 0);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 1);
    encoder.setFragmentBytes(block.data(), block.size(), 1);
    encoder.setFragmentBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    encoder.setFragmentBuffer(*intensities, 0);
    if (mask) encoder.setFragmentBuffer(*mask, 3);
    if (depth) encoder.setFragmentTexture(*depth, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, static_cast<int>(vertices.size() / 4));
}

VQBoundingBox3D VQMetalMaxProjection::computeBoundingBox() {
    if (!rawData_ || rawData_->length() == 0) return VQBoundingBox3DCreateEmpty();
    const auto [x1, y1, z1] = farCorner();
    return VQBoundingBox3DCreate(origin_.x, x1, origin_.y, y1, origin_.z, z1);
}

std::optional<PropertyList> VQMetalMaxProjection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                  int32_t& counter, VQDataFileSavingCache* cache) {
    const VQGLRGBA c = XRConvertToRGB(color_);
    PropertyList dict = PropertyList::dictionary(
        {{"Type", PropertyList::string("Max Projection")},
         {"Origin", VQGLTriple(origin_.x, origin_.y, origin_.z)},
         {"Grid", VQGLTriple(gridSize_.x, gridSize_.y, gridSize_.z)},
         {"Range", PropertyList::array({PropertyList::real(minR_), PropertyList::real(maxR_)})},
         {"Color", PropertyList::array({PropertyList::real(c[0]), PropertyList::real(c[1]), PropertyList::real(c[2]),
                                        PropertyList::real(c[3])})}});
    dict.set("points", VQGLStoreArrayByCounter(file, *rawData_, baseName, counter, cache, "_TC"));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQMetalMaxProjection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto numbers = [&](const char* key, size_t count) -> std::optional<std::vector<double>> {
        const PropertyList* list = dict.get(key);
        if (!list || !list->isArray() || list->size() != count) return std::nullopt;
        std::vector<double> values;
        for (size_t i = 0; i < count; ++i) values.push_back(list->at(i)->asReal());
        return values;
    };
    const auto origin = numbers("Origin", 3), grid = numbers("Grid", 3), color = numbers("Color", 4),
               range = numbers("Range", 2);
    const PropertyList* name = dict.get("points");
    if (!origin || !grid || !color || !range || !name || !name->isString()) return nullptr;
    auto array = file.readNativeArray(name->asString());
    if (!array) return nullptr;
    auto f = [](double v) { return static_cast<float>(v); };
    return create(array, nullptr, {f((*origin)[0]), f((*origin)[1]), f((*origin)[2])},
                  {f((*grid)[0]), f((*grid)[1]), f((*grid)[2])}, (*range)[0], (*range)[1],
                  VQColor::calibratedRGB((*color)[0], (*color)[1], (*color)[2], (*color)[3]), false);
}
