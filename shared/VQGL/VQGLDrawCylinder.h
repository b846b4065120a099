#pragma once
// One open cylinder (the wall, no caps) in one colour between two points,
// drawn as the process-wide unit wall strip of the division count its
// nearer end's size on screen asks for, placed by a model matrix.
#include <array>
#include <memory>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQGLDrawCylinder : public VQGLDrawObject {
public:
    // None when a coordinate or the radius is not finite.
    static std::shared_ptr<VQGLDrawCylinder> create(_Point3D start, _Point3D end, double radius,
                                                    bool roughWhenRotating = false);
    VQGLDrawCylinder(_Point3D start, _Point3D end, double radius, bool rough)
        : start_(start), end_(end), radius_(radius), drawRoughWhenRotating_(rough) {}

    void setRed(float red, float green, float blue) { color_ = {red, green, blue}; }
    // Red -1: no colour of its own.
    const std::array<float, 3>& color() const { return color_; }
    _Point3D start() const { return start_; }
    _Point3D end() const { return end_; }
    double radius() const { return radius_; }

    // The wall as 3 x 2a points: a pairs of end and start ring points, the
    // last pair back at angle 0. The drawing builds its strip directly.
    static VQFloatArrayContainer::Ptr triangleStripForDivision(int32_t a);
    // 2 to 99.
    int32_t divisionCount(const VQGLDrawingInformation& information) const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    bool writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::string debugDescription() const override { return "VQGLDrawCylinder"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    _Point3D start_, end_;
    double radius_;
    bool drawRoughWhenRotating_;
    std::array<float, 3> color_{-1, 0, 0};
};
