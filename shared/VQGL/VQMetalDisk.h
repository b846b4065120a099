#pragma once
// Flat round disks: one disk whose rim follows its size on screen, and a
// collection of many drawn in one instanced draw. Both draw the unit-disk
// fan made and kept by diskBufferFor.
#include <array>
#include <memory>
#include <vector>

#include "shared/VQGL/VQGLInstancedCollection.h"

class VQMetalDisk : public VQGLDrawObject {
public:
    // None for a non-finite number or a normal of length 0.
    static std::shared_ptr<VQMetalDisk> create(_Point3D start, _Vector3D normal, double radius);
    VQMetalDisk(_Point3D start, _Vector3D normal, double radius) : start_(start), normal_(normal), radius_(radius) {}

    void setRed(float red, float green, float blue) { color_ = {red, green, blue}; }
    // Red -1: no colour of its own.
    const std::array<float, 3>& color() const { return color_; }
    _Point3D start() const { return start_; }
    _Vector3D normal() const { return normal_; }
    double radius() const { return radius_; }

    // The unit disk fanned around the origin in z = 0 for n rim segments:
    // 2n + 2 vertices, rim and centre in turn, closed by the first two.
    static std::vector<float> diskStrip(int32_t n);
    // Kept for the process for counts up to 99, built for the caller above.
    static std::shared_ptr<platform::GpuBuffer> diskBufferFor(int32_t n, platform::GpuDevice& device);
    // 7 to 99 by the size on screen; 15 when the size gives no count.
    int32_t divisionCount(const VQGLDrawingInformation& information) const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    // The box of the sphere around the disk.
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQMetalDisk"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    _Point3D start_;
    _Vector3D normal_;
    double radius_;
    std::array<float, 3> color_{-1, 0, 0};
};

class VQMetalDiskCollection : public VQGLInstancedCollection {
public:
    static constexpr int32_t kMaximumResolution = 2000;
    // None unless centres and normals are 3 x N x 1 alike and the lists fit;
    // the resolution is brought into 3 ... 2000.
    static std::shared_ptr<VQMetalDiskCollection> create(VQFloatArrayContainer::Ptr centers,
                                                         VQFloatArrayContainer::Ptr normals, const Radius& radius,
                                                         const Color& color, int32_t resolution);
    VQMetalDiskCollection() = default;

    int64_t count() const { return centers_ ? centers_->n() : 0; }
    int32_t resolution() const { return resolution_; }
    const Pipeline& pipeline() const override;
    // The frame of each disk (16 floats, third axis the normal).
    std::vector<float> transformBytes() const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQMetalDiskCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    VQFloatArrayContainer::Ptr centers_, normals_;
    int32_t resolution_ = 3;
    std::shared_ptr<platform::GpuBuffer> transformBuffer_, centerPointBuffer_;
};
