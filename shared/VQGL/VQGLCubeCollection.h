#pragma once
// Cubes centred at points (half an edge the radius) and axis-aligned boxes
// between two corners, drawn with one instanced draw of the shared cube.
#include "shared/VQGL/VQGLInstancedCollection.h"

class VQGLCubeCollection : public VQGLInstancedCollection {
public:
    // None unless the points are 3 x N x 1 and the lists fit them.
    static std::shared_ptr<VQGLCubeCollection> create(VQFloatArrayContainer::Ptr points, const Radius& radius,
                                                      const Color& color);
    VQGLCubeCollection() = default;

    int64_t count() const { return points_ ? points_->n() : 0; }
    // Refused with a radius list and for a value that is not positive and
    // finite; a new value recomputes the bounds.
    void changeRadius(double radius);
    // Refused while there is a colour list.
    void setColor(const std::optional<VQColor>& color);
    const Pipeline& pipeline() const override;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    // The cubes themselves: each centre widened by its radius.
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQGLCubeCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    VQFloatArrayContainer::Ptr points_;
    std::shared_ptr<platform::GpuBuffer> pointBuffer_;
};

class VQGLBoxCollection : public VQGLInstancedCollection {
public:
    // Bounds of 6 rows a box (one corner, then the opposite one); none
    // otherwise or when the colour list does not fit.
    static std::shared_ptr<VQGLBoxCollection> create(VQFloatArrayContainer::Ptr bounds, const Color& color);
    VQGLBoxCollection() = default;

    int64_t count() const { return bounds_ ? bounds_->n() : 0; }
    // Refused while there is a colour list.
    void setColor(const std::optional<VQColor>& color);
    const Pipeline& pipeline() const override;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQGLBoxCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    VQFloatArrayContainer::Ptr bounds_;
    std::shared_ptr<platform::GpuBuffer> boundsBuffer_;
};
