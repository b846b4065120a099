#pragma once
// Any number of open cylinders drawn with one instanced draw of the shared
// wall strip of the collection's resolution.
#include "shared/VQGL/VQGLSegmentCollection.h"

class VQMetalCylinderCollection : public VQGLSegmentCollection {
public:
    // The resolution is stored as given; drawing uses it within 2 ... 2000.
    static constexpr int32_t kMaximumDrawnResolution = 2000;
    // None when the points are not 3 x N x 1 alike or a list does not fit.
    static std::shared_ptr<VQMetalCylinderCollection> create(VQFloatArrayContainer::Ptr startPoints,
                                                             VQFloatArrayContainer::Ptr endPoints,
                                                             const Radius& radius, const Color& color,
                                                             int32_t resolution);
    VQMetalCylinderCollection() = default;

    // Refused with a radius list, and for a value that is not positive and
    // finite; a new value recomputes the bounds.
    void changeRadius(double radius);
    const Pipeline& pipeline() const override;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override { return segmentBounds(true); }
    std::string debugDescription() const override { return "VQMetalCylinderCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);
};
