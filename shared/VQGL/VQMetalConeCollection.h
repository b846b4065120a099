#pragma once
// Any number of cones drawn with one instanced draw of the shared cone
// strip: start and end points, and per-cone or constant radii and colours,
// go to the GPU as instance buffers built on the first draw.
#include "shared/VQGL/VQGLSegmentCollection.h"

class VQMetalConeCollection : public VQGLSegmentCollection {
public:
    static constexpr int32_t kMaximumResolution = 2000;
    // None when the points are not 3 x N x 1 alike or a list does not fit
    // them; the resolution is brought into 3 ... 2000.
    static std::shared_ptr<VQMetalConeCollection> create(VQFloatArrayContainer::Ptr startPoints,
                                                         VQFloatArrayContainer::Ptr endPoints, const Radius& radius,
                                                         const Color& color, int32_t resolution);
    VQMetalConeCollection() = default;

    // The pipeline for what the collection has.
    const Pipeline& pipeline() const override;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override { return segmentBounds(false); }
    std::string debugDescription() const override { return "VQMetalConeCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    bool drawBottom_ = false;
};
