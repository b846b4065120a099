#pragma once
// Two or three intensity volumes on one grid shown as one maximum intensity
// projection, each channel with its own range, colour and reverse flag (a
// reversed channel keeps its minimum: its range reaches the GPU turned
// over). The first channel's sizes and element type stand for all; an
// optional mask keeps the voxels it marks.
#include <memory>
#include <vector>

#include "shared/VQGL/VQMetalVolume.h"

class VQCharacterArrayContainer;

class VQMetalMultiChannelProjection : public VQMetalVolume {
public:
    struct Channel {
        std::shared_ptr<VQArrayContainer> array;
        double minR = 0, maxR = 1;
        std::optional<VQColor> color;
        bool reverse = false;
    };

    size_t channelCount() const { return 1 + others_.size(); }
    bool masked() const { return mask_ != nullptr; }
    // The arrays as drawn, channel by channel.
    std::vector<std::shared_ptr<VQArrayContainer>> channelArrays() const;
    Functions functions() const;
    // The functions of `count` channels, masked or not, by element type.
    static Functions functionsFor(size_t count, bool masked, int bits);
    // 192 bytes for two channels, 224 for three.
    std::vector<uint8_t> uniformBlock(const VQGLDrawingInformation& information, bool sceneDepth) const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;

    using VQGLDrawObject::writeToDataFile;
    // The mask and the reverse flags are not stored.
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;

protected:
    VQMetalMultiChannelProjection() = default;
    // False when a channel has no or an empty array, no colour, or other
    // sizes than the first; channels of mixed element types are all drawn
    // as float; a mask of other sizes than the first channel's is dropped.
    bool setChannels(const std::vector<Channel>& channels, std::shared_ptr<VQCharacterArrayContainer> mask,
                     _Point3D origin, _Point3D grid);
    // The channels, origin and spacing of a stored dictionary (none when a
    // key is missing or malformed or an array cannot be read), unmasked and
    // with every reverse flag off.
    struct Stored {
        std::vector<Channel> channels;
        _Point3D origin, grid;
    };
    static std::optional<Stored> readChannels(const platform::PropertyList& dict, VQDataFile& file, size_t count);

private:
    struct Other {
        std::shared_ptr<VQArrayContainer> array;
        double minR, maxR;
        VQColor color;
        bool reverse;
        GpuArray gpu;
    };
    bool reverse1_ = false;
    std::vector<Other> others_;
    std::shared_ptr<VQCharacterArrayContainer> mask_;
    GpuArray maskArray_;
};

class VQMetalMaxProjectionTwo : public VQMetalMultiChannelProjection {
public:
    static std::shared_ptr<VQMetalMaxProjectionTwo> create(const Channel& first, const Channel& second,
                                                           std::shared_ptr<VQCharacterArrayContainer> mask,
                                                           _Point3D origin, _Point3D grid);
    std::string debugDescription() const override { return "VQMetalMaxProjectionTwo"; }
    // The pipelines by element type, unmasked and masked, made once per device.
    static std::shared_ptr<platform::GpuPipeline> pipelineState8(platform::GpuDevice& d) { return get(d, false, 8); }
    static std::shared_ptr<platform::GpuPipeline> pipelineState16(platform::GpuDevice& d) { return get(d, false, 16); }
    static std::shared_ptr<platform::GpuPipeline> pipelineState32(platform::GpuDevice& d) { return get(d, false, 32); }
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask8(platform::GpuDevice& d) { return get(d, true, 8); }
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask16(platform::GpuDevice& d) { return get(d, true, 16); }
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask32(platform::GpuDevice& d) { return get(d, true, 32); }
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    static std::shared_ptr<platform::GpuPipeline> get(platform::GpuDevice& device, bool masked, int bits) {
        return volumePipeline(device, functionsFor(2, masked, bits));
    }
};

class VQMetalMaxProjectionThree : public VQMetalMultiChannelProjection {
public:
    static std::shared_ptr<VQMetalMaxProjectionThree> create(const Channel& first, const Channel& second,
                                                             const Channel& third,
                                                             std::shared_ptr<VQCharacterArrayContainer> mask,
                                                             _Point3D origin, _Point3D grid);
    std::string debugDescription() const override { return "VQMetalMaxProjectionThree"; }
    // The pipelines by element type, unmasked and masked, made once per device.
    static std::shared_ptr<platform::GpuPipeline> pipelineState8(platform::GpuDevice& d) { return get(d, false, 8); }
    static std::shared_ptr<platform::GpuPipeline> pipelineState16(platform::GpuDevice& d) { return get(d, false, 16); }
    static std::shared_ptr<platform::GpuPipeline> pipelineState32(platform::GpuDevice& d) { return get(d, false, 32); }
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask8(platform::GpuDevice& d) { return get(d, true, 8); }
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask16(platform::GpuDevice& d) { return get(d, true, 16); }
    static std::shared_ptr<platform::GpuPipeline> pipelineStateMask32(platform::GpuDevice& d) { return get(d, true, 32); }
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    static std::shared_ptr<platform::GpuPipeline> get(platform::GpuDevice& device, bool masked, int bits) {
        return volumePipeline(device, functionsFor(3, masked, bits));
    }
};
