#pragma once
// A volume shown as a maximum intensity projection in one colour over an
// intensity range, or a minimum one with `reverse`; an optional mask of one
// byte a voxel keeps the voxels it marks (and always gives a maximum
// projection). The CPU builds proxy faces in front of the box; the fragment
// functions march the rays through the volume.
#include <memory>

#include "shared/VQGL/VQMetalVolume.h"

class VQCharacterArrayContainer;

class VQMetalMaxProjection : public VQMetalVolume {
public:
    // None for no or an empty array; a mask of other sizes is dropped; no
    // colour draws white.
    static std::shared_ptr<VQMetalMaxProjection> create(std::shared_ptr<VQArrayContainer> array,
                                                        std::shared_ptr<VQCharacterArrayContainer> mask,
                                                        _Point3D origin, _Point3D grid, double minR, double maxR,
                                                        const std::optional<VQColor>& color, bool reverse);
    VQMetalMaxProjection() = default;

    Functions functions() const;
    // A pipeline of any vertex and fragment function with the volumes'
    // blending (through the device's cache: a program compiled for every
    // draw would cost the CPU rasteriser more than the draw).
    static std::shared_ptr<platform::GpuPipeline> renderPipeline(platform::GpuDevice& device, const std::string& vertex,
                                                                 const std::string& fragment, const std::string& label);
    // The masked pipelines by element type, made once per device.
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask8(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask16(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask32(platform::GpuDevice& device);
    // The 160-byte fragment block; whether the scene's depth is bound goes
    // into the padding after the range.
    std::array<uint8_t, 160> uniformBlock(const VQGLDrawingInformation& information, bool sceneDepth) const {
        return oneChannelBlock(information, minR(), maxR(), sceneDepth);
    }

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    std::string debugDescription() const override { return "VQMetalMaxProjection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    std::shared_ptr<VQCharacterArrayContainer> mask_;
    bool reverse_ = false;
    GpuArray maskArray_;
};
