/*
 * Holds sphere centres with a radius and a colour, each either one constant or a list, and draws
 * them as instances of one strip. Objects come from create, which checks the input; createFromDict
 * reads the stored fields and goes through the same checks. The GPU buffers are made at the first
 * draw and kept, while the bounds are computed from the points and radii on the CPU.
 */
#include "shared/VQGL/VQGLSphereCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/VQGL/VQGLDrawSphere.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

std::shared_ptr<VQGLSphereCollection> VQGLSphereCollection::create(VQFloatArrayContainer::Ptr points,
                                                                   const Radius& radius, const Color& color,
                                                                   int32_t resolution) {
    if (!points || points->m() != 3 || points->o() != 1) return nullptr;
    auto collection = std::make_shared<VQGLSphereCollection>();
    // The count is taken before the move on the next line, which leaves the parameter empty; the
    // radius and colour are then checked against it.
    const int64_t n = points->n();
    collection->points_ = std::move(points);
    if (!collection->takeRadius(radius, n) || !collection->takeColor(color, n)) return nullptr;
    collection->resolution_ = resolution;
    return collection;
}

void VQGLSphereCollection::changeRadius(double radius) {
    // An unchanged radius returns early too, so the known bounds are kept. The point buffer and
    // the strip do not contain the radius and stay valid after a change.
    if (radius_ || !std::isfinite(radius) || !(radius > 0) || radius == constantRadius_) return;
    constantRadius_ = radius;
    forgetBoundingBox();
}

const VQGLInstancedCollection::Pipeline& VQGLSphereCollection::pipeline() const {
    // Static, so the table is built on the first call and shared by all collections. Colour list
    // rows come before constant colour rows, and within each pair the radius list comes first.
    static const PipelineTable table{
        {"Vary color vary radius spheres pipeline", "vertexShaderPointSphereVaryColorVaryRadius",
         "fragmentShaderColoredSingleSided"},
        {"Vary color constant radius spheres pipeline", "vertexShaderPointSphereVaryColorConstantRadius",
         "fragmentShaderColoredSingleSided"},
        {"Constant color vary radius spheres pipeline", "vertexShaderPointSphereNoColorVaryRadius",
         "fragmentShaderSingleSided"},
        {"Constant color and radius spheres pipeline", "vertexShaderPointSphereNoColorConstantRadius",
         "fragmentShaderSingleSided"},
    };
    return pipelineFrom(table);
}

std::vector<float> VQGLSphereCollection::pointBytes() const { return VQGLPaddedTriples(points_.get(), 0); }

void VQGLSphereCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                           const VQGLDrawingInformation& information) {
    const int64_t n = count();
    if (n == 0) return;
    // A buffer that could not be made stays null, so the next draw tries again.
    if (!pointBuffer_) {
        const std::vector<float> bytes = pointBytes();
        pointBuffer_ = device.newBuffer(bytes.data(), bytes.size() * 4);
    }
    if (!triangleStrip_) {
        // The cap applies to the strip alone: a resolution of 5000 draws with 1000 but is still
        // stored as 5000.
        const auto strip = VQGLDrawSphere::triangleStripForDivisionMetal(std::min(resolution_, kMaximumDrawnResolution));
        triangleStrip_ = device.newBuffer(strip->constFloatPointer(), static_cast<size_t>(strip->length()) * 4);
    }
    if (!pointBuffer_ || !triangleStrip_) return;
    // A strip vertex is four floats, 16 bytes, so a strip buffer of 480 bytes gives 30 vertices.
    drawInstances(device, encoder, information, *pointBuffer_, {triangleStrip_.get()}, Order::ColorThenRadius,
                  static_cast<int>(triangleStrip_->length() / 16), n, true);
}

VQBoundingBox3D VQGLSphereCollection::computeBoundingBox() {
    const int64_t n = count();
    if (!points_ || points_->m() != 3 || n == 0) return VQBoundingBox3DCreateEmpty();
    // Starting from inverted infinities lets the first point set both ends of each axis.
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    const float* p = points_->constFloatPointer();
    for (int64_t i = 0; i < n; ++i) {
        // With one radius for all the points' extremes are widened once below.
        const float r = radius_ ? radius_->constFloatPointer()[i] : 0;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[3 * i + axis] - r);
            high[axis] = std::max(high[axis], p[3 * i + axis] + r);
        }
    }
    // A radius list has already been applied point by point, so nothing more is added here. With a
    // constant radius of 0.5 and points at x = 1 and x = 4, the loop gives 1 to 4 and this step
    // 0.5 to 4.5.
    const double r = radius_ ? 0 : constantRadius_;
    // Rounds to float and back, so the bounds are values a float can hold although the constant
    // radius is a double.
    auto widened = [](double v) { return double(static_cast<float>(v)); };
    return VQBoundingBox3DCreate(widened(low[0] - r), widened(high[0] + r), widened(low[1] - r), widened(high[1] + r),
                                 widened(low[2] - r), widened(high[2] + r));
}

std::optional<PropertyList> VQGLSphereCollection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                  int32_t& counter, VQDataFileSavingCache* cache) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Sphere Collection")}});
    // The points are named by checksum; the counter moves on all the same,
    // so the names of the lists stay those earlier files hold.
    dict.set("points", VQGLStoreArrayOnce(file, *points_));
    // With a counter of 4 on entry, the number 4 is skipped and the first list stored by counter
    // gets 5.
    ++counter;
    const Store store = [&](const VQArrayContainer& array) {
        return VQGLStoreArrayByCounter(file, array, baseName, counter, cache);
    };
    storeRadiusAndColor(dict, store);
    dict.set("resolution", PropertyList::integer(resolution_));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLSphereCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    // A radius that cannot be read becomes 0, and the resolution is accepted over the full int32
    // range because the cap is applied when drawing. The result is null when create refuses the
    // points or lists.
    return create(readArray(dict, "points", file), readRadius(dict, file).value_or(Radius(0.0)), readColor(dict, file),
                  readResolution(dict, INT32_MIN, INT32_MAX));
}
