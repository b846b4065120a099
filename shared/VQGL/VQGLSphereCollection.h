#pragma once
// Any number of spheres centred at points, drawn with one instanced draw of
// a unit-sphere strip of the collection's resolution, kept by the object.
#include "shared/VQGL/VQGLInstancedCollection.h"

class VQGLSphereCollection : public VQGLInstancedCollection {
public:
    // The resolution is stored as given; the strip is built for it within
    // 1 ... 1000 (below 3 the sphere's default strip).
    static constexpr int32_t kMaximumDrawnResolution = 1000;
    // None unless the points are 3 x N x 1 and the lists fit them.
    static std::shared_ptr<VQGLSphereCollection> create(VQFloatArrayContainer::Ptr points, const Radius& radius,
                                                        const Color& color, int32_t resolution);
    VQGLSphereCollection() = default;

    int64_t count() const { return points_ ? points_->n() : 0; }
    int32_t resolution() const { return resolution_; }
    // Refused with a radius list, and for a value that is not positive and
    // finite; a new value recomputes the bounds.
    void changeRadius(double radius);
    // The constant colour (a colour list still wins).
    void setColor(const std::optional<VQColor>& color) { constantColor_ = color; }
    const Pipeline& pipeline() const override;
    // (x, y, z, 0) per point.
    std::vector<float> pointBytes() const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQGLSphereCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    VQFloatArrayContainer::Ptr points_;
    int32_t resolution_ = 0;
    std::shared_ptr<platform::GpuBuffer> pointBuffer_, triangleStrip_;
};
