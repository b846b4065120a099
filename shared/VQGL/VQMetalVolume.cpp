/*
 * Holds what the volume projections share: one channel's array with its placement, range and
 * colour, the proxy triangles that cover its box, the fragment block, the GPU copies and the
 * stored form. A subclass calls setFirstChannel once, and its draw then goes through
 * prepareIntensities, beginDraw and bindArray in that order. Most methods read rawData_ unchecked,
 * so the array has to be set first. drawable limits it to unsigned 8-bit, unsigned 16-bit or float
 * elements, and bits, the texel formats and the shader names all build on that.
 */
#include "shared/VQGL/VQMetalVolume.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

namespace {
// One switch for the whole process, atomic so that it can be changed while another thread reads
// it.
std::atomic<bool> texelViews{true};
}

void VQMetalVolume::setTexelViewsAllowed(bool allowed) { texelViews = allowed; }
bool VQMetalVolume::texelViewsAllowed() { return texelViews; }

// Values are converted, not scaled: a Short of 300 becomes 300.0, so a range given in the array's
// own units still fits. Int values beyond 2^24 may round, as 16777217 does to 16777216.
std::shared_ptr<VQArrayContainer> VQMetalVolume::asFloat(const VQArrayContainer& array) {
    auto floats = VQFloatArrayContainer::createArrayOfSizeMNO(array.m(), array.n(), array.o());
    float* out = floats->mutableFloatPointer();
    const void* in = array.rawBytes();
    const int64_t n = array.length();
    auto copy = [&](auto* typed) { std::transform(typed, typed + n, out, [](auto v) { return static_cast<float>(v); }); };
    // The pointer type decides the sign: the byte 0xFF becomes -1 from Character and 255 from
    // UChar.
    switch (array.elementType()) {
        case VQArrayElementType::Double: copy(static_cast<const double*>(in)); break;
        case VQArrayElementType::Int: copy(static_cast<const int32_t*>(in)); break;
        case VQArrayElementType::Short: copy(static_cast<const int16_t*>(in)); break;
        case VQArrayElementType::Character: copy(static_cast<const int8_t*>(in)); break;
        case VQArrayElementType::UChar: copy(static_cast<const uint8_t*>(in)); break;
        case VQArrayElementType::UShort: copy(static_cast<const uint16_t*>(in)); break;
        case VQArrayElementType::Float: std::memcpy(out, in, static_cast<size_t>(n) * sizeof(float)); break;
    }
    return floats;
}

// The three types the GPU reads directly come back as the same container, not a copy; signed, Int
// and Double arrays are replaced by a float copy of the same sizes.
std::shared_ptr<VQArrayContainer> VQMetalVolume::drawable(std::shared_ptr<VQArrayContainer> array) {
    if (!array) return nullptr;
    const auto type = array->elementType();
    if (type != VQArrayElementType::UChar && type != VQArrayElementType::UShort && type != VQArrayElementType::Float)
        return asFloat(*array);
    return array;
}

// Belongs before the first draw: prepare keeps the GPU copy it has made, and nothing here clears
// it.
void VQMetalVolume::setFirstChannel(std::shared_ptr<VQArrayContainer> array, _Point3D origin, _Point3D grid,
                                    double minR, double maxR, const VQColor& color) {
    rawData_ = drawable(std::move(array));
    origin_ = origin;
    gridSize_ = grid;
    minR_ = minR;
    maxR_ = maxR;
    color_ = color;
}

int VQMetalVolume::bits() const {
    switch (rawData_->elementType()) {
        case VQArrayElementType::UChar: return 8;
        case VQArrayElementType::UShort: return 16;
        // Float is the one type left here, since drawable has converted the others.
        default: return 32;
    }
}

// The last voxel's position, not one spacing beyond it: 5 voxels at spacing 2 from origin 1 end at
// 1 + 4 * 2 = 9. An axis of one voxel has no thickness.
std::array<float, 3> VQMetalVolume::farCorner() const {
    return {origin_.x + static_cast<float>(rawData_->m() - 1) * gridSize_.x,
            origin_.y + static_cast<float>(rawData_->n() - 1) * gridSize_.y,
            origin_.z + static_cast<float>(rawData_->o() - 1) * gridSize_.z};
}

// Gives the triangles whose pixels start the rays: normally the box faces turned to the camera, or
// one quad parallel to the screen when the box sticks out of the view and the fallback is on.
std::vector<float> VQMetalVolume::proxyVertices(const VQGLDrawingInformation& information) const {
    const auto [x1, y1, z1] = farCorner();
    const float x0 = origin_.x, y0 = origin_.y, z0 = origin_.z;
    std::vector<_Point3D> points;
    std::vector<std::array<int, 3>> triangles;
    const _Point3D corners[8] = {{x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}, {x1, y1, z0},
                                 {x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
    // The extremes start at the middle of the view, not at the first corner. These values lie
    // inside the view, so they cannot trigger the fallback, but the ranges always reach the
    // middle: a box from x -3 to -2 gives -3 to 0.
    float minx = 0, maxx = 0, miny = 0, maxy = 0, minz = 0.5f, maxz = 0.5f;
    for (const _Point3D& corner : corners) {
        const _Point3D p = information.transformPoint(corner);
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
        minz = std::min(minz, p.z), maxz = std::max(maxz, p.z);
    }
    // Device coordinates run from -1 to 1 in x and y but from 0 to 1 in depth.
    if (screenQuadFallback() && (minx < -1 || miny < -1 || minz < 0 || maxx > 1 || maxy > 1 || maxz > 1)) {
        // The box reaches past the view: one quad over where it may show.
        const float xlo = static_cast<float>(double(std::max(-1.01f, minx)) - 0.01);
        // Clamped first, then widened by 0.01: a lower edge at -3 becomes -1.02, just outside the
        // view, and one at -0.5 becomes -0.51.
        const float ylo = static_cast<float>(double(std::max(-1.01f, miny)) - 0.01);
        const float xhi = static_cast<float>(double(std::min(1.01f, maxx)) + 0.01);
        const float yhi = static_cast<float>(double(std::min(1.01f, maxy)) + 0.01);
        // Taken back to drawing space because both branches share the loop at the end, which
        // projects the points once more.
        for (const auto& [x, y] : {std::pair{xlo, ylo}, {xhi, ylo}, {xhi, yhi}, {xlo, yhi}})
            points.push_back(information.inverseTransform({x, y, 0.0001f}));
        triangles = {{0, 1, 2}, {2, 3, 0}};
    } else {
        const _Point3D c = information.cameraPosition();
        // test is a point on the face's plane, p its corners in order around the face, and flipped
        // says that this order has to be reversed for the triangles to wind outwards.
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
            // The cosine between the outward normal and the direction to the camera, so faces seen
            // edge-on are left out as well. Written as a negated comparison, it also skips the NaN
            // that arises when the camera sits exactly on the test corner. From inside the box no
            // face passes and the list stays empty.
            if (!((vx * face.normal.x + vy * face.normal.y + vz * face.normal.z) / length > 0.001f)) continue;
            const int a = static_cast<int>(points.size());
            points.insert(points.end(), face.p, face.p + 4);
            // a is the index of the face's first point. With a = 4 a flipped face gives 4, 7, 6
            // and 6, 5, 4, the others 4, 5, 6 and 6, 7, 4.
            if (face.flipped)
                triangles.push_back({a, a + 3, a + 2}), triangles.push_back({a + 2, a + 1, a});
            else
                triangles.push_back({a, a + 1, a + 2}), triangles.push_back({a + 2, a + 3, a});
        }
    }
    std::vector<float> vertices;
    // Three corners of four floats a triangle. Three visible faces make 6 triangles, 72 floats and
    // 18 vertices.
    vertices.reserve(triangles.size() * 12);
    for (const auto& triangle : triangles)
        for (int index : triangle) {
            // Kept on its place on the screen, moved to depth 0.01.
            const _Point3D s = information.transformPoint(points[static_cast<size_t>(index)]);
            const _Point3D q = information.inverseTransform({s.x, s.y, 0.01f});
            // The fourth float pads the vertex to 16 bytes; beginDraw divides by four to count
            // vertices.
            vertices.insert(vertices.end(), {q.x, q.y, q.z, 0});
        }
    return vertices;
}

VQBoundingBox3D VQMetalVolume::computeBoundingBox() {
    // Tested before farCorner, which reads the array and subtracts one from its sizes.
    if (!rawData_ || rawData_->length() == 0) return VQBoundingBox3DCreateEmpty();
    const auto [x1, y1, z1] = farCorner();
    return VQBoundingBox3DCreate(origin_.x, x1, origin_.y, y1, origin_.z, z1);
}

// Fills the first 64 bytes: sizes at 0, origin at 16, spacing at 32 and camera at 48, each padded
// to four values.
void VQMetalVolume::writeBlockHead(uint8_t* block, const VQGLDrawingInformation& information) const {
    const int32_t sizes[4] = {static_cast<int32_t>(rawData_->m()), static_cast<int32_t>(rawData_->n()),
                              static_cast<int32_t>(rawData_->o()), 0};
    const _Point3D c = information.cameraPosition();
    const float floats[12] = {origin_.x, origin_.y, origin_.z, 0, gridSize_.x, gridSize_.y, gridSize_.z, 0,
                              c.x, c.y, c.z, 0};
    std::memcpy(block, sizes, 16);
    std::memcpy(block + 16, floats, 48);
}

// The ends are passed on in the order given, so from may be larger than to; reversed channels
// depend on that.
void VQMetalVolume::writeRange(uint8_t* at, double from, double to, bool sceneDepth) {
    // The padding after the range says whether the scene's depth is bound.
    const float values[4] = {static_cast<float>(from), static_cast<float>(to), sceneDepth ? 1.0f : 0.0f, 0};
    std::memcpy(at, values, 16);
}

void VQMetalVolume::writeColor(uint8_t* at, const VQColor& color) {
    const VQGLRGBA rgba = XRConvertToRGB(color);
    std::memcpy(at, rgba.data(), 16);
}

void VQMetalVolume::writeInverse(uint8_t* at, const VQGLDrawingInformation& information) {
    const QXMatrix4f inverse = matrix_inverse(information.transform());
    std::memcpy(at, &inverse, 64);
}

// The multi-channel layout with a single channel: 64 for the head, 16 for the range, 16 for the
// colour and 64 for the inverse make 160.
std::array<uint8_t, 160> VQMetalVolume::oneChannelBlock(const VQGLDrawingInformation& information, double from,
                                                        double to, bool sceneDepth) const {
    std::array<uint8_t, 160> block{};
    writeBlockHead(block.data(), information);
    writeRange(block.data() + 64, from, to, sceneDepth);
    writeColor(block.data() + 80, color_);
    writeInverse(block.data() + 96, information);
    return block;
}

// Uploads on first use and keeps the result in the slot, so later calls ignore bytes and length.
// True means that the buffer exists; a missing texel view is no failure, because the buffer can
// still be read as words.
bool VQMetalVolume::prepare(platform::GpuDevice& device, const void* bytes, size_t length, int texelBits,
                            GpuArray& slot) {
    // Covers both the test and the filling of the slot, so two threads drawing the same object do
    // not upload it twice.
    std::lock_guard guard(accessLock_);
    // 10 bytes are padded to (10 + 3) / 4 * 4 = 12. A slot whose buffer could not be made stays
    // empty, and the next draw tries again.
    if (!slot.buffer) {
        // Padded to whole 32-bit words, as the word-reading functions read them.
        std::vector<uint8_t> padded((length + 3) / 4 * 4, 0);
        std::memcpy(padded.data(), bytes, length);
        slot.buffer = device.newBuffer(padded.data(), padded.size());
    }
    if (slot.buffer && !slot.viewTried) {
        // Set before the attempt, so a view that cannot be made is asked for once and not at every
        // draw.
        slot.viewTried = true;
        using Format = platform::GpuDevice::TexelFormat;
        slot.view = device.newTexelView(slot.buffer, texelBits == 8    ? Format::UInt8
                                                     : texelBits == 16 ? Format::UInt16
                                                                       : Format::Float32);
    }
    return slot.buffer != nullptr;
}

bool VQMetalVolume::prepareIntensities(platform::GpuDevice& device) {
    // Widened before the multiplication, so the byte count of a large volume is worked out in
    // size_t.
    return prepare(device, rawData_->rawBytes(), static_cast<size_t>(rawData_->length()) * rawData_->bytesPerElement(),
                   bits(), intensity_);
}

void VQMetalVolume::bindArray(platform::GpuRenderEncoder& encoder, const GpuArray& array, bool words,
                              int bufferIndex, int unit) {
    // The view is dereferenced unchecked, so the caller must pass words as true whenever an array
    // has no view.
    if (words)
        encoder.setFragmentBuffer(*array.buffer, bufferIndex);
    else
        encoder.setFragmentTexture(*array.view, unit);
}

std::shared_ptr<platform::GpuPipeline> VQMetalVolume::volumePipeline(platform::GpuDevice& device,
                                                                     const Functions& functions) {
    return VQGLPipeline(device, functions.label, functions.vertex, functions.fragment,
                        platform::GpuBlending::SourceAlpha);
}

// Returns the number of vertices to draw. On 0, for no visible face or no pipeline, the encoder is
// untouched and the caller has to stop.
int VQMetalVolume::beginDraw(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                             const VQGLDrawingInformation& information, const Functions& functions, bool words) {
    const std::vector<float> vertices = proxyVertices(information);
    if (vertices.empty()) return 0;
    // The variants reading buffers carry the same name with an ending, as in
    // "fragmentShaderMaxProjection8Words".
    const std::string fragment = std::string(functions.fragment) + (words ? "Words" : "");
    const auto pipeline = volumePipeline(device, {functions.vertex, fragment.c_str(), functions.label});
    if (!pipeline) return 0;
    encoder.setRenderPipelineState(*pipeline);
    // Vertex buffers 0 and 1 are numbered apart from the fragment buffers the subclasses bind.
    encoder.setVertexBytes(vertices.data(), vertices.size() * sizeof(float), 0);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 1);
    return static_cast<int>(vertices.size() / 4);
}

PropertyList VQMetalVolume::colorNumbers(const VQColor& color) {
    const VQGLRGBA c = XRConvertToRGB(color);
    return PropertyList::array(
        {PropertyList::real(c[0]), PropertyList::real(c[1]), PropertyList::real(c[2]), PropertyList::real(c[3])});
}

// readOneChannel looks for these same keys, so a key renamed here has to be renamed there.
PropertyList VQMetalVolume::oneChannelDictionary(const char* type, VQDataFile& file, const std::string& baseName,
                                                 int32_t& counter, VQDataFileSavingCache* cache) const {
    PropertyList dict = PropertyList::dictionary(
        {{"Type", PropertyList::string(type)},
         {"Origin", VQGLTriple(origin_.x, origin_.y, origin_.z)},
         {"Grid", VQGLTriple(gridSize_.x, gridSize_.y, gridSize_.z)},
         {"Range", PropertyList::array({PropertyList::real(minR_), PropertyList::real(maxR_)})},
         {"Color", colorNumbers(color_)}});
    dict.set("points", VQGLStoreArrayByCounter(file, *rawData_, baseName, counter, cache, "_TC"));
    return dict;
}

std::optional<std::vector<double>> VQMetalVolume::numbers(const PropertyList& dict, const char* key, size_t count) {
    const PropertyList* list = dict.get(key);
    // A list of another length counts as malformed, so callers can index the result up to count
    // without a check.
    if (!list || !list->isArray() || list->size() != count) return std::nullopt;
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i) values.push_back(list->at(i)->asReal());
    return values;
}

std::optional<VQColor> VQMetalVolume::storedColor(const PropertyList& dict, const char* key) {
    // Four numbers, in the order colorNumbers writes them.
    const auto c = numbers(dict, key, 4);
    if (!c) return std::nullopt;
    return VQColor::calibratedRGB((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
}

std::optional<VQMetalVolume::Stored> VQMetalVolume::readOneChannel(const PropertyList& dict, VQDataFile& file) {
    const auto origin = numbers(dict, "Origin", 3), grid = numbers(dict, "Grid", 3), range = numbers(dict, "Range", 2);
    const auto color = storedColor(dict, "Color");
    const PropertyList* name = dict.get("points");
    // All keys are checked before the array is read, so a malformed dictionary costs no file
    // access.
    if (!origin || !grid || !color || !range || !name || !name->isString()) return std::nullopt;
    auto array = file.readNativeArray(name->asString());
    if (!array) return std::nullopt;
    auto f = [](double v) { return static_cast<float>(v); };
    // Origin and spacing are narrowed to float, while the range stays double.
    return Stored{std::move(array), {f((*origin)[0]), f((*origin)[1]), f((*origin)[2])},
                  {f((*grid)[0]), f((*grid)[1]), f((*grid)[2])}, (*range)[0], (*range)[1], *color};
}
