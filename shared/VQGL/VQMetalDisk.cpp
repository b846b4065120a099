/*
 * Draws flat disks, either one at a time with a fineness that follows the view, or many at once by
 * instancing with a fixed resolution. Both ways share the strip buffers of diskBufferFor, a unit
 * disk in the xy plane that the shaders move into place. The factories check the input and are
 * also the way back from a data file, so stored disks pass the same tests. Instance buffers are
 * built on the first draw and then kept.
 */
#include "shared/VQGL/VQMetalDisk.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"
#include "shared/VQGL/VQGLStripCache.h"

using platform::PropertyList;

// Returns null when one of the seven numbers is infinite or NaN. The normal is brought to length
// 1: (0, 3, 4) has length 5 and is kept as (0, 0.6, 0.8). The sign of the radius is not tested,
// which is why the bounds take its absolute value.
std::shared_ptr<VQMetalDisk> VQMetalDisk::create(_Point3D start, _Vector3D normal, double radius) {
    const double numbers[7] = {start.x, start.y, start.z, normal.x, normal.y, normal.z, radius};
    if (!std::all_of(numbers, numbers + 7, [](double v) { return std::isfinite(v); })) return nullptr;
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // A normal of length 0 gives the disk no plane.
    if (!(length > 0)) return nullptr;
    return std::make_shared<VQMetalDisk>(start, _Vector3D{normal.x / length, normal.y / length, normal.z / length},
                                         radius);
}

// Builds a strip that goes back and forth between rim and centre. For n = 4 it has 10 vertices, or
// 40 floats: the rim points (1, 0), (0, 1), (-1, 0) and (0, -1), each followed by the centre, and
// then the first pair again. Fewer than 3 divisions are raised to 3, since two rim points enclose
// no area.
std::vector<float> VQMetalDisk::diskStrip(int32_t n) {
    n = std::max(n, 3);
    // The zero fill already supplies the centre vertices and the last two floats of each rim
    // vertex, so the loop writes only x and y of the rim.
    std::vector<float> strip(static_cast<size_t>(2 * n + 2) * 4, 0.0f);
    const float step = static_cast<float>(2 * M_PI / n);
    for (int32_t i = 0; i < n; ++i) {
        const float angle = static_cast<float>(i) * step;
        // A rim vertex and its centre vertex take 8 floats together, so division 1 starts at float
        // 8.
        strip[static_cast<size_t>(8 * i)] = std::cos(angle);
        strip[static_cast<size_t>(8 * i + 1)] = std::sin(angle);
    }
    // Copying the first pair closes the circle exactly; computing the angle of a full turn could
    // miss the start by a rounding error and leave a gap.
    std::copy(strip.begin(), strip.begin() + 8, strip.end() - 8);
    return strip;
}

// The static cache is shared by single disks and collections, so disks of the same division count
// use one buffer and the strip is computed only when the cache asks for it.
std::shared_ptr<platform::GpuBuffer> VQMetalDisk::diskBufferFor(int32_t n, platform::GpuDevice& device) {
    static VQGLStripCache<std::shared_ptr<platform::GpuBuffer>> cache;
    return cache.get(n, [&] {
        const std::vector<float> strip = diskStrip(n);
        return device.newBuffer(strip.data(), strip.size() * sizeof(float));
    });
}

int32_t VQMetalDisk::divisionCount(const VQGLDrawingInformation& information) const {
    // Measures the diameter as seen from the current view, so the count is worked out anew for
    // each draw and can change as the view moves.
    return VQGLDivisionForSize(VQGLApparentSize(information, start_, 2 * radius_), kVQGLDefaultDivision);
}

void VQMetalDisk::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                  const VQGLDrawingInformation& information) {
    const auto strip = diskBufferFor(divisionCount(information), device);
    const auto pipeline = VQGLPipeline(device, "Disk pipeline", "vertexShaderDisk", "fragmentShaderSingleSided");
    // Both are needed, and testing them here means that nothing is encoded for a disk that cannot
    // be drawn.
    if (!strip || !pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*strip, 0);
    const float normal[4] = {normal_.x, normal_.y, normal_.z, 0};
    encoder.setVertexBytes(normal, sizeof normal, 1);
    encoder.setCullMode(platform::GpuCullMode::None);
    // The placement is defined by two points and a radius. A disk has only a centre and a
    // direction, so the second point is set one unit along the normal, which relies on the normal
    // having length 1.
    const _Point3D tip{start_.x + normal_.x, start_.y + normal_.y, start_.z + normal_.z};
    const VQGLSolidPlacement placement = VQGLSolidPlacementBetween(start_, tip, radius_);
    encoder.setVertexBytes(placement.model.data(), sizeof placement.model, 2);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 3);
    setCameraInformation(encoder, information, 0);
    VQGLSendDrawColor(encoder, color_, information);
    // A vertex takes 16 bytes: the strip for 4 divisions has 160 bytes and draws 10 vertices.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip->length() / 16));
    encoder.setCullMode(platform::GpuCullMode::None);
}

// Uses a cube around the centre, which holds the disk however it is tilted but is not tight. A
// disk of radius 2 at the origin gets -2 to 2 on all three axes, even when it lies flat in one
// plane.
VQBoundingBox3D VQMetalDisk::computeBoundingBox() {
    const double r = std::abs(radius_);
    return VQBoundingBox3DCreate(start_.x - r, start_.x + r, start_.y - r, start_.y + r, start_.z - r, start_.z + r);
}

std::optional<PropertyList> VQMetalDisk::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                         VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Disk")},
                                                  {"r", PropertyList::real(radius_)},
                                                  {"Start", VQGLTriple(start_.x, start_.y, start_.z)},
                                                  {"Normal", VQGLTriple(normal_.x, normal_.y, normal_.z)}});
    // A negative red value means that the disk has no colour of its own; the entry is then left
    // out, and the reader leaves the colour unset.
    if (color_[0] >= 0) dict.set("Cl", VQGLTriple(color_[0], color_[1], color_[2]));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQMetalDisk::createFromDict(const PropertyList& dict, VQDataFile&) {
    const auto s = VQGLReadTriple(dict, "Start"), n = VQGLReadTriple(dict, "Normal");
    // A disk without a readable centre or normal cannot be placed, so there is no default for
    // either.
    if (!s || !n) return nullptr;
    // Going through create brings the stored normal to length 1 again and refuses values that are
    // not finite, even if the file was changed in between.
    auto disk = create({static_cast<float>((*s)[0]), static_cast<float>((*s)[1]), static_cast<float>((*s)[2])},
                       {static_cast<float>((*n)[0]), static_cast<float>((*n)[1]), static_cast<float>((*n)[2])},
                       VQGLReadNumber(dict, "r"));
    if (!disk) return nullptr;
    // The colour is optional, so its absence does not reject the disk.
    if (const auto c = VQGLReadTriple(dict, "Cl"))
        disk->setRed(static_cast<float>((*c)[0]), static_cast<float>((*c)[1]), static_cast<float>((*c)[2]));
    return disk;
}

std::shared_ptr<VQMetalDiskCollection> VQMetalDiskCollection::create(VQFloatArrayContainer::Ptr centers,
                                                                     VQFloatArrayContainer::Ptr normals,
                                                                     const Radius& radius, const Color& color,
                                                                     int32_t resolution) {
    auto pointList = [](const VQFloatArrayContainer::Ptr& p) { return p && p->m() == 3 && p->o() == 1; };
    // Both lists must be 3 x N x 1. With that shape settled, equal lengths mean one normal for
    // every centre.
    if (!pointList(centers) || !pointList(normals) || normals->length() != centers->length()) return nullptr;
    auto collection = std::make_shared<VQMetalDiskCollection>();
    // Taken before the move below, after which centers must no longer be read.
    const int64_t n = centers->n();
    collection->centers_ = std::move(centers);
    collection->normals_ = std::move(normals);
    // Lists of radii or colours are taken with n, the number of disks; if either is refused, the
    // collection is dropped.
    if (!collection->takeRadius(radius, n) || !collection->takeColor(color, n)) return nullptr;
    // Limited at creation, as for the cones: 0 becomes 3 and 9000 becomes the maximum.
    collection->resolution_ = std::clamp(resolution, 3, kMaximumResolution);
    return collection;
}

const VQGLInstancedCollection::Pipeline& VQMetalDiskCollection::pipeline() const {
    // The rows follow the same order as for cones and cylinders, because the same pipelineFrom
    // picks from all three tables: colour and radius, colour only, radius only, neither.
    static const PipelineTable table{
        {"Vary color vary radius disk pipeline", "vertexShaderDiskSegmentVaryColorVaryRadius",
         "fragmentShaderColoredSingleSided"},
        {"Vary color constant radius disk pipeline", "vertexShaderDiskSegmentVaryColorConstantRadius",
         "fragmentShaderColoredSingleSided"},
        {"Constant color vary radius disk pipeline", "vertexShaderDiskSegmentNoColorVaryRadius",
         "fragmentShaderSingleSided"},
        {"Constant color and radius disk pipeline", "vertexShaderDiskSegmentNoColorConstantRadius",
         "fragmentShaderSingleSided"},
    };
    return pipelineFrom(table);
}

// Gives each disk 16 floats, so the values of disk 2 start at float 32. The rotation is taken from
// the origin towards the disk's normal, and the normals are passed on as stored, without being
// brought to length 1 here. The centres travel in a buffer of their own.
std::vector<float> VQMetalDiskCollection::transformBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(16 * n), 0.0f);
    for (int64_t i = 0; i < n; ++i) {
        const float* normal = normals_->constFloatPointer() + 3 * i;
        VQGLRotationBetween({0, 0, 0}, {normal[0], normal[1], normal[2]}, bytes.data() + 16 * i);
    }
    return bytes;
}

void VQMetalDiskCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                            const VQGLDrawingInformation& information) {
    const int64_t n = count();
    if (n == 0) return;
    auto upload = [&](const std::vector<float>& floats) { return device.newBuffer(floats.data(), floats.size() * 4); };
    // The two uploads happen together, so the first buffer stands for both. Later draws reuse
    // them, and a change made to the arrays after the first draw would not reach the GPU.
    if (!transformBuffer_) {
        transformBuffer_ = upload(transformBytes());
        centerPointBuffer_ = upload(VQGLPaddedTriples(centers_.get(), 0));
    }
    const auto strip = VQMetalDisk::diskBufferFor(resolution_, device);
    const Pipeline& functions = pipeline();
    const auto state = VQGLPipeline(device, functions.label, functions.vertex, functions.fragment);
    // All buffers and the pipeline are checked together before the first encoder call, because the
    // bindings below dereference them.
    if (!transformBuffer_ || !centerPointBuffer_ || !uploadLists(device) || !strip || !state) return;
    encoder.setRenderPipelineState(*state);
    // Without culling a disk can be seen from either side, whichever way its normal points.
    encoder.setCullMode(platform::GpuCullMode::None);
    encoder.setVertexBuffer(*strip, 0);
    encoder.setVertexBuffer(*transformBuffer_, 1);
    encoder.setVertexBuffer(*centerPointBuffer_, 2);
    bindRadius(encoder, 3);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 4);
    // The disk functions expect colours in slot 5. Without a colour list the slot stays unbound
    // and one colour is sent instead.
    if (colors_) encoder.setVertexBuffer(*colorBuffer_, 5);
    setCameraInformation(encoder, information, 0);
    if (!colors_) bindConstantColor(encoder, information);
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip->length() / 16),
                           static_cast<int>(n));
    encoder.setCullMode(platform::GpuCullMode::None);
}

// Joins one cube per disk, with the same loose fit as for a single disk. Disks at x = 1 with
// radius 2 and at x = 5 with radius 1 together span x from -1 to 6.
VQBoundingBox3D VQMetalDiskCollection::computeBoundingBox() {
    const int64_t n = count();
    // Without this return an empty collection would hand out limits that are still turned inside
    // out, from plus to minus infinity.
    if (n == 0) return VQBoundingBox3DCreateEmpty();
    double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    const float* c = centers_->constFloatPointer();
    for (int64_t i = 0; i < n; ++i) {
        // A negative radius would otherwise swap the two sides and shrink the box.
        const double r = std::abs(radiusOf(i));
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], c[3 * i + axis] - r);
            high[axis] = std::max(high[axis], c[3 * i + axis] + r);
        }
    }
    return VQBoundingBox3DCreate(low[0], high[0], low[1], high[1], low[2], high[2]);
}

std::optional<PropertyList> VQMetalDiskCollection::writeToDataFile(VQDataFile& file, const std::string&, int32_t&,
                                                                   VQDataFileSavingCache*) {
    // The same store function serves the points here and the lists of radii and colours in
    // storeRadiusAndColor, so all arrays are written in one way.
    const Store store = [&](const VQArrayContainer& array) { return VQGLStoreArrayOnce(file, array); };
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Disk Collection")},
                                                  {"centers", store(*centers_)},
                                                  {"normals", store(*normals_)}});
    storeRadiusAndColor(dict, store);
    // This is the limited value, so a collection made with 9000 is stored with the maximum.
    dict.set("resolution", PropertyList::integer(resolution_));
    return dict;
}

// Arrays that are missing or do not fit make create return null, while a missing radius is read as
// 0. A stored resolution of 0 to 2 is accepted here and raised to 3 by create.
std::shared_ptr<VQGLDrawObject> VQMetalDiskCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    return create(readArray(dict, "centers", file), readArray(dict, "normals", file),
                  readRadius(dict, file).value_or(Radius(0.0)), readColor(dict, file),
                  readResolution(dict, 0, kMaximumResolution));
}
