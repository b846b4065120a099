#pragma once
// A set of 3D points drawn as GPU points of one size, in one colour or with
// a colour per point. No POV-Ray text.
#include <memory>
#include <optional>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

class VQGLPointCollection : public VQGLDrawObject {
public:
    // None unless the points are 3 x N x 1.
    static std::shared_ptr<VQGLPointCollection> createWithPoints(VQFloatArrayContainer::Ptr points);
    // Takes the points as they are (what a data file holds).
    explicit VQGLPointCollection(VQFloatArrayContainer::Ptr points) : points_(std::move(points)) {}

    void setColor(const std::optional<VQColor>& color) { color_ = color; }
    const std::optional<VQColor>& color() const { return color_; }
    // Taken only when 3 x N x 1 for the N points; ignored otherwise. A list
    // set after the first draw replaces the uploaded colours.
    void setColors(const VQFloatArrayContainer::Ptr& colors);
    const VQFloatArrayContainer::Ptr& colors() const { return colors_; }
    // 1 to 1000; NaN gives 2.
    void setPointSize(double size);
    double pointSize() const { return pointSize_; }

    // (x, y, z, 0) per point; (red, green, blue, 1) per colour.
    std::vector<float> pointBytes() const;
    std::vector<float> colorBytes() const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQGLPointCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    VQFloatArrayContainer::Ptr points_, colors_;
    std::optional<VQColor> color_;
    double pointSize_ = 2;
    std::shared_ptr<platform::GpuBuffer> pointBuffer_, colorBuffer_;
};
