#pragma once
// The instanced solids that run from a start point to an end point (cones
// and cylinders): per instance a rotation whose third column is the
// direction, the start point and the length, built on the first draw.
#include "shared/VQGL/VQGLInstancedCollection.h"

class VQGLSegmentCollection : public VQGLInstancedCollection {
public:
    int64_t count() const { return startPoints_ ? startPoints_->n() : 0; }
    int32_t resolution() const { return resolution_; }
    const VQFloatArrayContainer::Ptr& startPoints() const { return startPoints_; }
    const VQFloatArrayContainer::Ptr& endPoints() const { return endPoints_; }

    // Rotations (16 floats each, column after column, no translation or
    // scale), start points (x, y, z, 0) and lengths. An instance whose ends
    // coincide gets the identity and length 0.
    std::vector<float> transformBytes() const;
    std::vector<float> centerPointBytes() const;
    std::vector<float> lengthBytes() const;

protected:
    // False unless both point lists are 3 x N x 1 of one size and the
    // radius and colour fit them.
    bool takeSegments(VQFloatArrayContainer::Ptr startPoints, VQFloatArrayContainer::Ptr endPoints,
                      const Radius& radius, const Color& color);
    // The segment, radius and colour buffers, once; false when one is missing.
    bool uploadSegments(platform::GpuDevice& device);
    // Each start point widened by its radius, and each end point, widened
    // too when `widenEnds`; the empty box without instances.
    VQBoundingBox3D segmentBounds(bool widenEnds) const;
    // "starts", "ends", the radius and colour entries, all named by checksum.
    void storeSegments(platform::PropertyList& dict, VQDataFile& file) const;

    VQFloatArrayContainer::Ptr startPoints_, endPoints_;
    int32_t resolution_ = 3;
    std::shared_ptr<platform::GpuBuffer> transformBuffer_, centerPointBuffer_, lengthBuffer_;
};
