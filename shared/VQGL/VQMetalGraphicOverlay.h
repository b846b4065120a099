#pragma once
// A 2D drawing laid over the rendered frame, fixed to the view: it keeps its
// place and its size in pixels when the camera moves. It is placed from the
// left, centre or right of the view and from its bottom, centre or top, at
// an offset in drawing units (one drawing unit a pixel at the scene's
// reference size), and takes no part in the scene's bounds.
#include <array>
#include <memory>
#include <mutex>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQDrawingGroup;
class VQGLTextureImage;
namespace platform {
class GpuBuffer;
class GpuPipeline;
}  // namespace platform

class VQMetalGraphicOverlay : public VQGLDrawObject {
public:
    // Left, right, bottom and top in normalised device coordinates.
    struct Edges {
        double left, right, bottom, top;
    };

    // xAlignment 1 from the left, 2 from the centre, other from the right;
    // yAlignment 1 from the bottom, 2 from the centre, other from the top.
    VQMetalGraphicOverlay(int32_t xAlignment, int32_t yAlignment, _Point2D offset,
                          std::shared_ptr<VQDrawingGroup> graphic);
    // The alignments and the drawing, not the offset; none ("empty
    // VQMetalGraphicOverlay") without a source.
    static std::shared_ptr<VQMetalGraphicOverlay> initWithContent(const VQMetalGraphicOverlay* source);

    bool isOverlay() const override { return true; }
    int32_t xAlignment() const { return xAlignment_; }
    int32_t yAlignment() const { return yAlignment_; }
    _Point2D offset() const { return offset_; }
    const std::shared_ptr<VQDrawingGroup>& drawing() const { return drawing_; }

    // Where the overlay lies for the size being drawn and the reference size.
    Edges edgesFor(const VQGLDrawingInformation& information) const;
    // The drawing shifted into the frame as the alignments and offset say.
    std::shared_ptr<VQDrawingGroup> positionInFrame(const VQRect& frame) const;
    // The texture, rasterised at twice the group frame the first time; false
    // while the drawing gives no bitmap.
    bool prepareTexture();

    // The blended overlay pipeline, kept per device, and the box's six face
    // normals (not bound by the render).
    static std::shared_ptr<platform::GpuPipeline> pipelineState(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuBuffer> sharedNormals(platform::GpuDevice& device);

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    // The invalid box: the scene's bounds do not see it.
    VQBoundingBox3D computeBoundingBox() override;
    VQBoundingBox3D boundingBox() override { return computeBoundingBox(); }
    std::string debugDescription() const override { return "VQMetalGraphicOverlay"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    int32_t xAlignment_;
    int32_t yAlignment_;
    _Point2D offset_;
    std::mutex accessLock_;
    std::shared_ptr<VQGLTextureImage> texture_;
    std::shared_ptr<VQDrawingGroup> drawing_;
};
