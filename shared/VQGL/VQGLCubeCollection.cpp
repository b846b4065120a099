/*
 * Draws many cubes or boxes as instances of one shared cube mesh. For both classes, create checks
 * the main array and lets the base class take the colour, and for cubes the radius, as a constant
 * or a list. Which lists are present then decides the pipeline. The first draw uploads the main
 * array and keeps the buffer, which works because that array is set only in create. Bounds are
 * computed from the same arrays on the CPU.
 */
#include "shared/VQGL/VQGLCubeCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

namespace {
std::shared_ptr<platform::GpuBuffer> upload(platform::GpuDevice& device, const std::vector<float>& floats) {
    return device.newBuffer(floats.data(), floats.size() * sizeof(float));
}

// The extremes of each coordinate over the consecutive triples, each
// widened by the radius its triple's instance has.
VQBoundingBox3D boundsOfTriples(const VQFloatArrayContainer& array, const std::function<double(int64_t)>& radius) {
    // Whole division: one or two floats left over at the end are ignored.
    const int64_t triples = array.length() / 3;
    if (triples == 0) return VQBoundingBox3DCreateEmpty();
    // Starting from reversed infinities lets the first triple set both ends. A NaN coordinate is
    // skipped, because min and max return their first argument when the comparison fails; swapping
    // the arguments would let NaN through.
    double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    const float* p = array.constFloatPointer();
    for (int64_t i = 0; i < triples; ++i) {
        const double r = radius(i);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[3 * i + axis] - r);
            high[axis] = std::max(high[axis], p[3 * i + axis] + r);
        }
    }
    return VQBoundingBox3DCreate(low[0], high[0], low[1], high[1], low[2], high[2]);
}
}  // namespace

std::shared_ptr<VQGLCubeCollection> VQGLCubeCollection::create(VQFloatArrayContainer::Ptr points, const Radius& radius,
                                                               const Color& color) {
    if (!points || points->m() != 3 || points->o() != 1) return nullptr;
    auto collection = std::make_shared<VQGLCubeCollection>();
    // Read before the move below, which leaves points empty.
    const int64_t n = points->n();
    collection->points_ = std::move(points);
    // A list that does not fit discards the whole collection, so no half-filled one reaches the
    // caller.
    if (!collection->takeRadius(radius, n) || !collection->takeColor(color, n)) return nullptr;
    return collection;
}

// Refusal is silent. An equal value returns early to spare the bounds. A real change must drop
// them, since they include the radius, whereas the point buffer holds only centres and stays
// valid.
void VQGLCubeCollection::changeRadius(double radius) {
    if (radius_ || !std::isfinite(radius) || !(radius > 0) || radius == constantRadius_) return;
    constantRadius_ = radius;
    forgetBoundingBox();
}

// Passing no value clears the constant colour. Bounds and the point buffer do not depend on it and
// are left alone.
void VQGLCubeCollection::setColor(const std::optional<VQColor>& color) {
    if (!colors_) constantColor_ = color;
}

// The rows go from both lists, through colour list only and radius list only, to neither; this
// order is what pipelineFrom picks by, so rows must not be rearranged. The static table is built
// once and shared, which keeps the returned reference valid.
const VQGLInstancedCollection::Pipeline& VQGLCubeCollection::pipeline() const {
    static const PipelineTable table{
        {"Vary color vary radius box pipeline", "vertexShaderPointCubeVaryColorVaryRadius",
         "fragmentShaderColoredSingleSided"},
        {"Vary color constant radius sphere pipeline", "vertexShaderPointCubeVaryColorConstantRadius",
         "fragmentShaderColoredSingleSided"},
        {"Constant color vary radius box pipeline", "vertexShaderPointCubeNoColorVaryRadius",
         "fragmentShaderSingleSided"},
        {"Constant color and radius box pipeline", "vertexShaderPointCubeNoColorConstantRadius",
         "fragmentShaderSingleSided"},
    };
    return pipelineFrom(table);
}

void VQGLCubeCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                         const VQGLDrawingInformation& information) {
    const int64_t n = count();
    // Also covers a default-constructed collection, whose points are null.
    if (n == 0) return;
    // Uploaded once. If that gives no buffer the member stays empty, this draw is skipped and the
    // next one tries again.
    if (!pointBuffer_) pointBuffer_ = upload(device, VQGLPaddedTriples(points_.get(), 0));
    const auto vertices = VQGLDrawBox::sharedVerticesCentered(device), normals = VQGLDrawBox::sharedNormals(device);
    if (!pointBuffer_ || !vertices || !normals) return;
    drawInstances(device, encoder, information, *pointBuffer_, {vertices.get(), normals.get()}, Order::RadiusThenColor,
                  36, n, false);
}

// The cubes are axis-aligned, so widening by the radius is exact: a centre at (1,2,3) with radius
// 0.5 spans 0.5 to 1.5, 1.5 to 2.5 and 2.5 to 3.5.
VQBoundingBox3D VQGLCubeCollection::computeBoundingBox() {
    if (!points_ || points_->m() != 3) return VQBoundingBox3DCreateEmpty();
    return boundsOfTriples(*points_, [this](int64_t i) { return std::abs(radiusOf(i)); });
}

std::optional<PropertyList> VQGLCubeCollection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                int32_t& counter, VQDataFileSavingCache* cache) {
    // The points and the base class's lists go through this one function, so they share the
    // caller's counter and cache. The collection must come from create, because the points are
    // dereferenced.
    const Store store = [&](const VQArrayContainer& array) {
        return VQGLStoreArrayByCounter(file, array, baseName, counter, cache);
    };
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Cube Collection")}});
    dict.set("points", store(*points_));
    storeRadiusAndColor(dict, store);
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLCubeCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    // Without a stored radius the constant 0 is passed on. Missing points make create return null.
    return create(readArray(dict, "points", file), readRadius(dict, file).value_or(Radius(0.0)), readColor(dict, file));
}

std::shared_ptr<VQGLBoxCollection> VQGLBoxCollection::create(VQFloatArrayContainer::Ptr bounds, const Color& color) {
    if (!bounds || bounds->m() != 6) return nullptr;
    auto collection = std::make_shared<VQGLBoxCollection>();
    const int64_t n = bounds->n();
    collection->bounds_ = std::move(bounds);
    if (!collection->takeColor(color, n)) return nullptr;
    return collection;
}

void VQGLBoxCollection::setColor(const std::optional<VQColor>& color) {
    if (!colors_) constantColor_ = color;
}

// Boxes carry their size in their corners, so only the colour list matters and two pipelines
// suffice.
const VQGLInstancedCollection::Pipeline& VQGLBoxCollection::pipeline() const {
    static const Pipeline vary{"Vary color box pipeline", "vertexShaderBoxCubeVaryColor",
                               "fragmentShaderColoredSingleSided"};
    static const Pipeline constant{"Constant color box pipeline", "vertexShaderPointBoxNoColor",
                                   "fragmentShaderSingleSided"};
    return colors_ ? vary : constant;
}

void VQGLBoxCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                        const VQGLDrawingInformation& information) {
    const int64_t n = count();
    if (n == 0) return;
    // Each box supplies two consecutive triples, its corners: box 1 owns triples 2 and 3. As with
    // the cubes, the buffer is made on the first draw and reused.
    if (!boundsBuffer_) boundsBuffer_ = upload(device, VQGLPaddedTriples(bounds_.get(), 0));
    const auto vertices = VQGLDrawBox::sharedVerticesCentered(device), normals = VQGLDrawBox::sharedNormals(device);
    if (!boundsBuffer_ || !vertices || !normals) return;
    drawInstances(device, encoder, information, *boundsBuffer_, {vertices.get(), normals.get()}, Order::NoRadius, 36, n,
                  false);
}

// Corners count as plain points with no margin, so their order does not matter: (2,0,4) and
// (0,3,0) give 0 to 2, 0 to 3 and 0 to 4.
VQBoundingBox3D VQGLBoxCollection::computeBoundingBox() {
    if (!bounds_ || bounds_->length() % 3 != 0) return VQBoundingBox3DCreateEmpty();
    return boundsOfTriples(*bounds_, [](int64_t) { return 0.0; });
}

std::optional<PropertyList> VQGLBoxCollection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                               int32_t& counter, VQDataFileSavingCache* cache) {
    const Store store = [&](const VQArrayContainer& array) {
        return VQGLStoreArrayByCounter(file, array, baseName, counter, cache);
    };
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Box Collection")}});
    dict.set("bounds", store(*bounds_));
    storeColor(dict, store);
    return dict;
}

// No radius is looked up; missing bounds or an unfitting colour list give null.
std::shared_ptr<VQGLDrawObject> VQGLBoxCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    return create(readArray(dict, "bounds", file), readColor(dict, file));
}
