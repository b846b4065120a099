#pragma once
// One sphere in one colour, drawn as the process-wide unit-sphere strip of
// the division count its size on screen asks for, placed by the vertex
// function.
#include <array>
#include <memory>
#include <optional>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQGLDrawSphere : public VQGLDrawObject {
public:
    // None for a non-finite centre or radius.
    static std::shared_ptr<VQGLDrawSphere> create(_Point3D center, double radius, bool roughWhenRotating = false);
    VQGLDrawSphere(_Point3D center, double radius, bool rough)
        : center_(center), radius_(radius), drawRoughWhenRotating_(rough) {}

    // The colour's RGB reading (alpha dropped).
    void setColor(const VQColor& color);
    // A negative red leaves the colour as it is.
    void setRed(double red, double green, double blue);
    // Red -1: no colour of its own.
    const std::array<double, 3>& color() const { return color_; }
    _Point3D center() const { return center_; }
    double radius() const { return radius_; }

    // The unit sphere as one strip of 4-float vertices (x, y, z, 0), which
    // are also the normals: N bands of 2M vertices joined by repeated poles.
    static VQFloatArrayContainer::Ptr triangleStripForDivisionMetal(int32_t division);
    // How finely a sphere is drawn for the camera: 1 to 99.
    int32_t divisionCount(const VQGLDrawingInformation& information) const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D boundingBox() override;
    VQBoundingBox3D computeBoundingBox() override { return boundingBox(); }
    bool writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::string debugDescription() const override { return "VQGLDrawSphere"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    _Point3D center_;
    double radius_;
    bool drawRoughWhenRotating_;
    std::array<double, 3> color_{-1, 0, 0};
};
