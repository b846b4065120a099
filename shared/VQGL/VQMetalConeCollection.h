#pragma once
// Any number of cones drawn with one instanced draw of the shared cone
// strip: start and end points, and per-cone or constant radii and colours,
// go to the GPU as instance buffers built on the first draw.
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

class VQMetalConeCollection : public VQGLDrawObject {
public:
    static constexpr int32_t kMaximumResolution = 2000;
    // Per-cone radii (N values) or one for all.
    using Radius = std::variant<VQFloatArrayContainer::Ptr, double>;
    // Per-cone colours (3 x N), one colour for all, or none.
    using Color = std::variant<std::monostate, VQFloatArrayContainer::Ptr, VQColor>;
    // None when the points are not 3 x N x 1 alike or a list does not fit
    // them; the resolution is brought into 3 ... 2000.
    static std::shared_ptr<VQMetalConeCollection> create(VQFloatArrayContainer::Ptr startPoints,
                                                         VQFloatArrayContainer::Ptr endPoints, const Radius& radius,
                                                         const Color& color, int32_t resolution);
    VQMetalConeCollection() = default;

    int32_t resolution() const { return resolution_; }
    int64_t count() const { return startPoints_ ? startPoints_->n() : 0; }
    const VQFloatArrayContainer::Ptr& radiusList() const { return radius_; }
    double constantRadius() const { return constantRadius_; }
    const VQFloatArrayContainer::Ptr& colorList() const { return colors_; }
    const std::optional<VQColor>& constantColor() const { return constantColor_; }

    // The per-cone instance data: rotation matrices (16 floats each), base
    // centres (4 floats each) and lengths.
    std::vector<float> transformBytes() const;
    std::vector<float> centerPointBytes() const;
    std::vector<float> lengthBytes() const;
    // The pipeline for what the collection has: per-cone or constant
    // colours and radii.
    struct Pipeline {
        const char *label, *vertex, *fragment;
    };
    Pipeline pipeline() const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQMetalConeCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    std::vector<float> colorBytes() const;

    VQFloatArrayContainer::Ptr startPoints_, endPoints_, radius_, colors_;
    double constantRadius_ = 0;
    bool drawBottom_ = false;
    std::optional<VQColor> constantColor_;
    int32_t resolution_ = 3;
    std::shared_ptr<platform::GpuBuffer> transformBuffer_, centerPointBuffer_, radiusBuffer_, lengthBuffer_,
        colorBuffer_;
};
