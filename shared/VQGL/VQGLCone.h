#pragma once
// One cone in one colour: the base circle around the start point, the apex
// at the end point, only the mantle drawn. The cone strip it draws is shared
// with the cone collection.
#include <array>
#include <memory>
#include <vector>

#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

// The unit cone's strip for n divisions (base radius 1 at z = 0, apex at
// z = 1): 2n + 2 vertices and as many normals of four floats.
struct VQGLConeStrip {
    std::vector<float> vertices, normals;
};
VQGLConeStrip VQGLConeStripForDivision(int32_t n);
// Its two GPU buffers; kept for the process for counts up to 99, built for
// the caller alone above that.
struct VQGLConeBuffers {
    std::shared_ptr<platform::GpuBuffer> vertices, normals;
    explicit operator bool() const { return vertices && normals; }
};

class VQGLCone : public VQGLDrawObject {
public:
    // None when a coordinate or the radius is not finite.
    static std::shared_ptr<VQGLCone> create(_Point3D start, _Point3D end, double radius, bool roughWhenRotating = false);
    VQGLCone(_Point3D start, _Point3D end, double radius, bool rough)
        : start_(start), end_(end), radius_(radius), drawRoughWhenRotating_(rough) {}

    void setRed(float red, float green, float blue) { color_ = {red, green, blue}; }
    // Red -1: no colour of its own.
    const std::array<float, 3>& color() const { return color_; }
    // Stored only: the base disk is never drawn.
    void setDrawBottom(bool flag) { drawBottom_ = flag; }
    bool drawBottom() const { return drawBottom_; }
    _Point3D start() const { return start_; }
    _Point3D end() const { return end_; }
    double radius() const { return radius_; }

    static VQGLConeBuffers coneBufferFor(int32_t n, platform::GpuDevice& device);
    // By the base's size on screen: 7 to 99, 15 when the size gives no count.
    int32_t divisionCount(const VQGLDrawingInformation& information) const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    bool writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::string debugDescription() const override { return "VQGLCone"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    _Point3D start_, end_;
    double radius_;
    bool drawRoughWhenRotating_;
    bool drawBottom_ = true;
    std::array<float, 3> color_{-1, 0, 0};
};
