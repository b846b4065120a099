/*
 * Turns paired start and end points into the per-instance data the cone and cylinder shaders read,
 * and into bounds and stored entries. takeSegments fills the two point lists that the other
 * methods read; uploadSegments then builds rotations, start points and lengths from them on its
 * first call and keeps the buffers. Instance i is point i of both lists, so the three buffers must
 * keep that order.
 */
#include "shared/VQGL/VQGLSegmentCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuDevice.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

namespace {
// An empty list (n = 0) passes; a null pointer does not. The 3 x N x 1 shape is what lets pointAt
// step three floats a point.
bool pointList(const VQFloatArrayContainer::Ptr& points) { return points && points->m() == 3 && points->o() == 1; }

_Point3D pointAt(const VQFloatArrayContainer& points, int64_t i) {
    const float* p = points.constFloatPointer() + 3 * i;
    return {p[0], p[1], p[2]};
}
}  // namespace

bool VQGLSegmentCollection::takeSegments(VQFloatArrayContainer::Ptr startPoints, VQFloatArrayContainer::Ptr endPoints,
                                         const Radius& radius, const Color& color) {
    if (!pointList(startPoints) || !pointList(endPoints) || endPoints->n() != startPoints->n()) return false;
    // Read before the moves below, which give the list away.
    const int64_t n = startPoints->n();
    startPoints_ = std::move(startPoints);
    endPoints_ = std::move(endPoints);
    return takeRadius(radius, n) && takeColor(color, n);
}

std::vector<float> VQGLSegmentCollection::transformBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(16 * n), 0.0f);
    for (int64_t i = 0; i < n; ++i)
        VQGLRotationBetween(pointAt(*startPoints_, i), pointAt(*endPoints_, i), bytes.data() + 16 * i);
    return bytes;
}

std::vector<float> VQGLSegmentCollection::centerPointBytes() const {
    // The 0 fills a fourth float, because the shaders read the start points as an array of vec4,
    // 16 bytes apart.
    return VQGLPaddedTriples(startPoints_.get(), 0);
}

std::vector<float> VQGLSegmentCollection::lengthBytes() const {
    const int64_t n = count();
    std::vector<float> bytes(static_cast<size_t>(n), 0.0f);
    for (int64_t i = 0; i < n; ++i) {
        const _Point3D s = pointAt(*startPoints_, i), e = pointAt(*endPoints_, i);
        const float dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
        bytes[static_cast<size_t>(i)] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return bytes;
}

bool VQGLSegmentCollection::uploadSegments(platform::GpuDevice& device) {
    auto upload = [&](const std::vector<float>& floats) { return device.newBuffer(floats.data(), floats.size() * 4); };
    // The rotation buffer stands for all three: once it exists, none of them is built again.
    if (!transformBuffer_) {
        transformBuffer_ = upload(transformBytes());
        centerPointBuffer_ = upload(centerPointBytes());
        lengthBuffer_ = upload(lengthBytes());
    }
    return transformBuffer_ && centerPointBuffer_ && lengthBuffer_ && uploadLists(device);
}

VQBoundingBox3D VQGLSegmentCollection::segmentBounds(bool widenEnds) const {
    const int64_t n = count();
    // No instances give no bounds, rather than infinite ones.
    if (!startPoints_ || !endPoints_ || n == 0) return VQBoundingBox3DCreateEmpty();
    double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int64_t i = 0; i < n; ++i) {
        // With start x = 1, end x = 4 and radius 0.5, x runs from 0.5 to 4, or to 4.5 when the
        // ends are widened. The radius is added on each axis whatever the direction, so the box
        // may be larger than a slanted solid needs.
        const double r = radiusOf(i), e = widenEnds ? r : 0;
        const float* s = startPoints_->constFloatPointer() + 3 * i;
        const float* t = endPoints_->constFloatPointer() + 3 * i;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min({low[axis], s[axis] - r, s[axis] + r, t[axis] - e, t[axis] + e});
            high[axis] = std::max({high[axis], s[axis] - r, s[axis] + r, t[axis] - e, t[axis] + e});
        }
    }
    return VQBoundingBox3DCreate(low[0], high[0], low[1], high[1], low[2], high[2]);
}

void VQGLSegmentCollection::storeSegments(platform::PropertyList& dict, VQDataFile& file) const {
    dict.set("starts", VQGLStoreArrayOnce(file, *startPoints_));
    dict.set("ends", VQGLStoreArrayOnce(file, *endPoints_));
    const Store store = [&](const VQArrayContainer& array) { return VQGLStoreArrayOnce(file, array); };
    storeRadiusAndColor(dict, store);
}
