#pragma once
// One-channel volume renderings other than the intensity projection: no
// mask, no reverse flag, and always drawn through the box's camera-facing
// faces (a box reaching past the view is not replaced by a screen quad).
// The volumetric rendering composites the voxels front to back; the average
// projection shows the mean along each ray.
#include <memory>

#include "shared/VQGL/VQMetalVolume.h"

class VQMetalVolumeRendering : public VQMetalVolume {
public:
    // The functions by element type, and the stored "Type".
    virtual Functions functions() const = 0;
    virtual const char* typeName() const = 0;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;

protected:
    VQMetalVolumeRendering() = default;
    bool screenQuadFallback() const override { return false; }
    // False for no or an empty array; no colour draws white.
    bool setUp(std::shared_ptr<VQArrayContainer> array, _Point3D origin, _Point3D grid, double minR, double maxR,
               const std::optional<VQColor>& color);
    template <class Rendering>
    static std::shared_ptr<Rendering> make(std::shared_ptr<VQArrayContainer> array, _Point3D origin, _Point3D grid,
                                           double minR, double maxR, const std::optional<VQColor>& color) {
        auto rendering = std::make_shared<Rendering>();
        if (!rendering->setUp(std::move(array), origin, grid, minR, maxR, color)) return nullptr;
        return rendering;
    }
    template <class Rendering>
    static std::shared_ptr<VQGLDrawObject> read(const platform::PropertyList& dict, VQDataFile& file) {
        auto stored = readOneChannel(dict, file);
        if (!stored) return nullptr;
        return make<Rendering>(stored->array, stored->origin, stored->grid, stored->minR, stored->maxR, stored->color);
    }
};

class VQMetalVolumetric : public VQMetalVolumeRendering {
public:
    static std::shared_ptr<VQMetalVolumetric> create(std::shared_ptr<VQArrayContainer> array, _Point3D origin,
                                                     _Point3D grid, double minR, double maxR,
                                                     const std::optional<VQColor>& color) {
        return make<VQMetalVolumetric>(std::move(array), origin, grid, minR, maxR, color);
    }
    Functions functions() const override;
    static Functions functionsFor(int bits);
    // The pipelines by element type, made once per device.
    static std::shared_ptr<platform::GpuPipeline> pipelineState8(platform::GpuDevice& device) {
        return volumePipeline(device, functionsFor(8));
    }
    static std::shared_ptr<platform::GpuPipeline> pipelineState16(platform::GpuDevice& device) {
        return volumePipeline(device, functionsFor(16));
    }
    static std::shared_ptr<platform::GpuPipeline> pipelineState32(platform::GpuDevice& device) {
        return volumePipeline(device, functionsFor(32));
    }
    const char* typeName() const override { return "Volumetric"; }
    std::string debugDescription() const override { return "VQMetalVolumetric"; }
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file) {
        return read<VQMetalVolumetric>(dict, file);
    }
};

class VQMetalAverageProjection : public VQMetalVolumeRendering {
public:
    static std::shared_ptr<VQMetalAverageProjection> create(std::shared_ptr<VQArrayContainer> array, _Point3D origin,
                                                            _Point3D grid, double minR, double maxR,
                                                            const std::optional<VQColor>& color) {
        return make<VQMetalAverageProjection>(std::move(array), origin, grid, minR, maxR, color);
    }
    Functions functions() const override;
    static Functions functionsFor(int bits);
    // The pipelines by element type, made once per device; the colour does
    // not enter the pipeline.
    static std::shared_ptr<platform::GpuPipeline> pipelineState8(platform::GpuDevice& device) {
        return volumePipeline(device, functionsFor(8));
    }
    static std::shared_ptr<platform::GpuPipeline> pipelineState16(platform::GpuDevice& device,
                                                                  const std::array<float, 4>& /*color*/) {
        return volumePipeline(device, functionsFor(16));
    }
    static std::shared_ptr<platform::GpuPipeline> pipelineState32(platform::GpuDevice& device) {
        return volumePipeline(device, functionsFor(32));
    }
    const char* typeName() const override { return "Average Projection"; }
    std::string debugDescription() const override { return "VQMetalAverageProjection"; }
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file) {
        return read<VQMetalAverageProjection>(dict, file);
    }
};
