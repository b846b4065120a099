#pragma once
// A cylinder wall shaded from a colour at its start to one at its end. It
// keeps a radius for each end but draws the whole wall with the start
// radius; it shares the cylinder's wall strip and placement.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "shared/VQGL/VQGLDrawObject.h"

class VQArrayContainer;

class VQGLDrawGeneralCylinder : public VQGLDrawObject {
public:
    using RGB = std::array<float, 3>;
    // None when a coordinate or a radius is not finite. Without both
    // colours neither is kept (red -1, the rest 0).
    static std::shared_ptr<VQGLDrawGeneralCylinder> create(_Point3D start, const std::optional<RGB>& startColor,
                                                           float startRadius, _Point3D end,
                                                           const std::optional<RGB>& endColor, float endRadius,
                                                           bool roughWhenRotating = false);
    VQGLDrawGeneralCylinder(_Point3D start, _Point3D end, double radiusStart, double radiusEnd, bool rough)
        : start_(start), end_(end), radiusStart_(radiusStart), radiusEnd_(radiusEnd), drawRoughWhenRotating_(rough) {}

    _Point3D start() const { return start_; }
    _Point3D end() const { return end_; }
    double radiusStart() const { return radiusStart_; }
    double radiusEnd() const { return radiusEnd_; }
    const RGB& colorStart() const { return colorStart_; }
    const RGB& colorEnd() const { return colorEnd_; }

    // The wall's containers for a division count a: the 3 x 2a points
    // (cos, sin, 1), (cos, sin, 0) every 2 pi / (a - 1), the last pair at
    // its own angle, fixed; the strip's indices 0 ... 2a - 1, fixed; and
    // three changeable 3 x 2a float arrays of zeros. Nothing draws from them.
    static std::vector<std::shared_ptr<VQArrayContainer>> triangleStripForDivision(int32_t a);
    // 2 to 99, by the start radius at both ends.
    int32_t divisionCount(const VQGLDrawingInformation& information) const;
    // The two colour blocks the vertex function gets: as stored, then 1.
    std::array<float, 4> startColorBlock() const { return {colorStart_[0], colorStart_[1], colorStart_[2], 1}; }
    std::array<float, 4> endColorBlock() const { return {colorEnd_[0], colorEnd_[1], colorEnd_[2], 1}; }

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    // The wall as drawn (start radius), so that framing a scene sees it.
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQGLDrawGeneralCylinder"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

    // Whether the view may draw it coarser while it rotates.
    bool drawsRoughWhenRotating() const { return drawRoughWhenRotating_; }

private:
    _Point3D start_, end_;
    double radiusStart_, radiusEnd_;
    bool drawRoughWhenRotating_;
    RGB colorStart_{-1, 0, 0};
    RGB colorEnd_{-1, 0, 0};
};
