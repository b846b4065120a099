#pragma once
// Surfaces given as triangle strips: points, an index list stringing them
// into strips (the index -1 ends one strip and starts the next), and either
// one normal per point or one normal for a flat surface, coloured per point
// or in one colour.
#include <memory>
#include <mutex>
#include <optional>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VQGL/VQGLBufferCache.h"
#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

class VQGLTriangleStrip : public VQGLDrawObject {
public:
    using FloatArray = VQFloatArrayContainer::Ptr;
    using IntArray = std::shared_ptr<VQIntArrayContainer>;

    // Per-point normals (or none). Without an index list the strip draws
    // nothing but still writes its POV-Ray mesh.
    static std::shared_ptr<VQGLTriangleStrip> create(const FloatArray& points, const FloatArray& colors,
                                                     const FloatArray& normals, const IntArray& offsets = nullptr);
    // One normal for the whole surface.
    static std::shared_ptr<VQGLTriangleStrip> createWithNormal(const FloatArray& points, const FloatArray& colors,
                                                               _Vector3D normal, const IntArray& offsets);

    struct Checked {
    private:
        Checked() = default;
        friend class VQGLTriangleStrip;
    };
    VQGLTriangleStrip(Checked, FloatArray points, FloatArray colors, FloatArray normals, _Vector3D normal,
                      IntArray offsets);

    void setColor(const std::optional<VQColor>& color) { color_ = color; }
    const std::optional<VQColor>& color() const { return color_; }
    const FloatArray& points() const { return strip_; }
    const FloatArray& colors() const { return colors_; }
    const FloatArray& normals() const { return normals_; }
    _Vector3D normalVector() const { return normalVector_; }
    const IntArray& offsets() const { return offsetArray_; }

    std::shared_ptr<platform::GpuBuffer> pointBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> normalBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> colorBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> connectionBuffer(platform::GpuDevice& device);

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    bool writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::string debugDescription() const override { return "VQGLTriangleStrip"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    static bool checked(const FloatArray& points, const FloatArray& colors, const FloatArray& normals,
                        const IntArray& offsets);

    VQGLBufferCache buffers_;
    std::shared_ptr<platform::GpuBuffer> pointBuffer_, normalBuffer_, connectionBuffer_, colorBuffer_;
    FloatArray strip_;
    FloatArray colors_;
    FloatArray normals_;
    _Vector3D normalVector_{0, 0, 0};
    IntArray offsetArray_;
    std::optional<VQColor> color_;
};
