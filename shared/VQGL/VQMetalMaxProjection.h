#pragma once
// A volume of intensities (unsigned 8-bit, unsigned 16-bit or float; other
// types drawn as float) shown as a maximum intensity projection in one
// colour over an intensity range, or a minimum one with `reverse`; an
// optional mask of one byte a voxel keeps the voxels it marks (and always
// gives a maximum projection). The CPU builds proxy faces in front of the
// box; the fragment functions march the rays through the volume.
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQCharacterArrayContainer;
namespace platform {
class GpuBuffer;
}  // namespace platform

class VQMetalMaxProjection : public VQGLDrawObject {
public:
    // None for no or an empty array; a mask of other sizes is dropped; no
    // colour draws white.
    static std::shared_ptr<VQMetalMaxProjection> create(std::shared_ptr<VQArrayContainer> array,
                                                        std::shared_ptr<VQCharacterArrayContainer> mask,
                                                        _Point3D origin, _Point3D grid, double minR, double maxR,
                                                        const std::optional<VQColor>& color, bool reverse);
    VQMetalMaxProjection() = default;

    bool blendingMode() const override { return true; }
    // 8, 16 or 32: the variant of the GPU functions.
    int bits() const;
    // The functions and label the projection draws with.
    struct Functions {
        const char *vertex, *fragment, *label;
    };
    Functions functions() const;
    // The proxy: triangles of three (x, y, z, 0) points each, moved along
    // their viewing rays to normalised depth 0.01.
    std::vector<float> proxyVertices(const VQGLDrawingInformation& information) const;
    // The 160-byte fragment block; whether the scene's depth is bound goes
    // into the padding after the range.
    std::array<uint8_t, 160> uniformBlock(const VQGLDrawingInformation& information, bool sceneDepth) const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQMetalMaxProjection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    std::array<float, 3> farCorner() const;
    std::shared_ptr<platform::GpuBuffer> intensityBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> maskBuffer(platform::GpuDevice& device);

    std::shared_ptr<VQArrayContainer> rawData_;
    std::shared_ptr<VQCharacterArrayContainer> mask_;
    _Point3D origin_{0, 0, 0}, gridSize_{1, 1, 1};
    double minR_ = 0, maxR_ = 1;
    VQColor color_ = VQColor::rgb(1, 1, 1);
    bool reverse_ = false;
    std::mutex accessLock_;
    std::shared_ptr<platform::GpuBuffer> intensityBuffer_, maskBuffer_;
};
